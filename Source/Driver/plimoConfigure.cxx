// The driver's main sequence: one run from the command line to the written
// build files, with the configure and generate steps it calls.
#include "Driver/plimo.h"

#include "ostra/FileLock.h"
#include "ostra/FileStream.h"
#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plGraphVizWriter.h"
#include "System/plSystemTools.h"

#include <fstream>
#include <iostream>

namespace {

// An entry kept aside while the cache is deleted and loaded again.
struct SavedCacheEntry
{
  std::string Key;
  std::string Value;
  std::string Help;
  plCacheManager::CacheEntryType Type = plCacheManager::UNINITIALIZED;
};

// The entry under the key with the value given, and the type and help
// text of the cache's entry of that key when there is one.
SavedCacheEntry SaveCacheEntry(plCacheManager* cache, std::string const& key,
                               std::string const& value)
{
  SavedCacheEntry entry;
  entry.Key = key;
  entry.Value = value;
  plCacheManager::CacheIterator it = cache->GetCacheIterator(key.c_str());
  if (!it.IsAtEnd()) {
    entry.Type = it.GetType();
    if (const char* help = it.GetProperty("HELPSTRING")) {
      entry.Help = help;
    }
  }
  return entry;
}

// Read before the compilers are looked for: a cache rebuilt without it
// would describe the host, not the target.
const char* const ToolchainKey = "PLIMO_TOOLCHAIN_FILE";

bool FileExists(std::string const& path)
{
  return plsys::SystemTools::FileExists(path.c_str());
}

const char* const SourceHelpText =
  "Specify --help for usage, or press the help button on the Plimo GUI.";

// Names the build directory whose lock this process holds, for the
// programs it starts.
const char* const LockedTreeVariable = "PLIMO_LOCKED_BUILD_DIRECTORY";

} // namespace

// Run -------------------------------------------------------------------------

int plimo::Run(const std::vector<std::string>& args, bool noconfigure)
{
  int ret = this->RunSteps(args, noconfigure);
  // The tree is free for another run once this one is done with it.
  this->UnlockBuildTree();
  return ret;
}

int plimo::RunSteps(const std::vector<std::string>& args, bool noconfigure)
{
  this->SetArgs(args);
  if (plSystemTools::GetErrorFlag()) {
    return -1;
  }
  if (this->CheckStamps()) {
    return 0;
  }
  this->PlimoCommand = args.empty() ? std::string() : args[0];

  // Only a run that may write the tree keeps others out; -N only looks.
  if (!this->ScriptMode && !noconfigure && !this->LockBuildTree(false)) {
    return -1;
  }
  if (this->ScriptMode) {
    this->AddPlimoPaths();
  } else if (this->LoadCacheEntries() < 0) {
    plSystemTools::Error("Error executing plimo::LoadCache(). Aborting.\n");
    return -1;
  }
  if (!this->SetCacheArgs(args)) {
    plSystemTools::Error("Problem processing arguments. Aborting.\n");
    return -1;
  }
  if (this->ScriptMode) {
    return plSystemTools::GetErrorFlag() ? -1 : 0;
  }

  // A make that runs plimo must not pass its flags to the children.
  if (plsys::SystemTools::GetEnv("MAKEFLAGS")) {
    plsys::SystemTools::PutEnv("MAKEFLAGS=");
  }
  this->PreLoadPlimoFiles();
  if (noconfigure) {
    return 0;
  }
  if (this->CheckBuildSystem() == 0) {
    return 0;
  }

  std::string oldSource = this->StartDirectory;
  std::string oldBinary = this->StartOutputDirectory;
  this->SetStartDirectory(this->HomeDirectory.c_str());
  this->SetStartOutputDirectory(this->HomeOutputDirectory.c_str());

  int ret = this->Configure();
  if (ret != 0) {
    return ret;
  }
  ret = this->Generate();
  std::string message = "Build files have been written to: ";
  message += this->HomeOutputDirectory;
  this->UpdateProgress(message.c_str(), -1);
  if (ret != 0) {
    return ret;
  }
  this->SetStartDirectory(oldSource.c_str());
  this->SetStartOutputDirectory(oldBinary.c_str());
  return 0;
}

bool plimo::CheckStamps()
{
  if (!this->CheckStampList.empty() &&
      plimoCheckStampList(this->CheckStampList.c_str())) {
    return true;
  }
  return !this->CheckStampFile.empty() &&
    plimoCheckStampFile(this->CheckStampFile.c_str());
}

