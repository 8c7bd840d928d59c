#ifndef plFunctionBlocker_h
#define plFunctionBlocker_h

#include "Language/plListFileCache.h"

#include <string>

class plExecutionStatus;
class plMakefile;

// Base of the recorders of open blocks (if, foreach, while, function, macro):
// while open, a blocker is offered every call before it is dispatched.
class plFunctionBlocker
{
public:
  virtual ~plFunctionBlocker() {}

  // True when the blocker takes the call, which is then not dispatched.
  virtual bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                                 plExecutionStatus& status) = 0;

  // Whether a closing call matches the opening one; false by default.
  virtual bool ShouldRemove(const plListFileFunction&, plMakefile&)
  {
    return false;
  }

  // Where the block was opened; set when the directory state takes it.
  void SetOpeningContext(const plListFileContext& lfc)
  {
    this->OpeningContext = lfc;
  }
  const plListFileContext& GetOpeningContext() const
  {
    return this->OpeningContext;
  }

protected:
  // Runs one recorded call with local cleared first; a return it invoked
  // goes on to status.  False when the call invoked return or break.
  static bool ReplayCall(const plListFileFunction& call, plMakefile& mf,
                         plExecutionStatus& local, plExecutionStatus& status);

  // The closing test of the named blocks (foreach, function, macro): the
  // call is named closingName in any case and its expanded arguments are
  // empty or begin with name.
  static bool ClosesNamedBlock(const plListFileFunction& lff, plMakefile& mf,
                               const char* closingName,
                               std::string const& name);

private:
  plListFileContext OpeningContext;
};

#endif
