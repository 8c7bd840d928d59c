/*
 * Writes the results as XML: one summary with totals per file, and numbered logs that hold every
 * source line with its count. WriteReport goes through the collected counts and then the uncovered
 * files, feeding both outputs as it goes and starting a new log at every hundredth collected file.
 * Each log is opened by StartCoverageLogFile and finished by EndCoverageLogFile, and
 * WriteCoverageTail closes the summary. Problems met on the way are counted, and any one of them
 * makes the result -1, even though the report is written to its end where possible.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"

#include "ostra/FileStream.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <fstream>
#include <iomanip>

namespace {

unsigned int Stamp()
{
  return static_cast<unsigned int>(plsys::SystemTools::GetTime());
}

std::string LogName(int n)
{
  return "CoverageLog-" + std::to_string(n);
}

// Leaves File and Report open. Every path after it must reach the matching end tags, also when the
// source cannot be opened, or the log is not well-formed XML.
void WriteFileStart(std::ostream& os, const std::string& name,
                    const std::string& shortPath)
{
  os << "\t<File Name=\"" << plXMLSafe(name) << "\" FullPath=\""
     << plXMLSafe(shortPath) << "\">\n"
     << "\t\t<Report>" << std::endl;
}

void WriteLine(std::ostream& os, size_t index, int count,
               const std::string& text)
{
  os << "\t\t<Line Number=\"" << index << "\" Count=\"" << count << "\">"
     << plXMLSafe(text) << "</Line>" << std::endl;
}

void WriteFileEnd(std::ostream& os)
{
  os << "\t\t</Report>" << std::endl << "\t</File>" << std::endl;
}

} // namespace

template <typename T>
void plVardoCoverageHandler::WriteCoverageTail(std::ostream& os, T tested,
                                               T untested, T loc,
                                               double percent,
                                               double elapsedTimeStart)
{
  std::string endTime = this->Driver->CurrentTime();
  os << "\t<LOCTested>" << tested << "</LOCTested>\n"
     << "\t<LOCUntested>" << untested << "</LOCUntested>\n"
     << "\t<LOC>" << loc << "</LOC>\n"
     << "\t<PercentCoverage>" << std::fixed << std::setprecision(2)
     << percent << "</PercentCoverage>\n"
     << "\t<EndDateTime>" << endTime << "</EndDateTime>\n"
     << "\t<EndTime>" << Stamp() << "</EndTime>\n"
     << "<ElapsedMinutes>"
     << static_cast<int>((plsys::SystemTools::GetTime() - elapsedTimeStart) /
                         6) /
      10.0
     << "</ElapsedMinutes>"
     << "</Coverage>" << std::endl;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here.
template void plVardoCoverageHandler::WriteCoverageTail<int>(
  std::ostream&, int, int, int, double, double);
template void plVardoCoverageHandler::WriteCoverageTail<double>(
  std::ostream&, double, double, double, double, double);

// Removes the logs of the current tag left by an earlier pass. Logs are numbered, so a pass that
// writes fewer of them would otherwise leave old ones with higher numbers beside the new.
void plVardoCoverageHandler::CleanCoverageLogFiles(std::ostream& log)
{
  std::string logGlob = this->GetBuildDirectory() +
    "/Testing/" + this->Driver->GetCurrentTag() + "/CoverageLog*";
  plsys::Glob gl;
  gl.FindFiles(logGlob);
  for (const std::string& f : gl.GetFiles()) {
    log << "Removing old coverage log: " << f << "\n";
    plsys::SystemTools::RemoveFile(f.c_str());
  }
}

// On success the CoverageLog element is left open for EndCoverageLogFile. On failure nothing has
// been written and the caller gives up.
bool plVardoCoverageHandler::StartCoverageLogFile(
  plGeneratedFileStream& covLogFile, int logFileCount)
{
  std::string name = LogName(logFileCount);
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Open file: " << name << std::endl);
  if (!this->StartResultingXML(plVardo::PartCoverage, name.c_str(),
                               covLogFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open log file: " << name << std::endl);
    return false;
  }
  std::string local_start_time = this->Driver->CurrentTime();
  this->Driver->StartXML(covLogFile, this->AppendMode);
  covLogFile << "<CoverageLog>" << std::endl
             << "\t<StartDateTime>" << local_start_time << "</StartDateTime>"
             << "\t<StartTime>" << Stamp() << "</StartTime>" << std::endl;
  return true;
}

void plVardoCoverageHandler::EndCoverageLogFile(plGeneratedFileStream& ostr,
                                                int logFileCount)
{
  std::string local_end_time = this->Driver->CurrentTime();
  ostr << "\t<EndDateTime>" << local_end_time << "</EndDateTime>"
       << std::endl
       << "\t<EndTime>" << Stamp() << "</EndTime>" << std::endl
       << "</CoverageLog>" << std::endl;
  this->Driver->EndXML(ostr);
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Close file: " << LogName(logFileCount) << ".xml" << std::endl);
  // Closing comes last, after all end tags. Callers ask WriteFailed only after this, because
  // buffered data may fail to reach the disk as late as here.
  ostr.Close();
}

// Returns 0, or -1 if a result file could not be opened or any error was counted. The names in
// uncovered must be short paths relative to the source directory.
int plVardoCoverageHandler::WriteReport(plVardoCoverageHandlerContainer& cont,
                                        const std::string& startTime,
                                        unsigned int startStamp,
                                        double elapsedTimeStart,
                                        std::ostream& logStream,
                                        std::set<std::string>& uncovered)
{
  // Starts from the collectors' errors, so a fault met while gathering fails the step even if the
  // report itself goes well.
  int errorCount = cont.ErrorCount;
  plGeneratedFileStream covSumFile;
  plGeneratedFileStream covLogFile;
  if (!this->StartResultingXML(plVardo::PartCoverage, "Coverage",
                               covSumFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open coverage summary file." << std::endl);
    return -1;
  }
  this->Driver->StartXML(covSumFile, this->AppendMode);
  covSumFile << "<Coverage>" << std::endl
             << "\t<StartDateTime>" << startTime << "</StartDateTime>"
             << std::endl
             << "\t<StartTime>" << startStamp << "</StartTime>" << std::endl;
  int logFileCount = 0;
  if (!this->StartCoverageLogFile(covLogFile, logFileCount)) {
    return -1;
  }

  int totalTested = 0;
  int totalUntested = 0;
  std::vector<std::string> errorsWhileAccumulating;
  // Counts only files that are really reported and decides when a new log starts, while progress
  // counts every entry for the dots on the console.
  size_t fileCount = 0;
  size_t progress = 0;
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::endl
               << "   Accumulating results (each . represents one file):"
               << std::endl);
  plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
  // The map is sorted by full path, so the order of the report does not depend on the order in
  // which data files were found.
  for (auto& entry : cont.FileLineCounts) {
    plVardoLog(this->Driver, HANDLER_OUTPUT, "." << std::flush);
    if (++progress % 50 == 0) {
      plVardoLog(this->Driver, HANDLER_OUTPUT,
                 " processed: " << progress << " out of "
                                << cont.FileLineCounts.size() << std::endl);
      plVardoLog(this->Driver, HANDLER_OUTPUT, "    ");
    }
    const std::string& fullFileName = entry.first;
    if (!this->ShouldIDoCoverage(fullFileName.c_str(),
                                 cont.SourceDirectory.c_str(),
                                 cont.BuildDirectory.c_str())) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 ".NoTolvaCoverage found, so skip coverage check for: "
                   << fullFileName << std::endl);
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Process file: " << fullFileName << std::endl);
    if (!plsys::SystemTools::FileExists(fullFileName.c_str())) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot find file: " << fullFileName << std::endl);
      continue;
    }
    // Changes logs before the next File element is begun, so no file is split over two. Log 0 gets
    // files 1 to 99, log 1 files 100 to 199, and so on.
    if (++fileCount % 100 == 0) {
      this->EndCoverageLogFile(covLogFile, logFileCount);
      // Must be asked before the same stream object is opened again for the next log.
      errorCount += covLogFile.WriteFailed() ? 1 : 0;
      ++logFileCount;
      if (!this->StartCoverageLogFile(covLogFile, logFileCount)) {
        return -1;
      }
    }
    std::string fileName = plsys::SystemTools::GetFilenameName(fullFileName);
    std::string shortFileName =
      this->Driver->GetShortPathToFile(fullFileName.c_str());
    WriteFileStart(covLogFile, fileName, shortFileName);

    plsys::ifstream ifs(fullFileName.c_str());
    // The element is closed empty in the log, and the file gets no entry in the summary and no
    // share in the totals.
    if (!ifs) {
      errorsWhileAccumulating.push_back("Cannot open source file: " +
                                        fullFileName);
      ++errorCount;
      WriteFileEnd(covLogFile);
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Actually performing coverage for: " << fullFileName
                                                    << std::endl);
    int tested = 0;
    int untested = 0;
    const plVardoCoverageHandlerContainer::LineCounts& fcov = entry.second;
    std::string line;
    for (size_t cc = 0; cc < fcov.size(); ++cc) {
      // Source and counts are read in step. A failed read is accepted at the last index only: with
      // 3 counts, running out at index 2 is fine, at index 1 it is an error and ends the file. The
      // counts up to there stay in the totals.
      if (!plsys::SystemTools::GetLineFromStream(ifs, line) &&
          cc != fcov.size() - 1) {
        std::ostringstream fault;
        fault << "Problem reading source file: " << fullFileName
              << " line:" << cc << "  out total: " << fcov.size() - 1;
        errorsWhileAccumulating.push_back(fault.str());
        ++errorCount;
        break;
      }
      WriteLine(covLogFile, cc, fcov[cc], line);
      // Lines without code are negative and add to neither number.
      if (fcov[cc] == 0) {
        ++untested;
      } else if (fcov[cc] > 0) {
        ++tested;
      }
    }
    // The source is longer than its counts, for example because it was edited after the build.
    // This is reported but does not raise errorCount.
    if (plsys::SystemTools::GetLineFromStream(ifs, line)) {
      errorsWhileAccumulating.push_back(
        "Looks like there are more lines in the file: " + line);
    }
    float cper = 0;
    float cmet = 0;
    // With 30 lines tested and 10 not, the percentage is 75 and the metric 40/50, or 0.80. The
    // added 10 softens the metric for small files: 0 of 5 still gives 10/15, about 0.67. A file
    // without executable lines keeps 0 for both and avoids a division by zero.
    if (tested + untested > 0) {
      cper = (100 * float(tested)) / float(tested + untested);
      cmet = float(tested + 10) / float(tested + untested + 10);
    }
    totalTested += tested;
    totalUntested += untested;
    WriteFileEnd(covLogFile);
    covSumFile << "\t<File Name=\"" << plXMLSafe(fileName) << "\" FullPath=\""
               << plXMLSafe(shortFileName) << "\" Covered=\""
               << (tested > 0 ? "true" : "false") << "\">\n"
               << "\t\t<LOCTested>" << tested << "</LOCTested>\n"
               << "\t\t<LOCUnTested>" << untested << "</LOCUnTested>\n"
               << "\t\t<PercentCoverage>" << std::fixed
               << std::setprecision(2) << cper << "</PercentCoverage>\n"
               << "\t\t<CoverageMetric>" << std::fixed
               << std::setprecision(2) << cmet << "</CoverageMetric>\n";
    // Looks the labels up by short path, the form in which they were stored; a full path would
    // find none.
    this->WriteXMLLabels(covSumFile, shortFileName);
    covSumFile << "\t</File>" << std::endl;
  }

  // Files no tool saw: every line untested.
  for (const std::string& shortFileName : uncovered) {
    std::string fileName = plsys::SystemTools::GetFilenameName(shortFileName);
    std::string fullPath = cont.SourceDirectory + "/" + shortFileName;
    WriteFileStart(covLogFile, fileName, shortFileName);
    plsys::ifstream ifs(fullPath.c_str());
    if (!ifs) {
      errorsWhileAccumulating.push_back("Cannot open source file: " +
                                        fullPath);
      ++errorCount;
      WriteFileEnd(covLogFile);
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Actually performing coverage for: " << shortFileName
                                                    << std::endl);
    // Serves both as the count and as the line index from 0. Blank lines and comments count as
    // untested too, since nothing tells which lines hold code.
    int untested = 0;
    std::string line;
    while (plsys::SystemTools::GetLineFromStream(ifs, line)) {
      WriteLine(covLogFile, static_cast<size_t>(untested), 0, line);
      ++untested;
    }
    covLogFile << "\t\t</Report>\n\t</File>" << std::endl;
    // These lines enter the overall percentage, so each uncovered file lowers it.
    totalUntested += untested;
    covSumFile << "\t<File Name=\"" << plXMLSafe(fileName) << "\" FullPath=\""
               << plXMLSafe(shortFileName) << "\" Covered=\"false\">\n"
               << "\t\t<LOCTested>0</LOCTested>\n"
               << "\t\t<LOCUnTested>" << untested << "</LOCUnTested>\n"
               << "\t\t<PercentCoverage>0</PercentCoverage>\n"
               << "\t\t<CoverageMetric>0</CoverageMetric>\n";
    this->WriteXMLLabels(covSumFile, shortFileName);
    covSumFile << "\t</File>" << std::endl;
  }
  // Finishes the log still open. Uncovered files do not start new logs, so all of them are in this
  // one.
  this->EndCoverageLogFile(covLogFile, logFileCount);
  errorCount += covLogFile.WriteFailed() ? 1 : 0;

  if (!errorsWhileAccumulating.empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE, std::endl);
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error(s) while accumulating results:" << std::endl);
    for (const std::string& e : errorsWhileAccumulating) {
      plVardoLog(this->Driver, ERROR_MESSAGE, "  " << e << std::endl);
    }
  }

  // The percentage is taken over all lines together and is not a mean of the files' percentages:
  // 90 of 100 and 0 of 300 give 22.50. With no lines at all it is 0.
  int totalLines = totalTested + totalUntested;
  float percentCoverage = totalLines > 0
    ? 100 * float(totalTested) / float(totalLines)
    : 0;
  // Must come before EndXML, as it closes the Coverage element inside the outer document.
  this->WriteCoverageTail(covSumFile, totalTested, totalUntested, totalLines,
                          percentCoverage, elapsedTimeStart);
  this->Driver->EndXML(covSumFile);
  // A result file the disk could not take fails the step; the stream has
  // named it.
  covSumFile.Close();
  errorCount += covSumFile.WriteFailed() ? 1 : 0;

  std::ostringstream summary;
  summary << "\tCovered LOC:         " << totalTested << std::endl
          << "\tNot covered LOC:     " << totalUntested << std::endl
          << "\tTotal LOC:           " << totalLines << std::endl
          << "\tPercentage Coverage: " << std::fixed << std::setprecision(2)
          << percentCoverage << "%" << std::endl;
  plVardoLog(this->Driver, HANDLER_OUTPUT, std::endl << summary.str());
  logStream << summary.str();
  // By now both outputs are complete, so -1 here can stand beside a full report.
  return errorCount != 0 ? -1 : 0;
}
