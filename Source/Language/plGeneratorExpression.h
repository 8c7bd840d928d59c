#ifndef plGeneratorExpression_h
#define plGeneratorExpression_h

#include "ostra/RegularExpression.h"

#include <set>
#include <stack>
#include <string>
#include <vector>

class plListFileBacktrace;
class plMakefile;
class plTarget;

// Replaces the "$<...>" expressions of a command line by their values for
// one configuration and records the targets they name.
class plGeneratorExpression
{
public:
  // The configuration (may be null) and the backtrace are not copied: both
  // must outlive the evaluator.  A quiet evaluator reports nothing.
  plGeneratorExpression(plMakefile* mf, const char* config,
                        plListFileBacktrace const& backtrace,
                        bool quiet = false);

  // The input with every expression replaced; valid until the next Process.
  // After a reported failure, the text up to and including the failing
  // expression, the rest dropped.
  const char* Process(std::string const& input);
  const char* Process(const char* input);

  // Every target named by a TARGET expression so far, over all Process calls.
  std::set<plTarget*> const& GetTargets() const { return this->Targets; }

private:
  bool Evaluate();
  bool Evaluate(const char* expr, std::string& result);
  bool EvaluateTargetInfo(std::string& result);
  void ReportError(std::string const& expr, std::string const& reason) const;

  plMakefile* Makefile;
  const char* Config;
  plListFileBacktrace const& Backtrace;
  bool Quiet;
  std::vector<char> Data;
  // Output offsets of the "$<" not closed yet, innermost on top.
  std::stack<std::size_t> Barriers;
  plsys::RegularExpression TargetInfo;
  std::set<plTarget*> Targets;
};

#endif
