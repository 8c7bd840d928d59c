/*
 * Takes one test from its command line to a recorded result. StartTest builds the command, works
 * out a timeout and launches the child; CheckOutput then reads for a short time per call until it
 * returns false; EndTest judges, logs and stores the result. Output beyond the kept part is
 * searched piece by piece as it arrives, the kept part only at the end, and PassFound and
 * FailFound carry the findings between the two. TestResult is filled along the way and moved into
 * the handler's Results by EndTest, so it must not be read afterwards.
 */
#include "Vardo/plVardoRunTest.h"

#include "System/plSystemTools.h"
#include "Vardo/plProcess.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoMemCheckHandler.h"
#include "Vardo/plVardoWorkingDirectory.h"

#include "ostra/Base64.h"
#include "ostra/Process.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <utility>

#include <zlib.h>

namespace {

const char* const Dashes =
  "----------------------------------------------------------";

// Held in memory beyond the larger output limit, so that the kept part is
// still long enough after measurement tags are cut out of it.
const size_t KeptOutputSlack = 1024 * 1024;
// The most of a measurement opened in the spooled output that is held
// while it is not closed; one longer is dropped.
const size_t OpenTagLimit = 16 * 1024 * 1024;

// The environment entry that marks a test's processes: this vardo's
// identifier and the test's number.
const char* const OwnerVariable = "VARDO_TEST_OWNER";
// Seconds the output of an ended test is still read.
const double OutputGrace = 0.2;

// Digits of a count in the console fields: 1, 2 or at most 3.
int Width(unsigned n)
{
  return n < 10 ? 1 : n < 100 ? 2 : 3;
}

// 1.5 gives "  1.50 sec"; the number takes at least six columns, so times line up below each
// other.
std::string SecondsText(double seconds)
{
  char buf[64];
  snprintf(buf, sizeof(buf), "%6.2f sec", seconds);
  return buf;
}

// Fractions are dropped and hours do not wrap at a day: 3725.9 gives 01:02:05 and 90000 gives
// 25:00:00.
std::string ElapsedText(double t)
{
  char buf[64];
  snprintf(buf, sizeof(buf), "%02d:%02d:%02d", static_cast<int>(t / 3600),
           static_cast<int>(t / 60) % 60, static_cast<int>(t) % 60);
  return buf;
}

} // namespace

// CompressionRatio starts at 2 because EndTest sends compressed text only for a ratio below 1;
// until CompressOutput succeeds, the plain text is used. TestProperties starts null and must be
// set before StartTest, which reads it at once.
plVardoRunTest::plVardoRunTest(plVardoTestHandler* handler)
  : TestProperties(nullptr)
  , TestHandler(handler)
  , Driver(handler->GetVardoInstance())
  , CompressionRatio(2)
  , Index(0)
  , StopTimePassed(false)
{
  this->TestResult.ExecutionTime = 0;
  this->TestResult.ReturnValue = 0;
  this->TestResult.Status = plVardoTestHandler::NOT_RUN;
  this->TestResult.TestIndex = 0;
  this->TestResult.Properties = nullptr;
}

plVardoRunTest::~plVardoRunTest() = default;

// Returns true only when the child was launched. The result is filled in first as a failed start,
// so each early return leaves a usable record for EndTest, which is told through its started
// argument how this went.
bool plVardoRunTest::StartTest(unsigned total)
{
  // The widths put the test number under the one in the result line. With 120 tests and a highest
  // number of 120, "Start " ends at column 14 and the digits at 17; WriteLogOutputTop puts 12
  // columns before a field of 6, whose last column is the colon, so its digits end at 17 too.
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::setw(2 * Width(total) + 8)
               << "Start "
               << std::setw(Width(static_cast<unsigned>(
                    this->TestHandler->HighestTestNumber)))
               << this->TestProperties->Index << ": "
               << plSystemTools::EscapeForDisplay(this->TestProperties->Name)
               << std::endl);
  // Comes before the checks below, since it sets ActualCommand, which one of them tests.
  this->ComputeArguments();
  plVardoTestHandler::plVardoTestResult& r = this->TestResult;
  r.Properties = this->TestProperties;
  r.ExecutionTime = 0;
  r.CompressOutput = false;
  r.ReturnValue = -1;
  r.CompletionStatus = "Failed to start";
  r.Status = plVardoTestHandler::BAD_COMMAND;
  r.TestIndex = this->TestProperties->Index;
  r.Name = this->TestProperties->Name;
  r.Path = this->TestProperties->Directory;
  this->ProcessOutput.SetKeep(this->KeptOutputLimit());
  // One entry per expression, in the same order: NoteSpooled and CheckExpressions use one index
  // for both lists, so the sizes have to agree before output is read.
  this->PassFound.assign(this->TestProperties->PassRegularExpressions.size(),
                         NotFound);
  this->FailFound.assign(this->TestProperties->FailRegularExpressions.size(),
                         NotFound);

  for (const std::string& file : this->TestProperties->RequiredFiles) {
    if (!plsys::SystemTools::FileExists(file.c_str())) {
      return this->NotRun("Unable to find required file: " + file);
    }
  }
  if (this->ActualCommand.empty()) {
    return this->NotRun("Unable to find executable: " +
                        this->TestProperties->Arguments[1]);
  }
  this->StartTime = this->Driver->CurrentTime();
  double timeout = this->ResolveTimeout();
  // Has to be looked at before the timeout is used: ResolveTimeout returns 0 here, which otherwise
  // stands for no limit of the test's own. No process object is made on this path, hence the null
  // checks on TestProcess later.
  if (this->StopTimePassed) {
    return false;
  }
  return this->ForkProcess(timeout, this->TestProperties->TimeoutGiven,
                           &this->TestProperties->Environment);
}

