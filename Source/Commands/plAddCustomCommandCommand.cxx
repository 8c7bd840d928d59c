#include "Commands/plAddCustomCommandCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plCustomCommandLines.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

namespace {

// What one call collects while it walks its arguments.
struct CustomCommandArguments
{
  enum State
  {
    DoingNone,
    DoingSource,
    DoingCommand,
    DoingTarget,
    DoingDepends,
    DoingMainDependency,
    DoingOutput,
    DoingOutputs,
    DoingComment,
    DoingWorkingDirectory,
    DoingImplicitLang,
    DoingImplicitFile
  };

  std::string Source;
  std::string Target;
  std::string MainDependency;
  std::string WorkingDirectory;
  std::string Comment;
  bool CommentGiven = false;
  std::string ImplicitLanguage;
  plCustomCommandLine CurrentLine;
  plCustomCommandLines CommandLines;
  std::vector<std::string> Depends;
  std::vector<std::string> Outputs;
  std::vector<std::string> OldOutputs;
  plCustomCommand::ImplicitDependsList ImplicitDepends;
  plTarget::CustomCommandType Kind = plTarget::POST_BUILD;
  bool Verbatim = false;
  bool Append = false;
  State Doing = DoingNone;

  void EndLine()
  {
    if (!this->CurrentLine.empty()) {
      this->CommandLines.push_back(this->CurrentLine);
      this->CurrentLine.clear();
    }
  }
  const char* CommentText() const
  {
    return this->CommentGiven ? this->Comment.c_str() : nullptr;
  }
};

typedef CustomCommandArguments Args;

// True when the word is a keyword; its effect is applied.
bool ApplyKeyword(std::string const& word, Args& a)
{
  struct Keyword
  {
    const char* Word;
    Args::State State;
  };
  static const Keyword states[] = {
    { "SOURCE", Args::DoingSource },
    { "TARGET", Args::DoingTarget },
    { "DEPENDS", Args::DoingDepends },
    { "OUTPUTS", Args::DoingOutputs },
    { "OUTPUT", Args::DoingOutput },
    { "WORKING_DIRECTORY", Args::DoingWorkingDirectory },
    { "MAIN_DEPENDENCY", Args::DoingMainDependency },
    { "IMPLICIT_DEPENDS", Args::DoingImplicitLang },
    { "COMMENT", Args::DoingComment },
  };
  if (word == "COMMAND") {
    a.Doing = Args::DoingCommand;
    a.EndLine();
  } else if (word == "PRE_BUILD") {
    a.Kind = plTarget::PRE_BUILD;
  } else if (word == "PRE_LINK") {
    a.Kind = plTarget::PRE_LINK;
  } else if (word == "POST_BUILD") {
    a.Kind = plTarget::POST_BUILD;
  } else if (word == "VERBATIM") {
    a.Verbatim = true;
  } else if (word == "APPEND") {
    a.Append = true;
  } else if (word == "ARGS") {
    // The words after it stay in the current command line.
  } else {
    for (Keyword const& k : states) {
      if (word == k.Word) {
        a.Doing = k.State;
        return true;
      }
    }
    return false;
  }
  return true;
}

// A relative output lies in the current binary directory.
std::string OutputPath(plMakefile* mf, std::string const& value)
{
  std::string path = value;
  if (!plsys::SystemTools::FileIsFullPath(path.c_str())) {
    path = std::string(mf->GetCurrentOutputDirectory()) + "/" + value;
  }
  plsys::SystemTools::ConvertToUnixSlashes(path);
  return path;
}

// False for a value before any collecting keyword.
bool ApplyValue(plMakefile* mf, std::string const& value, Args& a)
{
  switch (a.Doing) {
    case Args::DoingNone:
      return false;
    case Args::DoingSource:
      a.Source = value;
      break;
    case Args::DoingCommand:
      a.CurrentLine.push_back(value);
      break;
    case Args::DoingTarget:
      a.Target = value;
      break;
    case Args::DoingDepends:
      a.Depends.push_back(value);
      break;
    case Args::DoingImplicitLang:
      a.ImplicitLanguage = value;
      a.Doing = Args::DoingImplicitFile;
      break;
    case Args::DoingImplicitFile:
      a.Depends.push_back(value);
      a.ImplicitDepends.emplace_back(a.ImplicitLanguage, value);
      a.Doing = Args::DoingImplicitLang;
      break;
    case Args::DoingMainDependency:
      a.MainDependency = value;
      break;
    case Args::DoingOutput:
      a.Outputs.push_back(OutputPath(mf, value));
      break;
    case Args::DoingOutputs:
      a.OldOutputs.push_back(OutputPath(mf, value));
      break;
    case Args::DoingComment:
      a.Comment = value;
      a.CommentGiven = true;
      break;
    case Args::DoingWorkingDirectory:
      a.WorkingDirectory = value;
      break;
  }
  return true;
}

const char* OrNull(std::string const& s)
{
  return s.empty() ? nullptr : s.c_str();
}

} // namespace

