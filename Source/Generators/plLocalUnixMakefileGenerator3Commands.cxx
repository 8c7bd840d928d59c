// The command lines of custom commands, their launchers, clean scripts and
// echo commands.
#include "Generators/plLocalUnixMakefileGenerator3.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plScriptGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plCustomCommandGenerator.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace {

// ORDER ECHO COLORS: indexed by EchoColor.
const char* const EchoColorOptions[] = {
  "",
  "--magenta --bold ",
  "--green ",
  "--red --bold ",
  "--blue --bold ",
  "--cyan ",
};

} // namespace

// Splits the text at newlines and appends one echo command per line, dropping carriage returns.
// "a\r\n\nb\n" gives three commands, for a, an empty line and b; the final newline adds none.
void plLocalUnixMakefileGenerator3::AppendEcho(
  std::vector<std::string>& commands, std::string const& text,
  EchoColor color, std::string const* progressMarks)
{
  // Stays empty when colour is off and also for EchoNormal, so such text goes through the native
  // echo unless there is progress to report.
  std::string options;
  if (this->ColorEchoes()) {
    options = EchoColorOptions[color];
  }
  // The plain colour has no options; with a progress to report the colour
  // echo still saves the second process.
  bool tool = !options.empty() || (this->ColorEchoes() && progressMarks);
  // Holds progress options that no command carries yet. It is cleared as soon as one does, so that
  // a text of several lines reports its marks once.
  std::string progress;
  if (progressMarks) {
    std::string dir = this->Makefile->GetHomeOutputDirectory();
    dir += "/PlimoFiles";
    progress = this->Convert(dir.c_str(), RootFull, FormatShell);
    if (!tool) {
      // The report command takes the marks as separate arguments, so "3,4" becomes "3 4"; the
      // colour echo below gets the list with its commas as one option value.
      std::string marks = *progressMarks;
      std::replace(marks.begin(), marks.end(), ',', ' ');
      commands.push_back("$(PLIMO_COMMAND) -E plimo_progress_report " +
                         progress + " " + marks);
      progress.clear();
    } else {
      progress = "--progress-dir=" + progress + " --progress-num=" +
        *progressMarks + " ";
    }
  }
  std::string line;
  for (std::string::size_type i = 0; i <= text.size(); ++i) {
    bool atEnd = i == text.size();
    char c = atEnd ? '\0' : text[i];
    if (c == '\r') {
      continue;
    }
    if (!atEnd && c != '\n') {
      line += c;
      continue;
    }
    if (atEnd && line.empty()) {
      break;
    }
    std::string cmd;
    // An empty line also comes this way: line[0] is then the terminating null character, which is
    // valid to read and is not a dash.
    if (!tool && line[0] != '-') {
      cmd = this->NativeEchoCommand;
      cmd += this->EscapeForShell(line.c_str(), false, true);
    } else if (!tool) {
      // echo would take the text for its options.
      cmd = "@$(PLIMO_COMMAND) -E plimo_echo_color --switch=OFF -- ";
      cmd += this->QuoteForEchoTool(line);
    } else {
      // $(COLOR) is left for make to expand, so colour can still be switched when the build runs.
      cmd = "@$(PLIMO_COMMAND) -E plimo_echo_color --switch=$(COLOR) ";
      cmd += progress;
      cmd += options;
      // The text may begin like an option of the tool.
      cmd += "-- ";
      cmd += this->QuoteForEchoTool(line);
      progress.clear();
    }
    commands.push_back(cmd);
    line.clear();
  }
  // Reached with options left over when the text gave no line to carry them, as an empty text
  // does; the progress must still be reported.
  if (!progress.empty()) {
    commands.push_back("@$(PLIMO_COMMAND) -E plimo_echo_color " + progress);
  }
}

// Needs both the tool's support and this directory's setting; either one being off sends messages
// to the plain echo.
bool plLocalUnixMakefileGenerator3::ColorEchoes() const
{
  return this->GlobalGenerator->GetToolSupportsColor() && this->ColorMakefile;
}

std::string plLocalUnixMakefileGenerator3::QuoteForEchoTool(
  std::string const& line)
{
  // A single quote cannot stand inside single quotes, so a line such as "don't" takes the general
  // escaping, as do the shells and make tools listed here.
  if (this->ShellIsWindows || this->MakeIsWatcom || this->MakeIsMinGW ||
      this->MakeIsNMake || this->IdeBuildSteps ||
      line.find_first_of("'\r\n") != std::string::npos) {
    return this->EscapeForShell(line.c_str(), false, false);
  }
  std::string quoted = "'";
  for (char c : line) {
    quoted += c;
    // The shell leaves a dollar sign alone in single quotes, but make expands it first: "cost $5"
    // must be written 'cost $$5'.
    if (c == '$') {
      quoted += '$';
    }
  }
  return quoted + "'";
}