// Replaces the failed-start record with a "Not Run" one and uses the reason as the test's output.
// It returns false so that StartTest can pass the result straight on.
bool plVardoRunTest::NotRun(const std::string& why)
{
  this->TestProcess.reset(new plProcess);
  if (this->TestHandler->LogStream) {
    *this->TestHandler->LogStream << why << std::endl;
  }
  plVardoLog(this->Driver, ERROR_MESSAGE, why << std::endl);
  this->TestResult.Output = why;
  this->TestResult.FullCommandLine.clear();
  this->TestResult.CompletionStatus = "Not Run";
  this->TestResult.Status = plVardoTestHandler::NOT_RUN;
  return false;
}

// Splits the test's arguments into TestCommand and Arguments. Index 1 holds the executable, so at
// least two entries are needed; index 0 is passed over. For {x, prog, -v} a normal run starts prog
// with -v, while a memory check starts the checker with its own arguments followed by prog and -v.
void plVardoRunTest::ComputeArguments()
{
  // A copy: the test's own record is never changed here.
  std::vector<std::string> args = this->TestProperties->Arguments;
  size_t cursor = 1;
  if (this->TestHandler->MemoryCheckMode) {
    auto* handler = static_cast<plVardoMemCheckHandler*>(this->TestHandler);
    this->TestCommand = handler->GetCheckerCommand();
    args[1] = this->TestHandler->FindTheExecutable(args[1].c_str());
    // Kept apart from TestCommand, which is the checker here: StartTest has to notice a missing
    // test program even when the checker was found.
    this->ActualCommand = args[1];
  } else {
    this->TestCommand =
      this->TestHandler->FindTheExecutable(args[1].c_str());
    this->ActualCommand = this->TestCommand;
    // The executable is already the command, so copying starts behind it.
    cursor = 2;
  }
  std::string display =
    plSystemTools::ConvertToOutputPath(this->TestCommand.c_str());
  this->Arguments.clear();
  // Called on the emptied list and before the test's own arguments are added, so what it generates
  // stands in front of them.
  this->TestHandler->GenerateTestCommand(this->Arguments, this->Index);
  for (const std::string& a : this->Arguments) {
    display += " \"" + a + "\"";
  }
  for (; cursor < args.size(); ++cursor) {
    display += " \"" + args[cursor] + "\"";
    this->Arguments.push_back(args[cursor]);
  }
  // This text with its quotes is for display and the result; the child gets the unquoted strings
  // in Arguments.
  this->TestResult.FullCommandLine = display;
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             std::endl
               << this->Index << ": "
               << (this->TestHandler->MemoryCheckMode ? "MemCheck" : "Test")
               << " command: " << display << std::endl);
}