bool plAddCustomCommandCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 4) {
    this->SetError("called with wrong number of arguments.");
    return false;
  }
  Args a;
  for (std::string const& arg : args) {
    if (!ApplyKeyword(arg, a) && !ApplyValue(this->Makefile, arg, a)) {
      this->SetError("Wrong syntax. Unknown type of argument.");
      return false;
    }
  }
  a.EndLine();

  if (a.Outputs.empty() && a.Target.empty()) {
    this->SetError("Wrong syntax. A TARGET or OUTPUT must be specified.");
    return false;
  }
  if (a.Source.empty() && !a.Target.empty() && !a.Outputs.empty()) {
    this->SetError(
      "Wrong syntax. A TARGET and OUTPUT can not both be specified.");
    return false;
  }
  if (a.Append && a.Outputs.empty()) {
    this->SetError("given APPEND option with no OUTPUT.");
    return false;
  }
  if (!this->CheckOutputs(a.Outputs) || !this->CheckOutputs(a.OldOutputs)) {
    return false;
  }

  plMakefile* mf = this->Makefile;
  if (a.Append) {
    plSourceFile* sf = mf->GetSourceFileWithOutput(a.Outputs[0].c_str());
    plCustomCommand* cc = sf ? sf->GetCustomCommand() : nullptr;
    if (!cc) {
      this->SetError("given APPEND option with output \"" + a.Outputs[0] +
                     "\" which is not already a custom command output.");
      return false;
    }
    cc->AppendCommands(a.CommandLines);
    cc->AppendDepends(a.Depends);
    cc->AppendImplicitDepends(a.ImplicitDepends);
    return true;
  }

  bool escapeOldStyle = !a.Verbatim;
  if (a.Source.empty() && a.Outputs.empty()) {
    // The directory drops a rule for a target it does not define.
    std::vector<std::string> noDepends;
    mf->AddCustomCommandToTarget(a.Target.c_str(), noDepends, a.CommandLines,
                                 a.Kind, a.CommentText(),
                                 a.WorkingDirectory.c_str(), escapeOldStyle);
  } else if (a.Target.empty()) {
    mf->AddCustomCommandToOutput(a.Outputs, a.Depends,
                                 OrNull(a.MainDependency), a.CommandLines,
                                 a.CommentText(), a.WorkingDirectory.c_str(),
                                 false, escapeOldStyle);
    if (!a.ImplicitDepends.empty()) {
      plSourceFile* sf = mf->GetSourceFileWithOutput(a.Outputs[0].c_str());
      plCustomCommand* cc = sf ? sf->GetCustomCommand() : nullptr;
      if (!cc) {
        this->SetError("could not locate source file with a custom command "
                       "producing \"" +
                       a.Outputs[0] +
                       "\" even though this command tried to create it!");
        return false;
      }
      cc->SetImplicitDepends(a.ImplicitDepends);
    }
  } else {
    mf->AddCustomCommandOldStyle(a.Target.c_str(), a.OldOutputs, a.Depends,
                                 a.Source.c_str(), a.CommandLines,
                                 a.CommentText());
  }
  return true;
}

bool plAddCustomCommandCommand::CheckOutputs(
  std::vector<std::string> const& outputs)
{
  for (std::string const& output : outputs) {
    if (!this->Makefile->CanIWriteThisFile(output.c_str())) {
      this->SetError("attempted to have a file \"" + output +
                     "\" in a source directory as an output of custom "
                     "command.");
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
    std::string::size_type pos = output.find_first_of("#<>");
    if (pos != std::string::npos) {
      this->SetError("called with OUTPUT containing a \"" +
                     std::string(1, output[pos]) +
                     "\".  This character is not allowed.");
      return false;
    }
  }
  return true;
}

const char* plAddCustomCommandCommand::GetFullDocumentation()
{
  return "There are two main signatures for add_custom_command.  The first "
         "adds a rule that produces files:\n"
         "  add_custom_command(OUTPUT output1 [output2 ...]\n"
         "                     COMMAND command1 [ARGS] [args1...]\n"
         "                     [COMMAND command2 [ARGS] [args2...] ...]\n"
         "                     [MAIN_DEPENDENCY depend]\n"
         "                     [DEPENDS [depends...]]\n"
         "                     [IMPLICIT_DEPENDS <lang1> depend1 ...]\n"
         "                     [WORKING_DIRECTORY dir]\n"
         "                     [COMMENT comment] [VERBATIM] [APPEND])\n"
         "A target of the same directory that lists one of the outputs as "
         "a source gets the rule.  Relative outputs lie in the current "
         "binary directory.  The commands run in order, in "
         "WORKING_DIRECTORY when given.  DEPENDS names files and targets "
         "the rule depends on; a name holding *, ? or [ that is no file "
         "and no output is a pattern, and the files it matches when make "
         "runs are the dependencies.  A pattern that matches no file then "
         "stops make (\"No rule to make target\" the pattern), also when "
         "the outputs are up to date.  IMPLICIT_DEPENDS names files whose "
         "includes the language's scanner follows.  VERBATIM passes every "
         "argument "
         "to the command exactly as written.  APPEND adds the commands and "
         "dependencies to the rule an earlier call made for the first "
         "output.\n"
         "The second signature adds commands to a target:\n"
         "  add_custom_command(TARGET target\n"
         "                     PRE_BUILD | PRE_LINK | POST_BUILD\n"
         "                     COMMAND command1 [ARGS] [args1...]\n"
         "                     [COMMAND command2 [ARGS] [args2...] ...]\n"
         "                     [WORKING_DIRECTORY dir]\n"
         "                     [COMMENT comment] [VERBATIM])\n"
         "PRE_BUILD and PRE_LINK commands run before the target's link "
         "step, POST_BUILD commands (the default) after it.  When the first "
         "word of a command names an executable target, the rule runs that "
         "target's file and depends on it.";
}
