/*
 * Runs the test step from its options to its result file. ProcessHandler leads: it applies the
 * options, runs the pre-test commands, lets ProcessDirectory select the tests and pass them to a
 * scheduler, then prints the summary, writes the XML and runs the post-test commands. Results and
 * the passed and failed name lists are shared with the scheduler during the run and read
 * afterwards for the summaries. Tests must keep its size and order from the moment the scheduler
 * is set up, since pointers into it are handed out.
 */
#include "Vardo/plVardoTestHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoBatchTestHandler.h"
#include "Vardo/plVardoMultiProcessHandler.h"

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <memory>

namespace {

// ORDER STATUS: one name per status code.
const char* const StatusNames[] = { "Not Run",   "Timeout",     "SEGFAULT",
                                    "ILLEGAL",   "INTERRUPT",   "NUMERICAL",
                                    "OTHER_FAULT", "Failed",    "BAD_COMMAND",
                                    "Completed" };

// The number is padded to six columns so that times line up: 1.5 gives "  1.50 sec". The size
// passed to snprintf cuts an extremely large value instead of overrunning the buffer.
std::string SecondsText(double seconds)
{
  char buf[64];
  snprintf(buf, sizeof(buf), "%6.2f sec", seconds);
  return buf;
}

} // namespace

// The tag expression allows no '<' between the opening and the closing tag, so it matches one
// element without children, while the greedy .* of the block expression reaches from the first
// opening to the last closing tag. TestingDuration stays at -1 until ProcessDirectory has timed a
// run.
plVardoTestHandler::plVardoTestHandler()
  : MemoryCheckMode(false)
  , PassedOutputLimit(1024)
  , FailedOutputLimit(300 * 1024)
  , HighestTestNumber(0)
  , TotalTestCount(0)
  , LogStream(nullptr)
  , MeasurementTagExpression(
      "(<TolvaMeasurement[^<]*</TolvaMeasurement[a-zA-Z]*>)")
  , MeasurementBlockExpression(
      "(<TolvaMeasurement.*/TolvaMeasurement[a-zA-Z]*>)")
  , StartTimeSeconds(0)
  , EndTimeSeconds(0)
  , TestingDuration(-1)
  , IncludeLabelsActive(false)
  , ExcludeLabelsActive(false)
  , IncludeNamesActive(false)
  , ExcludeNamesActive(false)
  , ExcludeNamesFirst(false)
  , UnionMode(false)
{
}

plVardoTestHandler::~plVardoTestHandler() = default;

bool plVardoTestHandler::IsA(const char* type)
{
  return type &&
    (strcmp(type, "plVardoTestHandler") == 0 || strcmp(type, "plObject") == 0);
}

const char* plVardoTestHandler::GetTestStatus(int status)
{
  // The check keeps the index inside StatusNames: 2 gives "SEGFAULT", while -1 or 10 gives "No
  // Status".
  if (status < NOT_RUN || status > COMPLETED) {
    return "No Status";
  }
  return StatusNames[status];
}

// Drops the selection, limits and results of an earlier use so that they do not leak into the next
// one. MemoryCheckMode is left alone, because it tells which step the handler performs.
void plVardoTestHandler::Initialize()
{
  this->plVardoGenericHandler::Initialize();
  this->TestingDuration = -1;
  this->Results.clear();
  this->IgnoredTests.clear();
  this->StartTimeText.clear();
  this->EndTimeText.clear();
  this->PreTestCommands.clear();
  this->PostTestCommands.clear();
  this->TestNumbersToRun.clear();
  // A stride that is not positive makes the range empty, so its two bounds need no reset.
  this->RangeStride = 0;
  this->PassedOutputLimit = 1024;
  this->FailedOutputLimit = 300 * 1024;
  this->IncludeLabelsActive = false;
  this->ExcludeLabelsActive = false;
  this->IncludeNamesActive = false;
  this->ExcludeNamesActive = false;
  this->ExcludeNamesFirst = false;
  this->IncludeLabelExpression = plsys::RegularExpression("");
  this->ExcludeLabelExpression = plsys::RegularExpression("");
  this->IncludeLabelPattern.clear();
  this->ExcludeLabelPattern.clear();
  this->IncludeNamePattern.clear();
  this->ExcludeNamePattern.clear();
  this->TestsToRunSpec.clear();
  this->UnionMode = false;
  // Cleared together, because TestPositions holds indexes into Tests.
  this->Tests.clear();
  this->TestPositions.clear();
}