// Gives the test's own timeout, cut down to the time left before the stop time, if there is one. A
// stop time that yields -1 from the parser is ignored.
double plVardoRunTest::ResolveTimeout()
{
  double timeout = this->TestProperties->Timeout;
  const std::string& stopTime = this->Driver->GetStopTime();
  if (stopTime.empty()) {
    return timeout;
  }
  time_t now = time(nullptr);
  time_t stop = plVardo::ParseStopTime(stopTime, now);
  if (stop == -1) {
    return timeout;
  }
  if (this->Driver->GetNextDayStopTime()) {
    stop += 24 * 60 * 60;
  }
  // With a stop time one hour ago the difference is -3600, which counts as passed; with the
  // next-day setting it is 82800 instead. The modulo keeps the value under one day: two hours
  // ahead plus the extra day is 93600, which gives 7200.
  int remaining = static_cast<int>((stop - now) % (24 * 60 * 60));
  int previous = this->Driver->GetLastStopTimeout();
  this->Driver->SetLastStopTimeout(remaining);
  // The time left should shrink from one test to the next, so a value above the one stored by the
  // previous call is also taken to mean that the stop time has gone by.
  if (remaining <= 0 || remaining > previous) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "The stop time has been passed. "
               "Stopping all tests."
                 << std::endl);
    this->StopTimePassed = true;
    return 0;
  }
  // 0 is no limit, not the shortest one, so it must not reach the comparison below. With a stop
  // time set, even a test that asked for no limit gets the time remaining.
  if (timeout == 0) {
    return remaining;
  }
  return timeout < remaining ? timeout : remaining;
}

// Sets up the child and launches it, with the timeout chosen in steps. With 1000 seconds
// remaining, a general timeout of 300 and a test timeout of 500, the value goes from 880 to 300 to
// 500: the test's own timeout wins over the general one, even when longer, as long as it is below
// the time remaining.
bool plVardoRunTest::ForkProcess(double testTimeOut, bool explicitTimeout,
                                 std::vector<std::string>* environment)
{
  this->TestProcess.reset(new plProcess);
  this->TestProcess->SetWorkingDirectory(
    this->TestProperties->Directory.c_str());
  this->TestProcess->SetCommand(this->TestCommand.c_str());
  this->TestProcess->SetCommandArguments(this->Arguments);

  double timeout = this->Driver->GetRemainingTimeAllowed() - 120;
  if (this->Driver->GetTimeOut() > 0 && this->Driver->GetTimeOut() < timeout) {
    timeout = this->Driver->GetTimeOut();
  }
  if (testTimeOut > 0 &&
      testTimeOut < this->Driver->GetRemainingTimeAllowed()) {
    timeout = testTimeOut;
  }
  // With 100 seconds remaining the subtraction above gives -20. It is raised to 1, because 0 is
  // the value passed on for a test that explicitly asked for it.
  if (timeout <= 0) {
    timeout = 1;
  }
  // Comes after the raise to 1, which would otherwise overwrite the requested 0.
  if (testTimeOut == 0 && explicitTimeout) {
    timeout = 0;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             this->Index << ": "
                         << "Test timeout computed to be: " << timeout
                         << "\n");
  this->TestProcess->SetTimeout(timeout);
  // A test has ended when its own process has: what it left running with
  // its output is not waited for.
  this->TestProcess->SetOutputGrace(OutputGrace);

  // Declared before the additions and alive until StartProcess has returned, so the child is
  // launched while the added entries are in place.
  plSystemTools::SaveRestoreEnvironment saved;
  if (environment && !environment->empty()) {
    plSystemTools::AppendEnv(environment);
  }
  // Marks what the test starts, so that what it leaves running can be
  // told from what other tests leave.
  this->OwnerMarker = OwnerPrefix() + std::to_string(this->Index);
  std::vector<std::string> marker(1, this->OwnerMarker);
  plSystemTools::AppendEnv(&marker);
  return this->TestProcess->StartProcess();
}

// For process 4321 and test 7 the full entry is VARDO_TEST_OWNER=4321.7. The dot closes the
// process id, so the prefix for process 432 does not match an entry of process 4321.
std::string plVardoRunTest::OwnerPrefix()
{
  return OwnerVariable + std::string("=") +
    std::to_string(plsysProcess_GetOwnId()) + ".";
}

// Reads for about 0.1 seconds at most, so that a test with endless output cannot hold the caller.
// False means the output has ended; true means call again, whether the time ran out or nothing
// arrived. A single wait is never longer than what is left until the deadline.
bool plVardoRunTest::CheckOutput(double wait)
{
  double deadline = plsys::SystemTools::GetTime() + 0.1;
  for (;;) {
    double left = deadline - plsys::SystemTools::GetTime();
    if (left <= 0) {
      return true;
    }
    std::string piece;
    bool ended = true;
    int p = this->TestProcess->GetNextOutputLine(piece, ended,
                                                 left < wait ? left : wait);
    if (p == plsysProcess_Pipe_None) {
      return false;
    }
    if (p == plsysProcess_Pipe_Timeout) {
      return true;
    }
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               this->Index << ": " << piece << std::endl);
    // Append returns true for a piece that went beyond the kept part. Such a piece must be
    // examined now, since CheckExpressions looks only at the kept text.
    if (this->ProcessOutput.Append(piece, ended)) {
      this->NoteSpooled(piece, ended);
    }
  }
}

