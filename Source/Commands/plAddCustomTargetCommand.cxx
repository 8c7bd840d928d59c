#include "Commands/plAddCustomTargetCommand.h"

#include "Language/plMakefile.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plTarget.h"

namespace {

enum Doing
{
  DoingCommand,
  DoingDepends,
  DoingWorkingDirectory,
  DoingComment,
  DoingSources,
  DoingVerbatim
};

// The state a keyword selects; false for a word that is no keyword.
bool KeywordState(std::string const& word, Doing& doing)
{
  struct Keyword
  {
    const char* Word;
    Doing State;
  };
  static const Keyword keywords[] = {
    { "DEPENDS", DoingDepends },   { "WORKING_DIRECTORY", DoingWorkingDirectory },
    { "VERBATIM", DoingVerbatim }, { "COMMENT", DoingComment },
    { "COMMAND", DoingCommand },   { "SOURCES", DoingSources },
  };
  for (Keyword const& k : keywords) {
    if (word == k.Word) {
      doing = k.State;
      return true;
    }
  }
  return false;
}

} // namespace

bool plAddCustomTargetCommand::InitialPass(std::vector<std::string> const& args,
                                           plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& name = args[0];
  if (name.find_first_of("/\\") != std::string::npos &&
      !this->Makefile->NeedBackwardsCompatibility(2, 2, 255)) {
    this->SetError("called with invalid target name \"" + name +
                   "\".  Target names may not contain a slash.  Use "
                   "ADD_CUSTOM_COMMAND to generate files.  Set "
                   "PLIMO_BACKWARDS_COMPATIBILITY to 2.2 or lower to skip "
                   "this check.");
    return false;
  }

  bool excludeFromAll = true;
  std::size_t first = 1;
  if (args.size() >= 2 && args[1] == "ALL") {
    excludeFromAll = false;
    first = 2;
  }
  plCustomCommandLine currentLine;
  plCustomCommandLines commandLines;
  std::vector<std::string> depends;
  std::vector<std::string> sources;
  std::string workingDirectory;
  std::string comment;
  bool commentGiven = false;
  bool verbatim = false;
  Doing doing = DoingCommand;
  for (std::size_t i = first; i < args.size(); ++i) {
    std::string const& arg = args[i];
    if (KeywordState(arg, doing)) {
      verbatim = verbatim || doing == DoingVerbatim;
      if (doing == DoingCommand && !currentLine.empty()) {
        commandLines.push_back(currentLine);
        currentLine.clear();
      }
      continue;
    }
    switch (doing) {
      case DoingCommand:
        currentLine.push_back(arg);
        break;
      case DoingDepends:
        depends.push_back(arg);
        break;
      case DoingWorkingDirectory:
        workingDirectory = arg;
        break;
      case DoingComment:
        comment = arg;
        commentGiven = true;
        break;
      case DoingSources:
        sources.push_back(arg);
        break;
      case DoingVerbatim:
        this->SetError("Wrong syntax. Unknown type of argument.");
        return false;
    }
  }

  std::string::size_type pos = name.find_first_of("#<>");
  if (pos != std::string::npos) {
    this->SetError("called with target name containing a \"" +
                   std::string(1, name[pos]) +
                   "\".  This character is not allowed.");
    return false;
  }
  if (!currentLine.empty()) {
    commandLines.push_back(currentLine);
  }
  std::string msg;
  if (!plMakefile::EnforceRuleName(name, msg) ||
      !this->Makefile->EnforceUniqueName(name, msg, true)) {
    this->SetError(msg);
    return false;
  }
  plTarget* target = this->Makefile->AddUtilityCommand(
    name.c_str(), excludeFromAll, workingDirectory.c_str(), depends,
    commandLines, !verbatim, commentGiven ? comment.c_str() : nullptr);
  target->AddSources(sources);
  return true;
}

const char* plAddCustomTargetCommand::GetFullDocumentation()
{
  return "  add_custom_target(Name [ALL] [command1 [args1...]]\n"
         "                    [COMMAND command2 [args2...] ...]\n"
         "                    [DEPENDS depend depend depend ... ]\n"
         "                    [WORKING_DIRECTORY dir]\n"
         "                    [COMMENT comment] [VERBATIM]\n"
         "                    [SOURCES src1 [src2...]])\n"
         "Adds a target with no output file: its commands run every time "
         "it is built.  ALL puts it into the default build.  DEPENDS names "
         "files made by add_custom_command() in the same directory that it "
         "needs; add_dependencies() orders it after other targets.  "
         "VERBATIM passes every argument to the commands exactly as "
         "written.  SOURCES lists files that project files show with the "
         "target; they change nothing in the build.";
}
