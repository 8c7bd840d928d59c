// Entry of the plimo program: picks the mode a command line asks for, runs
// a driver for the normal mode and turns its result into the exit status.
#include "Documentation/plDocumentation.h"
#include "Driver/plCacheManager.h"
#include "Driver/plDynamicLoader.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"
#include "Driver/plimowizard.h"
#include "ostra/TemporaryName.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The program's documentation tables; rows of name, brief and full text,
// ended by a row of nulls.

const char* const plDocumentationName[][3] = {
  { nullptr, "  plimo - Build-system generator.", nullptr },
  { nullptr, nullptr, nullptr }
};

// The first row has a null name and still counts, so a null name alone does not end a table; only
// a row of three nulls does.
const char* const plDocumentationUsage[][3] = {
  { nullptr,
    "  plimo [options] <path-to-source>\n"
    "  plimo [options] <path-to-existing-build>",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Each row is a paragraph of its own. The compiler joins the adjacent literals, so the spaces
// between words and sentences have to stand inside the quotes.
const char* const plDocumentationDescription[][3] = {
  { nullptr,
    "The \"plimo\" executable is the Plimo command-line interface.  It may "
    "be used to configure projects in scripts.  Project configuration "
    "settings may be specified on the command line with the -D option.  The "
    "-i option will cause plimo to interactively prompt for such settings.",
    nullptr },
  { nullptr,
    "Plimo is a cross-platform build system generator.  Projects specify "
    "their build process with platform-independent Plimo listfiles included "
    "in each directory of a source tree with the name PlimoLists.txt. Users "
    "build a project by using Plimo to generate a build system for a native "
    "tool on their platform.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// A macro and not a constant, because the rows below join it to the literal before it at compile
// time, which works only between literals. It starts without a space, so the text before it has to
// end with its own two.
#define HELP_FILE_SENTENCE                                                    \
  "If a file is specified, the documentation is written into and the "        \
  "output format is determined depending on the filename suffix. Supported " \
  "are man page, HTML, DocBook and plain text."

// ORDER OPTIONS: the options in the order the usage lists them.
const char* const plDocumentationOptions[][3] = {
  { "-C <initial-cache>", "Pre-load a script to populate the cache.",
    "When plimo is first run in an empty build tree, it creates a "
    "PlimoCache.txt file and populates it with customizable settings for "
    "the project.  This option may be used to specify a file from which to "
    "load cache entries before the first pass through the project's plimo "
    "listfiles.  The loaded entries take priority over the project's "
    "default values.  The given file should be a plimo script containing "
    "SET commands that use the CACHE option, not a cache-format file." },
  { "-D <var>:<type>=<value>", "Create a plimo cache entry.",
    "When plimo is first run in an empty build tree, it creates a "
    "PlimoCache.txt file and populates it with customizable settings for "
    "the project.  This option may be used to specify a setting that takes "
    "priority over the project's default value.  The option may be repeated "
    "for as many cache entries as desired." },
  { "-U <globbing_expr>", "Remove matching entries from Plimo cache.",
    "This option may be used to remove one or more variables from the "
    "PlimoCache.txt file.  Globbing expressions using * and ? are "
    "supported.  The option may be repeated for as many cache entries as "
    "desired.  Use with care, you can make your PlimoCache.txt "
    "non-working." },
  { "-G <generator-name>", "Specify a makefile generator.",
    "Plimo may support multiple native build systems on certain platforms.  "
    "A makefile generator is responsible for generating a particular build "
    "system.  Possible generator names are specified in the Generators "
    "section." },
  { "-Wno-dev", "Suppress developer warnings.",
    "Suppress warnings that are meant for the author of the PlimoLists.txt "
    "files." },
  { "-Wdev", "Enable developer warnings.",
    "Enable warnings that are meant for the author of the PlimoLists.txt "
    "files." },
  { "-E", "Plimo command mode.",
    "For true platform independence, Plimo provides a list of commands "
    "that can be used on all systems.  Run with -E help for the usage "
    "information.  Commands available are: chdir, copy, copy_if_different "
    "copy_directory, compare_files, echo, echo_append, environment, "
    "make_directory, md5sum, remove_directory, remove, tar, time, touch, "
    "touch_nocreate, write_regv, delete_regv, comspec, create_symlink" },
  { "-i", "Run in wizard mode.",
    "Wizard mode runs plimo interactively without a GUI.  The user is "
    "prompted to answer questions about the project configuration.  The "
    "answers are used to set plimo cache values." },
  { "-L[A][H]", "List non-advanced cached variables.",
    "List cache variables will run plimo and list all the variables from "
    "the Plimo cache that are not marked as INTERNAL or ADVANCED.  This "
    "will effectively display current plimo settings, which can then be "
    "changed with the -D option.  Changing some of the variables may "
    "result in more variables being created.  If A is specified, then it "
    "will display also advanced variables.  If H is specified, it will "
    "also display help for each variable." },
  { "--build <dir>", "Build a Plimo-generated project binary tree.",
    "This abstracts a native build tool's command-line interface with the "
    "following options:\n"
    "  <dir>          = Project binary directory to be built.\n"
    "  --target <tgt> = Build <tgt> instead of default targets.\n"
    "  --config <cfg> = For multi-configuration tools, choose <cfg>.\n"
    "  --clean-first  = Build target 'clean' first, then build.\n"
    "                   (To clean only, use --target 'clean'.)\n"
    "  --             = Pass remaining options to the native tool.\n"
    "Run plimo --build with no options for quick help." },
  { "-N", "View mode only.",
    "Only load the cache.  Do not actually run configure and generate "
    "steps." },
  { "-P <file>", "Process script mode.",
    "Process the given plimo file as a script written in the Plimo "
    "language.  No configure or generate step is performed and the cache "
    "is not modified.  If variables are defined using -D, this must be done "
    "before the -P argument." },
  { "--graphviz=[file]", "Generate graphviz of dependencies.",
    "Generate a graphviz input file that will contain all the library and "
    "executable dependencies in the project." },
  { "--system-information [file]", "Dump information about this system.",
    "Dump a wide range of information about the current system.  If run "
    "from the top of a binary tree for a Plimo project it will dump "
    "additional information such as the cache, log files etc." },
  { "--debug-trycompile", "Do not delete the try compile directories..",
    "Do not delete the files and directories created for try_compile "
    "calls.  This is useful in debugging failed try_compiles.  It may "
    "however change the results of the try-compiles as old junk from a "
    "previous try-compile may cause a different test to either pass or "
    "fail incorrectly.  This option is best used for one try-compile at a "
    "time, and only when debugging." },
  { "--debug-output", "Put plimo in a debug mode.",
    "Print extra stuff during the plimo run like stack traces with "
    "message(send_error ) calls." },
  { "--trace", "Put plimo in trace mode.",
    "Print a trace of all calls made and from where with "
    "message(send_error ) calls." },
  { "--warn-uninitialized", "Warn about uninitialized values.",
    "Print a warning when an uninitialized variable is used." },
  { "--warn-unused-vars", "Warn about unused variables.",
    "Find variables that are declared or set, but not used." },
  { "--no-warn-unused-cli", "Don't warn about command line options.",
    "Don't find variables that are declared on the command line, but not "
    "used." },
  { "--check-system-vars", "Find problems with variable usage in system "
                           "files.",
    "Normally, unused and uninitialized variables are searched for only in "
    "PLIMO_SOURCE_DIR and PLIMO_BINARY_DIR.  This flag tells Plimo to warn "
    "about other files as well." },
  { "--help-command cmd [file]", "Print help for a single command and exit.",
    "Full documentation specific to the given command is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-command-list [file]",
    "List available listfile commands and exit.",
    "The list contains all commands for which help may be obtained by "
    "using the --help-command argument followed by a command name.  "
    HELP_FILE_SENTENCE },
  { "--help-commands [file]", "Print help for all commands and exit.",
    "Full documentation specific for all current commands is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-compatcommands [file]",
    "Print help for compatibility commands. ",
    "Full documentation specific for all compatibility commands is "
    "displayed.  " HELP_FILE_SENTENCE },
  { "--help-module module [file]", "Print help for a single module and exit.",
    "Full documentation specific to the given module is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-module-list [file]", "List available modules and exit.",
    "The list contains all modules for which help may be obtained by using "
    "the --help-module argument followed by a module name.  "
    HELP_FILE_SENTENCE },
  { "--help-modules [file]", "Print help for all modules and exit.",
    "Full documentation for all modules is displayed.  " HELP_FILE_SENTENCE },
  { "--help-custom-modules [file]",
    "Print help for all custom modules and exit.",
    "Full documentation for all custom modules, those found in the "
    "directories of PLIMO_MODULE_PATH, is displayed.  " HELP_FILE_SENTENCE },
  { "--help-policy plp [file]", "Print help for a single policy and exit.",
    "Full documentation specific to the given policy is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-policies [file]", "Print help for all policies and exit.",
    "Full documentation for all policies is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-property prop [file]",
    "Print help for a single property and exit.",
    "Full documentation specific to the given property is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-property-list [file]", "List available properties and exit.",
    "The list contains all properties for which help may be obtained by "
    "using the --help-property argument followed by a property name.  If a "
    "file is specified, the help is written into it.  " HELP_FILE_SENTENCE },
  { "--help-properties [file]", "Print help for all properties and exit.",
    "Full documentation for all properties is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-variable var [file]",
    "Print help for a single variable and exit.",
    "Full documentation specific to the given variable is displayed.  "
    HELP_FILE_SENTENCE },
  { "--help-variable-list [file]", "List documented variables and exit.",
    "The list contains all variables for which help may be obtained by "
    "using the --help-variable argument followed by a variable name.  If a "
    "file is specified, the help is written into it.  " HELP_FILE_SENTENCE },
  { "--help-variables [file]", "Print help for all variables and exit.",
    "Full documentation for all variables is displayed.  "
    HELP_FILE_SENTENCE },
  { nullptr, nullptr, nullptr }
};

// The page name stands in the second column, with the first and third null. The last row is the
// only one whose second column is null.
const char* const plDocumentationSeeAlso[][3] = {
  { nullptr, "tplimo", nullptr },        { nullptr, "kesto", nullptr },
  { nullptr, "vardo", nullptr },         { nullptr, "plimocommands", nullptr },
  { nullptr, "plimocompat", nullptr },   { nullptr, "plimomodules", nullptr },
  { nullptr, "plimoprops", nullptr },    { nullptr, "plimovars", nullptr },
  { nullptr, nullptr, nullptr }
};

// PrintHelp writes this to the error stream, and only when the program was run without arguments
// in a directory that holds a PlimoLists.txt.
const char* const plDocumentationNOTE[][3] = {
  { nullptr,
    "Plimo no longer configures a project when run with no arguments.  In "
    "order to configure the project in the current directory, run\n"
    "  plimo .",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// Fills the documentation from the driver and prints what the command
// line asked; the exit status.
int PrintHelp(int ac, char const* const* av, plDocumentation& doc)
{
  // This driver never runs a project. It is only asked for definitions and documentation and goes
  // away with the function, while doc belongs to the caller.
  plimo cm;
  cm.AddPlimoPaths();
  // AddPlimoPaths comes first, so that a root it defines can be found here. On a null answer the
  // root in doc is left alone.
  if (const char* root = cm.GetCacheDefinition("PLIMO_ROOT")) {
    doc.SetPlimoRoot(root);
  }
  // So that -DPLIMO_MODULE_PATH=... reaches the module help.
  cm.SetCacheArgs(std::vector<std::string>(av, av + ac));
  // The lookup has to follow SetCacheArgs; asked earlier, a path given with -D would not be found.
  // On a null answer the module path in doc is left alone.
  if (const char* path = cm.GetCacheDefinition("PLIMO_MODULE_PATH")) {
    doc.SetPlimoModulePath(path);
  }

  std::vector<plDocumentationEntry> policies;
  std::vector<plDocumentationEntry> commands;
  std::vector<plDocumentationEntry> compatCommands;
  std::vector<plDocumentationEntry> generators;
  plDocumentation::SectionMap propDocs;
  cm.GetPolicyDocumentation(policies);
  // The same query runs twice with its two flags swapped, once for the current commands and once
  // for the compatibility ones, so that each group gets its own section below.
  cm.GetCommandDocumentation(commands, true, false);
  cm.GetCommandDocumentation(compatCommands, false, true);
  cm.GetPropertiesDocumentation(propDocs);
  cm.GetGeneratorDocumentation(generators);

  doc.SetName("plimo");
  doc.SetSection("Name", plDocumentationName);
  doc.SetSection("Usage", plDocumentationUsage);
  doc.SetSection("Description", plDocumentationDescription);
  doc.AppendSection("Generators", generators);
  doc.PrependSection("Options", plDocumentationOptions);
  doc.SetSection("Commands", commands);
  doc.SetSection("Policies", policies);
  doc.AppendSection("Compatibility Commands", compatCommands);
  doc.SetSections(propDocs);
  // A single entry with an empty name is enough here: it gives the section its introduction, not a
  // variable of its own.
  doc.PrependSection(
    "Variables that Provide Information",
    plDocumentationEntry("", "variables defined by plimo, that give "
                             "information about the project, and plimo"));
  doc.SetSeeAlsoList(plDocumentationSeeAlso);

  // The printer's true becomes 0 and its false 1, as an exit status wants. The result is held back
  // because the check that follows can override it.
  int result = doc.PrintRequestedDocumentation(std::cout) ? 0 : 1;
  // With ac at 1 only the program name was given. In a project directory that is probably an
  // attempt to configure it, so the note follows the normal output and the status is 1 even when
  // the printing succeeded.
  if (ac == 1 && plsys::SystemTools::FileExists("PlimoLists.txt")) {
    // The sections used above are dropped first, so that the second print holds the note and not
    // the whole help again.
    doc.ClearSections();
    doc.SetSection("NOTE", plDocumentationNOTE);
    doc.AddSectionToPrint("NOTE");
    doc.Print(plDocumentation::UsageForm, std::cerr);
    return 1;
  }
  return result;
}

// Finds the makefile being worked on, for the two callbacks below. The result is null unless debug
// output is on and the global generator has a current local generator, so the stack and the
// directory that the callbacks add appear in debug runs only. The caller does not own the result.
plMakefile* plimomainGetMakefile(void* clientdata)
{
  // The cast checks nothing, so clientdata has to be null or the plimo pointer that RunDriver
  // registered.
  plimo* cm = static_cast<plimo*>(clientdata);
  if (!cm || !cm->GetDebugOutput()) {
    return nullptr;
  }
  plGlobalGenerator* gg = cm->GetGlobalGenerator();
  if (!gg || !gg->GetCurrentLocalGenerator()) {
    return nullptr;
  }
  return gg->GetCurrentLocalGenerator()->GetMakefile();
}

// Makes the text that is hung on the end of a message. It is empty when there is no makefile or no
// stack, so the callbacks can append it without a test.
std::string plimomainGetStack(void* clientdata)
{
  plMakefile* mf = plimomainGetMakefile(clientdata);
  if (!mf) {
    return std::string();
  }
  std::string stack = mf->GetListFileStack();
  if (stack.empty()) {
    return stack;
  }
  // The line break in front puts the trace on a line below the message it belongs to.
  return "\n   Called from: " + stack;
}

// Writes the message to the error stream, followed by the stack in a debug run. The second
// argument and the bool reference are unnamed and unused, so the caller's flag keeps the value it
// had.
void plimomainErrorCallback(const char* m, const char*, bool&,
                            void* clientdata)
{
  std::cerr << m << plimomainGetStack(clientdata) << std::endl;
}

// Prints the status lines of a run. A negative progress marks a plain message, which is printed in
// every case; a message with a real progress value is printed only if a directory was found for
// it. So "Generating" at 0.5 prints nothing in a normal run, while a debug run shows it with the
// output directory behind it.
void plimomainProgressCallback(const char* m, float prog, void* clientdata)
{
  plMakefile* mf = plimomainGetMakefile(clientdata);
  bool negative = prog < 0; // false for NaN
  std::string dir;
  // 11 is the length of "Configuring", so longer texts that begin with the word match too. Such a
  // message gets a directory only with a negative progress: at 0.2 dir stays empty and nothing is
  // printed, even in a debug run.
  if (mf && strncmp(m, "Configuring", 11) == 0 && negative) {
    dir = " ";
    dir += mf->GetCurrentDirectory();
  } else if (mf && strncmp(m, "Generating", 10) == 0) {
    // The sign of the progress does not matter in this case, and the current output directory is
    // shown instead of the current directory.
    dir = " ";
    dir += mf->GetCurrentOutputDirectory();
  }
  if (negative || !dir.empty()) {
    std::cout << "-- " << m << dir << plimomainGetStack(clientdata)
              << std::endl;
  }
  // A line printed above was already flushed by std::endl. This call matters when nothing was
  // printed, for it pushes out what else is waiting in std::cout.
  std::cout.flush();
}

// The switches the entry takes out of the command line.
struct Switches
{
  // If several modes are set, do_plimo takes the first in the order ToolMode, Wizard,
  // SystemInformation, and the others have no effect.
  bool Wizard = false;
  bool SystemInformation = false;
  // Also steers the scan itself: once it is set, no later argument is taken for a switch.
  bool ToolMode = false;
  // This flag and ListAllCached both make RunDriver list the cache. With both set the advanced
  // entries are included, since ListAllCached is what ListCache gets as its advanced argument.
  bool ListCached = false;
  bool ListAllCached = false;
  // Starts no listing by itself, so ScanArguments sets it only together with one of the two flags
  // above.
  bool ListHelp = false;
  // No mode of its own: the driver still runs, and plimo::Run gets this as its second argument.
  bool ViewOnly = false;
  // Set only when an argument follows -P.
  bool ScriptMode = false;
};

// Takes "-E" and its arguments as they are; every other argument is
// passed on unless it is one of the entry's switches.
std::vector<std::string> ScanArguments(int ac, char const* const* av,
                                       Switches& s)
{
  // av[0] goes through the loop like the rest, so the program name normally ends up at args[0].
  std::vector<std::string> args;
  for (int i = 0; i < ac; ++i) {
    std::string arg = av[i];
    // Tested before all switches, so that what follows -E belongs to the command even if it looks
    // like an option: "plimo -E echo -N" gives plimo, echo and -N, and ViewOnly stays false.
    if (s.ToolMode) {
      args.push_back(arg);
    } else if (arg == "-i") {
      s.Wizard = true;
    } else if (arg == "--system-information") {
      s.SystemInformation = true;
    } else if (arg == "-E") {
      // The -E itself is not kept, so the command name directly follows the arguments kept before
      // it, usually just the program name.
      s.ToolMode = true;
    } else if (arg == "-N") {
      s.ViewOnly = true;
    } else if (arg == "-L") {
      // The listing forms are compared as whole arguments. Another spelling such as -LHA matches
      // none of them and is passed on to the driver.
      s.ListCached = true;
    } else if (arg == "-LA") {
      s.ListAllCached = true;
    } else if (arg == "-LH") {
      s.ListCached = true;
      s.ListHelp = true;
    } else if (arg == "-LAH") {
      s.ListAllCached = true;
      s.ListHelp = true;
    } else if (arg.compare(0, 2, "-P") == 0) {
      // In last place -P has no script to go with it: the error is reported, the argument is
      // dropped and ScriptMode stays false.
      if (i == ac - 1) {
        plSystemTools::Error("No script specified for argument -P");
      } else {
        s.ScriptMode = true;
        // Unlike the other switches, -P and its script stay in the list, so that the driver gets
        // them too.
        args.push_back(arg);
        // The increment takes the script name out of the loop's sight, so a script named like a
        // switch, say -N, is not mistaken for one.
        args.push_back(av[++i]);
      }
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

// Prints entries as name:type=value and changes nothing in the cache. With help, each entry gets a
// comment line before it and a blank line after it.
void ListCache(plimo& cm, bool advanced, bool help)
{
  std::cout << "-- Cache values" << std::endl;
  plCacheManager::CacheIterator it = cm.GetCacheManager()->GetCacheIterator();
  for (it.Begin(); !it.IsAtEnd(); it.Next()) {
    plCacheManager::CacheEntryType t = it.GetType();
    // These three kinds are left out whatever the flags say, because advanced is looked at only
    // afterwards.
    if (t == plCacheManager::INTERNAL || t == plCacheManager::STATIC ||
        t == plCacheManager::UNINITIALIZED) {
      continue;
    }
    // The test asks whether the property is there, not what it holds.
    if (!advanced && it.PropertyExists("ADVANCED")) {
      continue;
    }
    // What a binary cache holds is shown escaped.
    if (help) {
      // An entry without a help string gives null, which is replaced by an empty text below, so
      // its comment line still appears.
      const char* helpString = it.GetProperty("HELPSTRING");
      std::cout << "// "
                << plSystemTools::EscapeForDisplay(helpString ? helpString
                                                              : "")
                << std::endl;
    }
    // Name and value come from the cache and are escaped; the type text is made from the
    // enumerator and needs no escaping.
    std::cout << plSystemTools::EscapeForDisplay(it.GetName()) << ":"
              << plCacheManager::TypeToString(t) << "="
              << plSystemTools::EscapeForDisplay(it.GetValue()) << std::endl;
    // With help an entry takes more than one line, and the blank line keeps the entries apart.
    if (help) {
      std::cout << std::endl;
    }
  }
}

// Runs one driver over the arguments that ScanArguments left. The callbacks and the script mode
// are set before Run, so that they hold from its first step on. The cache is listed after Run,
// even when Run failed, so the listing shows what the run left in it.
int RunDriver(std::vector<std::string> const& args, Switches const& s)
{
  plimo cm;
  // The address comes back to the callback as clientdata, a void pointer that plimomainGetMakefile
  // casts to plimo*, so exactly that type has to be passed here.
  plSystemTools::SetErrorCallback(plimomainErrorCallback, &cm);
  // This callback is set on cm itself, whereas the error callback is set through a static function
  // and would outlive cm, which is why that one is cleared at the end.
  cm.SetProgressCallback(plimomainProgressCallback, &cm);
  cm.SetScriptMode(s.ScriptMode);
  int res = cm.Run(args, s.ViewOnly);
  if (s.ListCached || s.ListAllCached) {
    ListCache(cm, s.ListAllCached, s.ListHelp);
  }
  // The callback points at this driver; nothing may call it afterwards.
  plSystemTools::SetErrorCallback(nullptr);
  // Any nonzero result becomes 1. Passed on as it is, a value such as 256 could reach the parent
  // as 0, since many systems keep only the low byte of an exit status.
  return res != 0 ? 1 : 0;
}

// Picks the mode. Help and a missing working directory are settled first, then the switches in a
// fixed order, and what is left goes to RunDriver. So "plimo -i -E echo" runs the tool command,
// and the -i has no effect.
int do_plimo(int ac, char const* const* av)
{
  // An empty path is taken to mean that there is no working directory, for instance because it was
  // deleted meanwhile.
  bool noCwd = plsys::SystemTools::GetCurrentWorkingDirectory().empty();
  if (noCwd) {
    std::cerr << "Current working directory cannot be established."
              << std::endl;
  }
  plDocumentation doc;
  // The request is remembered in doc, which is why the same object has to go on to PrintHelp.
  bool helpRequested = doc.CheckOptions(ac, av, "-E");
  if (helpRequested || noCwd) {
    // Also reached without a help request when the directory is missing; the help is then printed,
    // but the status is 1 whatever the printing gave.
    int result = PrintHelp(ac, av, doc);
    // Without a directory only an explicit help or version request works.
    return noCwd && (!helpRequested || ac == 1) ? 1 : result;
  }

  Switches s;
  std::vector<std::string> args = ScanArguments(ac, av, s);
  if (s.ToolMode) {
    // The status of the command goes out as it is, not reduced to 0 or 1 as in RunDriver.
    return plimo::ExecutePlimoCommand(args);
  }
  if (s.Wizard) {
    plimowizard wizard;
    return wizard.RunWizard(args);
  }
  // The listing switches and -N were taken out of args and are read by RunDriver only, so they do
  // nothing in this mode or in the wizard.
  if (s.SystemInformation) {
    plimo cm;
    return cm.GetSystemInformation(args);
  }
  return RunDriver(args, s);
}

// Passes the whole command line on with --build still at av[1], so the arguments of the build
// begin at av[2].
int do_build(int ac, char const* const* av)
{
  return plimo::BuildMode(ac, av);
}

// The start shared by all modes. Only a --build in first place selects the build mode; anywhere
// later it is an argument like others for do_plimo.
int plimo_main(int ac, char const* const* av)
{
  // An interrupted run leaves no half-written file behind.
  plsys::TemporaryName::RemoveOnSignals();
  plSystemTools::FindExecutableDirectory(av[0]);
  // The count is tested first, because av[1] is null when there are no arguments and strcmp must
  // not be given a null pointer.
  if (ac > 1 && strcmp(av[1], "--build") == 0) {
    return do_build(ac, av);
  }
  int ret = do_plimo(ac, av);
  // The drivers made under do_plimo are locals and gone by now, so none of them can still use what
  // the loader's cache holds.
  plDynamicLoader::FlushCache();
  return ret;
}

} // namespace

// The work is handed to RunProgram as a function, and what that returns is the exit status.
int main(int ac, char** av)
{
  return plSystemTools::RunProgram(plimo_main, ac, av);
}
