/*
 * Runs a set of tests as parallel child processes, limited by a processor budget, dependencies and
 * named locks. SetTests loads the work, RunTests wraps the run in process cleanup, and
 * RunPendingTests alternates between StartNextTests, which fills free processors, and CheckOutput,
 * which passes ended runs to CompleteTest. A test leaves PendingTests when it starts and goes from
 * RunningFlags to FinishedFlags, holding its processors and locks in between. The constructor
 * leaves the pointers null, so the driver must be set before SetTests, and the test handler and
 * both name lists before RunTests.
 */
#include "Vardo/plVardoMultiProcessHandler.h"

#include "System/plSystemTools.h"
#include "Vardo/plProcess.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoRunTest.h"
#include "Vardo/plVardoWorkingDirectory.h"

#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <iomanip>
#include <memory>

plVardoMultiProcessHandler::plVardoMultiProcessHandler()
  : TestCount(0)
  , CompletedCount(0)
  , ProcessorsInUse(0)
  , StopTimeReached(false)
  , Aborted(false)
  , PassedNames(nullptr)
  , FailedNames(nullptr)
  , ParallelLevel(1)
  , TestHandler(nullptr)
  , Driver(nullptr)
{
}

plVardoMultiProcessHandler::~plVardoMultiProcessHandler() = default;

void plVardoMultiProcessHandler::SetParallelLevel(unsigned level)
{
  // At level 0 StartNextTests would find no free processor and start nothing, so 1 is the least.
  this->ParallelLevel = level < 1 ? 1 : level;
}

void plVardoMultiProcessHandler::SetTests(TestMap& tests,
                                          PropertiesMap& properties)
{
  this->PendingTests = tests;
  this->PropertyRecords = properties;
  this->TestsByNameValid = false;
  this->TestCount = static_cast<unsigned>(this->PendingTests.size());
  // Dependents is the dependency map reversed: if test 3 depends on 1 and 2, it is entered under
  // both, and CompleteTest finds it there without searching every pending test.
  for (const auto& t : this->PendingTests) {
    this->RunningFlags[t.first] = false;
    this->FinishedFlags[t.first] = false;
    for (int dep : t.second) {
      this->Dependents[dep].insert(t.first);
    }
  }
  if (!this->Driver->GetShowOnly()) {
    this->ReadCostData();
    this->CreateTestCostList();
  }
}

void plVardoMultiProcessHandler::RunTests()
{
  // vardo adopts what the tests detach from themselves, so that none of it
  // outlives them; and should vardo be killed, the guard ends the tests.
  int adopting = plsysProcess_AdoptOrphans(1);
  int guarding =
    plsysProcess_StartGuard(plVardoRunTest::OwnerPrefix().c_str(), 1.0);
  // Comes back here also after a cycle or the stop time, so the cleanup below runs in those cases
  // too.
  this->RunPendingTests();
  plProcess::EndAdopted(nullptr);
  // Undoes only what this call set up: the guard is stopped if StartGuard returned 1, and adoption
  // is switched off if the first AdoptOrphans call returned 0.
  if (guarding == 1) {
    plsysProcess_StopGuard();
  }
  if (adopting == 0) {
    plsysProcess_AdoptOrphans(0);
  }
}

void plVardoMultiProcessHandler::RunPendingTests()
{
  this->CheckResume();
  // Cycles must be ruled out before the first start: StartTest calls itself for an unstarted
  // dependency and would not come back from a ring.
  if (!this->CheckCycles()) {
    this->Aborted = true;
    return;
  }
  // Taken before the first start, since starting a test removes it from the map FindMaxIndex
  // reads.
  this->TestHandler->HighestTestNumber = this->FindMaxIndex();
  this->StartNextTests();
  // PendingTests is empty once the last test has started, not ended, so children may still be
  // running after this loop.
  while (!this->PendingTests.empty() && !this->StopTimeReached) {
    this->CheckOutput();
    this->StartNextTests();
  }
  // Tests already running end and are recorded, also after the stop time.
  while (this->CheckOutput()) {
  }
  if (this->StopTimeReached) {
    this->Aborted = true;
    return;
  }
  this->MarkFinished();
  this->UpdateCostData();
}

