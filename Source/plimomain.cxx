// Entry of the plimo program: picks the mode a command line asks for, runs
// a driver for the normal mode and turns its result into the exit status.
#include "Driver/plCacheManager.h"
#include "Driver/plDynamicLoader.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Driver/plimo.h"
#include "Driver/plimowizard.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const UsageText =
  "  plimo [options] <path-to-source>\n"
  "  plimo [options] <path-to-existing-build>";

const char* const NoteText =
  "Plimo no longer configures a project when run with no arguments.  In "
  "order to configure the project in the current directory, run\n"
  "  plimo .";

// The options that ask for printed help, compared whole.
const char* const HelpOptions[] = {
  "-help", "--help", "/?", "-usage", "-h", "-H", "--help-properties",
  "--help-policies", "--help-variables", "--help-modules",
  "--help-custom-modules", "--help-commands", "--help-compatcommands",
  "--help-full", "--help-html", "--help-man", "--help-command",
  "--help-module", "--help-property", "--help-policy", "--help-variable",
  "--help-command-list", "--help-module-list", "--help-property-list",
  "--help-variable-list", "--copyright"
};

const char* const VersionOptions[] = { "--version", "-version", "/V" };

template <std::size_t N>
bool IsOneOf(const char* arg, const char* const (&words)[N])
{
  for (const char* word : words) {
    if (strcmp(arg, word) == 0) {
      return true;
    }
  }
  return false;
}

// What the arguments before the first "-E" ask for.
enum HelpRequest
{
  NoHelp,
  VersionHelp,
  OtherHelp
};

HelpRequest FindHelpRequest(int ac, char const* const* av)
{
  if (ac == 1) {
    return OtherHelp;
  }
  HelpRequest request = NoHelp;
  for (int i = 1; i < ac && strcmp(av[i], "-E") != 0; ++i) {
    if (IsOneOf(av[i], VersionOptions)) {
      request = request == NoHelp ? VersionHelp : request;
    } else if (IsOneOf(av[i], HelpOptions)) {
      request = OtherHelp;
    }
  }
  return request;
}

// pending: plDocumentation and the program's documentation tables; until
// then only the version banner and the usage lines can be printed.
int PrintHelp(int ac, HelpRequest request)
{
  if (request == VersionHelp) {
    std::cout << "plimo version " << plVersion::GetPlimoVersion() << "\n";
    return 0;
  }
  if (ac != 1) {
    std::cerr << "plimo: help is not available yet; only --version is.\n";
    return 1;
  }
  std::cout << "Usage\n\n" << UsageText << "\n";
  if (plsys::SystemTools::FileExists("PlimoLists.txt")) {
    std::cerr << NoteText << "\n";
    return 1;
  }
  return 0;
}

plMakefile* plimomainGetMakefile(void* clientdata)
{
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
  return "\n   Called from: " + stack;
}

void plimomainErrorCallback(const char* m, const char*, bool&,
                            void* clientdata)
{
  std::cerr << m << plimomainGetStack(clientdata) << std::endl;
}

void plimomainProgressCallback(const char* m, float prog, void* clientdata)
{
  plMakefile* mf = plimomainGetMakefile(clientdata);
  bool negative = prog < 0; // false for NaN
  std::string dir;
  if (mf && strncmp(m, "Configuring", 11) == 0 && negative) {
    dir = " ";
    dir += mf->GetCurrentDirectory();
  } else if (mf && strncmp(m, "Generating", 10) == 0) {
    dir = " ";
    dir += mf->GetCurrentOutputDirectory();
  }
  if (negative || !dir.empty()) {
    std::cout << "-- " << m << dir << plimomainGetStack(clientdata)
              << std::endl;
  }
  std::cout.flush();
}

// The switches the entry takes out of the command line.
struct Switches
{
  bool Wizard = false;
  bool SystemInformation = false;
  bool ToolMode = false;
  bool ListCached = false;
  bool ListAllCached = false;
  bool ListHelp = false;
  bool ViewOnly = false;
  bool ScriptMode = false;
};

