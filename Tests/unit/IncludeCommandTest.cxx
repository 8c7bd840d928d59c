// include(): files, modules, the result variable and the keyword errors.
#include "MakefileTestCommand.h"

#include "Commands/plIncludeCommand.h"
#include "Commands/plMessageCommand.h"
#include "Commands/plPlimoPolicyCommand.h"
#include "Commands/plSetCommand.h"

namespace {

class IncludeCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plIncludeCommand);
    this->Plimo->AddCommand(new plSetCommand);
    this->Plimo->AddCommand(new plMessageCommand);
    this->Plimo->AddCommand(new plPlimoPolicyCommand);
  }

  std::string Def(const char* name)
  {
    // A null result becomes "(undefined)", which keeps an unset variable apart from an empty one
    // and avoids building a string from null.
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }
};

TEST_F(IncludeCommandTest, ClassAndNames)
{
  plIncludeCommand c;
  EXPECT_STREQ(c.GetName(), "include");
  EXPECT_TRUE(c.IsA("plIncludeCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(IncludeCommandTest, RunsTheFileInTheCurrentScope)
{
  std::string inc = this->Write("inc.txt", "set(V in)\nrecord(in)\n");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "include(inc.txt RESULT_VARIABLE R)\n"
                              "record(after)\n"));
  // V was set inside inc.txt and is visible here, so the file ran in the caller's scope and not in
  // one of its own. R receives the path that Write returned, not the bare name given in the call.
  EXPECT_EQ(this->Def("V"), "in");
  EXPECT_EQ(this->Def("R"), inc);
  std::vector<std::string> expected = { "[in]", "[after]" };
  EXPECT_EQ(this->Recorded, expected);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(IncludeCommandTest, MissingFile)
{
  // OPTIONAL only silences the error: R is set to NOTFOUND here, and so is S in the call without
  // OPTIONAL, which then reports one error.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "include(nosuch OPTIONAL RESULT_VARIABLE R)\n"));
  EXPECT_EQ(this->Def("R"), "NOTFOUND");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  this->RunScript("t.plimo", "include(nosuch RESULT_VARIABLE S)\n");
  EXPECT_EQ(this->Def("S"), "NOTFOUND");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (include):\n"
            "  include could not find load file:\n\n"
            "    nosuch\n\n");
}

TEST_F(IncludeCommandTest, ModulesAreSearchedFirst)
{
  ASSERT_EQ(mkdir((this->Dir + "/m1").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((this->Dir + "/m2").c_str(), 0777), 0);
  std::string foo = this->Write("m2/Foo.plimo", "set(FROM m2)\n");
  this->Write("Foo", "set(FROM plain)\n");
  this->Write("Bar.plimo", "set(BAR plain)\n");
  // The name Foo is looked up as Foo.plimo in the listed directories in turn; m1 is empty and m2
  // has it, so the plain file Foo loses. Bar.plimo is not found there and is read as a plain file.
  this->MF->AddDefinition("PLIMO_MODULE_PATH",
                          (this->Dir + "/m1;" + this->Dir + "/m2").c_str());
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "include(Foo RESULT_VARIABLE R)\n"
                              "include(Bar.plimo)\n"));
  EXPECT_EQ(this->Def("FROM"), "m2");
  EXPECT_EQ(this->Def("R"), foo);
  EXPECT_EQ(this->Def("BAR"), "plain");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(IncludeCommandTest, NoPolicyScopeKeepsTheSettings)
{
  this->Write("p.plimo", "plimo_policy(SET PLP0003 NEW)\n");
  // NO_POLICY_SCOPE lets the policy set inside p.plimo stay in force after the include, which the
  // next check reads from the makefile.
  ASSERT_TRUE(this->RunScript("t.plimo", "include(p.plimo NO_POLICY_SCOPE)\n"));
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0003), plPolicies::NEW);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(IncludeCommandTest, FatalErrorInTheFileAddsNothing)
{
  // set(NOT reached) would define a variable named NOT. That it stays undefined shows that the
  // file stopped at the message, and the empty Recorded shows that the including script stopped
  // too.
  this->Write("f.plimo", "message(FATAL_ERROR stop)\nset(NOT reached)\n");
  this->RunScript("t.plimo", "include(f.plimo)\nrecord(after)\n");
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_NE(this->Messages[0].find("  stop\n"), std::string::npos);
  EXPECT_EQ(this->Def("NOT"), "(undefined)");
  EXPECT_TRUE(this->Recorded.empty());
}

TEST_F(IncludeCommandTest, ArgumentErrors)
{
  this->Write("f.txt", "record(read)\n");
  struct Case
  {
    const char* Call;
    const char* Error; // as the driver wraps it; null: succeeds
  };
  // A second word that is no keyword is ignored, but after OPTIONAL it is an error. Four arguments
  // are the limit: the call with five fails on the count, while RESULT_VARIABLE A RESULT_VARIABLE
  // after the file name gets as far as the keyword check.
  Case const cases[] = {
    { "include(f.txt junk)", nullptr },
    { "include(f.txt NO_POLICY_SCOPE NO_POLICY_SCOPE)", nullptr },
    { "include()",
      "called with wrong number of arguments.  "
      "Include only takes one\n  file." },
    { "include(f.txt OPTIONAL RESULT_VARIABLE R NO_POLICY_SCOPE)",
      "called with wrong number of arguments.  "
      "Include only takes one\n  file." },
    { "include(f.txt OPTIONAL junk)", "called with invalid argument: junk" },
    { "include(f.txt RESULT_VARIABLE)",
      "called with no value for RESULT_VARIABLE." },
    { "include(f.txt OPTIONAL OPTIONAL)",
      "called with invalid arguments: OPTIONAL used twice" },
    { "include(f.txt RESULT_VARIABLE A RESULT_VARIABLE)",
      "called with invalid arguments: only one result variable allowed" },
  };
  for (Case const& c : cases) {
    // Both lists grow with each run, so without clearing the counts would include earlier cases.
    this->Messages.clear();
    this->Recorded.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    if (!c.Error) {
      EXPECT_TRUE(this->Messages.empty()) << c.Call << this->AllMessages();
      EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[read]" });
      continue;
    }
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0],
              std::string("Plimo Error at t.plimo:1 (include):\n  include ") +
                c.Error + "\n\n");
    // A refused call must not have read f.txt, which would have recorded "[read]".
    EXPECT_TRUE(this->Recorded.empty()) << c.Call;
  }
}

} // namespace
