// exec_program(): programs run through the shell, their echo, output,
// exit values and the working directory.
#include "MakefileTestCommand.h"

#include "Commands/plExecProgramCommand.h"

#include "ostra/SystemTools.h"

#include <sys/stat.h>

namespace {

// Runs scripts against a real exec_program command and gathers in Stdout what would go to standard
// output, so a test can tell echoed text from captured text.
class ExecProgramCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plExecProgramCommand);
    // The callback is a plain function pointer, so the fixture travels along as the data argument
    // and Out casts it back.
    plSystemTools::SetStdoutCallback(&ExecProgramCommandTest::Out, this);
  }
  void TearDown() override
  {
    // The callback holds a pointer to this fixture and has to be removed before the fixture is
    // destroyed, or later output would go through a dangling pointer.
    plSystemTools::SetStdoutCallback(nullptr);
    MakefileTest::TearDown();
  }

  static void Out(const char* text, int length, void* data)
  {
    static_cast<ExecProgramCommandTest*>(data)->Stdout.append(text, length);
  }

  // Keeps a variable that was never set apart from one set to the empty text.
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "<undefined>";
  }

  std::string Stdout;
};

TEST_F(ExecProgramCommandTest, ClassAndNames)
{
  plExecProgramCommand c;
  EXPECT_STREQ(c.GetName(), "exec_program");
  EXPECT_TRUE(c.IsA("plExecProgramCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Deprecated.  Use the execute_process() command instead.");
}

TEST_F(ExecProgramCommandTest, CapturesTrimmedOutputAndExitValue)
{
  // The shell sees printf %s, a b and printf repeats its format for each word, hence "a,b,". The
  // last call writes to standard error, and its text still lands in the variable because both
  // streams are joined.
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "exec_program(echo ARGS hello OUTPUT_VARIABLE out RETURN_VALUE rv)\n"
    "exec_program(\"exit 4\" RETURN_VALUE four OUTPUT_VARIABLE none)\n"
    "exec_program(printf ARGS %s, \"a b\" OUTPUT_VARIABLE split)\n"
    "exec_program(echo OUTPUT_VARIABLE blank)\n"
    "exec_program(\"/bin/sh -c 'echo oops 1>&2'\" OUTPUT_VARIABLE merged)\n"));
  EXPECT_EQ(this->Var("out"), "hello");
  EXPECT_EQ(this->Var("rv"), "0");
  EXPECT_EQ(this->Var("four"), "4");
  EXPECT_EQ(this->Var("none"), "");
  // Arguments are not quoted: "a b" reaches the program as two words.
  EXPECT_EQ(this->Var("split"), "a,b,");
  // Output made only of blanks is kept as it is.
  EXPECT_EQ(this->Var("blank"), "\n");
  EXPECT_EQ(this->Var("merged"), "oops");
  // With an output variable neither the command line nor its output is shown.
  EXPECT_EQ(this->Stdout, "");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(ExecProgramCommandTest, EchoesTheShellCommandWithoutOutputVariable)
{
  // The test does not create this directory; the command has to, including the missing parent.
  std::string work = this->Dir + "/work/deeper";
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "exec_program(echo ARGS hi)\n"
                              "exec_program(pwd " +
                                work +
                                " RETURN_VALUE rv)\n"
                                "exec_program(echo ARGS last "
                                "OUTPUT_VARIABLE)\n"));
  // Two blanks stand before 2>&1 when ARGS is given and one when it is not. The last call names no
  // variable after OUTPUT_VARIABLE, so it echoes and shows its output as if the keyword were
  // absent.
  EXPECT_EQ(this->Stdout, "running echo hi  2>&1\nhi\n"
                          "running cd \"" +
              work + "\" && pwd 2>&1\n" +
              plsys::SystemTools::GetRealPath(work.c_str()) +
              "\n"
              "running echo last  2>&1\nlast\n");
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(work.c_str()));
  EXPECT_EQ(this->Var("rv"), "0");
}

// The directory is quoted for the shell: its name cannot run anything.
TEST_F(ExecProgramCommandTest, DirectoryNameCannotChangeTheCommand)
{
  // The marker file would appear if the shell expanded either the $( ) or the backquote part of
  // the name. The double quote in the name would end a simple quoted string early.
  std::string marker = this->Dir + "/pwned";
  std::string work =
    this->Dir + "/w$(touch " + marker + ")`touch " + marker + "`\"x";
  // Going through a variable keeps the blanks and quotes of the name out of the script's own
  // syntax.
  this->MF->AddDefinition("WORK", work.c_str());
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "exec_program(pwd ${WORK} OUTPUT_VARIABLE o "
                              "RETURN_VALUE rv)\n"));
  EXPECT_FALSE(plsys::SystemTools::FileExists(marker.c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(work.c_str()));
  EXPECT_EQ(this->Var("rv"), "0");
  EXPECT_EQ(this->Var("o"), plsys::SystemTools::GetRealPath(work.c_str()));
}

TEST_F(ExecProgramCommandTest, ProgramPathWithBlankNeedsArgs)
{
  // With ARGS the path counts as one program name, blank included, and the script prints "ran x".
  // Without ARGS the text is taken as a whole command line, so the shell splits it at the blank
  // and fails to find the first part.
  std::string dir = this->Dir + "/my dir";
  ASSERT_TRUE(plsys::SystemTools::MakeDirectory(dir.c_str()));
  std::string prog = this->Write("my dir/prog", "#!/bin/sh\necho ran $1\n");
  ASSERT_EQ(chmod(prog.c_str(), 0755), 0);
  this->MF->AddDefinition("PROG", prog.c_str());
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "exec_program(${PROG} ARGS x OUTPUT_VARIABLE with RETURN_VALUE r1)\n"
    "exec_program(${PROG} OUTPUT_VARIABLE without RETURN_VALUE r2)\n"));
  EXPECT_EQ(this->Var("with"), "ran x");
  EXPECT_EQ(this->Var("r1"), "0");
  EXPECT_NE(this->Var("r2"), "0");
}

TEST_F(ExecProgramCommandTest, ShellEndedBySignalGivesMinusOne)
{
  // The shell replaces $$ with its own process number and so kills itself. There is no exit value
  // to report then: the result is -1 and the output variable holds the reason.
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "exec_program(\"kill -9 $$\" OUTPUT_VARIABLE o "
               "RETURN_VALUE rv)\n"));
  EXPECT_EQ(this->Var("rv"), "-1");
  EXPECT_EQ(this->Var("o"), "Process terminated due to SIGKILL");
}

TEST_F(ExecProgramCommandTest, Errors)
{
  const char* const calls[] = {
    "exec_program()",
    "exec_program(echo OUTPUT_VARIABLE a OUTPUT_VARIABLE b)",
    "exec_program(echo RETURN_VALUE a RETURN_VALUE b)",
  };
  for (const char* call : calls) {
    // Messages and Stdout collect over the whole test, so both are emptied to let each call be
    // judged alone.
    this->Messages.clear();
    this->Stdout.clear();
    this->RunScript("t.plimo", std::string(call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << call;
    EXPECT_EQ(this->Messages[0],
              "Plimo Error at t.plimo:1 (exec_program):\n"
              "  exec_program called with incorrect number of arguments\n\n");
    EXPECT_EQ(this->Stdout, "") << call;
  }
}

} // namespace
