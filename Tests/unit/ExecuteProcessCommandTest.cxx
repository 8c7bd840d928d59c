// execute_process(): pipelines of real children, routing of their streams,
// time limits, results and argument errors.
#include "MakefileTestCommand.h"

#include "Commands/plExecuteProcessCommand.h"
#include "System/plBlockText.h"

#include "ostra/SystemTools.h"

#include <chrono>

namespace {

// Runs scripts against a real execute_process command. Child output that no option captures or
// redirects arrives in Stdout through the output callback.
class ExecuteProcessCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plExecuteProcessCommand);
    plSystemTools::SetStdoutCallback(&ExecuteProcessCommandTest::Out, this);
  }
  void TearDown() override
  {
    // Takes the callback away while the fixture still exists, since it was registered with this as
    // its data.
    plSystemTools::SetStdoutCallback(nullptr);
    MakefileTest::TearDown();
  }

  static void Out(const char* text, int length, void* data)
  {
    static_cast<ExecuteProcessCommandTest*>(data)->Stdout.append(text,
                                                                 length);
  }

  // The marker text lets a test see that a variable was left unset, which an empty string could
  // not show.
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "<undefined>";
  }

  // Returns the whole file. A file that cannot be opened gives an empty string, so callers compare
  // with text that is not empty.
  std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str());
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }

  std::string Stdout;
};

TEST_F(ExecuteProcessCommandTest, ClassAndNames)
{
  plExecuteProcessCommand c;
  EXPECT_STREQ(c.GetName(), "execute_process");
  EXPECT_STREQ(c.GetNameOfClass(), "plExecuteProcessCommand");
  EXPECT_TRUE(c.IsA("plExecuteProcessCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.IsDiscouraged());
  EXPECT_FALSE(c.HasFinalPass());
  // Clone returns a new object that the caller has to delete, which the unique_ptr does here.
  std::unique_ptr<plCommand> clone(c.Clone());
  EXPECT_TRUE(clone->IsA("plExecuteProcessCommand"));
}

TEST_F(ExecuteProcessCommandTest, CapturesBothStreamsAndExitValue)
{
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND /bin/sh -c \"echo out; echo err 1>&2; exit 3\"\n"
    "  OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)\n"));
  // Without a strip option the final newline stays, and each stream reaches its own variable.
  EXPECT_EQ(this->Var("o"), "out\n");
  EXPECT_EQ(this->Var("e"), "err\n");
  EXPECT_EQ(this->Var("r"), "3");
  EXPECT_EQ(this->Stdout, "");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(ExecuteProcessCommandTest, SameVariableMergesInArrivalOrder)
{
  // The error strip setting has no effect on the merged text.
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND /bin/sh -c "
    "\"echo a; sleep 0.2; echo b 1>&2; sleep 0.2; echo c\"\n"
    "  OUTPUT_VARIABLE v ERROR_VARIABLE v ERROR_STRIP_TRAILING_WHITESPACE)\n"
    "execute_process(COMMAND /bin/sh -c \"echo x 1>&2\"\n"
    "  OUTPUT_VARIABLE w ERROR_VARIABLE w\n"
    "  OUTPUT_STRIP_TRAILING_WHITESPACE)\n"));
  // The pauses keep the three writes apart, so that their order of arrival is certain. The newline
  // at the end survives although the error strip option is given. In the second call the output
  // strip option shortens "x\n" to "x" even though the text came from standard error: for merged
  // text the output setting decides.
  EXPECT_EQ(this->Var("v"), "a\nb\nc\n");
  EXPECT_EQ(this->Var("w"), "x");
}

TEST_F(ExecuteProcessCommandTest, PipelineResultIsThatOfTheLastProcess)
{
  // A failing first process leaves no trace in the result: false before true gives 0, while true
  // before false gives 1.
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND echo hello COMMAND tr a-z A-Z\n"
    "  OUTPUT_VARIABLE o RESULT_VARIABLE r)\n"
    "execute_process(COMMAND false COMMAND true RESULT_VARIABLE r1)\n"
    "execute_process(COMMAND true COMMAND false RESULT_VARIABLE r2)\n"));
  EXPECT_EQ(this->Var("o"), "HELLO\n");
  EXPECT_EQ(this->Var("r"), "0");
  EXPECT_EQ(this->Var("r1"), "0");
  EXPECT_EQ(this->Var("r2"), "1");
}

