/*
 * Runs one program through a single command line and stores its trimmed output and exit value in
 * the variables the call names. InitialPass walks the words once, with a state that says what the
 * next word is for, and counts the words that belong to keywords. What is left over must be the
 * executable and perhaps a directory.
 */
#include "Commands/plExecProgramCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

// Whose value the next argument is.
enum class Expect
{
  Nothing,
  OutputName,
  ReturnName,
  Arguments
};

// Blank, newline, tab and carriage return are cut from both ends; a text
// made only of them stays as it is.
std::string TrimOutput(std::string const& output)
{
  const char* blanks = " \n\t\r";
  std::string::size_type first = output.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return output;
  }
  // Cannot fail, since a kept character was found above. For "  ab \n" first is 2 and last is 3,
  // so two characters are returned.
  std::string::size_type last = output.find_last_not_of(blanks);
  return output.substr(first, last - first + 1);
}

} // namespace

bool plExecProgramCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string arguments;
  std::string outputVariable;
  std::string returnVariable;
  // Counts the keywords and the words they consume; the directory test below relies on it.
  std::size_t taken = 0;
  Expect expect = Expect::Nothing;
  // A variable's name may be given once.
  auto takeName = [&](std::string& name, std::string const& arg) {
    if (!name.empty()) {
      return false;
    }
    name = arg;
    ++taken;
    expect = Expect::Nothing;
    return true;
  };
  for (std::string const& arg : args) {
    bool ok = true;
    // The order of these tests decides clashes. A pending output name is taken before RETURN_VALUE
    // is looked for, so "OUTPUT_VARIABLE RETURN_VALUE" names a variable RETURN_VALUE.
    if (arg == "OUTPUT_VARIABLE") {
      ++taken;
      expect = Expect::OutputName;
    } else if (expect == Expect::OutputName) {
      ok = takeName(outputVariable, arg);
    } else if (arg == "RETURN_VALUE") {
      ++taken;
      expect = Expect::ReturnName;
    } else if (expect == Expect::ReturnName) {
      ok = takeName(returnVariable, arg);
    } else if (arg == "ARGS") {
      ++taken;
      // Stays in force until another keyword, so any number of words can follow ARGS.
      expect = Expect::Arguments;
    } else if (expect == Expect::Arguments) {
      arguments += arg;
      arguments += " ";
      ++taken;
    }
    if (!ok) {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
  }

  std::string command;
  // Without ARGS the first word is the whole command line, unchanged; only with ARGS is it
  // converted as a path.
  if (arguments.empty()) {
    command = args[0];
  } else {
    command = plSystemTools::ConvertToRunCommandPath(args[0].c_str());
    command += " ";
    command += arguments;
  }
  // Output is printed only when no variable captures it.
  bool verbose = outputVariable.empty();

  // The runner quotes the directory for the shell, so its name cannot add
  // commands of its own.
  const char* directory = nullptr;
  // Two words left over mean executable and directory. For "ls /tmp ARGS -l OUTPUT_VARIABLE v"
  // there are 6 words and 4 taken, so args[1], "/tmp", is the directory.
  if (args.size() - taken == 2) {
    plsys::SystemTools::MakeDirectory(args[1].c_str());
    directory = args[1].c_str();
  }
  std::string output;
  int retVal = 0;
  if (!plSystemTools::RunCommand(command.c_str(), output, retVal, directory,
                                 verbose)) {
    // Replaces whatever the runner stored, so RETURN_VALUE shows the failure while the command
    // still succeeds.
    retVal = -1;
  }

  if (!outputVariable.empty()) {
    this->Makefile->AddDefinition(outputVariable.c_str(),
                                  TrimOutput(output).c_str());
  }
  if (!returnVariable.empty()) {
    this->Makefile->AddDefinition(returnVariable.c_str(),
                                  std::to_string(retVal).c_str());
  }
  return true;
}

const char* plExecProgramCommand::GetFullDocumentation()
{
  return "  exec_program(Executable [directory in which to run]\n"
         "               [ARGS <arguments to executable>]\n"
         "               [OUTPUT_VARIABLE <var>]\n"
         "               [RETURN_VALUE <var>])\n"
         "Runs the executable through the shell, in the given directory "
         "when one is named (it is created first when missing).  The "
         "arguments after ARGS are passed on the command line as written, "
         "separated by blanks.  The standard output and standard error of "
         "the program are stored together in the OUTPUT_VARIABLE variable "
         "with leading and trailing whitespace removed; without it they "
         "are printed.  RETURN_VALUE receives the exit value, or -1 when "
         "the shell could not run or was ended by a signal.\n"
         "This command is deprecated; execute_process() runs programs "
         "without a shell and reports more.";
}