int plimo::LoadCache()
{
  if (!this->LockBuildTree(false)) {
    return -1;
  }
  return this->LoadCacheEntries();
}

int plimo::LoadCacheEntries()
{
  if (!this->CacheManager->LoadCache(this->HomeOutputDirectory.c_str()) &&
      FileExists(this->HomeOutputDirectory + "/PlimoCache.txt")) {
    plSystemTools::Error(
      "There is a PlimoCache.txt file for the current binary tree but plimo "
      "does not have permission to read it. Please check the permissions "
      "of the directory you are trying to run Plimo on.");
    return -1;
  }
  if (this->PlimoCommand.size() < 2) {
    plSystemTools::Error("plimo command was not specified prior to loading "
                         "the cache in plimo");
    return -1;
  }
  return this->AddPlimoPaths() ? 0 : -3;
}

void plimo::PreLoadPlimoFiles()
{
  for (std::string const& dir : { this->HomeDirectory,
                                  this->HomeOutputDirectory }) {
    std::string preload = dir + "/PreLoad.plimo";
    if (!dir.empty() && FileExists(preload)) {
      this->ReadListFile(preload.c_str());
    }
  }
}

// Configure -------------------------------------------------------------------

int plimo::Configure()
{
  if (!this->LockBuildTree(false)) {
    return -1;
  }
  if (this->DoSuppressDevWarnings) {
    this->AddCacheEntry("PLIMO_SUPPRESS_DEVELOPER_WARNINGS",
                        this->SuppressDevWarnings ? "TRUE" : "FALSE",
                        "Suppress Warnings that are meant for the author of "
                        "the PlimoLists.txt files.",
                        plCacheManager::INTERNAL);
  }
  int ret = this->ActualConfigure();
  const char* delCacheVars =
    this->GetProperty("__PLIMO_DELETE_CACHE_CHANGE_VARS_");
  if (delCacheVars && *delCacheVars) {
    return this->HandleDeleteCacheVariables(delCacheVars);
  }
  return ret;
}

int plimo::ActualConfigure()
{
  this->UpdateConversionPathTable();
  this->CleanupCommandsAndMacros();

  int res = 0;
  if (!this->ScriptMode) {
    res = this->DoPreConfigureChecks();
  }
  if (res < 0) {
    return -2;
  }
  // A tree that did not exist when the cache was loaded is locked now.
  if (!this->LockBuildTree(true)) {
    return -2;
  }
  if (res == 0) {
    this->AddCacheEntry("PLIMO_HOME_DIRECTORY", this->HomeDirectory.c_str(),
                        "Start directory with the top level PlimoLists.txt "
                        "file for this project",
                        plCacheManager::INTERNAL);
  }

  if (!this->GlobalGenerator) {
    int chosen = this->ChooseGlobalGenerator();
    if (chosen != 0) {
      return chosen;
    }
  }

  const char* genName = this->GetCacheDefinition("PLIMO_GENERATOR");
  if (genName && genName != std::string(this->GlobalGenerator->GetName())) {
    std::string message = "Error: generator : ";
    message += this->GlobalGenerator->GetName();
    message += "\nDoes not match the generator used previously: ";
    message += genName;
    message += "\nEither remove the PlimoCache.txt file or choose a "
               "different binary directory.";
    plSystemTools::Error(message.c_str());
    return -2;
  }
  if (!genName) {
    this->AddCacheEntry("PLIMO_GENERATOR", this->GlobalGenerator->GetName(),
                        "Name of generator.", plCacheManager::INTERNAL);
    this->AddCacheEntry("PLIMO_EXTRA_GENERATOR",
                        this->GlobalGenerator->GetExtraGeneratorName(),
                        "Name of external makefile project generator.",
                        plCacheManager::INTERNAL);
  }

  if (!this->InTryCompile) {
    this->GlobalGenerator->ClearEnabledLanguages();
    this->TruncateOutputLog("PlimoOutput.log");
    this->TruncateOutputLog("PlimoError.log");
  }

  this->GlobalGenerator->Configure();
  this->RecordConfigureEntries();

  if (plSystemTools::GetFatalErrorFlag()) {
    const char* makeProgram = this->GetCacheDefinition("PLIMO_MAKE_PROGRAM");
    if (!makeProgram || plSystemTools::IsOff(makeProgram)) {
      // Let the next run choose another generator.
      this->CacheManager->RemoveCacheEntry("PLIMO_GENERATOR");
      this->CacheManager->RemoveCacheEntry("PLIMO_EXTRA_GENERATOR");
    }
  }
  if (!this->ScriptMode) {
    this->CacheManager->SaveCache(this->HomeOutputDirectory.c_str());
  }
  if (!this->GraphVizFile.empty()) {
    std::cout << "Generate graphviz: " << this->GraphVizFile << std::endl;
    this->GenerateGraphViz(this->GraphVizFile.c_str());
  }
  return plSystemTools::GetErrorFlag() ? -1 : 0;
}