// Has to run after Initialize, which would otherwise empty these lists again and put both output
// limits back to their defaults.
void plVardoTestHandler::PopulateCustomVectors(plMakefile* mf)
{
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_PRE_TEST",
                                     this->PreTestCommands);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_POST_TEST",
                                     this->PostTestCommands);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_TESTS_IGNORE",
                                     this->IgnoredTests);
  this->Driver->PopulateCustomInteger(
    mf, "VARDO_CUSTOM_MAXIMUM_PASSED_TEST_OUTPUT_SIZE",
    this->PassedOutputLimit);
  this->Driver->PopulateCustomInteger(
    mf, "VARDO_CUSTOM_MAXIMUM_FAILED_TEST_OUTPUT_SIZE",
    this->FailedOutputLimit);
}

// A failure here makes ProcessHandler return -1 before a log is opened or a test is run.
int plVardoTestHandler::PreProcessHandler()
{
  if (!this->ExecuteCommands(this->PreTestCommands)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Problem executing pre-test command(s)." << std::endl);
    return 0;
  }
  return 1;
}

// By the time this runs the results are already written, so a failure only turns the step's return
// value into -1.
int plVardoTestHandler::PostProcessHandler()
{
  if (!this->ExecuteCommands(this->PostTestCommands)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Problem executing post-test command(s)." << std::endl);
    return 0;
  }
  return 1;
}

void plVardoTestHandler::GenerateTestCommand(std::vector<std::string>&, int)
{
}

int plVardoTestHandler::ExecuteCommands(std::vector<std::string>& commands)
{
  // The first command that cannot be run or exits with a nonzero code ends the loop, and the later
  // ones are not started. An empty list counts as success.
  for (const std::string& command : commands) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Run command: " << command << std::endl);
    int retVal = 0;
    if (!plSystemTools::RunSingleCommand(command.c_str(), nullptr, &retVal,
                                         nullptr, true, 0) ||
        retVal != 0) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Problem running command: " << command << std::endl);
      return 0;
    }
  }
  return 1;
}

// An absent option leaves its setting as it was, except for UnionMode, which is assigned either
// way. Patterns are only stored as text here; an expression that does not compile is reported
// later, by ComputeTestList.
void plVardoTestHandler::ApplyOptions()
{
  this->SetTestsToRunInformation(this->GetOption("TestsToRunInformation"));
  this->UnionMode = plSystemTools::IsOn(this->GetOption("UseUnion"));
  if (plSystemTools::IsOn(this->GetOption("ScheduleRandom"))) {
    this->Driver->SetScheduleType("Random");
  }
  if (const char* val = this->GetOption("ParallelLevel")) {
    this->Driver->SetParallelLevel(atoi(val));
  }
  if (const char* val = this->GetOption("LabelRegularExpression")) {
    this->IncludeLabelsActive = true;
    this->IncludeLabelPattern = val;
  }
  if (const char* val = this->GetOption("ExcludeLabelRegularExpression")) {
    this->ExcludeLabelsActive = true;
    this->ExcludeLabelPattern = val;
  }
  if (const char* val = this->GetOption("IncludeRegularExpression")) {
    this->UseIncludeRegExp();
    this->SetIncludeRegExp(val);
  }
  if (const char* val = this->GetOption("ExcludeRegularExpression")) {
    this->UseExcludeRegExp();
    this->SetExcludeRegExp(val);
  }
}

