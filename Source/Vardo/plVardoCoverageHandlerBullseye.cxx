/*
 * Turns Bullseye results into the coverage report when COVFILE is set. The covsrc summary is
 * parsed line by line into Coverage.xml, and the names it yields then steer how the covbr listing
 * is cut into per-file sections for the coverage logs. Both tools write their output to files that
 * are read back afterwards. Besides the return values, faults are reported through the container's
 * ErrorCount, which the calling step turns into its result.
 */
#include "Vardo/plVardoCoverageHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"
#include "Vardo/plVardoCoverageMalformedLines.h"
#include "Vardo/plVardoRunProcess.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>

namespace {

const char* const bullseyeHelp[] = {
  "    Coverage produced by bullseye covbr tool: ",
  "      See the covbr documentation.",
  "    * An arrow --> indicates incomplete coverage.",
  "    * An X indicates a function that was invoked, a switch label that ",
  "      was exercised, a try-block that finished, or an exception handler ",
  "      that was invoked.",
  "    * A T or F indicates a boolean decision that evaluated true or false,",
  "      respectively.",
  "    * A t or f indicates a boolean condition within a decision if the ",
  "      condition evaluated true or false, respectively.",
  "    * A k indicates a constant decision or condition.",
  "    * The slash / means this probe is excluded from summary results. ",
};

// The count is a fixed -1: the listing is passed on as text, and no execution counts are read from
// it. The text is escaped because source code is full of characters that XML reserves.
void WriteListingLine(std::ostream& os, int number, const std::string& text)
{
  os << "\t\t<Line Number=\"" << number << "\" Count=\"-1\">"
     << plXMLSafe(text) << "</Line>" << std::endl;
}

void WriteListingEnd(std::ostream& os)
{
  os << "\t\t</Report>" << std::endl << "\t</File>" << std::endl;
}

unsigned int Stamp()
{
  return static_cast<unsigned int>(plsys::SystemTools::GetTime());
}

} // namespace

// Returns 0 to let the caller go on to the other collectors, and 1 to end the step here. A result
// of -1 from the summary also ends up as 1, since only 0 is tested; that failure reaches the
// caller through ErrorCount.
int plVardoCoverageHandler::HandleBullseyeCoverage(
  plVardoCoverageHandlerContainer* cont)
{
  const char* covfile = plsys::SystemTools::GetEnv("COVFILE");
  if (!covfile) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               " COVFILE environment variable not found, not running  "
               "bullseye\n");
    return 0;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             " run covsrc with COVFILE=[" << covfile << "]" << std::endl);
  if (!this->RunBullseyeSourceSummary(cont)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error running bullseye summary.\n");
    return 0;
  }
  plVardoLog(this->Driver, DEBUG,
             "HandleBullseyeCoverage return 1 " << std::endl);
  return 1;
}

// Runs a tool to its end and hands back the path of its captured standard output. A return of 1
// means that the process was started and waited for; it says nothing about the tool's exit code.
int plVardoCoverageHandler::RunBullseyeCommand(
  plVardoCoverageHandlerContainer* cont, const char* cmd, const char* arg,
  std::string& outputFile)
{
  std::string program = plsys::SystemTools::FindProgram(cmd);
  if (program.empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE, "Cannot find :" << cmd << "\n");
    return 0;
  }
  // The covbr call has no argument, and a null character pointer must not be streamed, hence the
  // checks on arg.
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Run : " << program << (arg ? " " : "") << (arg ? arg : "")
                      << "\n");
  plVardoRunProcess runCoverageSrc;
  runCoverageSrc.SetCommand(program.c_str());
  runCoverageSrc.AddArgument(arg);
  // The tag and the tool name keep the outputs apart: build directory /b, tag T and covsrc give
  // /b/Testing/Temporary/T-covsrc.stdout, with a .stderr file beside it.
  std::string stdoutFile = cont->BuildDirectory + "/Testing/Temporary/" +
    this->Driver->GetCurrentTag() + "-" + cmd;
  std::string stderrFile = stdoutFile + ".stderr";
  stdoutFile += ".stdout";
  runCoverageSrc.SetOutputFile(stdoutFile.c_str());
  runCoverageSrc.SetErrorFile(stderrFile.c_str());
  if (!runCoverageSrc.StartProcess()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Could not run : " << program << " " << (arg ? arg : "")
                                  << "\n"
                                  << "ostra process state : "
                                  << runCoverageSrc.GetProcessStatus());
    return 0;
  }
  runCoverageSrc.WaitForEnd();
  outputFile = stdoutFile;
  return 1;
}

