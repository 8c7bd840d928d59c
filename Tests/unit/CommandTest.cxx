// The command base class, break(), return() and the placeholder command.
#include "CommandsTest.h"

#include "Commands/plBreakCommand.h"
#include "Language/plExecutionStatus.h"
#include "Commands/plPendingCommand.h"
#include "Commands/plReturnCommand.h"

namespace {

TEST(Command, ClassNamesAreExactAndFollowTheBases)
{
  // The class name is matched along the whole base chain, and the comparison is case-sensitive, so
  // "plbreakcommand" fails. A null name answers false instead of being compared.
  plBreakCommand b;
  EXPECT_STREQ(b.GetNameOfClass(), "plBreakCommand");
  EXPECT_TRUE(b.IsA("plBreakCommand"));
  EXPECT_TRUE(b.IsA("plCommand"));
  EXPECT_TRUE(b.IsA("plObject"));
  EXPECT_FALSE(b.IsA("plbreakcommand"));
  EXPECT_FALSE(b.IsA("plReturnCommand"));
  EXPECT_FALSE(b.IsA(nullptr));
  EXPECT_TRUE(plReturnCommand::IsTypeOf("plCommand"));
  EXPECT_FALSE(plReturnCommand::IsTypeOf("plBreakCommand"));
}

TEST(Command, ErrorTextCarriesTheName)
{
  plReturnCommand r;
  EXPECT_STREQ(r.GetError(), "return unknown error.");
  // Asked twice on purpose: building the default text must leave the command unchanged, or the
  // second answer would carry the name twice.
  EXPECT_STREQ(r.GetError(), "return unknown error.");
  // An empty error still counts as set, so only the prefix "return " is left and the default text
  // does not come back.
  r.SetError("");
  EXPECT_STREQ(r.GetError(), "return ");
  r.SetError("went wrong");
  EXPECT_STREQ(r.GetError(), "return went wrong");
}

TEST(Command, BreakAndReturnOnlySetTheirFlag)
{
  plExecutionStatus status;
  // The commands run without a makefile and ignore the argument "x"; all they touch is the status.
  EXPECT_TRUE(plBreakCommand().InitialPass({ "x" }, status));
  EXPECT_TRUE(status.GetBreakInvoked());
  EXPECT_FALSE(status.GetReturnInvoked());
  // Without this reset the break flag would still be set when the last check expects it to be
  // false.
  status.Clear();
  EXPECT_TRUE(plReturnCommand().InitialPass({ "x" }, status));
  EXPECT_TRUE(status.GetReturnInvoked());
  EXPECT_FALSE(status.GetBreakInvoked());
}

class CommandScriptTest : public CommandsTest
{
};

TEST_F(CommandScriptTest, CloneStartsAfresh)
{
  plBreakCommand b;
  EXPECT_EQ(b.GetMakefile(), nullptr);
  b.SetMakefile(this->MF);
  b.SetError("x");
  // Clone() hands back an owning raw pointer. The makefile and the error text given to b must not
  // travel with it.
  std::unique_ptr<plCommand> c(b.Clone());
  EXPECT_STREQ(c->GetNameOfClass(), "plBreakCommand");
  EXPECT_EQ(c->GetMakefile(), nullptr);
  EXPECT_STREQ(c->GetError(), "break unknown error.");
  EXPECT_TRUE(c->GetEnabled());
}

TEST_F(CommandScriptTest, BreakAndReturnAtFileLevel)
{
  // At file level break() has no loop to leave, so b is still recorded. return() ends the script,
  // and its arguments x and y raise no message.
  EXPECT_EQ(this->Run("record(a)\nbreak()\nrecord(b)\n"), "[a][b]");
  EXPECT_EQ(this->Run("record(a)\nreturn(x y)\nrecord(b)\n"), "[a]");
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(CommandScriptTest, PlaceholderFailsWithItsName)
{
  plPendingCommand p("add_thing", true, true, true);
  // Unlike the makefile and error of an ordinary command, the name and the three flags have to
  // survive Clone().
  std::unique_ptr<plCommand> c(p.Clone());
  EXPECT_STREQ(c->GetName(), "add_thing");
  EXPECT_TRUE(c->IsScriptable());
  EXPECT_TRUE(c->IsDiscouraged());
  EXPECT_TRUE(c->HasFinalPass());

  this->Plimo->AddCommand(p.Clone());
  // The failing placeholder reports its error, but the script goes on to record b.
  EXPECT_EQ(this->Run("add_thing(1)\nrecord(b)\n"), "[b]");
  EXPECT_EQ(this->Reported(), "Plimo Error at t.plimo:1 (add_thing):\n"
                              "  add_thing is not available yet.\n\n|");
}

} // namespace
