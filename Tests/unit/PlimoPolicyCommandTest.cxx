// plimo_policy(): SET, GET, PUSH, POP, VERSION and their errors.
#include "MakefileTestCommand.h"

#include "Commands/plPlimoPolicyCommand.h"

namespace {

// Feeds short scripts to the plimo_policy command and checks what they leave behind: variables,
// policy statuses, error messages and recorded calls. The fixture registers the command on top of
// the inherited set-up, a test passes its script to RunScript under the name t.plimo, and Def and
// Status read the outcome back from the directory state. Messages keeps growing across the runs of
// one test, so a check for an exact count needs it empty beforehand.
class PlimoPolicyCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plPlimoPolicyCommand);
  }

  // Keeps a variable that holds an empty text apart from one that was never set. GET on an unset
  // policy yields the first, a failed GET the second. It also avoids building a std::string from
  // null, which is undefined.
  std::string Def(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }

  plPolicies::PolicyStatus Status(plPolicies::PolicyID id)
  {
    return this->MF->GetPolicyStatus(id);
  }

  // Fits only messages whose text begins with the command's name. The two-space indent and the
  // closing blank line belong to the expected text, since callers compare whole messages.
  static std::string Error(std::string const& body)
  {
    return "Plimo Error at t.plimo:1 (plimo_policy):\n  plimo_policy " +
      body + "\n\n";
  }
};

TEST_F(PlimoPolicyCommandTest, ClassAndNames)
{
  plPlimoPolicyCommand c;
  EXPECT_STREQ(c.GetName(), "plimo_policy");
  EXPECT_TRUE(c.IsA("plPlimoPolicyCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(PlimoPolicyCommandTest, SetAndGet)
{
  // GET on a policy nobody has set defines the variable as empty, although the status of such a
  // policy reads as WARN.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "plimo_policy(GET PLP0011 UNSET)\n"
                              "plimo_policy(SET PLP0011 NEW)\n"
                              "plimo_policy(GET PLP0011 N)\n"
                              "plimo_policy(SET PLP0011 OLD)\n"
                              "plimo_policy(GET PLP0011 O)\n"));
  EXPECT_EQ(this->Def("UNSET"), "");
  EXPECT_EQ(this->Def("N"), "NEW");
  EXPECT_EQ(this->Def("O"), "OLD");
  EXPECT_EQ(this->Status(plPolicies::PLP0011), plPolicies::OLD);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(PlimoPolicyCommandTest, PushAndPop)
{
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "plimo_policy(SET PLP0003 OLD)\n"
                              "plimo_policy(PUSH)\n"
                              "plimo_policy(SET PLP0003 NEW)\n"
                              "plimo_policy(GET PLP0003 INNER)\n"
                              "plimo_policy(POP)\n"));
  EXPECT_EQ(this->Def("INNER"), "NEW");
  EXPECT_EQ(this->Status(plPolicies::PLP0003), plPolicies::OLD);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // The first script balanced its own PUSH, so this POP finds nothing to remove. The error does
  // not stop the script: RunScript still succeeds and the second command is recorded.
  ASSERT_TRUE(this->RunScript("t.plimo", "plimo_policy(POP)\nrecord(after)\n"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (plimo_policy):\n"
            "  plimo_policy POP without matching PUSH\n\n");
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[after]" });
}

TEST_F(PlimoPolicyCommandTest, Version)
{
  // Version 2.6 covers PLP0007 but not PLP0008, which arrives with 2.6.1 and therefore keeps WARN.
  ASSERT_TRUE(this->RunScript("t.plimo", "plimo_policy(VERSION 2.6)\n"));
  EXPECT_EQ(this->Status(plPolicies::PLP0007), plPolicies::NEW);
  EXPECT_EQ(this->Status(plPolicies::PLP0008), plPolicies::WARN);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // The policy table reports a refused version; the command goes on.
  ASSERT_TRUE(this->RunScript("t.plimo", "plimo_policy(VERSION 2.2)\n"
                                         "record(after)\n"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].find("Plimo Error at t.plimo:1 (plimo_policy):\n"
                                   "  An attempt was made to set the policy "
                                   "version of Plimo to something earlier"),
            0u)
    << this->Messages[0];
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[after]" });
  // Both scripts ran on the same directory state, and the refused 2.2 left the settings made by
  // 2.6 in place.
  EXPECT_EQ(this->Status(plPolicies::PLP0007), plPolicies::NEW);
}

TEST_F(PlimoPolicyCommandTest, UnknownPolicyIsReportedOnce)
{
  this->RunScript("t.plimo", "plimo_policy(SET PLP9999 NEW)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  // Spelled out in full because this text lacks the "plimo_policy" prefix that Error would add.
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (plimo_policy):\n"
            "  Policy \"PLP9999\" is not known to this version of Plimo.\n\n");
}

TEST_F(PlimoPolicyCommandTest, ArgumentErrors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  // Keywords are case-sensitive, so "set" is refused, and WARN is no value for SET even though it
  // is a status that can be read.
  Case const cases[] = {
    { "plimo_policy()", "requires at least one argument." },
    { "plimo_policy(set PLP0011 NEW)", "given unknown first argument \"set\"" },
    { "plimo_policy(SET PLP0011)",
      "SET must be given exactly 2 additional arguments." },
    { "plimo_policy(SET PLP0011 WARN)",
      "SET given unrecognized policy status \"WARN\"" },
    { "plimo_policy(GET PLP0011)",
      "GET must be given exactly 2 additional arguments." },
    { "plimo_policy(GET PLP9999 V)",
      "GET given policy \"PLP9999\" which is not known to this version\n"
      "  of Plimo." },
    { "plimo_policy(PUSH x)", "PUSH may not be given additional arguments." },
    { "plimo_policy(POP x)", "POP may not be given additional arguments." },
    { "plimo_policy(VERSION)", "VERSION not given an argument" },
    { "plimo_policy(VERSION 2.6 2.8)", "VERSION given too many arguments" },
  };
  for (Case const& c : cases) {
    // Without this the second case would already find two messages, and index 0 would show the
    // report of the first.
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], Error(c.Error)) << c.Call;
  }
  // The cases share one directory state, so these two checks cover the whole loop: the failed GET
  // defined no variable and no refused SET changed PLP0011.
  EXPECT_EQ(this->Def("V"), "(undefined)");
  EXPECT_EQ(this->Status(plPolicies::PLP0011), plPolicies::WARN);
}

} // namespace