// A serial test, or one asking for more than the level, is charged the whole level. At level 4 a
// request for 6 gives 4, which fits once all processors are free, where 6 never would. The charge
// is worked out again when it is given back, so the level and the test's properties must not
// change while it runs.
unsigned plVardoMultiProcessHandler::GetProcessorsUsed(int test)
{
  plVardoTestHandler::plVardoTestProperties* p = this->PropertyRecords[test];
  unsigned processors = static_cast<unsigned>(p->Processors);
  if (p->RunSerial || processors > this->ParallelLevel) {
    return this->ParallelLevel;
  }
  return processors;
}

void plVardoMultiProcessHandler::StartNextTests()
{
  // The counts are unsigned: with 5 in use at level 4, a plain subtraction would wrap round to a
  // huge number.
  unsigned numToStart = this->ProcessorsInUse >= this->ParallelLevel
    ? 0
    : this->ParallelLevel - this->ProcessorsInUse;
  if (numToStart == 0) {
    return;
  }
  TestList& order = this->StartOrder;
  size_t& cursor = this->StartCursor;
  // Passes the leading tests that are running or finished for good; they need no second start, so
  // later calls begin behind them.
  while (cursor < order.size() &&
         (this->RunningFlags[order[cursor]] ||
          this->FinishedFlags[order[cursor]])) {
    ++cursor;
  }
  // Starting a test never reorders the list, so the walk may go on.
  for (size_t i = cursor; i < order.size(); ++i) {
    int test = order[i];
    if (this->RunningFlags[test] || this->FinishedFlags[test]) {
      continue;
    }
    unsigned processors = this->GetProcessorsUsed(test);
    // Returns rather than trying a smaller test further on. With 1 processor free and a test
    // needing 2, the walk ends until others finish, so narrow tests do not keep overtaking a wide
    // one. A test held up by a lock or a running dependency is passed over instead.
    if (processors > numToStart) {
      return;
    }
    if (this->StartTest(test)) {
      if (this->StopTimeReached) {
        return;
      }
      numToStart -= processors;
    }
    if (numToStart == 0) {
      return;
    }
  }
}

// True when a launch was attempted, even a failed one, for this test or for one it depends on;
// false when a lock is taken or a dependency is still running.
bool plVardoMultiProcessHandler::StartTest(int test)
{
  plVardoTestHandler::plVardoTestProperties* p = this->PropertyRecords[test];
  for (const std::string& lock : p->ResourceLocks) {
    if (this->HeldResources.count(lock)) {
      return false;
    }
  }
  TestSet depends = this->PendingTests[test];
  // Counts the dependencies not yet finished. With test 2 finished and test 5 running, it goes
  // from 2 to 1 and the test is left for a later round.
  size_t waiting = depends.size();
  for (int dep : depends) {
    if (this->RunningFlags[dep]) {
      continue;
    }
    if (!this->FinishedFlags[dep]) {
      // The dependency is started in place of this test, after the same checks on its own locks
      // and dependencies; this test is tried again in a later round.
      return this->StartTest(dep);
    }
    --waiting;
  }
  if (waiting == 0) {
    this->StartTestProcess(test);
    return true;
  }
  return false;
}