int plVardoTestHandler::ProcessHandler()
{
  this->ApplyOptions();
  this->Results.clear();
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             (this->MemoryCheckMode ? "Memory check" : "Test")
               << " project "
               << plsys::SystemTools::GetCurrentWorkingDirectory()
               << std::endl);
  if (!this->PreProcessHandler()) {
    return -1;
  }

  plGeneratedFileStream mLogFile;
  bool logOpened = this->StartLogFile(
    this->MemoryCheckMode ? "DynamicAnalysis" : "Test", mLogFile);
  // Borrowed from a local stream, so each later way out of this method must set the pointer back
  // to null before mLogFile is destroyed.
  this->LogStream = &mLogFile;

  std::vector<std::string> passed;
  std::vector<std::string> failed;
  // The clock starts before the test lists are read, so the printed total includes the selection;
  // TestingDuration, taken inside ProcessDirectory, does not.
  double clockStart = plsys::SystemTools::GetTime();
  bool complete = this->ProcessDirectory(passed, failed);
  double clockFinish = plsys::SystemTools::GetTime();

  if (this->SelectionFailed) {
    // Reported where the selection failed.
  } else if (passed.empty() && failed.empty()) {
    // Listing tests or labels runs nothing and so leaves both vectors empty, which is no error.
    if (!this->Driver->GetShowOnly() && !this->Driver->GetPrintLabels()) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "No tests were found!!!" << std::endl);
    }
  } else {
    this->PrintSummary(passed, failed, clockFinish - clockStart);
  }

  // Finding no tests gives 0, but a failed selection gives -1 because complete is false then. From
  // here on the value is only ever lowered to -1, so a later success cannot hide an earlier
  // failure.
  int result = complete && failed.empty() ? 0 : -1;
  if (this->Driver->GetProduceXML()) {
    plGeneratedFileStream xmlfile;
    bool opened = this->MemoryCheckMode
      ? this->StartResultingXML(plVardo::PartMemCheck, "DynamicAnalysis",
                                xmlfile)
      : this->StartResultingXML(plVardo::PartTest, "Test", xmlfile);
    if (!opened) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Cannot create "
                   << (this->MemoryCheckMode ? "memory check" : "testing")
                   << " XML file" << std::endl);
      // This exit skips the post-test commands.
      this->LogStream = nullptr;
      return -1;
    }
    this->GenerateTolvaOutput(xmlfile);
    // A result file the disk could not take fails the step; the stream
    // has named the file.
    xmlfile.Close();
    // Asked after Close, since buffered data may reach the disk only then and fail there.
    if (xmlfile.WriteFailed()) {
      result = -1;
    }
  }
  if (!this->PostProcessHandler()) {
    result = -1;
  }
  // Cleared before the log is closed, so that nothing writes through it afterwards.
  this->LogStream = nullptr;
  // So does a log that could not be written whole.
  mLogFile.Close();
  // A log that could not be opened does not stop the tests; it only fails the step at the end.
  if (!logOpened || mLogFile.WriteFailed()) {
    result = -1;
  }
  return result;
}

// Needs at least one passed or failed test, as the percentage divides by their sum; ProcessHandler
// calls it only then.
void plVardoTestHandler::PrintSummary(const std::vector<std::string>& passed,
                                      const std::vector<std::string>& failed,
                                      double elapsed)
{
  size_t total = passed.size() + failed.size();
  // The passed tests are listed only in verbose mode and when a name filter was active.
  if (this->GetVerbose() && !passed.empty() &&
      (this->IncludeNamesActive || this->ExcludeNamesActive)) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               std::endl << "The following tests passed:" << std::endl);
    for (const std::string& name : passed) {
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
                 "\t" << plSystemTools::EscapeForDisplay(name) << std::endl);
    }
  }
  float percent =
    static_cast<float>(passed.size()) * 100.0f / static_cast<float>(total);
  // Keeps rounding from showing 100% next to a failure: 999 of 1000 is 99.9 and would round up, so
  // it is held at 99. Without the cap in play, 2 of 3 gives 66.67 and prints as 67.
  if (!failed.empty() && percent > 99) {
    percent = 99;
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::endl
               << static_cast<int>(percent + 0.5f) << "% tests passed, "
               << failed.size() << " tests failed out of " << total
               << std::endl);
  if (this->Driver->GetLabelSummary()) {
    this->PrintLabelSummary();
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "\nTotal Test time (real) = " << SecondsText(elapsed) << "\n");
  if (!failed.empty()) {
    this->PrintFailed();
  }
}

void plVardoTestHandler::PrintFailed()
{
  plGeneratedFileStream ofs;
  this->StartLogFile("TestsFailed", ofs);
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::endl << "The following tests FAILED:" << std::endl);
  for (const plVardoTestResult& r : this->Results) {
    // Anything but COMPLETED is listed, so tests that were not run or timed out appear with their
    // status name.
    if (r.Status == COMPLETED) {
      continue;
    }
    // The file gets the raw name, as in "7:name"; only the console form is escaped.
    ofs << r.TestIndex << ":" << r.Name << std::endl;
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "\t" << std::setw(3) << r.TestIndex << " - "
                    << plSystemTools::EscapeForDisplay(r.Name) << " ("
                    << GetTestStatus(r.Status) << ")" << std::endl);
  }
}

