#ifndef plVardoMultiProcessHandler_h
#define plVardoMultiProcessHandler_h

#include "Vardo/plVardoTestHandler.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class plVardo;
class plVardoRunTest;

// Runs the selected tests of one test step as child processes, several at
// a time, within the processor slots, in cost order, after the tests they
// depend on and never two at once on one resource lock.  Keeps the cost
// file and the checkpoint file.  One object per run.
class plVardoMultiProcessHandler
{
public:
  typedef std::set<int> TestSet;
  typedef std::map<int, TestSet> TestMap;
  typedef std::vector<int> TestList;
  typedef std::map<int, plVardoTestHandler::plVardoTestProperties*>
    PropertiesMap;

  plVardoMultiProcessHandler();
  virtual ~plVardoMultiProcessHandler();

  // Runs every pending test; the outcome is in the name lists and the
  // step's results.  Nothing the tests start is left running.
  virtual void RunTests();

  // The records stay the step's.  Reads the cost data unless tests are
  // only listed.
  void SetTests(TestMap& tests, PropertiesMap& properties);
  // 0 is taken as 1.
  void SetParallelLevel(unsigned level);
  void SetPassFailVectors(std::vector<std::string>* passed,
                          std::vector<std::string>* failed)
  {
    this->PassedNames = passed;
    this->FailedNames = failed;
  }
  void SetTestHandler(plVardoTestHandler* handler)
  {
    this->TestHandler = handler;
  }
  void SetVardo(plVardo* driver) { this->Driver = driver; }
  // True when a cycle or the stop time ended the run early.
  bool GetAborted() const { return this->Aborted; }
  // True when the cost file could not be written whole; the old one stays.
  bool GetCostDataFailed() const { return this->CostDataFailed; }

  // One line of the cost file's first section: the name is everything
  // before the last two blank-separated fields.  False for a line of an
  // older layout.
  static bool ParseCostLine(const std::string& line, std::string& name,
                            int& runs, float& cost);

  // The listings of -N and --print-labels.
  void PrintTestList();
  void PrintLabels();

protected:
  // Scheduling (plVardoMultiProcessHandler.cxx)
  void RunPendingTests();
  void StartNextTests();
  bool StartTest(int test);
  void StartTestProcess(int test);
  bool CheckOutput();
  void CompleteTest(plVardoRunTest* run);
  void WaitForOutput();
  void LockResources(int test);
  void UnlockResources(int test);
  void EraseTest(int test);
  void RemoveTest(int test);
  int FindMaxIndex();
  bool CheckCycles();
  unsigned GetProcessorsUsed(int test);

  // Cost data and checkpoint (plVardoMultiProcessHandlerCost.cxx)
  void ReadCostData();
  void CreateTestCostList();
  int SearchByName(const std::string& name);
  void UpdateCostData();
  void WriteCheckpoint(int test);
  void MarkFinished();
  void CheckResume();
  std::string CheckpointFile() const;

  TestMap PendingTests;
  // The tests waiting for each test; PendingTests holds the reverse.
  TestMap Dependents;
  // Descending cost; entries stay when their tests start, and those before
  // StartCursor have all started.
  TestList StartOrder;
  size_t StartCursor = 0;
  unsigned TestCount;
  unsigned CompletedCount;
  unsigned ProcessorsInUse;
  bool StopTimeReached;
  bool Aborted;
  bool CostDataFailed = false;
  PropertiesMap PropertyRecords;
  std::map<int, bool> RunningFlags;
  std::map<int, bool> FinishedFlags;
  std::vector<std::string>* PassedNames; // not owned
  std::vector<std::string>* FailedNames; // not owned
  std::set<std::string> PreviouslyFailed;
  std::set<std::string> HeldResources;
  unsigned ParallelLevel;
  // Owned; deleted when their test completes.
  std::set<plVardoRunTest*> ActiveRuns;
  plVardoTestHandler* TestHandler; // not owned
  plVardo* Driver;                 // not owned
  // The ordering key of each test, kept apart from the stored mean.
  std::map<int, float> SortCost;
  // The highest test number of each name; rebuilt when a test is removed.
  std::map<std::string, int> TestsByName;
  bool TestsByNameValid = false;
};

#endif
