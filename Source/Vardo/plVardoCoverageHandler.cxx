/*
 * Drives the coverage step and decides which files belong in it. ProcessHandler fills one
 * container with the directories, the log stream and an error count, and passes it to the
 * collectors in turn. Bullseye goes first and ends the step if it ran; otherwise the gcov, Python
 * and PHP file counts are added up and the result goes to WriteReport. ShouldIDoCoverage is the
 * file test and needs the exclude patterns that ProcessHandler compiles beforehand.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"

#include "ostra/SystemTools.h"

#include <cstring>

namespace {

const char* const NoCoverageMarker = ".NoTolvaCoverage";

} // namespace

bool plVardoCoverageHandler::IsA(const char* type)
{
  return (type && strcmp(type, "plVardoCoverageHandler") == 0) ||
    this->plObject::IsA(type);
}

void plVardoCoverageHandler::Initialize()
{
  this->plVardoGenericHandler::Initialize();
  this->CoverageExcludes.clear();
  this->SourceFileLabels.clear();
  this->LabelIds.clear();
  this->LabelNames.clear();
  // The filter holds numeric ids, which mean nothing once the id table is emptied, so both are
  // cleared together. A caller must therefore set its filter after initialization.
  this->LabelFilter.clear();
}

void plVardoCoverageHandler::PopulateCustomVectors(plMakefile* mf)
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             " Add coverage exclude regular expressions." << std::endl);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_COVERAGE_EXCLUDE",
                                     this->CoverageExcludes);
  this->Driver->PopulateCustomVector(mf, "VARDO_EXTRA_COVERAGE_GLOB",
                                     this->CoverageGlobs);
  for (const std::string& e : this->CoverageExcludes) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Add coverage exclude: " << e << std::endl);
  }
  for (const std::string& g : this->CoverageGlobs) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Add coverage glob: " << g << std::endl);
  }
}

bool IsFileInDir(const std::string& infile, const std::string& indir)
{
  // Both paths are made absolute and collapsed first, because the comparison is purely textual and
  // would be misled by ".." or a relative path.
  std::string file = plsys::SystemTools::CollapseFullPath(infile.c_str());
  std::string dir = plsys::SystemTools::CollapseFullPath(indir.c_str());
  return plsys::SystemTools::RelatePath(file, dir,
                                        plsys::SystemTools::Textual) ==
    plsys::SystemTools::PathBelowFolder;
}

bool plVardoCoverageHandler::ShouldIDoCoverage(const char* file,
                                               const char* srcDir,
                                               const char* binDir)
{
  if (this->IsFilteredOut(file)) {
    return false;
  }
  for (plsys::RegularExpression& r : this->CoverageExcludeRegexes) {
    if (r.find(file)) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 "  File " << file << " is excluded in VardoCustom.vardo"
                           << std::endl);
      return false;
    }
  }

  std::string sourceDir = plsys::SystemTools::CollapseFullPath(srcDir);
  std::string binaryDir = plsys::SystemTools::CollapseFullPath(binDir);
  std::string fileName = plsys::SystemTools::CollapseFullPath(file);
  bool sourceSubDir =
    plsys::SystemTools::IsSubDirectory(fileName.c_str(), sourceDir.c_str());
  bool buildSubDir =
    plsys::SystemTools::IsSubDirectory(fileName.c_str(), binaryDir.c_str());
  std::string fileDir = plsys::SystemTools::GetFilenamePath(fileName);
  std::string checkDir;
  // With one tree nested in the other, a file can lie in both, and the longer path is the inner
  // tree. For source /p, build /p/build and file /p/build/gen/a.c, checkDir becomes /p/build.
  if (sourceSubDir && buildSubDir) {
    checkDir =
      sourceDir.size() > binaryDir.size() ? sourceDir : binaryDir;
  } else if (sourceSubDir) {
    checkDir = sourceDir;
  } else if (buildSubDir) {
    checkDir = binaryDir;
  }
  // A marker file excludes its directory and what lies below it; checkDir bounds the upward
  // search.
  std::string ndc = plSystemTools::FileExistsInParentDirectories(
    NoCoverageMarker, fileName.c_str(), checkDir.c_str());
  if (!ndc.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Found: " << ndc << " so skip coverage of " << file
                         << std::endl);
    return false;
  }

  // The same directory of the other tree.
  std::string relPath = checkDir.empty()
    ? fileName
    : plSystemTools::RelativePath(checkDir.c_str(), fileName.c_str());
  // A marker in the matching directory of the other tree counts too. With source /s, build /b and
  // file /s/lib/a.c, relPath is lib/a.c and mirror is /b/lib.
  std::string otherDir = checkDir == sourceDir ? binaryDir : sourceDir;
  std::string mirror =
    plsys::SystemTools::GetFilenamePath(otherDir + "/" + relPath);
  // When source and build directory are the same, the mirror is the file's own directory, which
  // the first search has already covered.
  if (mirror == fileDir) {
    return true;
  }
  ndc = plSystemTools::FileExistsInParentDirectories(
    NoCoverageMarker, mirror.c_str(), otherDir.c_str());
  if (!ndc.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Found: " << ndc << " so skip coverage of: " << file
                         << std::endl);
    return false;
  }
  return true;
}

std::string plVardoCoverageHandler::GetBuildDirectory() const
{
  std::string dir = this->Driver->GetVardoConfiguration("BuildDirectory");
  return dir.empty() ? this->Driver->GetBinaryDir() : dir;
}

int plVardoCoverageHandler::ProcessHandler()
{
  // Cleared before the first return, so a step that stops early leaves no files of a previous run
  // to submit.
  this->Driver->GetPart(plVardo::PartCoverage).SubmitFiles.clear();
  // Too little time left counts as success, not as a failure.
  if (this->Driver->GetRemainingTimeAllowed() < 120) {
    return 0;
  }
  std::string startTime = this->Driver->CurrentTime();
  unsigned int startStamp =
    static_cast<unsigned int>(plsys::SystemTools::GetTime());
  std::string sourceDir =
    this->Driver->GetVardoConfiguration("SourceDirectory");
  std::string binaryDir = this->GetBuildDirectory();
  this->LoadLabels();

  double elapsedTimeStart = plsys::SystemTools::GetTime();
  plGeneratedFileStream ofs;
  if (!this->StartLogFile("Coverage", ofs)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create LastCoverage.log file" << std::endl);
  }
  ofs << "Performing coverage: " << elapsedTimeStart << std::endl;
  this->CleanCoverageLogFiles(ofs);

  plsys::SystemTools::ConvertToUnixSlashes(sourceDir);
  plsys::SystemTools::ConvertToUnixSlashes(binaryDir);
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "Performing coverage" << std::endl);

  plVardoCoverageHandlerContainer cont;
  cont.SourceDirectory = sourceDir;
  cont.BuildDirectory = binaryDir;
  // The container only points to the local stream, so it must not be used after this call.
  cont.LogStream = &ofs;

  // Rebuilt from the pattern strings on each run, and before the collectors, since
  // ShouldIDoCoverage tests only the compiled list.
  this->CoverageExcludeRegexes.clear();
  for (const std::string& e : this->CoverageExcludes) {
    this->CoverageExcludeRegexes.emplace_back(e.c_str());
  }

  // Every path fails when a collector met a fault.
  if (this->HandleBullseyeCoverage(&cont)) {
    // Bullseye data replaces that of the other collectors; they are not run and WriteReport is not
    // called.
    return cont.ErrorCount > 0 ? -1 : 0;
  }
  int fileCount = this->HandleGCovCoverage(&cont);
  fileCount += this->HandleTracePyCoverage(&cont);
  fileCount += this->HandlePHPCoverage(&cont);
  int errorCount = cont.ErrorCount;

  std::set<std::string> uncovered = this->FindUncoveredFiles(&cont);
  if (fileCount == 0) {
    // Finding no data is only a warning; the step fails here only if a collector, Bullseye
    // included, has counted an error.
    plVardoLog(this->Driver, WARNING,
               " Cannot find any coverage files. Ignoring Coverage request."
                 << std::endl);
    return errorCount > 0 ? -1 : 0;
  }
  return this->WriteReport(cont, startTime, startStamp, elapsedTimeStart,
                           ofs, uncovered);
}