// Reads one field and moves pos behind its comma, or to npos after the last field. For "12,34"
// from 0, the first call gives 12 and pos 3, the second gives 34 and npos, and a third returns
// false with value 0.
bool plVardoCoverageHandler::GetNextInt(std::string const& inputLine,
                                        std::string::size_type& pos,
                                        int& value)
{
  std::string::size_type start = pos;
  value = 0;
  if (start >= inputLine.size()) {
    // No field left, or an empty last one.
    return false;
  }
  pos = inputLine.find(',', start);
  // Without a further comma pos is npos, and substr cuts the oversized length at the end of the
  // line.
  std::string field = inputLine.substr(start, pos - start);
  char* end = nullptr;
  // Converting to long first lets the range be checked below. An empty field leaves end at the
  // start, and "12x" leaves it at the x; both are refused, while pos has still moved to the next
  // field.
  long number = strtol(field.c_str(), &end, 10);
  value = static_cast<int>(number);
  if (pos != std::string::npos) {
    pos++;
  }
  // A whole count, blanks around it allowed.
  return end != field.c_str() && number >= 0 && number <= INT_MAX &&
    field.find_first_not_of(' ', static_cast<size_t>(end - field.c_str())) ==
    std::string::npos;
}

bool plVardoCoverageHandler::ParseBullsEyeCovsrcLine(
  std::string const& inputLine, std::string& sourceFile,
  int& functionsCalled, int& totalFunctions, int& percentFunction,
  int& branchCovered, int& totalBranches, int& percentBranch,
  const char*& problem)
{
  std::string::size_type pos = inputLine.find(',');
  if (pos == std::string::npos) {
    problem = "no comma";
    return false;
  }
  // Strips the quotes around the name: in "a.cpp",3 the comma is at index 7, so five characters
  // are taken from index 1. A comma at index 0 or 1 would make pos - 2 wrap around, so the name is
  // then empty.
  sourceFile = inputLine.substr(1, pos >= 2 ? pos - 2 : 0);
  // The header line names its columns instead of counting.
  if (sourceFile == "Source") {
    return true;
  }
  pos++;
  bool complete = true;
  for (int* v : { &functionsCalled, &totalFunctions, &percentFunction,
                  &branchCovered, &totalBranches, &percentBranch }) {
    // The call stands left of the && so that it runs for each field even after a failure; the
    // remaining outputs are thus set too.
    complete = this->GetNextInt(inputLine, pos, *v) && complete;
  }
  if (!complete) {
    problem = "not six counts after the name";
    return false;
  }
  // Text after the sixth count is logged, but the line is still accepted with the counts already
  // read.
  if (pos != std::string::npos) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error parsing input : " << inputLine
                                        << " last pos not npos =  " << pos
                                        << "\n");
  }
  return true;
}