TEST_F(ExecuteProcessCommandTest, UncapturedOutputGoesThroughTheOutputSink)
{
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "execute_process(COMMAND echo shown)\n"
                              "execute_process(COMMAND echo hidden "
                              "OUTPUT_QUIET)\n"));
  // Exactly one line is expected, so this also checks that OUTPUT_QUIET keeps its text away from
  // the callback.
  EXPECT_EQ(this->Stdout, "shown\n");
}

TEST_F(ExecuteProcessCommandTest, QuietAndFilesLeaveTheVariablesEmpty)
{
  std::string in = this->Write("in.txt", "from file\n");
  std::string out = this->Dir + "/build/out.txt";
  std::string err = this->Dir + "/build/err.txt";
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND echo q OUTPUT_QUIET OUTPUT_VARIABLE q)\n"
    "execute_process(COMMAND cat INPUT_FILE " + in + " OUTPUT_FILE " + out +
      " OUTPUT_VARIABLE o)\n"
      "execute_process(COMMAND /bin/sh -c \"echo bad 1>&2\" ERROR_FILE " +
      err + " ERROR_VARIABLE e)\n"
            "execute_process(COMMAND /bin/sh -c \"echo gone 1>&2\" "
            "ERROR_QUIET ERROR_VARIABLE g)\n"));
  // The variable is set to the empty text, not left alone; otherwise Var would return its marker.
  // The same holds for streams that go to a file.
  EXPECT_EQ(this->Var("q"), "");
  EXPECT_EQ(this->Var("o"), "");
  EXPECT_EQ(this->Read(out), "from file\n");
  EXPECT_EQ(this->Var("e"), "");
  EXPECT_EQ(this->Read(err), "bad\n");
  EXPECT_EQ(this->Var("g"), "");
  EXPECT_EQ(this->Stdout, "");
}

TEST_F(ExecuteProcessCommandTest, WorkingDirectory)
{
  std::string sub = this->Dir + "/sub";
  ASSERT_TRUE(plsys::SystemTools::MakeDirectory(sub.c_str()));
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "execute_process(COMMAND pwd WORKING_DIRECTORY " +
                                sub +
                                " OUTPUT_VARIABLE o "
                                "OUTPUT_STRIP_TRAILING_WHITESPACE)\n"));
  // pwd may print the path with symbolic links resolved, so the expected path is resolved in the
  // same way.
  EXPECT_EQ(this->Var("o"), plsys::SystemTools::GetRealPath(sub.c_str()));
}

TEST_F(ExecuteProcessCommandTest, FailuresOfTheChildAreOnlyResults)
{
  // RunScript still succeeds: a program that is missing, crashes or cannot enter its directory is
  // reported through RESULT_VARIABLE and adds no message.
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND /no/such/program RESULT_VARIABLE missing)\n"
    "execute_process(COMMAND /bin/sh -c \"kill -SEGV $$\" "
    "RESULT_VARIABLE crash)\n"
    "execute_process(COMMAND pwd WORKING_DIRECTORY /no/such/dir "
    "RESULT_VARIABLE nodir)\n"
    "execute_process(COMMAND echo x OUTPUT_VARIABLE same "
    "RESULT_VARIABLE same)\n"));
  EXPECT_EQ(this->Var("missing"), "No such file or directory");
  EXPECT_EQ(this->Var("crash"), "Segmentation fault");
  // The exact text for a missing directory is left open; it has to be set and must not look like
  // success.
  EXPECT_NE(this->Var("nodir"), "0");
  EXPECT_NE(this->Var("nodir"), "<undefined>");
  // One name is used for both output and result. The value is "0" and not "x\n", so the result is
  // written after the output.
  EXPECT_EQ(this->Var("same"), "0");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(ExecuteProcessCommandTest, TimeoutEndsThePipeline)
{
  // A steady clock is used because a change of the system time must not affect the measured span.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "execute_process(COMMAND sleep 10 TIMEOUT 0.5s "
                              "RESULT_VARIABLE r)\n"));
  double seconds = std::chrono::duration<double>(
                     std::chrono::steady_clock::now() - start)
                     .count();
  EXPECT_EQ(this->Var("r"), "Process terminated due to timeout");
  // The bound lies between the limit of 0.5 seconds and the 10 seconds of the child. It leaves
  // room for a slow machine and still proves that the child was not waited for.
  EXPECT_LT(seconds, 5.0);
}