bool plVardoTestHandler::ProcessDirectory(std::vector<std::string>& passed,
                                          std::vector<std::string>& failed)
{
  // Leaves before any time is recorded or a runner exists, so the start and end texts stay as they
  // were.
  if (!this->ComputeTestList()) {
    return false;
  }
  this->StartTimeText = this->Driver->CurrentTime();
  this->StartTimeSeconds =
    static_cast<uint32_t>(plsys::SystemTools::GetTime());
  double elapsedStart = plsys::SystemTools::GetTime();

  std::unique_ptr<plVardoMultiProcessHandler> runner(
    this->Driver->GetBatchJobs() ? new plVardoBatchTestHandler
                                 : new plVardoMultiProcessHandler);
  runner->SetVardo(this->Driver);
  runner->SetParallelLevel(
    static_cast<unsigned>(this->Driver->GetParallelLevel()));
  runner->SetTestHandler(this);
  *this->LogStream << "Start testing: " << this->Driver->CurrentTime()
                   << std::endl
                   << "----------------------------------------------------------"
                   << std::endl;
  if (this->Driver->GetScheduleType() == "Random") {
    // Seeding from the clock varies the random order between runs; two runs started within the
    // same second get the same seed.
    srand(static_cast<unsigned>(time(nullptr)));
  }

  plVardoMultiProcessHandler::TestMap tests;
  plVardoMultiProcessHandler::PropertiesMap properties;
  // A dependency names the first test of that name.
  std::map<std::string, int> numbers;
  // This pass must finish before dependencies are resolved, because a test may depend on one
  // listed after it. emplace does not replace an existing entry, which is what keeps the first
  // index for a repeated name.
  for (const plVardoTestProperties& q : this->Tests) {
    numbers.emplace(q.Name, q.Index);
  }
  for (plVardoTestProperties& p : this->Tests) {
    // Zero stands for no limit of its own, so the global limit fills in; a test with its own
    // nonzero limit keeps it.
    if (p.Timeout == 0 && this->Driver->GetGlobalTimeout() != 0) {
      p.Timeout = this->Driver->GetGlobalTimeout();
    }
    plVardoMultiProcessHandler::TestSet depends;
    for (const std::string& name : p.Depends) {
      auto found = numbers.find(name);
      // A name that is not among the chosen tests is dropped without a message, so selecting only
      // B, which depends on A, still lets B run.
      if (found != numbers.end()) {
        depends.insert(found->second);
      }
    }
    tests[p.Index] = depends;
    // The address stays valid only while Tests is not resized. Results may carry such pointers
    // too, and PrintLabelSummary follows them after the run.
    properties[p.Index] = &p;
  }
  runner->SetTests(tests, properties);
  runner->SetPassFailVectors(&passed, &failed);
  this->Results.clear();
  if (this->Driver->GetPrintLabels()) {
    runner->PrintLabels();
  } else if (this->Driver->GetShowOnly()) {
    runner->PrintTestList();
  } else {
    runner->RunTests();
  }
  // Both flags have to be read before the runner is destroyed on the next line.
  bool complete = !runner->GetAborted() && !runner->GetCostDataFailed();
  runner.reset();

  this->EndTimeText = this->Driver->CurrentTime();
  this->EndTimeSeconds = static_cast<uint32_t>(plsys::SystemTools::GetTime());
  this->TestingDuration = plsys::SystemTools::GetTime() - elapsedStart;
  *this->LogStream << "End testing: " << this->Driver->CurrentTime()
                   << std::endl;
  return complete;
}

void plVardoTestHandler::PrintLabelSummary()
{
  std::map<std::string, double> labelTimes;
  size_t maxlen = 0;
  for (const plVardoTestProperties& p : this->Tests) {
    for (const std::string& label : p.Labels) {
      // Entering each label with zero makes a label show up with 0.00 sec even when none of its
      // tests left a result.
      labelTimes[label] = 0;
      // The width is measured on the escaped form, because that is the text padded below.
      size_t shown = plSystemTools::EscapeForDisplay(label).size();
      maxlen = shown > maxlen ? shown : maxlen;
    }
  }
  for (const plVardoTestResult& r : this->Results) {
    if (r.Properties) {
      for (const std::string& label : r.Properties->Labels) {
        // A test counts in full under each of its labels: one of 2 seconds labelled A and B adds 2
        // to both, so the sums can exceed the total time.
        labelTimes[label] += r.ExecutionTime;
      }
    }
  }
  if (labelTimes.empty()) {
    return;
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT, "\nLabel Time Summary:");
  for (const auto& lt : labelTimes) {
    std::string time = SecondsText(lt.second);
    std::string padded = plSystemTools::EscapeForDisplay(lt.first);
    // Pads to three columns past the longest label: with a longest of 7, "net" is filled up to 10.
    // The map keeps the lines sorted by label.
    padded.resize(maxlen + 3, ' ');
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "\n" << padded << " = " << time);
    if (this->LogStream) {
      *this->LogStream << "\n" << lt.first << " = " << time << "\n";
    }
  }
  if (this->LogStream) {
    *this->LogStream << "\n";
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT, "\n");
}
