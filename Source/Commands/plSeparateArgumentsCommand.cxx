/*
 * Turns text into a list variable in one of two ways. InitialPass first sorts the arguments into
 * variable, mode and command line. With a mode word, the matching plSystemTools parser yields
 * words that JoinEscaped makes into a list; without one, the variable's own value is rewritten.
 */
#include "Commands/plSeparateArgumentsCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <algorithm>

namespace {

enum class Mode
{
  None,
  Unix,
  Windows
};

// The words as a list, each ";" inside a word escaped.
std::string JoinEscaped(std::vector<std::string> const& words)
{
  std::string value;
  const char* sep = "";
  for (std::string const& w : words) {
    value += sep;
    sep = ";";
    for (char c : w) {
      // Words "a;b" and "c" give "a\;b;c", so the ";" inside the first word is not taken for a
      // separator.
      if (c == ';') {
        value += '\\';
      }
      value += c;
    }
  }
  return value;
}

} // namespace

bool plSeparateArgumentsCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("must be given at least one argument.");
    return false;
  }
  // Variable, mode word, command line, then nothing.
  Mode mode = Mode::None;
  std::string command;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Mode words count only in second place. Any other word there fails at once, so a command line
    // is never reached without a mode.
    if (i == 1 && args[i] == "UNIX_COMMAND") {
      mode = Mode::Unix;
    } else if (i == 1 && args[i] == "WINDOWS_COMMAND") {
      mode = Mode::Windows;
    } else if (i == 2) {
      command = args[i];
    } else {
      std::string e = "given unknown argument " + args[i];
      this->SetError(e.c_str());
      return false;
    }
  }

  const char* var = args[0].c_str();
  if (mode == Mode::None) {
    // An undefined variable stays undefined and is no error.
    if (const char* def = this->Makefile->GetDefinition(var)) {
      std::string value = def;
      // Each space is replaced on its own, so two spaces between a and b give "a;;b", with an
      // empty element. Tabs are left alone.
      std::replace(value.begin(), value.end(), ' ', ';');
      this->Makefile->AddDefinition(var, value.c_str());
    }
    return true;
  }
  std::vector<std::string> words;
  if (mode == Mode::Unix) {
    plSystemTools::ParseUnixCommandLine(command.c_str(), words);
  } else {
    plSystemTools::ParseWindowsCommandLine(command.c_str(), words);
  }
  this->Makefile->AddDefinition(var, JoinEscaped(words).c_str());
  return true;
}

const char* plSeparateArgumentsCommand::GetFullDocumentation()
{
  return "  separate_arguments(<var> <UNIX|WINDOWS>_COMMAND \"<args>\")\n"
         "Splits a command line into a list stored in <var>.  UNIX_COMMAND "
         "follows the quoting of a Unix shell, WINDOWS_COMMAND the rules of "
         "the Windows runtime.  A \";\" inside an argument is escaped.\n"
         "  separate_arguments(<var>)\n"
         "replaces every blank in the value of <var> by \";\".";
}
