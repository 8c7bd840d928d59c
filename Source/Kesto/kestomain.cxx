// The packager: reads the project's packaging configuration and runs every
// generator named in KESTO_GENERATOR.
#include "Documentation/plDocumentation.h"
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Kesto/plKestoGenerator.h"
#include "Kesto/plKestoGeneratorFactory.h"
#include "Kesto/plKestoLog.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "ostra/CommandLineArguments.h"
#include "ostra/SystemInformation.h"

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The help tables have rows of three strings, in which null marks an absent part. A row of three
// nulls closes each table and has to stay last when rows are added.
const char* const kestoDocumentationName[][3] = {
  { nullptr, "  kesto - Packaging driver provided by Plimo.", nullptr },
  { nullptr, nullptr, nullptr }
};

const char* const kestoDocumentationUsage[][3] = {
  { nullptr, "  kesto -G <generator> [options]", nullptr },
  { nullptr, nullptr, nullptr }
};

const char* const kestoDocumentationDescription[][3] = {
  { nullptr,
    "The \"kesto\" executable is the Plimo packaging program.  "
    "Plimo-generated build trees created for projects that use the "
    "INSTALL_* commands have packaging support.  This program will generate "
    "the package.",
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

// Feeds the help only. RegisterOptions decides what is parsed and also accepts options that are
// not listed here, such as -P, -R and -B, so a new option has to be added there to work.
const char* const kestoDocumentationOptions[][3] = {
  { "-G <generator>", "Use the specified generator to generate package.",
    "Kesto may support multiple native packaging systems on certain "
    "platforms. A generator is responsible for generating input files for "
    "particular system and invoking that systems. Possible generator names "
    "are specified in the Generators section." },
  { "-C <Configuration>", "Specify the project configuration",
    "This option specifies the configuration that the project was build "
    "with, for example 'Debug', 'Release'." },
  { "-D <var>=<value>", "Set a Kesto variable.",
    "Set a variable that can be used by the generator." },
  { "--config <config file>", "Specify the config file.",
    "Specify the config file to use to create the package. By default "
    "KestoConfig.plimo in the current directory will be used." },
  { nullptr, nullptr, nullptr }
};

const char* const kestoDocumentationSeeAlso[][3] = {
  { nullptr, "plimo", nullptr },
  { nullptr, "tplimo", nullptr },
  { nullptr, nullptr, nullptr }
};

// What "-D" collects; the log is not owned.
struct kestoDefinitions
{
  // Keyed by variable name, so a later -D of the same name replaces the earlier one.
  typedef std::map<std::string, std::string> MapType;
  MapType Map;
  // Has to be set before the parse, because kestoDefinitionArgument logs through it.
  plKestoLog* Log;
};

// The argument that matched no option; the parse ends there.
struct kestoUnknown
{
  // Kept apart from Text because the unknown argument may itself be an empty string.
  bool Seen = false;
  std::string Text;
};

int kestoUnknownArgument(const char* argument, void* clientData)
{
  // The client data is the kestoUnknown that RegisterOptions hands to the parser. Nothing is
  // logged here; kesto_main warns after the parse, when it can also tell which arguments were left
  // unread.
  kestoUnknown* unknown = static_cast<kestoUnknown*>(clientData);
  unknown->Seen = true;
  unknown->Text = argument;
  return 1;
}

int kestoDefinitionArgument(const char*, const char* value, void* callData)
{
  kestoDefinitions* defs = static_cast<kestoDefinitions*>(callData);
  std::string pair = value;
  // Splits at the first "=", so the value may hold more of them: "A=b=c" sets A to "b=c", and "A="
  // sets A to an empty value.
  std::string::size_type eq = pair.find('=');
  if (eq == std::string::npos) {
    plKesto_Log(defs->Log, plKestoLog::MSG_ERROR,
                "Please specify Kesto definitions as: KEY=VALUE");
    return 0;
  }
  std::string key = pair.substr(0, eq);
  std::string val = pair.substr(eq + 1);
  defs->Map[key] = val;
  plKesto_Log(defs->Log, plKestoLog::MSG_DEBUG,
              "Set Kesto variable: " << key << " to \"" << val << "\"");
  return 1;
}

// The option values of one command line.
struct KestoOptions
{
  // An empty string stands for an option that was not given, so an option with an empty value
  // counts as absent.
  bool Help = false;
  bool Version = false;
  bool Verbose = false;
  bool Debug = false;
  // A file name in any of these three is in itself a request for help; kesto_main tests them
  // together with the flags.
  std::string HelpFull;
  std::string HelpHTML;
  std::string HelpMan;
  // Filled in by kesto_main with the default path when it is empty after the parse.
  std::string ConfigFile;
  std::string BuildConfig;
  std::string Generator;
  std::string ProjectName;
  std::string ProjectVersion;
  std::string ProjectDirectory;
  std::string ProjectPatch;
  std::string ProjectVendor;
};

// The parser keeps the addresses of o, defs and unknown and writes through them during Parse, so
// all three must live until the parse is over.
void RegisterOptions(plsys::CommandLineArguments& arg, KestoOptions& o,
                     kestoDefinitions& defs, kestoUnknown& unknown)
{
  typedef plsys::CommandLineArguments argT;
  arg.AddArgument("--help", argT::KIND_FLAG, &o.Help, "Kesto help");
  arg.AddArgument("--help-full", argT::KIND_SEPARATE, &o.HelpFull,
                  "Kesto help");
  arg.AddArgument("--help-html", argT::KIND_SEPARATE, &o.HelpHTML,
                  "Kesto help");
  arg.AddArgument("--help-man", argT::KIND_SEPARATE, &o.HelpMan, "Kesto help");
  arg.AddArgument("--version", argT::KIND_FLAG, &o.Version, "Kesto help");
  // Both spellings set the same flag.
  arg.AddArgument("-V", argT::KIND_FLAG, &o.Verbose, "Kesto verbose");
  arg.AddArgument("--verbose", argT::KIND_FLAG, &o.Verbose, "-V");
  arg.AddArgument("--debug", argT::KIND_FLAG, &o.Debug, "-V");
  arg.AddArgument("--config", argT::KIND_SEPARATE, &o.ConfigFile,
                  "Kesto configuration file");
  arg.AddArgument("-C", argT::KIND_SEPARATE, &o.BuildConfig,
                  "Kesto build configuration");
  arg.AddArgument("-G", argT::KIND_SEPARATE, &o.Generator, "Kesto generator");
  arg.AddArgument("-P", argT::KIND_SEPARATE, &o.ProjectName,
                  "Kesto project name");
  arg.AddArgument("-R", argT::KIND_SEPARATE, &o.ProjectVersion,
                  "Kesto project version");
  arg.AddArgument("-B", argT::KIND_SEPARATE, &o.ProjectDirectory,
                  "Kesto project directory");
  arg.AddArgument("--patch", argT::KIND_SEPARATE, &o.ProjectPatch,
                  "Kesto project patch");
  arg.AddArgument("--vendor", argT::KIND_SEPARATE, &o.ProjectVendor,
                  "Kesto project vendor");
  // A callback rather than a plain variable, so that -D can be repeated and each pair is added to
  // the map.
  arg.AddCallback("-D", argT::KIND_SEPARATE, kestoDefinitionArgument, &defs,
                  "Kesto Definitions");
  arg.SetUnknownArgumentCallback(kestoUnknownArgument);
  // Reaches only the unknown-argument callback here; the -D callback was given its own data above.
  arg.SetClientData(&unknown);
}

// The parse stops at an unknown argument: say what it left unread.
void WarnUnknownArgument(plsys::CommandLineArguments& arg, int argc,
                         char const* const* argv, kestoUnknown const& unknown,
                         plKestoLog* log)
{
  std::string ignored;
  // GetLastArgument gives the index of the unknown argument itself, so the unread ones start one
  // further. For "kesto foo -V" it is 1, and only "-V" is collected.
  for (int i = static_cast<int>(arg.GetLastArgument()) + 1; i < argc; ++i) {
    ignored += std::string(" ") + argv[i];
  }
  if (ignored.empty()) {
    plKesto_Log(log, plKestoLog::MSG_WARNING,
                "Ignored the unknown argument \"" << unknown.Text << "\"");
  } else {
    plKesto_Log(log, plKestoLog::MSG_WARNING,
                "Ignored the unknown argument \""
                  << unknown.Text << "\" and every argument after it:"
                  << ignored);
  }
}

// The interpreter stack every option store copies; destroyed local
// generator first.
class KestoStack
{
public:
  // The order matters: the global generator gets its driver before it creates the local generator,
  // whose makefile is the base store.
  KestoStack()
    : Driver(new plimo)
  {
    this->Driver->RemoveUnscriptableCommands();
    this->Global.reset(new plGlobalGenerator);
    this->Global->SetPlimoInstance(this->Driver.get());
    this->Local.reset(this->Global->CreateLocalGenerator());
  }
  ~KestoStack()
  {
    // The local generator came from the global one and goes before it. The driver goes last, as a
    // member destroyed after this body has run.
    this->Local.reset();
    this->Global.reset();
  }
  plimo* GetDriver() const { return this->Driver.get(); }
  // The makefile belongs to the local generator, so the pointer is good only while the stack
  // lives.
  plMakefile* GetMakefile() const { return this->Local->GetMakefile(); }

private:
  std::unique_ptr<plimo> Driver;
  std::unique_ptr<plGlobalGenerator> Global;
  std::unique_ptr<plLocalGenerator> Local;
};

// A module script of the module path, read into the base store; false after
// the error.
bool ReadPlatformScript(plMakefile* mf, plKestoLog* log, const char* name)
{
  // Finds the script by its bare name through the store's module path, so the driver's paths have
  // to be set up before this is called.
  std::string path = mf->GetModulesFile(name);
  if (!mf->ReadListFile(nullptr, path.c_str(), nullptr, true)) {
    plKesto_Log(log, plKestoLog::MSG_ERROR, "Error reading " << name);
    return false;
  }
  return true;
}

// PlimoDetermineSystem takes the host's name, release and processor from
// this line when it is given: the system call spares a uname process on
// every run.  Nothing is given when the call fails.
const char HostUnameVariable[] = "_PLIMO_HOST_UNAME";

void DefineHostUname(plMakefile* mf)
{
  plsys::SystemInformation host;
  host.RunOSCheck();
  // An empty name means that the system call gave nothing. The variable then stays undefined, and
  // the script has to find the host out by itself.
  if (!*host.GetOSName()) {
    return;
  }
  // Name, release and processor in that order, one space apart, for example "Linux 5.10.0 x86_64".
  std::string line = std::string(host.GetOSName()) + " " +
    host.GetOSRelease() + " " + host.GetOSPlatform();
  mf->AddDefinition(HostUnameVariable, line.c_str());
}

// False after the error when the named file is missing or cannot be read.
bool ReadConfigFile(plMakefile* mf, plKestoLog* log, std::string file,
                    bool named)
{
  if (plsys::SystemTools::FileExists(file.c_str())) {
    // The full path is used from here on, both for reading and in the messages, so they do not
    // depend on the current directory.
    file = plsys::SystemTools::CollapseFullPath(file.c_str());
    plKesto_Log(log, plKestoLog::MSG_VERBOSE,
                "Read Kesto configuration file: " << file);
    if (!mf->ReadListFile(file.c_str(), nullptr, nullptr, true)) {
      plKesto_Log(log, plKestoLog::MSG_ERROR,
                  "Problem reading Kesto config file: \"" << file << "\"");
      return false;
    }
    return true;
  }
  // Only a file given with --config must exist. Without the default file the run goes on, and the
  // settings can come from the command line alone.
  if (named) {
    plKesto_Log(log, plKestoLog::MSG_ERROR,
                "Cannot find Kesto config file: \"" << file << "\"");
    return false;
  }
  return true;
}

void DefineOverrides(plMakefile* mf, KestoOptions const& o,
                     kestoDefinitions const& defs)
{
  // The pairs point into o, so the table copies no values. An option left empty is skipped below
  // and the value from the configuration file stands.
  const std::pair<const char*, const std::string*> options[] = {
    { "KESTO_GENERATOR", &o.Generator },
    { "KESTO_PACKAGE_NAME", &o.ProjectName },
    { "KESTO_PACKAGE_VERSION", &o.ProjectVersion },
    { "KESTO_PACKAGE_VENDOR", &o.ProjectVendor },
    { "KESTO_PACKAGE_DIRECTORY", &o.ProjectDirectory },
    { "KESTO_BUILD_CONFIG", &o.BuildConfig },
  };
  for (auto const& option : options) {
    if (!option.second->empty()) {
      mf->AddDefinition(option.first, option.second->c_str());
    }
  }
  // Comes after the options, so a -D wins over them: with "-G TGZ -D KESTO_GENERATOR=ZIP" the
  // generator is ZIP.
  for (auto const& pair : defs.Map) {
    mf->AddDefinition(pair.first.c_str(), pair.second.c_str());
  }
  // Read last, so that a path from the configuration file and one given by -D both count. It
  // replaces the module path instead of adding to it.
  if (const char* modulePath = mf->GetDefinition("KESTO_MODULE_PATH")) {
    // Copied first, because the pointer comes from the same store that AddDefinition changes.
    std::string path = modulePath;
    mf->AddDefinition("PLIMO_MODULE_PATH", path.c_str());
  }
}

// The checks of one generator name; false after an error.
bool CheckProject(plMakefile* mf, plKestoLog* log)
{
  if (!mf->GetDefinition("KESTO_PACKAGE_NAME")) {
    plKesto_Log(log, plKestoLog::MSG_ERROR, "Kesto project name not specified");
    return false;
  }
  // Either the whole version or all three parts will do; a major and a minor number without a
  // patch number are refused. RunGenerator relies on this when it joins the parts.
  if (!mf->GetDefinition("KESTO_PACKAGE_VERSION") &&
      !(mf->GetDefinition("KESTO_PACKAGE_VERSION_MAJOR") &&
        mf->GetDefinition("KESTO_PACKAGE_VERSION_MINOR") &&
        mf->GetDefinition("KESTO_PACKAGE_VERSION_PATCH"))) {
    plKesto_Log(log, plKestoLog::MSG_ERROR,
                "Kesto project version not specified\n"
                "Specify KESTO_PACKAGE_VERSION, or "
                "KESTO_PACKAGE_VERSION_MAJOR, KESTO_PACKAGE_VERSION_MINOR, "
                "and KESTO_PACKAGE_VERSION_PATCH.");
    return false;
  }
  return true;
}

bool CheckInstallMethods(plMakefile* mf, plKestoLog* log)
{
  // One of the three is enough, since each tells in its own way what to install.
  if (mf->GetDefinition("KESTO_INSTALL_COMMANDS") ||
      mf->GetDefinition("KESTO_INSTALLED_DIRECTORIES") ||
      mf->GetDefinition("KESTO_INSTALL_PLIMO_PROJECTS")) {
    return true;
  }
  plKesto_Log(log, plKestoLog::MSG_ERROR,
              "Please specify build tree of the project that uses Plimo "
              "using KESTO_INSTALL_PLIMO_PROJECTS, specify "
              "KESTO_INSTALL_COMMANDS, or specify "
              "KESTO_INSTALLED_DIRECTORIES.");
  return false;
}

// Tells RunPackaging whether to go on with the next name. Only the last value stops the loop.
enum GeneratorResult
{
  GeneratorSkipped, // the success flag is clear
  GeneratorDone,
  GeneratorFailedPackage // ends the run with 1
};

GeneratorResult RunGenerator(const std::string& name, plMakefile* base,
                             plKestoGeneratorFactory& factory,
                             plKestoLog* log, bool& success)
{
  // Settings one generator makes never reach the next.
  plMakefile store(*base);
  // Everything below works on the copy, which ends with this call; base stays as the configuration
  // file and the command line left it.
  plMakefile* mf = &store;
  plKesto_Log(log, plKestoLog::MSG_VERBOSE, "Specified generator: " << name);
  // success is shared by all the names of a run. Once it is clear, later names are logged and
  // skipped, and the project error is not repeated for each of them.
  if (success && !CheckProject(mf, log)) {
    success = false;
  }
  if (!success) {
    return GeneratorSkipped;
  }
  plKestoGenerator* gen = factory.NewGenerator(name.c_str());
  // A generator that cannot be made does not return at once, so that a missing install method is
  // reported in the same run. The null pointer is not used after that, because success is clear by
  // then.
  if (!gen) {
    plKesto_Log(log, plKestoLog::MSG_ERROR,
                "Cannot initialize Kesto generator: " << name);
    success = false;
  } else if (!gen->Initialize(name.c_str(), mf)) {
    plKesto_Log(log, plKestoLog::MSG_ERROR,
                "Cannot initialize the generator " << name);
    success = false;
  }
  // Runs after Initialize, so definitions that a generator makes in the store during its set-up
  // are seen by this check.
  if (!CheckInstallMethods(mf, log)) {
    success = false;
  }
  if (!success) {
    return GeneratorSkipped;
  }
  std::string project = mf->GetSafeDefinition("KESTO_PACKAGE_NAME");
  plKesto_Log(log, plKestoLog::MSG_VERBOSE,
              "Use generator: " << gen->GetNameOfClass());
  plKesto_Log(log, plKestoLog::MSG_VERBOSE, "For project: " << project);
  // Joins the parts, which CheckProject has required in this case: 2, 8 and 1 give "2.8.1". It is
  // done before DoPackage, so packaging finds the whole version in the store.
  if (!mf->GetDefinition("KESTO_PACKAGE_VERSION")) {
    std::string version =
      std::string(mf->GetSafeDefinition("KESTO_PACKAGE_VERSION_MAJOR")) + "." +
      mf->GetSafeDefinition("KESTO_PACKAGE_VERSION_MINOR") + "." +
      mf->GetSafeDefinition("KESTO_PACKAGE_VERSION_PATCH");
    mf->AddDefinition("KESTO_PACKAGE_VERSION", version.c_str());
  }
  // Unlike the failures above, this one ends the whole run, and the names after it are not tried.
  if (!gen->DoPackage()) {
    plKesto_Log(log, plKestoLog::MSG_ERROR,
                "Error when generating package: " << project);
    return GeneratorFailedPackage;
  }
  return GeneratorDone;
}

// Steps of a packaging run after the options; the exit status, or -1 to
// go on to the final status.
int RunPackaging(KestoStack& stack, KestoOptions const& o,
                 kestoDefinitions const& defs,
                 plKestoGeneratorFactory& factory, plKestoLog* log,
                 bool configNamed, bool& success)
{
  // The stack owns this store. Each generator gets a copy of it, so what is defined here is common
  // to all of them.
  plMakefile* mf = stack.GetMakefile();
  // Comes before the first module script is looked up.
  stack.GetDriver()->AddPlimoPaths();
  DefineHostUname(mf);
  // The result is kept aside so that the host line is removed even when the script fails, and the
  // scripts and the configuration file read later do not see it.
  bool system = ReadPlatformScript(mf, log, "PlimoDetermineSystem.plimo");
  mf->RemoveDefinition(HostUnameVariable);
  // The order counts: the configuration file is read last and can use or change what the platform
  // scripts define. A failure stops the reads after it.
  if (!system ||
      !ReadPlatformScript(mf, log, "PlimoSystemSpecificInformation.plimo") ||
      !ReadConfigFile(mf, log, o.ConfigFile, configNamed)) {
    return 1;
  }
  // Follows the configuration file, so that the command line wins over it.
  DefineOverrides(mf, o, defs);
  const char* generators = mf->GetDefinition("KESTO_GENERATOR");
  if (!generators) {
    plKesto_Log(log, plKestoLog::MSG_ERROR, "Kesto generator not specified");
    success = false;
    return -1;
  }
  std::vector<std::string> names;
  // The value is a list: "ZIP;TGZ" gives two names, run in that order.
  plSystemTools::ExpandListArgument(generators, names);
  for (std::string const& name : names) {
    // A skipped generator does not end the loop; it leaves success clear, and the names that
    // follow are skipped too.
    if (RunGenerator(name, mf, factory, log, success) ==
        GeneratorFailedPackage) {
      return 1;
    }
  }
  return -1;
}

// The sections plimo's documentation holds for the scripts kesto reads
// too: properties, compatibility commands and the modules.
void AddScriptDocumentation(plDocumentation& doc)
{
  // A driver of its own, which still has the commands that KestoStack removes from its driver.
  plimo cm;
  cm.AddPlimoPaths();
  if (const char* root = cm.GetCacheDefinition("PLIMO_ROOT")) {
    doc.SetPlimoRoot(root);
  }
  std::vector<plDocumentationEntry> compatCommands;
  plDocumentation::SectionMap propDocs;
  cm.GetCommandDocumentation(compatCommands, false, true);
  cm.GetPropertiesDocumentation(propDocs);
  doc.AppendSection("Compatibility Commands", compatCommands);
  doc.SetSections(propDocs);
}

int PrintHelp(int argc, char const* const* argv,
              plKestoGeneratorFactory const& factory)
{
  plDocumentation doc;
  // The help options are read again here from the whole command line, since PrintHelp is not given
  // the parsed ones.
  doc.CheckOptions(argc, argv);
  AddScriptDocumentation(doc);
  doc.SetName("kesto");
  doc.SetSection("Name", kestoDocumentationName);
  doc.SetSection("Usage", kestoDocumentationUsage);
  doc.SetSection("Description", kestoDocumentationDescription);
  doc.SetSection("Options", kestoDocumentationOptions);
  std::vector<plDocumentationEntry> generators;
  // The section is built from the factory's list, so it names the generators this factory knows.
  for (auto const& entry : factory.GetGeneratorsList()) {
    plDocumentationEntry e;
    e.Name = entry.first;
    e.Brief = entry.second;
    generators.push_back(e);
  }
  doc.SetSection("Generators", generators);
  doc.SetSeeAlsoList(kestoDocumentationSeeAlso);
  return doc.PrintRequestedDocumentation(std::cout) ? 0 : 1;
}

// The help options whose file name may be left out.
bool IsHelpFileOption(const char* option)
{
  // These names must match the ones RegisterOptions ties to HelpFull, HelpHTML and HelpMan.
  for (const char* name : { "--help-full", "--help-html", "--help-man" }) {
    if (std::strcmp(option, name) == 0) {
      return true;
    }
  }
  return false;
}

void SetPrefixes(plKestoLog& log)
{
  log.SetErrorPrefix("Kesto Error: ");
  log.SetWarningPrefix("Kesto Warning: ");
  log.SetOutputPrefix("Kesto: ");
  log.SetVerbosePrefix("Kesto Verbose: ");
}

int kesto_main(int argc, char const* const* argv)
{
  plSystemTools::FindExecutableDirectory(argv[0]);
  plKestoLog log;
  SetPrefixes(log);
  // Only noted and logged at this point. Whether it ends the run depends on the options, which are
  // not parsed yet.
  bool noCwd = plsys::SystemTools::GetCurrentWorkingDirectory().empty();
  if (noCwd) {
    plKesto_Log(&log, plKestoLog::MSG_ERROR,
                "Current working directory cannot be established.");
  }

  KestoOptions o;
  kestoDefinitions definitions;
  definitions.Log = &log;
  plsys::CommandLineArguments arg;
  // Initialize comes before the options are registered, and both come before Parse.
  arg.Initialize(argc, argv);
  kestoUnknown unknown;
  RegisterOptions(arg, o, definitions, unknown);
  bool success = arg.Parse() != 0;
  if (unknown.Seen) {
    WarnUnknownArgument(arg, argc, argv, unknown, &log);
  }
  // The parser fails silently only for an option given last without its
  // value; the help options then print to standard output.
  bool helpToOutput = false;
  if (!success) {
    // For "kesto -V -G" argc is 3 and last is 1, so 1 + 2 equals argc and argv[2], the "-G", is
    // the option without a value.
    unsigned int last = arg.GetLastArgument();
    if (last + 2 == static_cast<unsigned int>(argc)) {
      // A help option without its file name is a valid request, so the run goes on to PrintHelp
      // although success is clear.
      helpToOutput = IsHelpFileOption(argv[last + 1]);
      if (!helpToOutput) {
        plKesto_Log(&log, plKestoLog::MSG_ERROR,
                    "Option " << argv[last + 1] << " needs a value");
        return 1;
      }
    }
  }

  if (o.Verbose) {
    log.SetVerbose(true);
    plKesto_Log(&log, plKestoLog::MSG_OUTPUT, "Enable Verbose");
  }
  if (o.Debug) {
    log.SetDebug(true);
    plKesto_Log(&log, plKestoLog::MSG_OUTPUT, "Enable Debug");
  }
  // A version request counts as help too, since PrintHelp answers both.
  bool help = helpToOutput || o.Help || o.Version || !o.HelpFull.empty() ||
    !o.HelpHTML.empty() || !o.HelpMan.empty();
  // Without a directory only a help or version request works.
  if (noCwd && !help) {
    return 1;
  }
  plKesto_Log(&log, plKestoLog::MSG_VERBOSE,
              "Read Kesto config file: " << o.ConfigFile);

  KestoStack stack;
  bool configNamed = true;
  if (o.ConfigFile.empty()) {
    o.ConfigFile =
      plsys::SystemTools::GetCurrentWorkingDirectory() + "/KestoConfig.plimo";
    // Lets ReadConfigFile pass over a missing default file without an error.
    configNamed = false;
  }
  plKestoGeneratorFactory factory;
  // Set before RunPackaging asks the factory for its first generator.
  factory.SetLogger(&log);

  // Help takes the place of packaging: when both are asked for, no configuration file is read and
  // no package is made.
  if (success && !help) {
    int rc = RunPackaging(stack, o, definitions, factory, &log, configNamed,
                          success);
    // A status of 0 or more ends the program here; -1 leaves the result to the last line.
    if (rc >= 0) {
      return rc;
    }
  }
  if (help) {
    return PrintHelp(argc, argv, factory);
  }
  // Rests on the error flag of the system tools, not on success, which RunPackaging may have
  // cleared.
  return plSystemTools::GetErrorFlag() ? 1 : 0;
}

} // namespace

int main(int argc, char const* const* argv)
{
  return plSystemTools::RunProgram(kesto_main, argc, argv);
}
