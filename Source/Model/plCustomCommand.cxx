/*
 * Stores one custom command as plain values that generators read later. The copy operations are
 * written out because the backtrace sits behind a unique_ptr, which cannot be copied; they clone
 * it, so no two commands share one. Optional texts arrive as null pointers, are kept as strings
 * and are turned back into null by the getters.
 */
#include "Model/plCustomCommand.h"

#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"

// The backtrace is allocated even when it has nothing to tell, as copying and GetBacktrace
// dereference it without a test.
plCustomCommand::plCustomCommand()
  : HaveComment(false)
  , EscapeAllowMakeVars(false)
  , EscapeOldStyle(true)
  , Backtrace(new plListFileBacktrace)
{
}

// A field added to the class must be added here and in operator=, or copies silently lose it.
plCustomCommand::plCustomCommand(const plCustomCommand& r)
  : Outputs(r.Outputs)
  , Depends(r.Depends)
  , CommandLines(r.CommandLines)
  , HaveComment(r.HaveComment)
  , Comment(r.Comment)
  , WorkingDirectory(r.WorkingDirectory)
  , EscapeAllowMakeVars(r.EscapeAllowMakeVars)
  , EscapeOldStyle(r.EscapeOldStyle)
  , Backtrace(new plListFileBacktrace(*r.Backtrace))
  , ImplicitDepends(r.ImplicitDepends)
{
}

plCustomCommand& plCustomCommand::operator=(const plCustomCommand& r)
{
  if (this == &r) {
    return *this;
  }
  this->Outputs = r.Outputs;
  this->Depends = r.Depends;
  this->CommandLines = r.CommandLines;
  this->HaveComment = r.HaveComment;
  this->Comment = r.Comment;
  this->WorkingDirectory = r.WorkingDirectory;
  this->EscapeAllowMakeVars = r.EscapeAllowMakeVars;
  this->EscapeOldStyle = r.EscapeOldStyle;
  this->Backtrace.reset(new plListFileBacktrace(*r.Backtrace));
  this->ImplicitDepends = r.ImplicitDepends;
  return *this;
}

// HaveComment keeps a null comment apart from an empty one, which the string alone cannot do. The
// working directory needs no such flag, since null and empty mean the same there.
plCustomCommand::plCustomCommand(plMakefile* mf,
                                 const std::vector<std::string>& outputs,
                                 const std::vector<std::string>& depends,
                                 const plCustomCommandLines& commandLines,
                                 const char* comment,
                                 const char* workingDirectory)
  : Outputs(outputs)
  , Depends(depends)
  , CommandLines(commandLines)
  , HaveComment(comment != nullptr)
  , Comment(comment ? comment : "")
  , WorkingDirectory(workingDirectory ? workingDirectory : "")
  , EscapeAllowMakeVars(false)
  , EscapeOldStyle(true)
  , Backtrace(new plListFileBacktrace)
{
  // Without a directory the backtrace stays as constructed.
  if (mf) {
    mf->GetBacktrace(*this->Backtrace);
  }
}

plCustomCommand::~plCustomCommand() = default;

// The pointer refers to this object's own string, so it must not be used after the command is
// assigned to or destroyed.
const char* plCustomCommand::GetComment() const
{
  return this->HaveComment ? this->Comment.c_str() : nullptr;
}

const char* plCustomCommand::GetWorkingDirectory() const
{
  return this->WorkingDirectory.empty() ? nullptr
                                        : this->WorkingDirectory.c_str();
}

void plCustomCommand::AppendCommands(const plCustomCommandLines& commandLines)
{
  this->CommandLines.insert(this->CommandLines.end(), commandLines.begin(),
                            commandLines.end());
}

void plCustomCommand::AppendDepends(const std::vector<std::string>& depends)
{
  this->Depends.insert(this->Depends.end(), depends.begin(), depends.end());
}

void plCustomCommand::SetImplicitDepends(const ImplicitDependsList& l)
{
  this->ImplicitDepends = l;
}

void plCustomCommand::AppendImplicitDepends(const ImplicitDependsList& l)
{
  this->ImplicitDepends.insert(this->ImplicitDepends.end(), l.begin(),
                               l.end());
}
