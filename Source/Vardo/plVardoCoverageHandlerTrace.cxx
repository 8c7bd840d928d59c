#include "Vardo/plVardoCoverageHandler.h"

#include "Vardo/plParsePHPCoverage.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"

#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <fstream>

namespace {

// The count prefix of a listing line: 6, 7 or 8 characters, ending at a
// blank or a colon.
std::string ListingPrefix(const std::string& nl, bool& tooWide)
{
  tooWide = false;
  for (size_t len : { 6, 7 }) {
    if (nl[len - 1] == ' ' || nl[len - 1] == ':') {
      return nl.substr(0, len);
    }
  }
  tooWide = nl[7] != ' ' && nl[7] != ':';
  return nl.substr(0, 8);
}

} // namespace

int plVardoCoverageHandler::HandleTracePyCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  plsys::Glob gl;
  gl.SetRecursive(true);
  gl.SetFollowSymlinks(false);
  gl.FindFiles(cont->BuildDirectory + "/*.cover");
  std::vector<std::string> files = gl.GetFiles();
  if (files.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Cannot find any Python Trace.py coverage files."
                 << std::endl);
    return 0;
  }
  std::string testingDir = this->Driver->GetBinaryDir() + "/Testing";
  std::string tempDir = testingDir + "/CoverageInfo";
  plsys::SystemTools::MakeDirectory(tempDir.c_str());

  int fileCount = 0;
  for (const std::string& file : files) {
    std::string fileName = this->FindFile(cont, file);
    if (fileName.empty()) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot find source Python file corresponding to: "
                   << file << std::endl);
      continue;
    }
    std::string actualSourceFile =
      plsys::SystemTools::CollapseFullPath(fileName.c_str());
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   Check coverage for file: " << actualSourceFile
                                              << std::endl);
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   in file: " << file << std::endl);
    plVardoCoverageHandlerContainer::LineCounts& vec =
      cont->FileLineCounts[actualSourceFile];
    std::ifstream ifile(file.c_str());
    if (!ifile) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot open file: " << file << std::endl);
    } else {
      long cnt = -1;
      std::string nl;
      while (plsys::SystemTools::GetLineFromStream(ifile, nl)) {
        cnt++;
        if (nl.size() < 12) {
          continue;
        }
        bool tooWide;
        std::string prefix = ListingPrefix(nl, tooWide);
        if (tooWide) {
          plVardoLog(this->Driver, ERROR_MESSAGE,
                     "Currently the limit is maximum coverage of 999999"
                       << std::endl);
        }
        int cov = atoi(prefix.c_str());
        if (prefix[prefix.size() - 1] != ':') {
          cov = 0;
        }
        plVardoLog(this->Driver, DEBUG,
                   "Prefix: " << prefix << " cov: " << cov << std::endl);
        size_t idx = static_cast<size_t>(cnt);
        while (vec.size() <= idx) {
          vec.push_back(-1);
        }
        if (vec[idx] < 0 && cov >= 0) {
          vec[idx] = 0;
        }
        vec[idx] += cov;
      }
    }
    ++fileCount;
  }
  return fileCount;
}

std::string plVardoCoverageHandler::FindFile(
  plVardoCoverageHandlerContainer* cont, const std::string& fileName)
{
  std::string fileNameNoE =
    plsys::SystemTools::GetFilenameWithoutLastExtension(fileName);
  for (const std::string* dir :
       { &cont->SourceDirectory, &cont->BuildDirectory }) {
    std::string path = *dir + "/" + fileNameNoE + ".py";
    if (plsys::SystemTools::FileExists(path.c_str())) {
      return path;
    }
  }
  return std::string();
}

int plVardoCoverageHandler::HandlePHPCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  plParsePHPCoverage cov(*cont, this->Driver);
  std::string coverageDir = this->Driver->GetBinaryDir() + "/xdebugCoverage";
  if (plsys::SystemTools::FileIsDirectory(coverageDir.c_str())) {
    cov.ReadPHPCoverageDirectory(coverageDir.c_str());
  }
  return static_cast<int>(cont->FileLineCounts.size());
}
