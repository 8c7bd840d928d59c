// Entry of the vardo program: hands the launcher mode on, answers the help
// options and otherwise runs one test driver over the command line.
#include "Documentation/plDocumentation.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoLaunch.h"
#include "Vardo/plVardoScriptHandler.h"

#include "ostra/SystemTools.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The program's documentation tables; rows of name, brief and full text,
// ended by a row of nulls.

const char* const plDocumentationName[][3] = {
  { nullptr, "  vardo - Testing driver provided by Plimo.", nullptr },
  { nullptr, nullptr, nullptr }
};

// A null name makes a row of plain text. The options table puts the option itself in that column,
// and the exit status table mixes both kinds of row.
const char* const plDocumentationUsage[][3] = {
  { nullptr, "  vardo [options]", nullptr },
  { nullptr, nullptr, nullptr }
};

// The text is one string made of adjacent literals. A space before a closing quote belongs to it;
// without that space two words would run together.
const char* const plDocumentationDescription[][3] = {
  { nullptr,
    "The \"vardo\" executable is the Plimo test driver program.  "
    "Plimo-generated build trees created for projects that use the "
    "ENABLE_TESTING and ADD_TEST commands have testing support.  This "
    "program will run the tests and report results.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// The shared ending of the options that select by an expression. It has to be a macro, because the
// option table joins it to the literal before it at compile time, and it starts without a space,
// so that literal ends with two. By this rule the expression foo also selects a test named
// barfoo2, unless it is anchored.
#define REGEX_SENTENCE                                                        \
  "The expression is matched against the whole name anywhere in it; "         \
  "several such options narrow the selection together."

// ORDER OPTIONS: the options in the order the usage lists them.
const char* const plDocumentationOptions[][3] = {
  { "-C <cfg>, --build-config <cfg>", "Choose configuration to test.",
    "Some build trees hold several configurations in one tree (Debug, "
    "Release and so on).  This option names the one whose tests are run; "
    "children see it as PLIMO_CONFIG_TYPE." },
  { "-j <jobs>, --parallel <jobs>",
    "Run the tests in parallel using the given number of jobs.",
    "Starts up to this many tests at a time (also written -j8); a test "
    "with the PROCESSORS property counts for that many jobs, and tests "
    "wait for those they depend on.  Without this option the tests run "
    "one at a time." },
  { "-V,--verbose", "Enable verbose output from tests.",
    "Test output is normally suppressed and only summary information is "
    "shown.  This option shows the output of every test." },
  { "-VV,--extra-verbose", "Enable more verbose output from tests.",
    "Like -V, and also the detail of every step and every child command." },
  { "--debug", "Displaying more verbose internals of vardo.",
    "Shows debugging messages, each with the source file and line that "
    "wrote it." },
  { "--output-on-failure",
    "Output anything produced by the test program if the test fails; the "
    "environment variable VARDO_OUTPUT_ON_FAILURE has the same effect.",
    "" },
  { "-F", "Enable failover.",
    "Lets a test run that was interrupted resume where it stopped, from the "
    "checkpoint file of the build tree." },
  { "-Q,--quiet", "Make vardo quiet.",
    "Nothing is printed on the terminal; an output log file still gets its "
    "messages." },
  { "-O <file>, --output-log <file>", "Output to log file",
    "Copies the messages of the run into the given file, each run of "
    "messages of one kind under a line naming the kind." },
  { "-N,--show-only", "Disable actual execution of tests.",
    "Lists the tests that would run, without running them." },
  { "-L <regex>, --label-regex <regex>",
    "Run tests with labels matching regular expression.",
    "Runs only the tests that carry a label matching the expression.  "
    REGEX_SENTENCE },
  { "-R <regex>, --tests-regex <regex>",
    "Run tests matching regular expression.",
    "Runs only the tests whose names match the expression.  "
    REGEX_SENTENCE },
  { "-E <regex>, --exclude-regex <regex>",
    "Exclude tests matching regular expression.",
    "Leaves out the tests whose names match the expression.  "
    REGEX_SENTENCE },
  { "-LE <regex>, --label-exclude <regex>",
    "Exclude tests with labels matching regular expression.",
    "Leaves out the tests that carry a label matching the expression.  "
    REGEX_SENTENCE },
  { "-D <dashboard>, --dashboard <dashboard>", "Execute dashboard test",
    "Runs the steps of a dashboard and writes their results for the "
    "dashboard server.  The value is a model (Experimental, Nightly, "
    "Continuous), MemoryCheck or NightlyMemoryCheck, or a model followed "
    "by one step: Start, Update, Configure, Build, Test, MemCheck, Purify, "
    "Coverage or Submit, as in ExperimentalBuild." },
  { "-M <model>, --test-model <model>", "Sets the model for a dashboard",
    "The model is Experimental, Nightly or Continuous, in any case.  Use "
    "it with -T to choose the steps." },
  { "-T <action>, --test-action <action>",
    "Sets the dashboard action to perform",
    "The action is a step of the dashboard: start, update, configure, "
    "build, test, coverage, memcheck, notes, submit, or all of them with "
    "all.  Several -T options add up." },
  { "--track <track>", "Specify the track to submit dashboard to",
    "The results are shown on the dashboard under this track instead of "
    "the model's name." },
  { "-S <script>, --script <script>", "Execute a dashboard for a "
                                      "configuration",
    "Runs a dashboard script in this process.  The script describes the "
    "dashboard with the vardo_* commands, or only sets variables for the "
    "classic dashboard.  A comma and a text after the script name give "
    "the script the variable VARDO_SCRIPT_ARG." },
  { "-SP <script>, --script-new-process <script>",
    "Execute a dashboard for a configuration",
    "Like -S, but the script runs in a new vardo process, which gets the "
    "other options of this command line." },
  { "-A <file>, --add-notes <file>", "Add a notes file with submission",
    "The files, separated by semicolons, are written into Notes.xml and "
    "submitted with the dashboard." },
  { "-I [Start,End,Stride,test#,test#|Test file], --tests-information",
    "Run a specific number of tests by number.",
    "Runs the tests from Start to End in steps of Stride, and any test "
    "numbers listed after them; or the numbers read from the named file." },
  { "-U, --union", "Take the Union of -I and -R",
    "Runs the tests selected by either -I or -R, instead of only those "
    "that both select." },
  { "--max-width <width>", "Set the max width for a test name to output",
    "Test names are padded or cut to this width in the output." },
  { "--interactive-debug-mode [0|1]", "Set the interactive mode to 0 or 1.",
    "In interactive mode (the default outside dashboards) children are "
    "told that a person may be watching; 0 marks them as run by a "
    "dashboard instead." },
  { "--no-label-summary", "Disable timing summary information for labels.",
    "The summary of the time spent per label is not printed after the "
    "tests." },
  { "--build-and-test", "Configure, build and run a test.",
    "Followed by a source and a build directory, it configures and builds "
    "the project in the build directory and then runs the command given "
    "with --test-command." },
  { "--build-target", "Specify a specific target to build.",
    "Builds this target instead of all targets." },
  { "--build-noplimo", "Run the build without running plimo first.",
    "Skips the configure step and builds the existing tree." },
  { "--build-run-dir", "Specify directory to run programs from.",
    "The test command runs in this directory." },
  { "--build-two-config", "Run Plimo twice",
    "Configures the project twice before it is built." },
  { "--build-exe-dir", "Specify the directory for the executable.",
    "The test command's program is looked for in this directory." },
  { "--build-generator", "Specify the generator to use.",
    "The build files are written by this generator." },
  { "--build-project", "Specify the name of the project to build.",
    "The project name decides which top-level target is built." },
  { "--build-makeprogram", "Specify the make program to use.",
    "The build tool run to build the project." },
  { "--build-noclean", "Skip the make clean step.",
    "The build tree is not cleaned before it is built." },
  { "--build-config-sample",
    "A sample executable to use to determine the configuration",
    "The configuration of the build is taken from where this program "
    "lies." },
  { "--build-options", "Add extra options to the build step.",
    "The following arguments, up to --test-command, are passed to the "
    "configure step." },
  { "--test-command", "The test to run with the --build-and-test option.",
    "The arguments after it form the test command." },
  { "--test-timeout", "The time limit in seconds, internal use only.",
    "The limit of a nested build-and-test run." },
  { "--tomorrow-tag", "Nightly or experimental starts with next day tag.",
    "A new dashboard tag is based on the next day; useful when a nightly "
    "dashboard starts before midnight." },
  { "--vardo-config", "The configuration file used to initialize vardo "
                      "state when submitting dashboards.",
    "Names the file with the dashboard settings of the build tree." },
  { "--overwrite", "Overwrite vardo configuration option.",
    "The value has the form key=value and wins over the same key of the "
    "configuration file and of the dashboard scripts." },
  { "--extra-submit <file>[;<file>]", "Submit extra files to the dashboard.",
    "The files are submitted as they are, besides the results." },
  { "--force-new-vardo-process",
    "Run child vardo instances as new processes",
    "A test whose command is vardo itself normally runs inside this "
    "process; this option starts it as a child like any other test." },
  { "--schedule-random", "Use a random order for scheduling tests",
    "The tests start in a random order instead of by their cost." },
  { "--submit-index", "Submit individual dashboard tests with specific "
                      "index",
    "The result files carry the index in their names, so that several "
    "parts of one dashboard can be submitted separately." },
  { "--timeout <seconds>", "Set a global timeout on all tests.",
    "Tests that have no time limit of their own are stopped after this "
    "many seconds." },
  { "--stop-time <time>",
    "Set a time at which all tests should stop running.",
    "The time of day, with an optional time zone, after which no test "
    "starts and running tests are stopped." },
  { "--http1.0", "Submit using HTTP 1.0.",
    "Results are submitted with HTTP 1.0 instead of HTTP 1.1." },
  { "--no-compress-output", "Do not compress test output when submitting.",
    "Test output is sent as text even when the server accepts it "
    "compressed." },
  { "--print-labels", "Print all available test labels.",
    "Lists the labels of the tests without running them." },
  { "--help-command <cmd> [<file>]", "Show help for a single command and "
                                     "exit.",
    "Prints the help of one dashboard script command.  If a file is "
    "given, the help is written into it; its extension chooses the form." },
  { "--help-command-list [<file>]", "List available commands and exit.",
    "Lists the commands of dashboard scripts.  If a file is given, the "
    "list is written into it." },
  { "--help-commands [<file>]", "Print help for all commands and exit.",
    "Prints the help of every dashboard script command.  If a file is "
    "given, the help is written into it; its extension chooses the form." },
  { nullptr, nullptr, nullptr }
};

// The exit status is a sum of these bits, so a script can tell the
// steps apart.
const char* const plDocumentationExitStatus[][3] = {
  { nullptr,
    "0 when every step that ran succeeded: all selected tests passed (or "
    "none was selected), or a dashboard script ran to its end.  Otherwise "
    "the tests and the dashboard steps add up these values:",
    nullptr },
  { "1", "an update from version control failed.", "" },
  { "2", "the configure step failed.", "" },
  { "4", "the build step failed.", "" },
  { "8", "a test failed, timed out or could not be run.", "" },
  { "16", "the memory check step failed.", "" },
  { "32", "the coverage step failed.", "" },
  { "64", "the submission to the dashboard failed.", "" },
  { nullptr,
    "A command line that cannot be taken (an unknown step of -T, a file "
    "of --extra-submit that cannot be sent) gives 1, and a dashboard that "
    "cannot be set up (\"Problem initializing the dashboard.\") gives 12.  "
    "A dashboard script (-S) that stops with an error or lacks a required "
    "setting gives 255; --build-and-test gives 0 or the failing step's "
    "status.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Only the middle column is filled. The row of nulls ends the list, so a new name has to go above
// it.
const char* const plDocumentationSeeAlso[][3] = {
  { nullptr, "plimo", nullptr },
  { nullptr, "tplimo", nullptr },
  { nullptr, nullptr, nullptr }
};

// The frame around the message that no test configuration was found. Both the text and the pointer
// are constant.
const char* const Asterisks = "*********************************";

// Prints the help the command line asked for; the exit status.
int PrintHelp(plVardo& inst, plDocumentation& doc)
{
  // The handler is looked up by name and cast without a check, so "script" has to remain the name
  // of a plVardoScriptHandler; with another type behind that name the calls below would be
  // undefined behaviour. Nothing is freed here.
  plVardoScriptHandler* ch =
    static_cast<plVardoScriptHandler*>(inst.GetHandler("script"));
  // Has to come before the handler is asked for its commands: on the way to the help inst.Run was
  // not called, so no script run has prepared the handler.
  ch->CreatePlimo();
  std::vector<plDocumentationEntry> commands;
  // The commands are asked for at run time, while the other sections set here come from the fixed
  // tables above. A command the handler reports therefore needs no entry in this file.
  ch->GetCommandDocumentation(commands);

  // No generator section is filled here, unlike in the help of plimo, so the generators are
  // switched off.
  doc.SetShowGenerators(false);
  doc.SetName("vardo");
  doc.SetSection("Name", plDocumentationName);
  doc.SetSection("Usage", plDocumentationUsage);
  doc.SetSection("Description", plDocumentationDescription);
  doc.SetSection("Options", plDocumentationOptions);
  doc.SetSection("Commands", commands);
  // The statuses get a section because callers have to read them as sums: 40 is 8 + 32, so a test
  // and the coverage step both failed.
  doc.SetSection("Exit Status", plDocumentationExitStatus);
  doc.SetSeeAlsoList(plDocumentationSeeAlso);
  // What to print was settled by CheckOptions before this function was called; the sections set
  // above only supply the text. So doc has to be the object that saw the command line. A true
  // result becomes 0 and a false one 1.
  return doc.PrintRequestedDocumentation(std::cout) ? 0 : 1;
}

// Goes from the process setup through the launcher mode, the checks and the help to the run
// itself. Each early return leaves before inst.Run, so a normal run starts in one place only,
// whatever the options are.
int vardo_main(int argc, char const* const* argv)
{
  // Comes before anything that could start a child, since what a child inherits is settled when it
  // is created.
  plSystemTools::DoNotInheritStdPipes();
  plsys::SystemTools::EnableMSVCDebugHook();
  // Done ahead of the branch below, so that the launcher mode is covered as well as the normal
  // run.
  plSystemTools::FindExecutableDirectory(argv[0]);

  // Only the first place counts; a later --launch is left to the normal run. The test stands
  // before inst is made, so the launcher mode goes without a driver and without the directory
  // checks. The count is tested first, because argv[1] is null when there are no arguments.
  if (argc > 1 && strcmp(argv[1], "--launch") == 0) {
    // The launcher gets the whole command line, --launch included, and its result becomes the
    // status unchanged.
    return plVardoLaunch::Main(argc, argv);
  }

  // Made before the directory check, because the messages from there on are logged through it.
  plVardo inst;
  // A missing directory is reported at once but ends the run only further down, after the help
  // options were looked at, so that help can be had without one.
  bool noCwd = !plsys::SystemTools::WorkingDirectoryExists();
  if (noCwd) {
    // The chain of << begins with a plain literal and makes sense only once plVardoLog has put it
    // behind a stream, so it cannot be moved out into a variable or a function argument.
    plVardoLog(&inst, ERROR_MESSAGE,
               "Current working directory cannot be established."
                 << std::endl);
  }

  // Without arguments a test list in this directory means: run its tests.
  if (argc > 1 ||
      (!plsys::SystemTools::FileExists("VardoTestfile.plimo") &&
       !plsys::SystemTools::FileExists("TolvaTestfile.txt"))) {
    // Inside this block a count of 1 means that neither test list was found, for with one of them
    // present the block is skipped. The message does not end the run yet: CheckOptions still
    // decides whether help is printed.
    if (argc == 1) {
      plVardoLog(&inst, ERROR_MESSAGE,
                 Asterisks << std::endl
                           << "No test configuration file found!"
                           << std::endl
                           << Asterisks << std::endl);
    }
    // Needed only to recognise and answer a help request, so it ends with the block and is never
    // made for a plain run of the test list.
    plDocumentation doc;
    // No third argument is given, while plimo passes "-E" in the same call: for vardo -E is an
    // ordinary option, the one that excludes tests.
    bool helpRequested = doc.CheckOptions(argc, argv);
    if (helpRequested) {
      // Returns ahead of the directory test below, so a help request keeps the status of its
      // printing even without a directory.
      return PrintHelp(inst, doc);
    }
    // Without a directory there is nothing to run.
    if (noCwd) {
      // The reason was logged above, so only the status is left to give.
      return 1;
    }
  }

  // The copy includes the program name, so it is never empty in a normal start. Without arguments
  // it holds that name alone, and inst.Run has to take this as a plain run of the tests.
  std::vector<std::string> args(argv, argv + argc);
  std::string output;
  // Run gives two results, the status and a text for the user. Both are used below, and the text
  // is logged whether the run succeeded or not.
  int res = inst.Run(args, &output);
  // Logged before CloseOutputLog is called, since a closed log file could not take the text any
  // more.
  plVardoLog(&inst, OUTPUT, output);
  // A log file that could not be written whole fails the run.
  if (!inst.CloseOutputLog() && res == 0) {
    // CloseOutputLog stands first in the condition so that the log is closed after a failed run
    // too; the other way round, the short circuit would skip it. A status that is already nonzero
    // is kept, because its bits tell which steps failed: 8 for a failed test stays 8 and does not
    // become 1.
    res = 1;
  }
  // Handed on as it is and not reduced to 0 or 1 as plimo does, so that the sum of the step values
  // reaches the caller. All seven values together give 127, which still fits into the byte that
  // many systems keep of an exit status.
  return res;
}

} // namespace

// Holds no logic of its own, so that the setup in vardo_main, too, runs under RunProgram.
int main(int argc, char const* const* argv)
{
  // vardo_main takes the same parameters as plimo_main, and both programs enter through
  // RunProgram, so a change to that signature concerns both.
  return plSystemTools::RunProgram(vardo_main, argc, argv);
}
