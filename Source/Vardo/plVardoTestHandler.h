#ifndef plVardoTestHandler_h
#define plVardoTestHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include "ostra/RegularExpression.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The test step, handler "test": reads the build tree's test lists,
// selects tests, runs them through the scheduler and writes Test.xml.  The
// memory-check step derives from it.
class plVardoTestHandler : public plVardoGenericHandler
{
public:
  // ORDER STATUS: keep the codes and the names of GetTestStatus in step.
  enum
  {
    NOT_RUN = 0,
    TIMEOUT,
    SEGFAULT,
    ILLEGAL,
    INTERRUPT,
    NUMERICAL,
    OTHER_FAULT,
    FAILED,
    BAD_COMMAND,
    COMPLETED
  };

  // One test as the test lists declare it.
  struct plVardoTestProperties
  {
    std::string Name;
    std::string Directory;
    std::vector<std::string> Arguments; // name, command, its arguments
    std::vector<std::string> RequiredFiles;
    std::vector<std::string> Depends;
    std::vector<std::string> AttachedFiles;
    std::vector<std::string> AttachedFilesOnFail;
    std::vector<std::pair<plsys::RegularExpression, std::string>>
      FailRegularExpressions;
    std::vector<std::pair<plsys::RegularExpression, std::string>>
      PassRegularExpressions;
    std::map<std::string, std::string> Measurements;
    bool SelectedByExpressions = true;
    bool WillFail = false;
    float Cost = 0; // the COST property, then the mean of passed runs
    int RunCount = 0;
    bool RunSerial = false;
    double Timeout = 0;
    bool TimeoutGiven = false;
    int Index = 0;
    int Processors = 1;
    std::vector<std::string> Environment;
    std::vector<std::string> Labels;
    std::set<std::string> ResourceLocks;
  };

  // The result of one run.
  struct plVardoTestResult
  {
    std::string Name;
    std::string Path;
    std::string Reason;
    std::string FullCommandLine;
    double ExecutionTime = 0;
    int ReturnValue = 0;
    int Status = NOT_RUN;
    bool CompressOutput = false;
    std::string CompletionStatus;
    std::string Output;
    std::string RegressionImages;
    int TestIndex = 0;
    plVardoTestProperties* Properties = nullptr; // not owned
  };

  plVardoTestHandler();
  ~plVardoTestHandler() override;

  const char* GetNameOfClass() override { return "plVardoTestHandler"; }
  bool IsA(const char* type) override;
  void PopulateCustomVectors(plMakefile* mf) override;
  // 0 when no test failed (also when none was found), -1 when a test, a
  // pre- or post-test command, the run or the result file failed.
  int ProcessHandler() override;
  void Initialize() override;

  // 1 when the commands ran, else 0 after a message.
  virtual int PreProcessHandler();
  virtual int PostProcessHandler();
  // Appends the leading arguments of test number test; none here.
  virtual void GenerateTestCommand(std::vector<std::string>& args, int test);
  // The body of the result file, header and footer included.
  virtual void GenerateTolvaOutput(std::ostream& os);

  // Selection (plVardoTestHandlerSelection.cxx) ----------------------------
  void UseIncludeRegExp() { this->IncludeNamesActive = true; }
  void UseExcludeRegExp();
  void SetIncludeRegExp(const char* text) { this->IncludeNamePattern = text; }
  void SetExcludeRegExp(const char* text) { this->ExcludeNamePattern = text; }
  // Null leaves the selection as it is; a file name gives its first line.
  void SetTestsToRunInformation(const char* text);
  // Reads the test lists and keeps the chosen tests in Tests; false, after
  // a message naming it, when a selection expression does not compile or
  // gives up on a name or label.
  bool ComputeTestList();

  // Test lists (plVardoTestHandlerLists.cxx) -------------------------------
  // Runs the test list of the current directory and the ones it names.
  void GetListOfTests();
  // Always true; the test may be dropped by the selection rules.
  bool AddTest(const std::vector<std::string>& args);
  // False when "PROPERTIES" is missing.
  bool SetTestsProperties(const std::vector<std::string>& args);

  // Executable search (plVardoTestHandlerFind.cxx) --------------------------
  // The full path, or "" after a message naming the places tried.
  std::string FindTheExecutable(const char* exe);
  static std::string FindExecutable(plVardo* driver, const char* testCommand,
                                    std::string& resultingConfig,
                                    std::vector<std::string>& extraPaths,
                                    std::vector<std::string>& failed);
  static void AddConfigurations(plVardo* driver,
                                std::vector<std::string>& attempted,
                                std::vector<std::string>& attemptedConfigs,
                                std::string filepath, std::string& filename);

