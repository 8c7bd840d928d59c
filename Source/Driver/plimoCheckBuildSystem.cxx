// The checks generated build files run before building: whether configure
// and generate must run again, and whether a stamp is still up to date.
#include "Driver/plimo.h"

#include "System/plFileTimeComparison.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plSetScriptReader.h"
#include "System/plSystemTools.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool CheckIsVerbose()
{
  return plsys::SystemTools::GetEnv("VERBOSE") &&
    !plsys::SystemTools::GetEnv("PLIMO_NO_VERBOSE");
}

// Answers "re-run": prints the reason when verbose.
int ReRun(bool verbose, std::string const& why)
{
  if (verbose) {
    plSystemTools::Stdout(why.c_str());
  }
  return 1;
}

// The variables of the check file, wherever they were read into.
typedef std::function<const char*(const char*)> CheckVariables;

// The list held by the variable; false when it is not defined.
bool GetListDefinition(CheckVariables const& variables, const char* name,
                       std::vector<std::string>& list)
{
  const char* value = variables(name);
  if (!value) {
    return false;
  }
  plSystemTools::ExpandListArgument(value, list);
  return true;
}

// The first of the files whose comparison with every later one gives the
// wanted sign; false at the first file that cannot be examined.
bool FindExtremeFile(plFileTimeComparison& ftc,
                     std::vector<std::string> const& files, int replaceSign,
                     std::string& extreme)
{
  extreme = files.front();
  for (size_t i = 1; i < files.size(); ++i) {
    int result = 0;
    if (!ftc.FileTimeCompare(extreme, files[i], &result)) {
      return false;
    }
    if (result * replaceSign > 0) {
      extreme = files[i];
    }
  }
  return true;
}

// Reads one line without its line end; false at the end of the stream.
bool ReadLine(std::istream& in, std::string& line)
{
  if (!std::getline(in, line)) {
    return false;
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return true;
}

// The steps of the check after the file was read: the by-products, then
// the times of the inputs and outputs.
int CompareBuildSystemFiles(plFileTimeComparison& ftc, bool verbose,
                            CheckVariables const& variables)
{
  std::vector<std::string> products;
  if (GetListDefinition(variables, "PLIMO_MAKEFILE_PRODUCTS", products)) {
    for (std::string const& p : products) {
      if (!plsys::SystemTools::FileExists(p.c_str()) &&
          !plsys::SystemTools::FileIsSymlink(p.c_str())) {
        return ReRun(verbose, "Re-run plimo, missing byproduct: " + p + "\n");
      }
    }
  }

  std::vector<std::string> depends;
  std::vector<std::string> outputs;
  bool haveDepends =
    GetListDefinition(variables, "PLIMO_MAKEFILE_DEPENDS", depends);
  bool haveOutputs =
    GetListDefinition(variables, "PLIMO_MAKEFILE_OUTPUTS", outputs);
  if (!haveDepends || !haveOutputs || depends.empty() || outputs.empty()) {
    return ReRun(verbose, "Re-run plimo no PLIMO_MAKEFILE_DEPENDS or "
                          "PLIMO_MAKEFILE_OUTPUTS :\n");
  }

  std::string newestDepend;
  if (!FindExtremeFile(ftc, depends, -1, newestDepend)) {
    return ReRun(verbose,
                 "Re-run plimo: build system dependency is missing\n");
  }
  std::string oldestOutput;
  if (!FindExtremeFile(ftc, outputs, 1, oldestOutput)) {
    return ReRun(verbose, "Re-run plimo: build system output is missing\n");
  }
  int result = 0;
  if (!ftc.FileTimeCompare(oldestOutput, newestDepend, &result) ||
      result < 0) {
    return ReRun(verbose, "Re-run plimo file: " + oldestOutput +
                   " older than: " + newestDepend + "\n");
  }
  return 0;
}

} // namespace