TEST_F(ExecuteProcessCommandTest, ZeroNegativeAndEmptyTimeoutsMeanNoLimit)
{
  // If any of these values counted as a limit that is already over, the result would be the
  // timeout text and not "0". The short sleep gives such a limit time to strike.
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "execute_process(COMMAND sleep 0.1 TIMEOUT 0 RESULT_VARIABLE a)\n"
    "execute_process(COMMAND sleep 0.1 TIMEOUT -1 RESULT_VARIABLE b)\n"
    "execute_process(COMMAND sleep 0.1 TIMEOUT \"\" RESULT_VARIABLE c)\n"));
  EXPECT_EQ(this->Var("a"), "0");
  EXPECT_EQ(this->Var("b"), "0");
  EXPECT_EQ(this->Var("c"), "0");
}

TEST_F(ExecuteProcessCommandTest, ArgumentErrors)
{
  // A keyword ends the argument list of the COMMAND before it. So c after OUTPUT_QUIET belongs to
  // nothing and is unknown, and a COMMAND followed at once by OUTPUT_QUIET has no value. An option
  // at the end of the call lacks its value.
  struct Case
  {
    const char* Args;
    const char* Error;
  };
  Case const cases[] = {
    { "", "called with incorrect number of arguments" },
    { "COMMAND echo OUTPUT_VARIABLE",
      " called with no value for OUTPUT_VARIABLE." },
    { "COMMAND echo TIMEOUT", " called with no value for TIMEOUT." },
    { "COMMAND echo ERROR_FILE", " called with no value for ERROR_FILE." },
    { "COMMAND a b OUTPUT_QUIET c", " given unknown argument \"c\"." },
    { "x COMMAND echo", " given unknown argument \"x\"." },
    { "OUTPUT_QUIET", " called with no COMMAND argument." },
    { "COMMAND echo COMMAND OUTPUT_QUIET",
      " given COMMAND argument with no value." },
    { "COMMAND echo TIMEOUT abc",
      " called with TIMEOUT value that could not be parsed." },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    // The return value is not looked at; the single message and the flag below decide the case.
    this->RunScript("t.plimo",
                    std::string("execute_process(") + c.Args + ")\n");
    // The message layout folds the blank the text begins with.
    std::string error = c.Error[0] == ' ' ? c.Error + 1 : c.Error;
    ASSERT_EQ(this->Messages.size(), 1u) << c.Args;
    EXPECT_EQ(this->Messages[0],
              "Plimo Error at t.plimo:1 (execute_process):\n"
              "  execute_process " +
                error + "\n\n")
      << c.Args;
    // Argument errors are not fatal, unlike the refusal in the source tree test. The flags are
    // global, so they are reset before the next case.
    EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
    plSystemTools::ResetErrorFlags();
  }
}

TEST_F(ExecuteProcessCommandTest, OutputValueKeywordTakesAnyWord)
{
  // The word after OUTPUT_VARIABLE is taken as the name before keywords are looked for, so COMMAND
  // becomes a variable and does not start a second process.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "execute_process(COMMAND echo hi "
                              "OUTPUT_VARIABLE COMMAND)\n"));
  EXPECT_EQ(this->Var("COMMAND"), "hi\n");
}