// Gives the number of bytes to hold, or 0 for no limit. The larger of the two limits is used
// because it is not yet known whether the test will pass: limits of 1024 and 307200 give 307200 +
// 1048576 = 1355776.
size_t plVardoRunTest::KeptOutputLimit() const
{
  // The memory checkers read all of it, and a limit of 0 keeps all.
  int passed = this->TestHandler->PassedOutputLimit;
  int failed = this->TestHandler->FailedOutputLimit;
  if (this->TestHandler->MemoryCheckMode || passed <= 0 || failed <= 0) {
    return 0;
  }
  return static_cast<size_t>(std::max(passed, failed)) + KeptOutputSlack;
}

// Gathers from a spooled piece what EndTest needs later: the full-output request, expression
// matches, and the pieces that hold measurements, which go to SpooledTags. Pieces outside a
// measurement are not copied.
void plVardoRunTest::NoteSpooled(const std::string& piece, bool ended)
{
  // The pieces of a long line are looked at one by one, as lines are.
  if (piece.find("VARDO_FULL_OUTPUT") != std::string::npos) {
    this->FullOutputSeen = true;
  }
  auto& pass = this->TestProperties->PassRegularExpressions;
  auto& fail = this->TestProperties->FailRegularExpressions;
  for (size_t i = 0; i < pass.size(); ++i) {
    Look(this->PassFound[i], pass[i].first, piece);
  }
  for (size_t i = 0; i < fail.size(); ++i) {
    Look(this->FailFound[i], fail[i].first, piece);
  }
  // The first spooled piece may continue a tag opened in the kept part.
  std::string const& kept = this->ProcessOutput.GetKept();
  // Recognises the first spooled piece by size: with 1000 bytes kept, a finished line "abc" brings
  // the total to 1004, and the difference of 4 is its length plus the newline. A tag is open if
  // the last opening in the kept text has no closing after it.
  if (this->ProcessOutput.GetSize() - kept.size() ==
      piece.size() + (ended ? 1 : 0)) {
    size_t keptOpen = kept.rfind("<TolvaMeasurement");
    size_t keptClose = kept.rfind("</TolvaMeasurement");
    this->TagOpen = keptOpen != std::string::npos &&
      (keptClose == std::string::npos || keptClose < keptOpen);
    // SpooledTags is still empty here, so a tag continued from the kept text starts at 0.
    this->OpenTagStart = 0;
  }
  size_t open = piece.rfind("<TolvaMeasurement");
  if (!this->TagOpen && open == std::string::npos) {
    return;
  }
  size_t start = this->SpooledTags.size();
  this->SpooledTags += piece;
  this->SpooledTags.append(ended ? 1 : 0, '\n');
  size_t close = piece.rfind("</TolvaMeasurement");
  // Only the last opening and the last closing in the piece decide. A piece that closes one tag
  // and then opens another leaves a tag open; one with a complete tag leaves none; one with
  // neither keeps the state as it was.
  if (open != std::string::npos &&
      (close == std::string::npos || close < open)) {
    this->OpenTagStart = start;
    this->TagOpen = true;
  } else if (close != std::string::npos) {
    this->TagOpen = false;
  }
  if (this->TagOpen &&
      this->SpooledTags.size() - this->OpenTagStart > OpenTagLimit) {
    // Never closed so far, it would hold on to all that follows.
    this->SpooledTags.erase(this->OpenTagStart);
    this->TagOpen = false;
  }
}

void plVardoRunTest::WriteOutput(std::ostream& os)
{
  this->ProcessOutput.ForEachChunk([&os](const char* data, size_t n) {
    os.write(data, static_cast<std::streamsize>(n));
  });
}

