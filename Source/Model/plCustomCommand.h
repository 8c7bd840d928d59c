#ifndef plCustomCommand_h
#define plCustomCommand_h

#include "Model/plCustomCommandLines.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class plListFileBacktrace;
class plMakefile;

// A build rule written by the project: command lines, the files they
// produce and depend on, a comment and a working directory.  A copy owns a
// backtrace of its own.
class plCustomCommand
{
public:
  // Pairs of (language, file) to scan with that language's scanner.
  class ImplicitDependsList
    : public std::vector<std::pair<std::string, std::string>>
  {
  };

  // No outputs, depends or lines; no comment; old-style escaping.
  plCustomCommand();
  plCustomCommand(const plCustomCommand& r);
  plCustomCommand& operator=(const plCustomCommand& r);
  // Null comment: none given; null or empty working directory: the default.
  // With a directory, the backtrace is its current call stack.
  plCustomCommand(plMakefile* mf, const std::vector<std::string>& outputs,
                  const std::vector<std::string>& depends,
                  const plCustomCommandLines& commandLines,
                  const char* comment, const char* workingDirectory);
  ~plCustomCommand();

  const std::vector<std::string>& GetOutputs() const { return this->Outputs; }
  const std::vector<std::string>& GetDepends() const { return this->Depends; }
  const plCustomCommandLines& GetCommandLines() const
  {
    return this->CommandLines;
  }
  // The comment, also when given empty; null when none was given.
  const char* GetComment() const;
  // Null when empty.
  const char* GetWorkingDirectory() const;

  void AppendCommands(const plCustomCommandLines& commandLines);
  // No duplicate check.
  void AppendDepends(const std::vector<std::string>& depends);

  bool GetEscapeOldStyle() const { return this->EscapeOldStyle; }
  void SetEscapeOldStyle(bool b) { this->EscapeOldStyle = b; }
  bool GetEscapeAllowMakeVars() const { return this->EscapeAllowMakeVars; }
  void SetEscapeAllowMakeVars(bool b) { this->EscapeAllowMakeVars = b; }

  // The call stack of the command that created this one.
  const plListFileBacktrace& GetBacktrace() const { return *this->Backtrace; }

  const ImplicitDependsList& GetImplicitDepends() const
  {
    return this->ImplicitDepends;
  }
  void SetImplicitDepends(const ImplicitDependsList& l);
  void AppendImplicitDepends(const ImplicitDependsList& l);

private:
  std::vector<std::string> Outputs;
  std::vector<std::string> Depends;
  plCustomCommandLines CommandLines;
  bool HaveComment;
  std::string Comment;
  std::string WorkingDirectory;
  bool EscapeAllowMakeVars;
  bool EscapeOldStyle;
  std::unique_ptr<plListFileBacktrace> Backtrace; // never null
  ImplicitDependsList ImplicitDepends;
};

#endif