void plVardoMultiProcessHandler::StartTestProcess(int test)
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "test " << test << std::endl);
  // These changes come before the launch, so each path below that leaves no running child must
  // reset the flag and give the processors back.
  this->RunningFlags[test] = true;
  this->EraseTest(test);
  this->ProcessorsInUse += this->GetProcessorsUsed(test);

  std::unique_ptr<plVardoRunTest> testRun(
    new plVardoRunTest(this->TestHandler));
  testRun->SetIndex(test);
  testRun->SetTestProperties(this->PropertyRecords[test]);

  plVardoWorkingDirectory back;
  plsys::SystemTools::ChangeDirectory(
    this->PropertyRecords[test]->Directory.c_str());
  this->LockResources(test);
  if (testRun->StartTest(this->TestCount)) {
    // ActiveRuns holds plain pointers; CompleteTest takes the ownership back. On the other paths
    // testRun deletes the object.
    this->ActiveRuns.insert(testRun.release());
    return;
  }
  if (testRun->IsStopTimePassed()) {
    // The test never ran: it gets no record and keeps its place.
    this->StopTimeReached = true;
    this->UnlockResources(test);
    this->RunningFlags[test] = false;
    this->ProcessorsInUse -= this->GetProcessorsUsed(test);
    return;
  }
  this->UnlockResources(test);
  // A failed launch is completed on the spot as a failure. Dependents may still start:
  // FinishedFlags lets them through, although their dependency sets are not trimmed here.
  this->CompletedCount++;
  this->FinishedFlags[test] = true;
  this->RunningFlags[test] = false;
  this->ProcessorsInUse -= this->GetProcessorsUsed(test);
  testRun->EndTest(this->CompletedCount, this->TestCount, false);
  this->FailedNames->push_back(this->PropertyRecords[test]->Name);
}

void plVardoMultiProcessHandler::WaitForOutput()
{
  // Built anew for each wait, since runs are added and deleted between calls.
  std::vector<plProcess*> processes;
  for (plVardoRunTest* run : this->ActiveRuns) {
    processes.push_back(run->GetProcess());
  }
  plProcess::WaitForAny(processes, 0.1);
}

bool plVardoMultiProcessHandler::CheckOutput()
{
  // False means nothing was running at the time of the call. When the last run ends in this call
  // the answer is still true, so the closing loop in RunPendingTests calls once more.
  if (this->ActiveRuns.empty()) {
    return false;
  }
  // One wait over every running child, then each reads what is there.
  this->WaitForOutput();
  // Ended runs are collected first, because CompleteTest erases from ActiveRuns and would
  // invalidate the loop over it.
  std::vector<plVardoRunTest*> finished;
  for (plVardoRunTest* run : this->ActiveRuns) {
    if (!run->CheckOutput(0)) {
      finished.push_back(run);
    }
  }
  for (plVardoRunTest* run : finished) {
    this->CompleteTest(run);
  }
  return true;
}

void plVardoMultiProcessHandler::CompleteTest(plVardoRunTest* run)
{
  // Deletes the run on return, so its pointer has to leave ActiveRuns within this method.
  std::unique_ptr<plVardoRunTest> owned(run);
  int test = run->GetIndex();
  this->CompletedCount++;
  if (run->EndTest(this->CompletedCount, this->TestCount, true)) {
    this->PassedNames->push_back(run->GetTestProperties()->Name);
  } else {
    this->FailedNames->push_back(run->GetTestProperties()->Name);
  }
  auto waiting = this->Dependents.find(test);
  if (waiting != this->Dependents.end()) {
    // Done for failed tests as well as passed ones: a dependency fixes the order and does not
    // require success.
    for (int dependent : waiting->second) {
      auto pending = this->PendingTests.find(dependent);
      if (pending != this->PendingTests.end()) {
        pending->second.erase(test);
      }
    }
  }
  this->FinishedFlags[test] = true;
  this->RunningFlags[test] = false;
  this->ActiveRuns.erase(run);
  if (this->ActiveRuns.empty()) {
    // With no test running, whatever vardo adopted comes from tests that
    // ended, also when it carries no test's mark.
    plProcess::EndAdopted(nullptr);
  }
  this->WriteCheckpoint(test);
  this->UnlockResources(test);
  this->ProcessorsInUse -= this->GetProcessorsUsed(test);
}

void plVardoMultiProcessHandler::LockResources(int test)
{
  // StartTest found these locks free, so a name is held by one test at a time and UnlockResources
  // can erase it by name.
  const auto& locks = this->PropertyRecords[test]->ResourceLocks;
  this->HeldResources.insert(locks.begin(), locks.end());
}

void plVardoMultiProcessHandler::UnlockResources(int test)
{
  for (const std::string& lock : this->PropertyRecords[test]->ResourceLocks) {
    this->HeldResources.erase(lock);
  }
}

void plVardoMultiProcessHandler::EraseTest(int test)
{
  this->PendingTests.erase(test);
}

