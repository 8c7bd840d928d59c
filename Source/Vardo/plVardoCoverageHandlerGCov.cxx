#include "Vardo/plVardoCoverageHandler.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"

#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <fstream>

namespace {

// What a line of gcov's console report yields.
enum GCovYield
{
  YieldNothing,
  YieldSource,    // group Group names a source, which starts a new file
  YieldGCovFile,  // group Group names the .gcov file
  YieldUnexpectedEOF,
  YieldCannotOpen,
  YieldNewer
};

struct GCovLine
{
  const char* Expression;
  int Style;
  GCovYield Yield;
  int Group;
};

// ORDER GCOV: the message "Unknown gcov output style e<n>" numbers them.
const GCovLine GCovLines[] = {
  { "[0-9]+\\.[0-9]+% of [0-9]+ (source |)lines executed in file (.*)$", 1,
    YieldSource, 2 },
  { "^Creating (.*\\.gcov)\\.", 1, YieldGCovFile, 1 },
  { "^File *[`'](.*)'$", 2, YieldSource, 1 },
  { "Lines executed: *[0-9]+\\.[0-9]+% of [0-9]+$", 2, YieldNothing, 0 },
  { "^(.*):creating [`'](.*\\.gcov)'", 2, YieldGCovFile, 2 },
  { "^(.*):unexpected EOF *$", 2, YieldUnexpectedEOF, 1 },
  { "^(.*):cannot open source file*$", 2, YieldCannotOpen, 1 },
  { "^(.*):source file is newer than graph file `(.*)'$", 2, YieldNewer, 1 },
  // gcov 12 and later
  { "^Creating [`'](.*\\.gcov)'$", 2, YieldGCovFile, 1 },
  { "^No executable lines$", 2, YieldNothing, 0 },
  { "^Removing [`'](.*\\.gcov)'$", 2, YieldNothing, 0 },
};

const size_t GCovLineCount = sizeof(GCovLines) / sizeof(GCovLines[0]);

} // namespace

void plVardoCoverageHandler::FindGCovFiles(std::vector<std::string>& files)
{
  plsys::Glob gl;
  gl.SetRecursive(true);
  gl.SetFollowSymlinks(false);
  for (auto const& entry : this->TargetDirectoryLabels) {
    if (!this->IntersectsFilter(entry.second)) {
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "   globbing for coverage in: " << entry.first << std::endl);
    for (const char* ext : { "/*.da", "/*.gcda" }) {
      gl.FindFiles(entry.first + ext);
      files.insert(files.end(), gl.GetFiles().begin(), gl.GetFiles().end());
    }
  }
}

void plVardoCoverageHandler::ReadGCovFile(
  plVardoCoverageHandlerContainer* cont, const std::string& gcovFile,
  const std::string& sourceFile)
{
  plVardoCoverageHandlerContainer::LineCounts& vec =
    cont->FileLineCounts[sourceFile];
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "   in gcovFile: " << gcovFile << std::endl);
  std::ifstream ifile(gcovFile.c_str());
  if (!ifile) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open file: " << gcovFile << std::endl);
    return;
  }
  std::string nl;
  while (plsys::SystemTools::GetLineFromStream(ifile, nl)) {
    if (nl.size() < 12) {
      continue;
    }
    // "    count:lineno:source"
    std::string prefix = nl.substr(0, 12);
    int count = atoi(prefix.c_str());
    int lineIdx = atoi(nl.substr(10, 5).c_str()) - 1;
    if (lineIdx < 0) {
      continue;
    }
    size_t idx = static_cast<size_t>(lineIdx);
    while (vec.size() <= idx) {
      vec.push_back(-1);
    }
    if (vec[idx] < 0 &&
        (count > 0 || prefix.find('#') != std::string::npos)) {
      vec[idx] = 0;
    }
    vec[idx] += count;
  }
}

