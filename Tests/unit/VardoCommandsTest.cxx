/*
 * Runs real child processes through plVardo and checks the captured text, exit values and process
 * states that come back. RunCommand answers with a bool, while RunMakeCommand and RunTest return a
 * plsysProcess state and pass the exit value through a pointer. Progress text and messages of the
 * driver itself are read from the fixture's Out and Err. The commands need a POSIX shell and tools
 * such as sleep, head and tr.
 */
#include "Vardo/plVardo.h"

#include "ostra/Process.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Commands = VardoFixture;

TEST_F(Commands, RunCommandCollectsBothStreams)
{
  std::string out;
  std::string err;
  plVardo& v = *this->Vardo;
  EXPECT_TRUE(v.RunCommand("sh -c \"echo o1; echo e1 >&2; echo o2\"", &out,
                           &err));
  EXPECT_EQ(out, "o1\no2\n");
  EXPECT_EQ(err, "e1\n");
  // One string may take both streams. Its old content is replaced, and standard output comes first
  // even though the child wrote to standard error earlier, so the text is not in order of time.
  std::string both = "stale";
  EXPECT_TRUE(v.RunCommand("sh -c \"echo e >&2; sleep 0.1; echo o\"", &both,
                           &both));
  EXPECT_EQ(both, "o\ne\n");
}

TEST_F(Commands, RunCommandExitValues)
{
  std::string out;
  std::string err;
  int ret = 0;
  plVardo& v = *this->Vardo;
  EXPECT_TRUE(v.RunCommand("sh -c \"exit 3\"", &out, &err, &ret));
  EXPECT_EQ(ret, 3);
  // Without a place for the exit value, a nonzero exit makes the call itself fail; with one, as
  // above, the call succeeds and 3 lands in ret.
  EXPECT_FALSE(v.RunCommand("sh -c \"exit 3\"", &out, &err));
  EXPECT_FALSE(v.RunCommand("", &out, &err));
  EXPECT_TRUE(v.RunCommand("pwd", &out, &err, &ret, "/"));
  EXPECT_EQ(out, "/\n");
  // The last argument is a limit in seconds. On expiry the message replaces whatever err held.
  EXPECT_FALSE(v.RunCommand("sleep 5", &out, &err, &ret, nullptr, 0.2));
  EXPECT_EQ(err, "Process terminated due to timeout\n");
  EXPECT_FALSE(v.RunCommand("/no/such/program", &out, &err, &ret));
  EXPECT_NE(err, "");
}

struct DotCase
{
  int Bytes;
  // Progress text expected after the indent, including a row end where the row fills up.
  std::string Dots;
  const char* Size;
};

TEST_F(Commands, RunMakeCommandShowsADotPerKilobyte)
{
  std::string fifty(50, '.');
  // A started kilobyte already gets its dot, so 1025 bytes show two dots, but the final size is
  // rounded down to 1K. 51200 bytes are 50 full kilobytes: the fiftieth dot ends the row with a
  // running size of 51K, one more than the final 50K.
  DotCase cases[] = {
    { 1024, ".", " Size of output: 1K\n" },
    { 1025, "..", " Size of output: 1K\n" },
    { 51200, fifty + "  Size: 51K\n    ", " Size of output: 50K\n" },
  };
  for (const DotCase& c : cases) {
    // Out is compared as a whole below, so nothing from the previous case may be left in it.
    this->NewDriver();
    this->Options({ "-V" });
    std::string cmd = "sh -c \"head -c " + std::to_string(c.Bytes) +
      " /dev/zero | tr '\\\\0' x\"";
    std::string output;
    int ret = -1;
    std::ostringstream log;
    EXPECT_EQ(this->Vardo->RunMakeCommand(cmd.c_str(), &output, &ret,
                                          nullptr, 0, log),
              plsysProcess_State_Exited);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(output.size(), static_cast<size_t>(c.Bytes));
    EXPECT_EQ(this->Out.str(), "   Each . represents 1024 bytes of output\n"
                               "    " + c.Dots + c.Size)
      << c.Bytes;
    EXPECT_EQ(log.str(), output);
  }
}

TEST_F(Commands, RunMakeCommandTurnsZeroBytesIntoLineFeeds)
{
  std::string output;
  int ret = -1;
  std::ostringstream log;
  this->Vardo->RunMakeCommand("printf \"a\\000b\"", &output, &ret, nullptr,
                              0, log);
  // The zero byte is replaced, not dropped, so the text keeps its three characters in both the
  // string and the log.
  EXPECT_EQ(output, "a\nb");
  EXPECT_EQ(log.str(), "a\nb");
}

TEST_F(Commands, RunMakeCommandEnds)
{
  plVardo& v = *this->Vardo;
  std::ostringstream log;
  int ret = 42;
  // An empty command gives 0, and the output pointer may be null.
  EXPECT_EQ(v.RunMakeCommand("", nullptr, &ret, nullptr, 0, log), 0);
  EXPECT_EQ(v.RunMakeCommand("sleep 5", nullptr, &ret, nullptr, 1, log),
            plsysProcess_State_Expired);
  // Neither the empty command nor the expired one writes an exit value, so the starting 42 is
  // still there.
  EXPECT_EQ(ret, 42);
  std::string output;
  EXPECT_EQ(v.RunMakeCommand("/no/such/tool", &output, &ret, nullptr, 0, log),
            plsysProcess_State_Error);
  // A program that cannot be started is reported inside the captured output, where a reader of the
  // build log would find it.
  EXPECT_NE(output.find("\n*** ERROR executing: "), std::string::npos);
  EXPECT_NE(output.find("\n***The build process failed."), std::string::npos);
  EXPECT_EQ(v.RunMakeCommand("sh -c \"kill -SEGV $$\"", &output, &ret,
                             nullptr, 0, log),
            plsysProcess_State_Exception);
  // For a child ended by a signal, ret carries the kind of exception instead of an exit value.
  EXPECT_EQ(ret, plsysProcess_Exception_Fault);
  EXPECT_NE(this->Err.str().find("There was a timeout\n"), std::string::npos);
}