// Prints the start of the result line and writes the test's header and output to the log. EndTest
// calls it before the measurements are cut out, so the log still has them, and after Leftovers is
// filled, which is listed here.
void plVardoRunTest::WriteLogOutputTop(unsigned completed, unsigned total)
{
  int w = Width(total);
  std::ostringstream number;
  number << " #" << this->Index << ":";
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::setw(w) << completed << "/" << std::setw(w) << total << " "
                          << (this->TestHandler->MemoryCheckMode ? "MemCheck"
                                                                 : "Test")
                          << std::setw(3 + Width(static_cast<unsigned>(
                                             this->TestHandler
                                               ->HighestTestNumber)))
                          << number.str() << " ");
  const std::string& name = this->TestProperties->Name;
  // The terminal shows the name's control bytes escaped; the log keeps them.
  std::string shown = plSystemTools::EscapeForDisplay(name);
  std::string field = shown + " ";
  // Pads with dots or cuts to a fixed width, so the verdict words line up: for a widest name of
  // 20, "abc " is followed by 20 dots, 24 characters in total.
  field.resize(static_cast<size_t>(this->Driver->GetMaxTestNameWidth() + 4),
               '.');
  if (std::ostream* log = this->TestHandler->LogStream) {
    int all = this->TestHandler->TotalTestCount;
    *log << this->TestProperties->Index << "/" << all << " Testing: " << name
         << std::endl
         << this->TestProperties->Index << "/" << all << " Test: " << name
         << std::endl
         << "Command: \"" << this->TestCommand << "\"";
    for (const std::string& a : this->Arguments) {
      *log << " \"" << a << "\"";
    }
    *log << std::endl
         << "Directory: " << this->TestProperties->Directory << std::endl
         << "\"" << name << "\" start time: " << this->StartTime << std::endl
         << "Output:" << std::endl
         << Dashes << std::endl;
    this->WriteOutput(*log);
    *log << "<end of output>" << std::endl;
    if (this->TestProcess) {
      for (const auto& stray : this->TestProcess->GetStrays()) {
        *log << (stray.second ? "Killed" : "Could not kill") << " process "
             << stray.first << ", left running by the test with its output"
             << std::endl;
      }
    }
    for (int pid : this->Leftovers) {
      *log << "Ended process " << pid << ", left running by the test"
           << std::endl;
    }
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT, field);
  plVardoLog(this->Driver, DEBUG, "Testing " << shown << " ... ");
}

// Brings one expression's state up to date with one more text. Found is final and spares further
// matching; GaveUp can still become Found through a later text, but never falls back to NotFound.
void plVardoRunTest::Look(Search& seen, plsys::RegularExpression& re,
                          const std::string& text)
{
  if (seen == Found) {
    return;
  }
  if (re.find(text)) {
    seen = Found;
  } else if (re.too_deep()) {
    seen = GaveUp;
  }
}

// Gives the reason for the first expression that did not compile, required ones first, or an empty
// string when there is none.
std::string plVardoRunTest::UncompiledReason() const
{
  const struct
  {
    const char* Kind;
    const std::vector<std::pair<plsys::RegularExpression, std::string>>& List;
  } kinds[] = { { "Required", this->TestProperties->PassRegularExpressions },
                { "Error", this->TestProperties->FailRegularExpressions } };
  for (const auto& k : kinds) {
    for (const auto& re : k.List) {
      if (re.first.is_compiled()) {
        continue;
      }
      std::string why;
      // Compiled a second time, on a temporary, just to get the error text; the stored expression
      // only tells that it failed.
      plsys::RegularExpression().compile(re.second.c_str(), why);
      return std::string(k.Kind) + " regular expression does not compile: " +
        why + " Regex=[" + re.second + "]";
    }
  }
  return std::string();
}

// Completes the searches with the kept text and turns them into a reason and two flags. One
// required expression that matches is enough, and one error expression that matches forces a
// failure. An error match replaces the reason given for the required ones.
std::string plVardoRunTest::CheckExpressions(bool& forceFail,
                                             bool& undecided)
{
  std::string reason;
  // The first expression of each kind that gave up, for the reason.
  std::string passGaveUp;
  std::string failGaveUp;
  const std::string& output = this->ProcessOutput.GetKept();
  auto& pass = this->TestProperties->PassRegularExpressions;
  // With no required expressions the requirement counts as met.
  Search passSeen = pass.empty() ? Found : NotFound;
  if (!pass.empty()) {
    for (size_t i = 0; i < pass.size(); ++i) {
      Look(this->PassFound[i], pass[i].first, output);
      // Taking the maximum relies on the states ranking NotFound, GaveUp, Found from low to high,
      // so one match outweighs another expression that gave up.
      passSeen = std::max(passSeen, this->PassFound[i]);
      if (this->PassFound[i] == GaveUp && passGaveUp.empty()) {
        passGaveUp = pass[i].second;
      }
    }
    if (passSeen == Found) {
      reason = "Required regular expression found.";
    } else {
      reason = "Required regular expression not found.";
      forceFail = true;
    }
    reason += "Regex=[";
    for (auto& re : pass) {
      reason += re.second + "\n";
    }
    reason += "]";
  }
  auto& fail = this->TestProperties->FailRegularExpressions;
  Search failSeen = NotFound;
  for (size_t i = 0; i < fail.size(); ++i) {
    Look(this->FailFound[i], fail[i].first, output);
    failSeen = std::max(failSeen, this->FailFound[i]);
    if (this->FailFound[i] == Found) {
      reason = "Error regular expression found in output.";
      reason += " Regex=[" + fail[i].second + "]";
      forceFail = true;
    } else if (this->FailFound[i] == GaveUp && failGaveUp.empty()) {
      failGaveUp = fail[i].second;
    }
  }
  // The verdict is open when it differs with each match given up on taken
  // as the answer best and worst for the test.
  bool exitOk = !pass.empty() ||
    (this->TestProcess && this->TestProcess->GetExitValue() == 0);
  // If the only required expression gave up and no error expression matched, best is true and
  // worst false, so the verdict is open. If an error expression matched, both are false and a
  // search that gave up no longer matters.
  bool best = passSeen != NotFound && failSeen != Found && exitOk;
  bool worst = passSeen == Found && failSeen == NotFound && exitOk;
  undecided = best != worst;
  std::string uncompiled = this->UncompiledReason();
  if (!uncompiled.empty()) {
    undecided = true;
    reason = uncompiled;
  } else if (undecided) {
    // If no error expression gave up, an open verdict can come only from a required one, so
    // passGaveUp is then set.
    bool byFail = failSeen == GaveUp;
    reason = std::string(byFail ? "Error" : "Required") +
      " regular expression could not be matched against the output: it "
      "needs too much backtracking. Regex=[" +
      (byFail ? failGaveUp : passGaveUp) + "]";
  }
  return reason;
}