  // Result file (plVardoTestHandlerXML.cxx) ---------------------------------
  void WriteTestResultHeader(std::ostream& os, plVardoTestResult* result);
  void WriteTestResultFooter(std::ostream& os, plVardoTestResult* result);
  void AttachFiles(std::ostream& os, plVardoTestResult* result);
  // "" after a message when the archive cannot be made.
  std::string EncodeFile(std::string file);
  // Cuts the output to length bytes and says so.  With whole false the
  // output is only the start of a longer one and is marked cut even when
  // it is no longer than length.  Always true.
  bool CleanTestOutput(std::string& output, size_t length,
                       bool whole = true);
  std::string GenerateRegressionImages(const std::string& text);

  // "No Status" outside the ten codes.
  static const char* GetTestStatus(int status);

  // What the scheduler and the single runs share with the step.
  bool MemoryCheckMode;
  int PassedOutputLimit;
  int FailedOutputLimit;
  int HighestTestNumber;
  int TotalTestCount;
  std::ostream* LogStream; // the open test log, not owned
  std::vector<plVardoTestResult> Results;
  plsys::RegularExpression MeasurementTagExpression;
  plsys::RegularExpression MeasurementBlockExpression;

protected:
  // 1 when every command exited with 0, else 0 after a message.
  int ExecuteCommands(std::vector<std::string>& commands);
  // The start times and the list of every result, as both result files
  // write them.
  void WriteTestList(std::ostream& os);
  // Elapsed minutes as the result files write them.
  double ElapsedMinutes() const;

  std::vector<std::string> IgnoredTests;
  std::string StartTimeText;
  std::string EndTimeText;
  uint32_t StartTimeSeconds;
  uint32_t EndTimeSeconds;
  double TestingDuration;

private:
  void ApplyOptions();
  void PrintSummary(const std::vector<std::string>& passed,
                    const std::vector<std::string>& failed, double elapsed);
  void PrintFailed();
  // False when the run ended early (a cycle or the stop time) or its cost
  // data could not be written.
  bool ProcessDirectory(std::vector<std::string>& passed,
                        std::vector<std::string>& failed);
  void PrintLabelSummary();
  void CheckLabelFilterInclude(plVardoTestProperties& test);
  void CheckLabelFilterExclude(plVardoTestProperties& test);
  void CheckLabelFilter(plVardoTestProperties& test);
  void ExpandTestsToRunInformation(size_t numberOfTests);
  // Whether the -I numbers name n (n >= 1); false when there are none.
  bool IsNumberToRun(int n) const;
  // Whether the -I text named any number at all.
  bool HasNumbersToRun() const;
  // False after a message for each active expression that does not
  // compile.
  bool CompileExpressions();
  // Whether re, compiled from pattern, matches text; a match given up as
  // too deep is reported once and sets SelectionFailed.
  bool Selects(plsys::RegularExpression& re, const std::string& pattern,
               const char* purpose, const std::string& text);
  // Selects with the include- and the exclude-name expression.
  bool IncludesName(const std::string& name);
  bool ExcludesName(const std::string& name);
  void WriteResult(std::ostream& os, plVardoTestResult& result);
  // The character-data form; false when it does not apply.
  bool WriteCDataMeasurement(std::ostream& os, std::string& cxml,
                             plsys::RegularExpression& start,
                             plsys::RegularExpression& end);
  void WriteFileMeasurement(std::ostream& os, plsys::RegularExpression& re);

  std::vector<std::string> PreTestCommands;
  std::vector<std::string> PostTestCommands;
  // The numbers listed after the stride, ascending and distinct.
  std::vector<int> TestNumbersToRun;
  // The range of -I: start + i * stride, cut toward zero, while not
  // greater than end; empty when the stride is not positive.  Kept as its
  // bounds, so that a large end costs nothing.
  int RangeStart = 1;
  int RangeEnd = 0;
  double RangeStride = 0;
  bool IncludeLabelsActive;
  bool ExcludeLabelsActive;
  bool IncludeNamesActive;
  bool ExcludeNamesActive;
  bool ExcludeNamesFirst;
  std::string IncludeLabelPattern;
  std::string ExcludeLabelPattern;
  std::string IncludeNamePattern;
  std::string ExcludeNamePattern;
  plsys::RegularExpression IncludeLabelExpression;
  plsys::RegularExpression ExcludeLabelExpression;
  plsys::RegularExpression IncludeNameExpression;
  plsys::RegularExpression ExcludeNameExpression;
  // A selection expression did not compile or gave up while tests were
  // chosen: nothing runs.
  bool SelectionFailed = false;
  std::string TestsToRunSpec;
  bool UnionMode;
  // Complete before the scheduler takes pointers into it.
  std::vector<plVardoTestProperties> Tests;
  // The positions in Tests of each name, while the test lists are read.
  std::map<std::string, std::vector<size_t>> TestPositions;
};

#endif
