/*
 * Declares a test on the current makefile from one of two argument forms, chosen by the first
 * word. InitialPass handles the plain form itself and passes the NAME form to HandleNameMode. Both
 * check their arguments before creating anything, then create the test, mark its style and
 * register a plTestGenerator for it. The old-style flag ties the forms together: a plain call may
 * reuse a test that carries it, while the NAME form refuses a name that is already present.
 */
#include "Commands/plAddTestCommand.h"

#include "Generators/plTestGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTest.h"

bool plAddTestCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  // The match is exact, so a plain test cannot be called NAME. An empty list falls through to the
  // count check.
  if (!args.empty() && args[0] == "NAME") {
    return this->HandleNameMode(args);
  }
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // The program stays first: add_test(t prog a b) gives { prog, a, b }.
  std::vector<std::string> command(args.begin() + 1, args.end());
  plTest* test = this->Makefile->GetTest(args[0].c_str());
  if (test && !test->GetOldStyle()) {
    this->SetError(" given test name \"" + args[0] +
                   "\" which already exists in this directory.");
    return false;
  }
  if (!test) {
    // A repeated plain add_test reuses the test and its writer.
    test = this->Makefile->CreateTest(args[0].c_str());
    test->SetOldStyle(true);
    this->Makefile->AddTestGenerator(
      new plTestGenerator(test, std::vector<std::string>()));
  }
  // Reached for new and reused tests alike, so a repeated plain call hands its command to the test
  // it found.
  test->SetCommand(command);
  return true;
}

// Walks the words with a small state machine. NAME t CONFIGURATIONS Debug Release COMMAND prog -x
// yields the name t, two configurations and the command { prog, -x }.
bool plAddTestCommand::HandleNameMode(std::vector<std::string> const& args)
{
  std::string name;
  std::vector<std::string> configurations;
  std::string workingDirectory;
  std::vector<std::string> command;
  enum Doing
  {
    DoingName,
    DoingCommand,
    DoingConfigs,
    DoingWorkingDirectory,
    // The state after a single value is taken: the next word must be a keyword. DoingCommand and
    // DoingConfigs last until another keyword.
    DoingNone
  };
  // No branch returns to this state, so the name has to follow NAME directly; if a keyword comes
  // first, the name stays empty and is reported after the loop.
  Doing doing = DoingName;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // Keywords are tested before the state, so a word spelled like one cannot be passed as an
    // argument of the test's command.
    if (arg == "COMMAND") {
      if (!command.empty()) {
        this->SetError(" may be given at most one COMMAND.");
        return false;
      }
      doing = DoingCommand;
    } else if (arg == "CONFIGURATIONS") {
      if (!configurations.empty()) {
        this->SetError(" may be given at most one set of CONFIGURATIONS.");
        return false;
      }
      doing = DoingConfigs;
    } else if (arg == "WORKING_DIRECTORY") {
      if (!workingDirectory.empty()) {
        this->SetError(" may be given at most one WORKING_DIRECTORY.");
        return false;
      }
      doing = DoingWorkingDirectory;
    } else if (doing == DoingName) {
      name = arg;
      doing = DoingNone;
    } else if (doing == DoingCommand) {
      command.push_back(arg);
    } else if (doing == DoingConfigs) {
      configurations.push_back(arg);
    } else if (doing == DoingWorkingDirectory) {
      workingDirectory = arg;
      doing = DoingNone;
    } else {
      this->SetError(" given unknown argument:\n  " + arg + "\n");
      return false;
    }
  }
  if (name.empty()) {
    this->SetError(" must be given non-empty NAME.");
    return false;
  }
  if (command.empty()) {
    this->SetError(" must be given non-empty COMMAND.");
    return false;
  }
  // Stricter than the plain form: an old-style test of this name is refused too.
  if (this->Makefile->GetTest(name.c_str())) {
    this->SetError(" given test NAME \"" + name +
                   "\" which already exists in this directory.");
    return false;
  }
  plTest* test = this->Makefile->CreateTest(name.c_str());
  test->SetOldStyle(false);
  test->SetCommand(command);
  if (!workingDirectory.empty()) {
    test->SetProperty("WORKING_DIRECTORY", workingDirectory.c_str());
  }
  // The configurations go to the generator, not to the test; without CONFIGURATIONS the list is
  // empty, as in the plain form.
  this->Makefile->AddTestGenerator(new plTestGenerator(test, configurations));
  return true;
}

const char* plAddTestCommand::GetFullDocumentation()
{
  return "  add_test(testname Exename arg1 arg2 ... )\n"
         "Adds a test of this directory that runs Exename with the "
         "arguments.  Tests are written to the directory's test list, for "
         "vardo, once enable_testing() has been called.\n"
         "  add_test(NAME <name> [CONFIGURATIONS [Debug|Release|...]]\n"
         "           [WORKING_DIRECTORY dir]\n"
         "           COMMAND <command> [arg1 [arg2 ...]])\n"
         "Adds a test that runs only in the listed configurations (all by "
         "default), in the given working directory.  When <command> names "
         "an executable target, the test runs that target's file; "
         "generator expressions such as $<TARGET_FILE:tgt> may be used in "
         "the arguments.";
}