// Installs the cache's generator, else the default one; -1 when neither
// can be made.
int plimo::ChooseGlobalGenerator()
{
  const char* genName = this->GetCacheDefinition("PLIMO_GENERATOR");
  if (genName) {
    const char* extraName = this->GetCacheDefinition("PLIMO_EXTRA_GENERATOR");
    std::string fullName = genName;
    if (extraName && *extraName) {
      fullName = std::string(extraName) + " - " + genName;
    }
    plGlobalGenerator* gg = this->CreateGlobalGenerator(fullName.c_str());
    if (!gg) {
      plSystemTools::Error("Error: could not create generator ",
                           fullName.c_str());
      return -1;
    }
    this->SetGlobalGenerator(gg);
    return 0;
  }
  plGlobalGenerator* gg = this->CreateDefaultGlobalGenerator();
  if (!gg) {
    plSystemTools::Error("Could not create generator");
    return -1;
  }
  this->SetGlobalGenerator(gg);
  return 0;
}

void plimo::RecordConfigureEntries()
{
  if (this->GetCacheDefinition("PLIMO_BACKWARDS_COMPATIBILITY")) {
    if (!this->GetCacheDefinition("LIBRARY_OUTPUT_PATH")) {
      this->AddCacheEntry(
        "LIBRARY_OUTPUT_PATH", "",
        "Single output directory for building all libraries.",
        plCacheManager::PATH);
    }
    if (!this->GetCacheDefinition("EXECUTABLE_OUTPUT_PATH")) {
      this->AddCacheEntry(
        "EXECUTABLE_OUTPUT_PATH", "",
        "Single output directory for building all executables.",
        plCacheManager::PATH);
    }
  }
  if (!this->GetCacheDefinition("PLIMO_USE_RELATIVE_PATHS")) {
    this->AddCacheEntry(
      "PLIMO_USE_RELATIVE_PATHS", "OFF",
      "If true, plimo will use relative paths in makefiles and projects.",
      plCacheManager::BOOL);
    plCacheManager::CacheIterator it =
      this->CacheManager->GetCacheIterator("PLIMO_USE_RELATIVE_PATHS");
    if (!it.PropertyExists("ADVANCED")) {
      it.SetProperty("ADVANCED", "1");
    }
  }
}

namespace {

// Reports a character the source or build directory cannot hold; false
// then.  The generated Makefiles assign both to make variables, where "#"
// starts a comment, and lists of paths split at ";".
bool CheckDirectoryName(const char* kind, std::string const& dir)
{
  std::string::size_type pos = dir.find_first_of("#;");
  if (pos == std::string::npos) {
    return true;
  }
  std::string message = std::string("The ") + kind + " directory \"" + dir +
    "\" holds a \"" + dir[pos] + "\": " +
    (dir[pos] == '#' ? "make reads the rest of the name as a comment"
                     : "a list of paths splits the name there") +
    ".  Choose a directory without it.";
  plSystemTools::Error(message.c_str());
  return false;
}

} // namespace