// Sets the status from the end state and prints the result words; true
// when the output is to be echoed.
bool plVardoRunTest::JudgeOutcome(const std::string& reason, bool forceFail,
                                  bool undecided)
{
  plVardoTestHandler::plVardoTestResult& r = this->TestResult;
  int state = this->Started ? this->TestProcess->GetProcessStatus()
                            : plsysProcess_State_Error;
  bool echoOnFail = this->Driver->GetOutputTestOutputOnTestFailure();
  if (state == plsysProcess_State_Exited) {
    // An open verdict fails, whatever WILL_FAIL says.
    bool success = !undecided && !forceFail &&
      (this->TestProcess->GetExitValue() == 0 ||
       !this->TestProperties->PassRegularExpressions.empty());
    // WILL_FAIL turns the verdict round: exit value 1 without expressions gives success false,
    // which differs from WillFail true, so the test passes. This holds only for a child that
    // exited; a timeout or exception below is never turned into a pass.
    if (!undecided && success != this->TestProperties->WillFail) {
      r.Status = plVardoTestHandler::COMPLETED;
      plVardoLog(this->Driver, HANDLER_OUTPUT, "   Passed  ");
      return false;
    }
    r.Status = plVardoTestHandler::FAILED;
    plVardoLog(this->Driver, HANDLER_OUTPUT, "***Failed  " << reason);
    return echoOnFail;
  }
  if (state == plsysProcess_State_Expired) {
    plVardoLog(this->Driver, HANDLER_OUTPUT, "***Timeout ");
    r.Status = plVardoTestHandler::TIMEOUT;
    return echoOnFail;
  }
  if (state == plsysProcess_State_Exception) {
    static const struct
    {
      const char* Text;
      int Status;
    } kinds[] = { { "Other", plVardoTestHandler::OTHER_FAULT },
                  { "SegFault", plVardoTestHandler::SEGFAULT },
                  { "Illegal", plVardoTestHandler::ILLEGAL },
                  { "Interrupt", plVardoTestHandler::INTERRUPT },
                  { "Numerical", plVardoTestHandler::NUMERICAL } };
    int kind = this->TestProcess->GetExitException();
    // The exception code is the index into the table, so its rows have to follow the order of the
    // codes. Codes outside the range go to the first row.
    if (kind < plsysProcess_Exception_Fault ||
        kind > plsysProcess_Exception_Numerical) {
      kind = 0;
    }
    plVardoLog(this->Driver, HANDLER_OUTPUT,
               "***Exception: " << kinds[kind].Text);
    r.Status = kinds[kind].Status;
    return echoOnFail;
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT, "***Not Run ");
  return false;
}