// Writes Coverage.xml from covsrc output, then has the listing written. Returns 0 when no summary
// could be made, otherwise the result of RunBullseyeCoverageBranch, where only 1 is success.
int plVardoCoverageHandler::RunBullseyeSourceSummary(
  plVardoCoverageHandlerContainer* cont)
{
  std::string outputFile;
  if (!this->RunBullseyeCommand(cont, "covsrc", "-c", outputFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE, "error running covsrc:\n");
    return 0;
  }
  std::ostream& tmpLog = *cont->LogStream;
  plGeneratedFileStream covSumFile;
  if (!this->StartResultingXML(plVardo::PartCoverage, "Coverage",
                               covSumFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open coverage summary file." << std::endl);
    return 0;
  }
  this->Driver->StartXML(covSumFile, this->AppendMode);
  double elapsedTimeStart = plsys::SystemTools::GetTime();
  std::string local_start_time = this->Driver->CurrentTime();
  covSumFile << "<Coverage>" << std::endl
             << "\t<StartDateTime>" << local_start_time << "</StartDateTime>"
             << std::endl
             << "\t<StartTime>" << Stamp() << "</StartTime>" << std::endl;

  double total_functions = 0;
  double percent_coverage = 0;
  double number_files = 0;
  double total_tested = 0;
  double total_untested = 0;
  std::set<std::string> coveredFileNames;
  std::vector<std::string> coveredFiles;
  std::vector<std::string> coveredFilesFullPath;

  plsys::ifstream fin(outputFile.c_str());
  // Captures by reference, so it writes the totals as they stand when called. Both the failure
  // path and the normal one use it to finish the document, and with no files the percentage is 0
  // instead of a division by zero.
  auto writeTail = [&]() {
    this->WriteCoverageTail(
      covSumFile, total_tested, total_untested, total_functions,
      number_files > 0 ? percent_coverage / number_files : 0,
      elapsedTimeStart);
    this->Driver->EndXML(covSumFile);
  };
  if (!fin) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open coverage summary file: " << outputFile
                                                     << std::endl);
    // The begun summary is completed, and the step fails.
    cont->ErrorCount++;
    writeTail();
    return 0;
  }
  plVardoCoverageMalformedLines malformed(this->Driver, outputFile);
  std::string lineIn;
  // The number advances in the loop header, so blank and skipped lines count as well and a warning
  // names the real line of the file.
  for (long number = 1; plsys::SystemTools::GetLineFromStream(fin, lineIn);
       ++number) {
    if (lineIn.empty()) {
      continue;
    }
    const char* problem = nullptr;
    std::string sourceFile;
    int functionsCalled = 0;
    int totalFunctions = 0;
    int percentFunction = 0;
    int branchCovered = 0;
    int totalBranches = 0;
    int percentBranch = 0;
    if (!this->ParseBullsEyeCovsrcLine(lineIn, sourceFile, functionsCalled,
                                       totalFunctions, percentFunction,
                                       branchCovered, totalBranches,
                                       percentBranch, problem)) {
      malformed.Skip(number, problem);
      continue;
    }
    // The header has no counts, and adding the "Total" row would count each file twice.
    if (sourceFile == "Source" || sourceFile == "Total") {
      continue;
    }
    // Recorded before the exclusion test on purpose. The listing has sections for excluded files
    // too, and their names must be recognized there, or their text would be appended to the
    // preceding file's section.
    coveredFileNames.insert(sourceFile);
    std::string file = sourceFile;
    // Relative names are taken as relative to the build directory.
    if (!plsys::SystemTools::FileIsFullPath(sourceFile.c_str())) {
      file = cont->BuildDirectory + "/" + sourceFile;
    }
    file = plsys::SystemTools::CollapseFullPath(file.c_str());
    if (!this->ShouldIDoCoverage(file.c_str(), cont->SourceDirectory.c_str(),
                                 cont->BuildDirectory.c_str())) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 ".NoTolvaCoverage found, so skip coverage check for: "
                   << file << std::endl);
      continue;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Doing coverage for: " << file << std::endl);
    // These two lists are parallel: the listing step pairs them by index, so they must grow
    // together.
    coveredFiles.push_back(sourceFile);
    coveredFilesFullPath.push_back(file);

    number_files++;
    total_functions += totalFunctions;
    total_tested += functionsCalled;
    total_untested += (totalFunctions - functionsCalled);

    // The mean of the function and branch percentages, or just their sum when there are no
    // branches. Functions at 80 and branches at 60 give 70; without branches, 80 and 0 stay 80.
    float cper = float(percentBranch + percentFunction);
    if (totalBranches > 0) {
      cper /= 2.0f;
    }
    // Summed per file and divided by the number of files in the tail, so a small file weighs as
    // much as a large one.
    percent_coverage += double(cper);
    // The same figure on a scale from 0 to 1, so 70 percent becomes 0.70. Anything above 0 marks
    // the file as covered.
    float cmet = float(percentFunction + percentBranch);
    if (totalBranches > 0) {
      cmet /= 2.0f;
    }
    cmet /= 100.0f;
    tmpLog << lineIn << "\n";
    tmpLog << plsys::SystemTools::GetFilenameName(file) << "\n";
    tmpLog << "functionsCalled: " << functionsCalled / 100 << "\n";
    tmpLog << "totalFunctions: " << totalFunctions / 100 << "\n";
    tmpLog << "percentFunction: " << percentFunction << "\n";
    tmpLog << "branchCovered: " << branchCovered << "\n";
    tmpLog << "totalBranches: " << totalBranches << "\n";
    tmpLog << "percentBranch: " << percentBranch << "\n";
    tmpLog << "percentCoverage: " << percent_coverage << "\n";
    tmpLog << "coverage metric: " << cmet << "\n";

    std::string shortFileName =
      this->Driver->GetShortPathToFile(file.c_str());
    // The summary has functions, not lines, so the line figures are function counts times 100: 3
    // of 5 functions called gives 300 tested and 200 untested.
    covSumFile << "\t<File Name=\"" << plXMLSafe(sourceFile)
               << "\" FullPath=\"" << plXMLSafe(shortFileName)
               << "\" Covered=\"" << (cmet > 0 ? "true" : "false") << "\">\n"
               << "\t\t<BranchesTested>" << branchCovered
               << "</BranchesTested>\n"
               << "\t\t<BranchesUnTested>" << totalBranches - branchCovered
               << "</BranchesUnTested>\n"
               << "\t\t<FunctionsTested>" << functionsCalled
               << "</FunctionsTested>\n"
               << "\t\t<FunctionsUnTested>"
               << totalFunctions - functionsCalled
               << "</FunctionsUnTested>\n"
               << "\t\t<LOCTested>" << functionsCalled * 100
               << "</LOCTested>\n"
               << "\t\t<LOCUnTested>"
               << (totalFunctions - functionsCalled) * 100
               << "</LOCUnTested>\n"
               << "\t\t<PercentCoverage>" << std::fixed
               << std::setprecision(2) << cper << "</PercentCoverage>\n"
               << "\t\t<CoverageMetric>" << std::fixed
               << std::setprecision(2) << cmet << "</CoverageMetric>\n";
    this->WriteXMLLabels(covSumFile, shortFileName);
    covSumFile << "\t</File>" << std::endl;
  }
  writeTail();
  // The summary is complete and closed before covbr starts, so a failing listing does not leave it
  // half written.
  covSumFile.Close();
  int result = this->RunBullseyeCoverageBranch(cont, coveredFileNames,
                                               coveredFiles,
                                               coveredFilesFullPath);
  // A listing that failed fails the step.
  if (result != 1) {
    cont->ErrorCount++;
  }
  return result;
}