TEST_F(Commands, RunTestAsAChild)
{
  plVardo& v = *this->Vardo;
  std::vector<std::string> env = { "VARDO_UNIT_MARK=set" };
  std::string output;
  int ret = -1;
  std::ostringstream log;
  // The argument list must end with a null pointer.
  std::vector<const char*> args = { "sh", "-c",
                                    "echo $VARDO_UNIT_MARK; exit 2",
                                    nullptr };
  EXPECT_EQ(v.RunTest(args, &output, &ret, &log, 0, &env),
            plsysProcess_State_Exited);
  EXPECT_EQ(ret, 2);
  EXPECT_EQ(output, "set\n");
  EXPECT_EQ(log.str(), "set\n");
  // The extra variable reaches the child only; this process must not keep it.
  EXPECT_EQ(getenv("VARDO_UNIT_MARK"), nullptr);
  args = { "sleep", "5", nullptr };
  EXPECT_EQ(v.RunTest(args, &output, &ret, nullptr, 0.2, nullptr),
            plsysProcess_State_Expired);
}

TEST_F(Commands, RunTestShowsTheOutputOfFailures)
{
  this->Options({ "--output-on-failure", "-V" });
  std::string output;
  int ret = -1;
  std::vector<const char*> args = { "sh", "-c", "echo broken; exit 1",
                                    nullptr };
  this->Vardo->RunTest(args, &output, &ret, nullptr, 0, nullptr);
  // The captured text appears once below the heading, and a blank line follows its own line end.
  EXPECT_EQ(this->Out.str(), "\n*** Test Failed:\nbroken\n\n");
}

TEST_F(Commands, TestTimeLimits)
{
  this->Options({ "-VV" });
  std::string output;
  int ret;
  std::vector<const char*> args = { "true", nullptr };
  // With no limit set, the large default is shown. A limit of the test's own replaces the general
  // one, so 30 and 5 give 5, but 1e7 is above the default and is cut down to it.
  struct
  {
    double TimeOut;
    double TestLimit;
    const char* Shown;
  } cases[] = { { 0, 0, "9.99988e+06" }, { 30, 0, "30" }, { 30, 5, "5" },
                { 0, 1e7, "9.99988e+06" } };
  for (const auto& c : cases) {
    // The search below expects the message at position 0, so each case has to start with empty
    // output.
    this->Out.str("");
    this->Vardo->SetTimeOut(c.TimeOut);
    this->Vardo->RunTest(args, &output, &ret, nullptr, c.TestLimit, nullptr);
    EXPECT_EQ(this->Out.str().find(std::string("Test timeout computed to be: ") +
                                   c.Shown + "\n"),
              0u)
      << this->Out.str();
  }
}

TEST_F(Commands, NestedRunOfThisProgram)
{
  if (!this->FindPrograms()) {
    GTEST_SKIP() << "vardo is not built";
  }
  std::string vardo = this->Vardo->GetVardoSelf();
  this->Write("s.plimo", "message(\"in ${PLIMO_CURRENT_SOURCE_DIR}\")\n"
                         "set(VARDO_RUN_CURRENT_SCRIPT OFF)\n");
  std::string output;
  int ret = -1;
  std::ostringstream log;
  std::vector<std::string> env = { "VARDO_UNIT_NESTED=1" };
  // The list holds a pointer into the string vardo, which therefore has to outlive both runs.
  std::vector<const char*> args = { vardo.c_str(), "-S", "s.plimo",
                                    "-V", nullptr };
  EXPECT_EQ(this->Vardo->RunTest(args, &output, &ret, &log, 0, &env),
            plsysProcess_State_Exited);
  EXPECT_EQ(ret, 0);
  // When the program to run is this one, the log starts with a marker line that the captured
  // output lacks.
  EXPECT_EQ(log.str(), "* Run internal Vardo\n" + output);
  EXPECT_EQ(getenv("VARDO_UNIT_NESTED"), nullptr);
  args = { vardo.c_str(), "-S", "missing.plimo", nullptr };
  this->Vardo->RunTest(args, &output, &ret, nullptr, 0, nullptr);
  // The run before left 0 in ret, so the -1 comes from the script that could not be found.
  EXPECT_EQ(ret, -1);
}

TEST_F(Commands, StopTime)
{
  plVardo& v = *this->Vardo;
  time_t now = time(nullptr);
  struct tm local = *localtime(&now);
  // Midnight counts as already past during the rest of the day, which the next-day check relies
  // on; in the first minute that would not be certain.
  if (local.tm_hour == 0 && local.tm_min == 0) {
    GTEST_SKIP() << "too close to midnight";
  }
  EXPECT_FALSE(v.SetStopTime("teatime"));
  EXPECT_FALSE(v.GetNextDayStopTime());
  EXPECT_TRUE(v.SetStopTime("00:00:00"));
  EXPECT_EQ(v.GetStopTime(), "00:00:00");
  EXPECT_TRUE(v.GetNextDayStopTime());
  // This time still lies ahead today, so a raised flag can only be left from the call before.
  EXPECT_TRUE(v.SetStopTime("23:59:59"));
  EXPECT_TRUE(v.GetNextDayStopTime()) << "the flag is never lowered";
}

} // namespace