void plLocalUnixMakefileGenerator3::AppendCustomCommand(
  std::vector<std::string>& commands, plCustomCommand const& cc,
  plTarget* target, bool echo_comment, RelativeRoot relative,
  std::ostream* content)
{
  if (echo_comment) {
    const char* comment = cc.GetComment();
    if (comment && *comment) {
      this->AppendEcho(commands, comment, EchoGenerate);
    }
  }
  // Without a working directory of its own, the command runs in the directory's build directory,
  // and the program path may then be shortened relative to it.
  const char* workingDir = cc.GetWorkingDirectory();
  const char* runDir =
    workingDir ? workingDir : this->Makefile->GetStartOutputDirectory();
  if (content) {
    *content << runDir;
  }

  plCustomCommandGenerator ccg(cc, this->ConfigurationName.c_str(),
                               this->Makefile.get());
  // Collected apart from commands, so that the directory change below is applied to these lines
  // and not to the echo or to what the caller had already added.
  std::vector<std::string> lines;
  for (unsigned int c = 0; c < ccg.GetNumberOfCommands(); ++c) {
    std::string cmd = ccg.GetCommand(c);
    if (cmd.empty()) {
      continue;
    }
    plsys::SystemTools::ReplaceString(cmd, "/./", "/");
    bool hadSlash = cmd.find('/') != std::string::npos;
    // With a working directory the path is left as given, since one relative to the current build
    // directory would not resolve from there.
    if (!workingDir) {
      cmd = this->Convert(cmd.c_str(), RootCurrentBinary);
    }
    // A program of the current directory must not be searched in PATH.
    if (hadSlash && cmd.find('/') == std::string::npos) {
      cmd = "./" + cmd;
    }
    std::string launcher = this->MakeLauncher(
      cc, target, workingDir ? RootNone : RootCurrentBinary);
    cmd = launcher + this->Convert(cmd.c_str(), RootNone, FormatShell);
    ccg.AppendArguments(c, cmd);
    // The launcher is cut off the front, so changing only the launcher leaves the recorded content
    // the same.
    if (content) {
      *content << cmd.substr(launcher.size());
    }
    lines.push_back(cmd);
  }
  this->CreateCDCommand(lines, runDir, relative);
  commands.insert(commands.end(), lines.begin(), lines.end());
}

// The launcher comes from the RULE_LAUNCH_CUSTOM rule, with its variables expanded for this target
// and the first output of the command. Without a value the result is empty and the command line
// stays bare.
std::string plLocalUnixMakefileGenerator3::MakeLauncher(
  plCustomCommand const& cc, plTarget* target, RelativeRoot relative)
{
  const char* value = this->GetRuleLauncher(target, "RULE_LAUNCH_CUSTOM");
  if (!value || !*value) {
    return "";
  }
  RuleVariables vars;
  vars.TargetObject = target;
  vars.RuleLauncher = "RULE_LAUNCH_CUSTOM";
  // Declared outside the block below because vars.Output keeps a pointer into it; the string must
  // stay alive and unchanged until ExpandRuleVariables returns.
  std::string output;
  std::vector<std::string> const& outputs = cc.GetOutputs();
  if (!outputs.empty()) {
    output = this->Convert(outputs[0].c_str(), relative, FormatShell);
  }
  vars.Output = output.c_str();
  std::string launcher;
  this->ExpandRuleVariables(launcher, vars);
  if (!launcher.empty()) {
    launcher += " ";
  }
  return launcher;
}

// Generates a script that removes the files and appends the command that runs it. With a filename
// such as "CXX" the script is plimo_clean_CXX.plimo, otherwise plimo_clean.plimo.
void plLocalUnixMakefileGenerator3::AppendCleanCommand(
  std::vector<std::string>& commands, std::vector<std::string> const& files,
  plTarget& target, const char* filename)
{
  if (files.empty()) {
    return;
  }
  std::string cleanfile = this->Makefile->GetCurrentOutputDirectory();
  cleanfile += "/";
  cleanfile += this->GetTargetDirectory(target);
  cleanfile += "/plimo_clean";
  if (filename) {
    cleanfile += "_";
    cleanfile += filename;
  }
  cleanfile += ".plimo";
  std::string cleanfilePath = this->Convert(cleanfile.c_str(), RootFull);
  plGeneratedFileStream fout(cleanfilePath.c_str());
  this->AddGeneratedFile(cleanfilePath);
  fout << "FILE(REMOVE_RECURSE\n";
  for (std::string const& file : files) {
    // Paths are written relative to the current build directory, as is the script's own path in
    // the command, so the clean command has to run from there.
    std::string rel = this->Convert(file.c_str(), RootCurrentBinary);
    fout << "  " << EscapeForPlimo(rel.c_str()) << "\n";
  }
  fout << ")\n";
  commands.push_back("$(PLIMO_COMMAND) -P " +
                     this->Convert(cleanfile.c_str(), RootCurrentBinary,
                                   FormatShell));
  // A script for a single language ends here; only the target's main script goes on to include the
  // others.
  if (filename) {
    return;
  }
  // The loop includes plimo_clean_<lang>.plimo for each language of the target, the name this
  // method gives a script when filename is the language. OPTIONAL lets cleaning succeed where no
  // such script has been written.
  std::set<std::string> languages;
  target.GetLanguages(languages);
  fout << "\n"
       << "# Per-language clean rules from dependency scanning.\n"
       << "FOREACH(lang";
  for (std::string const& lang : languages) {
    fout << " " << lang;
  }
  // The target's name may hold what an unquoted argument cannot.
  fout << ")\n"
       << "  INCLUDE(\""
       << plScriptGenerator::Escape(this->GetTargetDirectory(target))
       << "/plimo_clean_${lang}.plimo\" OPTIONAL)\n"
       << "ENDFOREACH(lang)\n";
}