int plimo::CheckBuildSystem()
{
  bool verbose = CheckIsVerbose();
  std::string const& checkFile = this->CheckBuildSystemArgument;
  if (checkFile.empty()) {
    return ReRun(verbose, "Re-run plimo no build system arguments\n");
  }
  if (!plsys::SystemTools::FileExists(checkFile.c_str())) {
    return ReRun(verbose, "Re-run plimo missing file: " + checkFile + "\n");
  }
  std::string const readError =
    "Re-run plimo error reading : " + checkFile + "\n";
  if (plSystemTools::s_ErrorOccured || plSystemTools::s_FatalErrorOccured) {
    return ReRun(verbose, readError);
  }

  // The generated form is read without a driver of its own; clearing the
  // dependencies takes the directory state.
  std::map<std::string, std::string> table;
  plSetScriptReader fast;
  if (!this->ClearBuildSystem && fast.Read(checkFile, table)) {
    return CompareBuildSystemFiles(
      *this->FileComparison, verbose, [&table](const char* name) {
        auto found = table.find(name);
        return found == table.end() ? nullptr : found->second.c_str();
      });
  }

  // Declared in this order so that they are released in the reverse one.
  plimo reader;
  plGlobalGenerator readerGenerator;
  readerGenerator.SetPlimoInstance(&reader);
  std::unique_ptr<plLocalGenerator> readerLocal(
    readerGenerator.CreateLocalGenerator());
  plMakefile* mf = readerLocal->GetMakefile();
  // The check file is named relative to where the build tool runs.
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  mf->SetHomeDirectory(cwd.c_str());
  mf->SetStartDirectory(cwd.c_str());
  mf->SetHomeOutputDirectory(cwd.c_str());
  mf->SetStartOutputDirectory(cwd.c_str());
  if (!mf->ReadListFile(nullptr, checkFile.c_str()) ||
      plSystemTools::s_ErrorOccured || plSystemTools::s_FatalErrorOccured) {
    return ReRun(verbose, readError);
  }

  if (this->ClearBuildSystem) {
    this->ClearDependencyFiles(mf, verbose);
  }
  return CompareBuildSystemFiles(
    *this->FileComparison, verbose,
    [mf](const char* name) { return mf->GetDefinition(name); });
}

void plimo::ClearDependencyFiles(plMakefile* mf, bool verbose)
{
  const char* name = mf->GetDefinition("PLIMO_DEPENDS_GENERATOR");
  if (!name || !*name) {
    name = "Unix Makefiles";
  }
  std::unique_ptr<plGlobalGenerator> gg(this->CreateGlobalGenerator(name));
  if (!gg) {
    return;
  }
  std::unique_ptr<plLocalGenerator> lg(gg->CreateLocalGenerator());
  lg->ClearDependencies(mf, verbose);
}

bool plimoCheckStampFile(const char* stamp)
{
  std::string stampName = stamp ? stamp : "";
  std::string dependName = stampName + ".depend";
  plsys::ifstream fin(dependName.c_str(), std::ios::in | std::ios::binary);
  if (!fin) {
    std::cout << "Plimo is re-running because " << stampName
              << " dependency file is missing.\n";
    return false;
  }

  plFileTimeComparison ftc;
  std::string dep;
  while (ReadLine(fin, dep)) {
    if (dep.empty() || dep[0] == '#') {
      continue;
    }
    int result = 0;
    if (!ftc.FileTimeCompare(dependName, dep, &result) ||
        result < 0) {
      std::cout << "Plimo is re-running because " << stampName
                << " is out-of-date.\n"
                << "  the file '" << dep << "'\n"
                << "  is newer than '" << dependName << "'\n"
                << "  result='" << result << "'\n";
      return false;
    }
  }
  fin.close();

  plsys::ofstream stampOut(stampName.c_str(), std::ios::out | std::ios::trunc);
  stampOut << "# Plimo generation timestamp file this directory.\n";
  stampOut.close();
  if (!stampOut) {
    plSystemTools::Error("Cannot restore timestamp ", stampName.c_str());
    return false;
  }
  std::cout << "Plimo does not need to re-run because " << stampName
            << " is up-to-date.\n";
  return true;
}

bool plimoCheckStampList(const char* list)
{
  if (!list || !plsys::SystemTools::FileExists(list)) {
    std::cout << "Plimo is re-running because generate.stamp.list "
              << "is missing.\n";
    return false;
  }
  plsys::ifstream fin(list, std::ios::in | std::ios::binary);
  if (!fin) {
    std::cout << "Plimo is re-running because generate.stamp.list "
              << "could not be read.\n";
    return false;
  }
  std::string stamp;
  while (ReadLine(fin, stamp)) {
    if (!plimoCheckStampFile(stamp.c_str())) {
      return false;
    }
  }
  return true;
}