// Takes "-E" and its arguments as they are; every other argument is
// passed on unless it is one of the entry's switches.
std::vector<std::string> ScanArguments(int ac, char const* const* av,
                                       Switches& s)
{
  std::vector<std::string> args;
  for (int i = 0; i < ac; ++i) {
    std::string arg = av[i];
    if (s.ToolMode) {
      args.push_back(arg);
    } else if (arg == "-i") {
      s.Wizard = true;
    } else if (arg == "--system-information") {
      s.SystemInformation = true;
    } else if (arg == "-E") {
      s.ToolMode = true;
    } else if (arg == "-N") {
      s.ViewOnly = true;
    } else if (arg == "-L") {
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
      if (i == ac - 1) {
        plSystemTools::Error("No script specified for argument -P");
      } else {
        s.ScriptMode = true;
        args.push_back(arg);
        args.push_back(av[++i]);
      }
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

void ListCache(plimo& cm, bool advanced, bool help)
{
  std::cout << "-- Cache values" << std::endl;
  plCacheManager::CacheIterator it = cm.GetCacheManager()->GetCacheIterator();
  for (it.Begin(); !it.IsAtEnd(); it.Next()) {
    plCacheManager::CacheEntryType t = it.GetType();
    if (t == plCacheManager::INTERNAL || t == plCacheManager::STATIC ||
        t == plCacheManager::UNINITIALIZED) {
      continue;
    }
    if (!advanced && it.PropertyExists("ADVANCED")) {
      continue;
    }
    if (help) {
      const char* helpString = it.GetProperty("HELPSTRING");
      std::cout << "// " << (helpString ? helpString : "") << std::endl;
    }
    std::cout << it.GetName() << ":" << plCacheManager::TypeToString(t) << "="
              << it.GetValue() << std::endl;
    if (help) {
      std::cout << std::endl;
    }
  }
}

int RunDriver(std::vector<std::string> const& args, Switches const& s)
{
  plimo cm;
  plSystemTools::SetErrorCallback(plimomainErrorCallback, &cm);
  cm.SetProgressCallback(plimomainProgressCallback, &cm);
  cm.SetScriptMode(s.ScriptMode);
  int res = cm.Run(args, s.ViewOnly);
  if (s.ListCached || s.ListAllCached) {
    ListCache(cm, s.ListAllCached, s.ListHelp);
  }
  // The callback points at this driver; nothing may call it afterwards.
  plSystemTools::SetErrorCallback(nullptr);
  return res != 0 ? 1 : 0;
}

int do_plimo(int ac, char const* const* av)
{
  bool noCwd = plsys::SystemTools::GetCurrentWorkingDirectory().empty();
  if (noCwd) {
    std::cerr << "Current working directory cannot be established."
              << std::endl;
  }
  HelpRequest help = FindHelpRequest(ac, av);
  if (help != NoHelp) {
    return PrintHelp(ac, help);
  }
  if (noCwd) {
    return 1;
  }

  Switches s;
  std::vector<std::string> args = ScanArguments(ac, av, s);
  if (s.ToolMode) {
    return plimo::ExecutePlimoCommand(args);
  }
  if (s.Wizard) {
    plimowizard wizard;
    return wizard.RunWizard(args);
  }
  if (s.SystemInformation) {
    plimo cm;
    return cm.GetSystemInformation(args);
  }
  return RunDriver(args, s);
}

int do_build(int ac, char const* const* av)
{
  return plimo::BuildMode(ac, av);
}

} // namespace

int main(int ac, char** av)
{
  plSystemTools::FindExecutableDirectory(av[0]);
  if (ac > 1 && strcmp(av[1], "--build") == 0) {
    return do_build(ac, av);
  }
  int ret = do_plimo(ac, av);
  plDynamicLoader::FlushCache();
  return ret;
}
