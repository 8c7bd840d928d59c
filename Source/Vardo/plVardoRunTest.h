#ifndef plVardoRunTest_h
#define plVardoRunTest_h

#include "Vardo/plVardoTestHandler.h"
#include "Vardo/plVardoTestOutput.h"

#include <memory>
#include <string>
#include <vector>

class plProcess;
class plVardo;

// One execution of one test, from its start line to its result record.
// The scheduler makes one per started test and deletes it at the end.
class plVardoRunTest
{
public:
  explicit plVardoRunTest(plVardoTestHandler* handler);
  ~plVardoRunTest();
  plVardoRunTest(const plVardoRunTest&) = delete;
  plVardoRunTest& operator=(const plVardoRunTest&) = delete;

  void SetTestProperties(plVardoTestHandler::plVardoTestProperties* p)
  {
    this->TestProperties = p;
  }
  plVardoTestHandler::plVardoTestProperties* GetTestProperties()
  {
    return this->TestProperties;
  }
  void SetIndex(int index) { this->Index = index; }
  int GetIndex() const { return this->Index; }
  bool IsStopTimePassed() const { return this->StopTimePassed; }
  // Null before the start, or for a test that did not start.
  plProcess* GetProcess() { return this->TestProcess.get(); }

  // True when the child runs; total is the number of tests of the run.
  bool StartTest(unsigned total);
  // Reads what the child wrote, at most 0.1 s, waiting at most wait
  // seconds for more; false once it ended and its output is drained.
  bool CheckOutput(double wait = 0.1);
  // Judges, prints and records the test; true when it passed.
  bool EndTest(unsigned completed, unsigned total, bool started);
  // Fills the command, its arguments and the shown command line.
  void ComputeArguments();
  // How the environment entry that marks the processes of this vardo's
  // tests begins.
  static std::string OwnerPrefix();

private:
  bool NotRun(const std::string& why);
  double ResolveTimeout();
  bool ForkProcess(double testTimeOut, bool explicitTimeout,
                   std::vector<std::string>* environment);
  void WriteLogOutputTop(unsigned completed, unsigned total);
  size_t KeptOutputLimit() const;
  // Notes what the result needs of a piece of output that was spooled.
  void NoteSpooled(const std::string& piece, bool ended);
  void WriteOutput(std::ostream& os);
  // What an expression found in the output so far.  ORDER SEARCH: a later
  // value wins over an earlier one.
  enum Search : unsigned char
  {
    NotFound,
    GaveUp, // the engine gave up: neither a match nor none
    Found
  };
  // Searches text unless seen is Found already, and notes what came of it.
  static void Look(Search& seen, plsys::RegularExpression& re,
                   const std::string& text);
  // The reason naming the first pass or fail expression that does not
  // compile; empty when all do.
  std::string UncompiledReason() const;
  // The reason the pass and fail expressions give.  Sets forceFail when
  // they fail the test, and undecided, with the reason naming the
  // expression, when the verdict turns on a match given up on or an
  // expression does not compile.
  std::string CheckExpressions(bool& forceFail, bool& undecided);
  bool JudgeOutcome(const std::string& reason, bool forceFail,
                    bool undecided);
  void CompressOutput();
  void TolvaProcessing();
  void ComputeWeightedCost();
  void MemCheckPostProcess();

  plVardoTestHandler::plVardoTestProperties* TestProperties; // not owned
  plVardoTestHandler* TestHandler;                          // not owned
  plVardo* Driver;                                           // not owned
  std::unique_ptr<plProcess> TestProcess;
  // Lines beyond what the result keeps are spooled; of them only what the
  // result needs is noted below.
  plVardoTestOutput ProcessOutput;
  // Of the spooled lines: what each pass and fail expression made of them,
  // the lines that carry measurement tags, whether a tag is still open at the
  // last of them (its text in SpooledTags from OpenTagStart), and whether
  // the full-output marker came.
  std::vector<Search> PassFound;
  std::vector<Search> FailFound;
  std::string SpooledTags;
  bool TagOpen = false;
  size_t OpenTagStart = 0;
  bool FullOutputSeen = false;
  std::string CompressedOutput;
  double CompressionRatio;
  plVardoTestHandler::plVardoTestResult TestResult;
  int Index;
  std::string StartTime;
  std::string TestCommand;
  // The test's own executable as found; empty when it was not.
  std::string ActualCommand;
  std::vector<std::string> Arguments;
  bool StopTimePassed;
  bool Started = false;
  // The environment entry of the test's processes, and those of them its
  // end found still running.
  std::string OwnerMarker;
  std::vector<int> Leftovers;
};

#endif