int plVardoCoverageHandler::HandleGCovCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  std::string gcovCommand =
    this->Driver->GetVardoConfiguration("CoverageCommand");
  std::vector<plsys::RegularExpression> regexes;
  for (const GCovLine& l : GCovLines) {
    regexes.emplace_back(l.Expression);
  }
  std::vector<std::string> files;
  this->FindGCovFiles(files);
  if (files.empty()) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " Cannot find any GCov coverage files." << std::endl);
    return 0;
  }

  std::string testingDir = this->Driver->GetBinaryDir() + "/Testing";
  std::string tempDir = testingDir + "/CoverageInfo";
  std::string currentDirectory =
    plsys::SystemTools::GetCurrentWorkingDirectory();
  plsys::SystemTools::MakeDirectory(tempDir.c_str());
  plsys::SystemTools::ChangeDirectory(tempDir.c_str());

  int gcovStyle = 0;
  std::set<std::string> missingFiles;
  std::string actualSourceFile;
  int fileCount = 0;
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   Processing coverage (each . represents one file):"
               << std::endl);
  plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
  plsys::SystemTools::PutEnv("LC_ALL=POSIX");

  for (const std::string& file : files) {
    plVardoLog(this->Driver, HANDLER_OUTPUT, "." << std::flush);
    std::string fileDir = plsys::SystemTools::GetFilenamePath(file);
    std::string command = "\"" + gcovCommand + "\" -l -o \"" + fileDir +
      "\" \"" + file + "\"";
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT, command << std::endl);
    *cont->LogStream << "* Run coverage for: " << fileDir << std::endl
                     << "  Command: " << command << std::endl;

    std::string output;
    std::string errors;
    int retVal = 0;
    bool res = this->Driver->RunCommand(command.c_str(), &output, &errors,
                                        &retVal, tempDir.c_str(), 0);
    *cont->LogStream << "  Output: " << output << std::endl
                     << "  Errors: " << errors << std::endl;
    if (!res) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Problem running coverage on file: " << file << std::endl);
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Command produced error: " << errors << std::endl);
      cont->ErrorCount++;
      continue;
    }
    if (retVal != 0) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Coverage command returned: " << retVal
                                               << " while processing: "
                                               << file << std::endl);
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Command produced error: " << errors << std::endl);
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               std::string(62, '-') << std::endl
                                    << output << std::endl
                                    << std::string(62, '-') << std::endl);

    std::vector<std::string> lines;
    plSystemTools::Split(output.c_str(), lines);
    for (const std::string& line : lines) {
      plVardoLog(this->Driver, DEBUG, "Line: [" << line << "]" << std::endl);
      if (line.empty()) {
        continue;
      }
      size_t r = 0;
      while (r < GCovLineCount && !regexes[r].find(line)) {
        ++r;
      }
      if (r == GCovLineCount) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Unknown gcov output line: [" << line << "]"
                                                 << std::endl);
        cont->ErrorCount++;
        continue;
      }
      const GCovLine& kind = GCovLines[r];
      if (gcovStyle == 0) {
        gcovStyle = kind.Style;
      }
      if (gcovStyle != kind.Style) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Unknown gcov output style e" << r + 1 << std::endl);
        cont->ErrorCount++;
        break;
      }
      std::string sourceFile;
      std::string gcovFile;
      plsys::RegularExpression& m = regexes[r];
      switch (kind.Yield) {
        case YieldSource:
          actualSourceFile.clear();
          sourceFile = m.match_text(kind.Group);
          break;
        case YieldGCovFile:
          gcovFile = m.match_text(kind.Group);
          break;
        case YieldUnexpectedEOF:
          plVardoLog(this->Driver, WARNING,
                     "Warning: " << m.match_text(1) << " had unexpected EOF"
                                 << std::endl);
          break;
        case YieldCannotOpen:
          plVardoLog(this->Driver, WARNING,
                     "Warning: Cannot open file: " << m.match_text(1)
                                                   << std::endl);
          break;
        case YieldNewer:
          plVardoLog(this->Driver, WARNING,
                     "Warning: File: " << m.match_text(1) << " is newer than "
                                       << m.match_text(2) << std::endl);
          break;
        case YieldNothing:
          break;
      }

      if (!gcovFile.empty() && !actualSourceFile.empty()) {
        this->ReadGCovFile(cont, gcovFile, actualSourceFile);
        actualSourceFile.clear();
      }
      if (!sourceFile.empty() && actualSourceFile.empty()) {
        if (IsFileInDir(sourceFile, cont->SourceDirectory)) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "   produced s: " << sourceFile << std::endl);
          *cont->LogStream << "  produced in source dir: " << sourceFile
                           << std::endl;
          actualSourceFile =
            plsys::SystemTools::CollapseFullPath(sourceFile.c_str());
        } else if (IsFileInDir(sourceFile, cont->BuildDirectory)) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "   produced b: " << sourceFile << std::endl);
          *cont->LogStream << "  produced in binary dir: " << sourceFile
                           << std::endl;
          actualSourceFile =
            plsys::SystemTools::CollapseFullPath(sourceFile.c_str());
        }
        if (actualSourceFile.empty() &&
            missingFiles.insert(sourceFile).second) {
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "Something went wrong" << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     "Cannot find file: [" << sourceFile << "]"
                                           << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     " in source dir: [" << cont->SourceDirectory << "]"
                                         << std::endl);
          plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                     " or binary dir: [" << cont->BuildDirectory << "]"
                                         << std::endl);
          *cont->LogStream << "  Something went wrong. Cannot find file: "
                           << sourceFile
                           << " in source dir: " << cont->SourceDirectory
                           << " or binary dir: " << cont->BuildDirectory
                           << std::endl;
        }
      }
    }
    fileCount++;
    if (fileCount % 50 == 0) {
      plVardoLog(this->Driver, HANDLER_OUTPUT,
                 " processed: " << fileCount << " out of " << files.size()
                                << std::endl);
      plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
    }
  }
  plsys::SystemTools::ChangeDirectory(currentDirectory.c_str());
  return fileCount;
}