int plimo::DoPreConfigureChecks()
{
  // Before anything is made in either tree.
  if (!CheckDirectoryName("source", this->HomeDirectory) ||
      !CheckDirectoryName("build", this->HomeOutputDirectory)) {
    return -2;
  }
  std::string srcList = this->HomeDirectory + "/PlimoLists.txt";
  if (!FileExists(srcList)) {
    std::string err = "The source directory \"" + this->HomeDirectory + "\"";
    if (plsys::SystemTools::FileIsDirectory(this->HomeDirectory.c_str())) {
      err += " does not appear to contain PlimoLists.txt.\n";
    } else if (FileExists(this->HomeDirectory)) {
      err += " is a file, not a directory.\n";
    } else {
      err += " does not exist.\n";
    }
    err += SourceHelpText;
    plSystemTools::Error(err.c_str());
    return -2;
  }
  if (const char* problem = plSystemTools::FileKindProblem(srcList.c_str())) {
    std::string err = "The source directory \"" + this->HomeDirectory +
      "\" holds a PlimoLists.txt that " + problem + ".\n" + SourceHelpText;
    plSystemTools::Error(err.c_str());
    return -2;
  }
  if (!this->CheckBinaryDirectory()) {
    return -2;
  }

  const char* cachedHome = this->GetCacheDefinition("PLIMO_HOME_DIRECTORY");
  if (!cachedHome) {
    return 0;
  }
  std::string cacheList = std::string(cachedHome) + "/PlimoLists.txt";
  if (!plsys::SystemTools::SameFile(cacheList.c_str(), srcList.c_str())) {
    std::string message = "The source \"" + srcList +
      "\" does not match the source \"" + cacheList +
      "\" used to generate cache.  Re-run plimo with a different source "
      "directory.";
    plSystemTools::Error(message.c_str());
    return -2;
  }
  return 1;
}

bool plimo::CheckBinaryDirectory() const
{
  // Without this the first file that cannot be created reports only that
  // its directory is missing.
  const char* dir = this->HomeOutputDirectory.c_str();
  bool ok = plsys::SystemTools::FileIsDirectory(dir)
    ? plsys::SystemTools::FileIsWritable(dir)
    : plsys::SystemTools::MakeDirectory(dir);
  if (ok) {
    return true;
  }
  std::string err = plsys::SystemTools::GetLastSystemError();
  std::string message = "The build directory \"" + this->HomeOutputDirectory +
    "\" cannot be written: " + err;
  plSystemTools::Error(message.c_str());
  return false;
}

int plimo::HandleDeleteCacheVariables(const char* var)
{
  std::vector<std::string> argsSplit;
  plSystemTools::ExpandListArgument(var, argsSplit);
  this->SetProperty("__PLIMO_DELETE_CACHE_CHANGE_VARS_", "");
  if (this->InTryCompile) {
    return 0;
  }
  std::string warning =
    "You have changed variables that require your cache to be deleted.\n"
    "Configure will be re-run and you may have to reset some variables.\n"
    "The following variables have changed:\n";
  plCacheManager* cache = this->CacheManager.get();
  std::vector<SavedCacheEntry> saved;
  bool toolchainListed = false;
  // A name without a value at the end of the list is ignored.
  for (std::size_t i = 0; i + 1 < argsSplit.size(); i += 2) {
    warning += argsSplit[i] + "= " + argsSplit[i + 1] + "\n";
    saved.push_back(SaveCacheEntry(cache, argsSplit[i], argsSplit[i + 1]));
    toolchainListed = toolchainListed || argsSplit[i] == ToolchainKey;
  }
  // A cross build stays one with another compiler.
  const char* toolchain = cache->GetCacheValue(ToolchainKey);
  if (toolchain && !toolchainListed) {
    saved.push_back(SaveCacheEntry(cache, ToolchainKey, toolchain));
  }

  cache->DeleteCache(this->StartOutputDirectory.c_str());
  this->LoadCache();
  for (SavedCacheEntry const& entry : saved) {
    this->AddCacheEntry(entry.Key.c_str(), entry.Value.c_str(),
                        entry.Help.c_str(), entry.Type);
  }
  plSystemTools::Message(warning.c_str());
  // An earlier error must not read as success.
  if (plSystemTools::GetErrorFlag()) {
    return -1;
  }
  return this->Configure();
}

void plimo::UpdateConversionPathTable()
{
  const char* tablepath =
    this->GetCacheDefinition("PLIMO_PATH_TRANSLATION_FILE");
  if (!tablepath) {
    return;
  }
  plsys::ifstream table(tablepath);
  if (!table) {
    plSystemTools::Error("PLIMO_PATH_TRANSLATION_FILE set to ", tablepath,
                         ". Plimo can not open file.");
    plSystemTools::ReportLastSystemError("Plimo can not open file.");
    return;
  }
  std::string from;
  std::string to;
  while (table >> from >> to) {
    plsys::SystemTools::AddTranslationPath(from.c_str(), to.c_str());
  }
}