// Both files a child writes are guarded against writes into the source
// tree; the refusal is fatal and nothing runs.
TEST_F(ExecuteProcessCommandTest, SourceTreeGuardCoversBothFiles)
{
  // The build directory lies inside the source directory here. The guard must refuse files
  // directly under Dir and yet allow those under Dir/build, which the last part of the test
  // checks.
  this->MF->SetHomeDirectory(this->Dir.c_str());
  this->MF->SetHomeOutputDirectory((this->Dir + "/build").c_str());
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  for (const char* key : { "OUTPUT_FILE", "ERROR_FILE" }) {
    this->Messages.clear();
    // The refusal in the first round sets the fatal flag, which is global. It is cleared so that
    // the second round has to raise it again by itself.
    plSystemTools::ResetErrorFlags();
    std::string file = this->Dir + "/src-" + key;
    // The set command after the refused call shows whether the script goes on; "after" must stay
    // undefined.
    this->RunScript("t.plimo", std::string("execute_process(COMMAND echo x ") +
                                 key + " " + file +
                                 " RESULT_VARIABLE r)\nset(after 1)\n");
    ASSERT_EQ(this->Messages.size(), 1u) << key;
    EXPECT_EQ(this->Messages[0],
              "Plimo Error at t.plimo:1 (execute_process):\n"
              "  execute_process attempted to output into a file:\n  " +
                file + " into a source directory.\n\n");
    EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
    EXPECT_FALSE(plsys::SystemTools::FileExists(file.c_str()));
    // Even the result variable stays unset, because the refusal comes before any child is started.
    EXPECT_EQ(this->Var("r"), "<undefined>");
    EXPECT_EQ(this->Var("after"), "<undefined>");
  }
  // Clears the fatal flag left by the loop, so that the permitted write starts from a normal
  // state.
  plSystemTools::ResetErrorFlags();
  std::string inBuild = this->Dir + "/build/ok.txt";
  ASSERT_TRUE(this->RunScript("t.plimo", "execute_process(COMMAND echo x "
                                         "OUTPUT_FILE " +
                                           inBuild + ")\n"));
  EXPECT_EQ(this->Read(inBuild), "x\n");
}

// Checks the text conversion on its own, without processes: bytes are appended in blocks and then
// finished into one string. It needs no fixture.
TEST(ExecuteProcessFixTextTest, Table)
{
  struct Case
  {
    std::string In;
    bool Strip;
    std::string Out;
  };
  // A carriage return directly before a newline goes and other ones stay, so "\r\r\n\r" becomes
  // "\r\n\r". Zero bytes are dropped, but one between the two characters keeps them from being a
  // pair: "a\r\0\nb" gives "a\r\nb". Stripping removes trailing ASCII blanks and leaves the byte
  // \xa0 alone. Texts with zero bytes need the explicit length, or the string would end at the
  // first one.
  Case const cases[] = {
    { "a\r\nb\r\n", false, "a\nb\n" },
    { "a\r\nb\r\n", true, "a\nb" },
    { "a\rb\r", false, "a\rb\r" },
    { std::string("a\0b\0", 4), false, "ab" },
    { std::string("a\r\0\nb", 5), false, "a\r\nb" },
    { " \t\n\v\f\r", true, "" },
    { "x\xa0", true, "x\xa0" },
    { "", true, "" },
    { "\r\r\n\r", false, "\r\n\r" },
    { std::string("\r\0", 2), true, "" },
  };
  // Whole, and cut in two at every place, as the blocks of a pipe may be.
  for (Case const& c : cases) {
    // Runs up to and including the full size, so the first or the second block is empty at the two
    // ends, and the empty text is tried once.
    for (std::size_t cut = 0; cut <= c.In.size(); ++cut) {
      plBlockText text;
      // Carries the state from one block to the next. If "a\r\nb" is cut after the \r, the first
      // call cannot know yet whether a newline follows. The same variable must therefore go to
      // both Append calls and to Finish, starting as false.
      bool cr = false;
      plExecuteProcessCommandAppend(text, cr, c.In.data(),
                                    static_cast<int>(cut));
      plExecuteProcessCommandAppend(text, cr, c.In.data() + cut,
                                    static_cast<int>(c.In.size() - cut));
      // A carriage return at the very end has no successor to settle it, so Finish has to:
      // "a\rb\r" keeps its last byte when not stripped.
      EXPECT_EQ(plExecuteProcessCommandFinish(text, cr, c.Strip), c.Out)
        << "case " << c.In << " cut at " << cut;
      // Finish also empties the collected text, which leaves nothing behind in the buffer.
      EXPECT_EQ(text.Size(), 0u);
    }
  }
}

} // namespace