// Turns the finished run into a stored result and returns whether the test passed. The order
// matters: the full output is loaded before it is compressed or searched, the log and the console
// echo come before measurements are cut out, and trimming comes last. With started false there may
// be no process object, so only the status, reason and earlier fields are recorded.
bool plVardoRunTest::EndTest(unsigned completed, unsigned total, bool started)
{
  this->Started = started;
  if (started) {
    this->Leftovers = plProcess::EndAdopted(this->OwnerMarker.c_str());
  }
  bool memcheck = this->TestHandler->MemoryCheckMode;
  if (this->FullOutputSeen) {
    // The result reports all of it.
    this->ProcessOutput.LoadAll();
  }
  // Done before measurements are removed and the text is trimmed, so the compressed form holds the
  // output as the test wrote it.
  if (!memcheck && this->Driver->ShouldCompressTestOutput()) {
    this->CompressOutput();
  }
  this->WriteLogOutputTop(completed, total);
  bool forceFail = false;
  bool undecided = false;
  std::string reason = this->CheckExpressions(forceFail, undecided);
  bool echo = this->JudgeOutcome(reason, forceFail, undecided);
  plVardoTestHandler::plVardoTestResult& r = this->TestResult;
  bool passed = r.Status == plVardoTestHandler::COMPLETED;
  double runTime = this->TestProcess ? this->TestProcess->GetTotalTime() : 0;
  std::string timeText = SecondsText(runTime);
  plVardoLog(this->Driver, HANDLER_OUTPUT, timeText << "\n");
  if (echo) {
    this->ProcessOutput.ForEachChunk([this](const char* data, size_t n) {
      plVardoLog(this->Driver, HANDLER_OUTPUT, std::string(data, n));
    });
    plVardoLog(this->Driver, HANDLER_OUTPUT, std::endl);
  }
  std::ostream* log = this->TestHandler->LogStream;
  if (log) {
    *log << "Test time = " << timeText << std::endl;
  }
  std::string& output = this->ProcessOutput.GetKept();
  // Asked before the kept text is extended and cut below.
  bool whole = this->ProcessOutput.IsWhole();
  if (!whole) {
    // What follows the kept part counts only for its measurements.
    output += this->SpooledTags;
  }
  {
    plVardoWorkingDirectory back;
    plsys::SystemTools::ChangeDirectory(
      this->TestProperties->Directory.c_str());
    this->TolvaProcessing();
  }
  // Trimmed only after the measurements are out, so that they neither use up the limit nor get cut
  // through. The memory check result keeps its text untrimmed for the processing further down.
  if (!memcheck && started) {
    this->TestHandler->CleanTestOutput(
      output,
      static_cast<size_t>(passed ? this->TestHandler->PassedOutputLimit
                                 : this->TestHandler->FailedOutputLimit),
      whole);
  }
  r.Reason = reason;
  if (log) {
    bool passForm = passed || r.Status == plVardoTestHandler::NOT_RUN;
    *log << Dashes << std::endl;
    if (!reason.empty()) {
      *log << (passForm ? "Test Pass Reason" : "Test Fail Reason") << ":\n"
           << reason << "\n";
    } else {
      *log << (passForm ? "Test Passed.\n" : "Test Failed.\n");
    }
    *log << "\"" << this->TestProperties->Name
         << "\" end time: " << this->Driver->CurrentTime() << std::endl
         << "\"" << this->TestProperties->Name
         << "\" time elapsed: " << ElapsedText(runTime) << std::endl
         << Dashes << std::endl
         << std::endl;
  }
  if (started) {
    bool compress = !memcheck && this->CompressionRatio < 1.0 &&
      this->Driver->ShouldCompressTestOutput();
    r.Output = std::move(compress ? this->CompressedOutput : output);
    r.CompressOutput = compress;
    r.ReturnValue = this->TestProcess->GetExitValue();
    r.CompletionStatus = "Completed";
    r.ExecutionTime = runTime;
    // Needs the output just stored in the result, and has to run before the result is moved away;
    // the cost below likewise needs the execution time.
    this->MemCheckPostProcess();
    this->ComputeWeightedCost();
  }
  this->TestHandler->Results.push_back(std::move(r));
  this->TestProcess.reset();
  return passed;
}