void plimo::TruncateOutputLog(const char* fname)
{
  // Only a tree configured for the first time loses its old logs.  The
  // trials log below PlimoFiles; older trees kept the logs at the top.
  if (this->GetCacheDefinition("PLIMO_CACHEFILE_DIR")) {
    return;
  }
  for (const char* dir : { "/", "/PlimoFiles/" }) {
    std::string fullPath = this->HomeOutputDirectory + dir + fname;
    if (FileExists(fullPath)) {
      plsys::SystemTools::RemoveFile(fullPath.c_str());
    }
  }
}

void plimo::GenerateGraphViz(const char* fileName) const
{
  plGraphVizWriter gvWriter(this->GlobalGenerator->GetLocalGenerators());
  std::string settingsFile = this->GetHomeOutputDirectory();
  settingsFile += "/PlimoGraphVizOptions.plimo";
  std::string fallbackSettingsFile = this->GetHomeDirectory();
  fallbackSettingsFile += "/PlimoGraphVizOptions.plimo";
  gvWriter.ReadSettings(settingsFile.c_str(), fallbackSettingsFile.c_str());
  gvWriter.WritePerTargetFiles(fileName);
  gvWriter.WriteGlobalFile(fileName);
}

// Generate --------------------------------------------------------------------

int plimo::Generate()
{
  int ret = this->GenerateBuildSystem();
  this->UnlockBuildTree();
  return ret;
}

int plimo::GenerateBuildSystem()
{
  if (!this->GlobalGenerator) {
    return -1;
  }
  this->GlobalGenerator->Generate();
  if (plSystemTools::GetErrorFlag()) {
    return -1;
  }
  if (const char* report = this->GetProperty("REPORT_UNDEFINED_PROPERTIES")) {
    this->ReportUndefinedPropertyAccesses(report);
  }
  return 0;
}

// The build tree's lock ---------------------------------------------------------

bool plimo::LockBuildTree(bool startTree)
{
  // A trial build runs inside a configure that holds its tree already.
  if (this->InTryCompile || this->ScriptMode ||
      this->HomeOutputDirectory.empty() ||
      (this->BuildTreeLock && this->BuildTreeLock->IsHeld())) {
    return true;
  }
  // The lock is on the build directory itself, so that it adds nothing to
  // the tree.  A directory that does not exist yet is locked once the
  // checks before configuring have made it.
  const char* dir = this->HomeOutputDirectory.c_str();
  if (!startTree && !plsys::SystemTools::FileIsDirectory(dir)) {
    return true;
  }
  // A plimo that a configure starts on its own tree runs inside the lock
  // of that configure, which waits for it.
  std::string held;
  if (plsys::SystemTools::GetEnv(LockedTreeVariable, held) &&
      held == this->HomeOutputDirectory) {
    return true;
  }
  std::unique_ptr<plsys::FileLock> lock(new plsys::FileLock);
  plsys::FileLock::Result result = lock->TryLock(dir);
  // One that lost the variable on the way (a clean environment) would wait
  // for its own caller.
  long holder = result == plsys::FileLock::Busy
    ? lock->GetHolderAmongAncestors()
    : 0;
  if (holder != 0) {
    std::string message = "The build directory\n  " +
      this->HomeOutputDirectory + "\nis locked by process " +
      std::to_string(holder) +
      ", which started this plimo: waiting for it would never end.";
    plSystemTools::Error(message.c_str());
    return false;
  }
  if (result == plsys::FileLock::Busy) {
    // No time limit: a configure may take long, and the system drops the
    // lock of a run that ends in any way.
    std::string message =
      "Waiting for another plimo that is configuring the build directory " +
      this->HomeOutputDirectory;
    this->UpdateProgress(message.c_str(), -1);
    result = lock->Wait();
  }
  // Without the lock the run goes on; writing the tree reports problems.
  if (result == plsys::FileLock::Acquired) {
    this->BuildTreeLock = std::move(lock);
    plsys::SystemTools::PutEnv(
      (std::string(LockedTreeVariable) + "=" + this->HomeOutputDirectory)
        .c_str());
  }
  return true;
}

void plimo::UnlockBuildTree()
{
  if (this->BuildTreeLock) {
    plsys::SystemTools::PutEnv((std::string(LockedTreeVariable) + "=").c_str());
  }
  this->BuildTreeLock.reset();
}