// Counts the test as finished without running it, so its dependents may start. The property record
// goes too, so a running test must not be removed: its completion still reads that record.
void plVardoMultiProcessHandler::RemoveTest(int test)
{
  this->EraseTest(test);
  this->PropertyRecords.erase(test);
  this->TestsByNameValid = false;
  this->RunningFlags[test] = false;
  this->FinishedFlags[test] = true;
  this->CompletedCount++;
}

int plVardoMultiProcessHandler::FindMaxIndex()
{
  // Stays 0 when nothing is pending.
  int max = 0;
  for (const auto& t : this->PendingTests) {
    max = t.first > max ? t.first : max;
  }
  return max;
}

// Walks the dependencies of each pending test, looking only for a way back to that root. If 1
// needs 2, 2 needs 3 and 3 needs 2, the walk from 1 skips its second visit to 2 and ends; the walk
// from 2 finds 2 again under 3 and reports it.
bool plVardoMultiProcessHandler::CheckCycles()
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Checking test dependency graph..." << std::endl);
  for (const auto& root : this->PendingTests) {
    std::set<int> visited;
    std::vector<int> stack(1, root.first);
    while (!stack.empty()) {
      int test = stack.back();
      stack.pop_back();
      if (!visited.insert(test).second) {
        continue;
      }
      auto it = this->PendingTests.find(test);
      // A dependency that is no longer pending has no edges to follow here.
      if (it == this->PendingTests.end()) {
        continue;
      }
      for (int dep : it->second) {
        if (dep == root.first) {
          plVardoLog(this->Driver, ERROR_MESSAGE,
                     "Error: a cycle exists in the test dependency graph "
                     "for the test \""
                       << plSystemTools::EscapeForDisplay(
                            this->PropertyRecords[root.first]->Name)
                       << "\"."
                       << std::endl
                       << "Please fix the cycle and run vardo again."
                       << std::endl);
          return false;
        }
        stack.push_back(dep);
      }
    }
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Checking test dependency graph end" << std::endl);
  return true;
}

void plVardoMultiProcessHandler::PrintTestList()
{
  this->TestHandler->HighestTestNumber = this->FindMaxIndex();
  int highest = this->TestHandler->HighestTestNumber;
  // The 3 added below makes room for the blank, the # and the colon. With 42 as highest number the
  // field is 2 + 3 wide, so " #7:" is padded to five places. Numbers from 1000 on outgrow the
  // field and are printed in full, since setw sets only a minimum.
  int width = highest < 10 ? 1 : highest < 100 ? 2 : 3;
  for (auto& entry : this->PropertyRecords) {
    plVardoTestHandler::plVardoTestProperties& p = *entry.second;
    plVardoWorkingDirectory back;
    plsys::SystemTools::ChangeDirectory(p.Directory.c_str());
    plVardoRunTest testRun(this->TestHandler);
    testRun.SetTestProperties(&p);
    testRun.SetIndex(p.Index);
    testRun.ComputeArguments();
    if (!p.Labels.empty()) {
      std::string labels = "Labels:";
      for (const std::string& label : p.Labels) {
        labels += " " + plSystemTools::EscapeForDisplay(label);
      }
      plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT, labels << std::endl);
    }
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               (this->TestHandler->MemoryCheckMode ? "  Memory Check"
                                                   : "  Test"));
    std::ostringstream number;
    number << " #" << p.Index << ":";
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               std::setw(width + 3) << number.str());
    plVardoLog(this->Driver, HANDLER_OUTPUT, " ");
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               plSystemTools::EscapeForDisplay(p.Name) << std::endl);
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::endl
               << "Total Tests: " << this->TestCount << std::endl);
}

void plVardoMultiProcessHandler::PrintLabels()
{
  // A set, so a label shared by several tests is printed once, in sorted order.
  std::set<std::string> allLabels;
  for (auto& entry : this->PropertyRecords) {
    allLabels.insert(entry.second->Labels.begin(),
                     entry.second->Labels.end());
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             (allLabels.empty() ? "No Labels Exist" : "All Labels:")
               << std::endl);
  for (const std::string& label : allLabels) {
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "  " << plSystemTools::EscapeForDisplay(label) << std::endl);
  }
}