// Deflates the output chunk by chunk and stores it as base64 in CompressedOutput. On each early
// return CompressionRatio keeps its starting value, so EndTest sends the plain text.
void plVardoRunTest::CompressOutput()
{
  z_stream strm;
  strm.zalloc = Z_NULL;
  strm.zfree = Z_NULL;
  strm.opaque = Z_NULL;
  if (deflateInit(&strm, -1) != Z_OK) {
    return;
  }
  // A compressed text as long as the whole output is never sent, so the
  // work stops there.
  size_t total = this->ProcessOutput.GetSize();
  std::vector<unsigned char> out;
  unsigned char chunk[16384];
  bool failed = false;
  auto deflateSome = [&](const char* data, size_t n, int flush) {
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    strm.avail_in = static_cast<uInt>(n);
    int ret;
    // Repeats while input is left or the chunk came back full, as more may be pending in the
    // stream. If nothing was pending after all, deflate returns Z_BUF_ERROR, which ends the loop
    // and is not counted as a failure for Z_NO_FLUSH.
    do {
      strm.next_out = chunk;
      strm.avail_out = sizeof(chunk);
      ret = deflate(&strm, flush);
      out.insert(out.end(), chunk, chunk + (sizeof(chunk) - strm.avail_out));
    } while (ret == Z_OK && (strm.avail_in > 0 || strm.avail_out == 0) &&
             out.size() < total);
    // A finish that did not reach the stream end is an error only if the loop was not stopped by
    // the size limit.
    failed = failed || ret == Z_STREAM_ERROR ||
      (flush == Z_FINISH && ret != Z_STREAM_END && out.size() < total);
  };
  this->ProcessOutput.ForEachChunk([&](const char* data, size_t n) {
    if (!failed && out.size() < total) {
      deflateSome(data, n, Z_NO_FLUSH);
    }
  });
  if (!failed && out.size() < total) {
    deflateSome(nullptr, 0, Z_FINISH);
  }
  deflateEnd(&strm);
  if (failed) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error during output compression. Sending uncompressed output."
                 << std::endl);
    return;
  }
  // Also the way out for empty output: total is 0, nothing was deflated, and 0 >= 0 holds.
  if (out.size() >= total) {
    return;
  }
  std::string& encoded = this->CompressedOutput;
  // Base64 makes 4 characters of 3 bytes, and the 8 extra cover rounding and padding: 100 bytes
  // get room for 141 characters and need 136. The second resize cuts the string to the length
  // really written.
  encoded.resize(out.size() * 4 / 3 + 8);
  encoded.resize(plsysBase64_Encode(
    out.data(), out.size(), reinterpret_cast<unsigned char*>(&encoded[0]),
    1));
  if (strm.total_in) {
    // 10000 bytes deflated to 2500 give 0.25, measured before the base64 step.
    this->CompressionRatio = static_cast<double>(strm.total_out) /
      static_cast<double>(strm.total_in);
  }
}

// Moves the measurements from the kept output into the result's RegressionImages. Output without a
// measurement tag leaves at the cheap text search, before the expressions are tried.
void plVardoRunTest::TolvaProcessing()
{
  std::string& out = this->ProcessOutput.GetKept();
  if (out.empty() || out.find("<TolvaMeasurement") == std::string::npos) {
    return;
  }
  if (!this->TestHandler->MeasurementBlockExpression.find(out)) {
    return;
  }
  // Copied out before the loop below removes the tags from the same text.
  std::string block =
    this->TestHandler->MeasurementBlockExpression.match_text(1);
  // Each round removes the text it matched, in all places where it occurs, and that brings the
  // loop to its end; it relies on group 1 of the expression not being empty.
  while (this->TestHandler->MeasurementTagExpression.find(out)) {
    std::string tag = this->TestHandler->MeasurementTagExpression.match_text(1);
    plsys::SystemTools::ReplaceString(out, tag.c_str(), "");
  }
  this->TestResult.RegressionImages =
    this->TestHandler->GenerateRegressionImages(block);
}

// Updates the test's running average time with this run: 3 earlier runs averaging 2 seconds and a
// new one of 6 give (3 * 2 + 6) / 4 = 3. With a RunCount of 0 the earlier cost has no weight. Runs
// that did not complete successfully are left out, so a timeout does not distort the average.
void plVardoRunTest::ComputeWeightedCost()
{
  if (this->TestResult.Status != plVardoTestHandler::COMPLETED) {
    return;
  }
  double prev = this->TestProperties->RunCount;
  double avgcost = this->TestProperties->Cost;
  double current = this->TestResult.ExecutionTime;
  this->TestProperties->Cost =
    static_cast<float>((prev * avgcost + current) / (prev + 1.0));
  this->TestProperties->RunCount++;
}

void plVardoRunTest::MemCheckPostProcess()
{
  if (!this->TestHandler->MemoryCheckMode) {
    return;
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             this->Index << ": process test output now: "
                         << this->TestProperties->Name << " "
                         << this->TestResult.Name << std::endl);
  // The cast depends on MemoryCheckMode being set only for a handler of this type, the same
  // condition ComputeArguments relies on.
  auto* handler = static_cast<plVardoMemCheckHandler*>(this->TestHandler);
  handler->PostProcessTest(this->TestResult);
}