// Splits the covbr output into one File element per accepted source file. The flag valid tells
// whether such an element is open. Returns 1 on success and 0 or -1 on failure, which the caller
// treats alike.
int plVardoCoverageHandler::RunBullseyeCoverageBranch(
  plVardoCoverageHandlerContainer* cont,
  std::set<std::string>& coveredFileNames, std::vector<std::string>& files,
  std::vector<std::string>& filesFullPath)
{
  if (files.size() != filesFullPath.size()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Files and full path files not the same size?:\n");
    return 0;
  }
  plGeneratedFileStream covLogFile;
  int logFileCount = 0;
  if (!this->StartCoverageLogFile(covLogFile, logFileCount)) {
    return -1;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "run covbr: " << std::endl);
  std::string outputFile;
  if (!this->RunBullseyeCommand(cont, "covbr", nullptr, outputFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE, "error running covbr for."
                 << "\n");
    this->EndCoverageLogFile(covLogFile, logFileCount);
    return -1;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "covbr output in  " << outputFile << std::endl);
  plsys::ifstream fin(outputFile.c_str());
  if (!fin) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot open coverage file: " << outputFile << std::endl);
    this->EndCoverageLogFile(covLogFile, logFileCount);
    return 0;
  }
  // Keyed by the name as covsrc printed it, since the section headings are looked up by that name.
  // Only files that passed the exclusion test are in it.
  std::map<std::string, std::string> fileMap;
  for (size_t i = 0; i < files.size(); ++i) {
    fileMap[files[i]] = filesFullPath[i];
  }

  int count = 0;
  std::string file;
  bool valid = false;
  int line = 0;
  std::string lineIn;
  while (plsys::SystemTools::GetLineFromStream(fin, lineIn)) {
    bool startFile = false;
    // A heading is a known file name followed by a colon. Other lines that end in a colon, such as
    // "default:", are not in the set and stay listing text. The size test also keeps the index
    // valid for an empty line.
    if (lineIn.size() > 1 && lineIn[lineIn.size() - 1] == ':') {
      std::string name = lineIn.substr(0, lineIn.size() - 1);
      if (coveredFileNames.count(name)) {
        startFile = true;
        file = name;
      }
    }
    if (!startFile) {
      // Text before the first heading or below an excluded file's heading is dropped.
      if (valid) {
        WriteListingLine(covLogFile, line, lineIn);
        line++;
      }
      continue;
    }
    // The open element is closed before a possible change of log file, so that its end tags land
    // in the log that holds its beginning.
    if (valid) {
      WriteListingEnd(covLogFile);
    }
    // Starts another log when the count reaches a multiple of 100, checked at the next heading;
    // the test for 0 keeps the first heading from doing so.
    if (count != 0 && count % 100 == 0) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 "start a new log file: " << count << std::endl);
      this->EndCoverageLogFile(covLogFile, logFileCount);
      logFileCount++;
      if (!this->StartCoverageLogFile(covLogFile, logFileCount)) {
        return -1;
      }
      // Moves the count off the multiple of 100. If the current heading is an excluded file,
      // nothing else raises it, and the next heading would open yet another log.
      count++;
    }
    auto it = fileMap.find(file);
    // The heading belongs to an excluded file: with valid off, its lines are skipped until the
    // next heading.
    if (it == fileMap.end()) {
      valid = false;
      continue;
    }
    valid = true;
    count++;
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Produce coverage for file: " << file << " " << count
                                             << std::endl);
    covLogFile << "\t<File Name=\"" << plXMLSafe(file) << "\" FullPath=\""
               << plXMLSafe(this->Driver->GetShortPathToFile(
                    it->second.c_str()))
               << "\">" << std::endl
               << "\t\t<Report>" << std::endl;
    // Numbering starts anew for each file, and the help text comes first. Its 12 lines take the
    // numbers 0 to 11, so the listing itself begins at 12.
    line = 0;
    for (const char* h : bullseyeHelp) {
      WriteListingLine(covLogFile, line, h);
      line++;
    }
  }
  // The last section has no heading after it to close it.
  if (valid) {
    WriteListingEnd(covLogFile);
  }
  this->EndCoverageLogFile(covLogFile, logFileCount);
  return 1;
}
