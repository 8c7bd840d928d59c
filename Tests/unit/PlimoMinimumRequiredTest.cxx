// plimo_minimum_required(): the version check, the policy version and the
// argument errors.
#include "MakefileTestCommand.h"

#include "Commands/plPlimoMinimumRequired.h"

namespace {

// The command leaves its result in three places, and the tests look at each: the
// PLIMO_MINIMUM_REQUIRED_VERSION variable, the policy settings of the makefile, and the reported
// messages.
class PlimoMinimumRequiredTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plPlimoMinimumRequired);
  }

  // Turns an unset variable into "(undefined)", so that tables of expected values can name that
  // state.
  std::string Def(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }

  // Builds the argument errors, whose text begins with the command name. The message for a version
  // that is too new lacks that prefix, so its test builds the text itself.
  static std::string Error(std::string const& body)
  {
    return "Plimo Error at t.plimo:1 (plimo_minimum_required):\n"
           "  plimo_minimum_required " +
      body + "\n\n";
  }
};

TEST_F(PlimoMinimumRequiredTest, ClassAndNames)
{
  plPlimoMinimumRequired c;
  EXPECT_STREQ(c.GetName(), "plimo_minimum_required");
  EXPECT_TRUE(c.IsA("plPlimoMinimumRequired"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(PlimoMinimumRequiredTest, AppliesThePolicyVersion)
{
  char const* const calls[] = {
    "plimo_minimum_required(VERSION 2.6)",
    "plimo_minimum_required(VERSION 2.6 FATAL_ERROR)",
    "plimo_minimum_required(FATAL_ERROR VERSION 2.6)",
  };
  for (const char* call : calls) {
    // Reset to OLD before every call, so that NEW can only come from the call under test and not
    // from the previous round.
    this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::OLD);
    ASSERT_TRUE(this->RunScript("t.plimo", std::string(call) + "\n"));
    EXPECT_EQ(this->Def("PLIMO_MINIMUM_REQUIRED_VERSION"), "2.6") << call;
    EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW)
      << call;
    // Version 2.6 lies between the two policies: PLP0007 becomes NEW, while PLP0008 stays at WARN.
    EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0008),
              plPolicies::WARN)
      << call;
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(PlimoMinimumRequiredTest, OldVersionsMeanPolicyVersion24)
{
  // Policy version 2.4 takes every policy's default from the variables.
  this->MF->AddDefinition("PLIMO_POLICY_DEFAULT_PLP0000", "NEW");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "plimo_minimum_required(VERSION 2.2)\n"));
  // The variable keeps 2.2 as written, although the policies are set as for 2.4.
  EXPECT_EQ(this->Def("PLIMO_MINIMUM_REQUIRED_VERSION"), "2.2");
  // PLP0000 takes its value from the default variable set above; PLP0007 has no such variable and
  // stays at WARN.
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0000), plPolicies::NEW);
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::WARN);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(PlimoMinimumRequiredTest, TooNewStopsProcessing)
{
  struct Case
  {
    const char* Version;
    const char* Message;
  };
  // The second row differs from the running 2.8.4 only by a fourth component, which is enough to
  // make it newer.
  Case const cases[] = {
    { "3.0", "Plimo 3.0 or higher is required.  You are running version "
             "2.8.4" },
    { "2.8.4.1", "Plimo 2.8.4.1 or higher is required.  You are running "
                 "version 2.8.4" },
  };
  for (Case const& c : cases) {
    // Without the reset, the fatal flag left by the first case would satisfy the check in the
    // second.
    plSystemTools::ResetErrorFlags();
    this->Messages.clear();
    this->Recorded.clear();
    // EXTRA is an unknown argument, yet only the version message is expected: the version is
    // compared first and ends the command.
    this->RunScript("t.plimo", std::string("plimo_minimum_required(VERSION ") +
                      c.Version + " EXTRA)\nrecord(after)\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Version;
    EXPECT_EQ(this->Messages[0],
              std::string("Plimo Error at t.plimo:1 "
                          "(plimo_minimum_required):\n  ") +
                c.Message + "\n\n");
    EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
    EXPECT_TRUE(this->Recorded.empty());
    // The variable is set even though the requirement fails.
    EXPECT_EQ(this->Def("PLIMO_MINIMUM_REQUIRED_VERSION"), c.Version);
  }
}

TEST_F(PlimoMinimumRequiredTest, RunningVersionIsEnough)
{
  // A requirement equal to the running version is met. The second call shows that having no
  // arguments at all is accepted too.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "plimo_minimum_required(VERSION 2.8.4)\n"
                              "plimo_minimum_required()\n"));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
}

TEST_F(PlimoMinimumRequiredTest, ArgumentErrors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
    const char* Variable; // PLIMO_MINIMUM_REQUIRED_VERSION afterwards
  };
  // A keyword after VERSION is not taken as its value, so the second row fails like the first. In
  // the third, "2" is stored before it is found to be unparsable, and in the fourth 2.6 is stored
  // before EXTRA is rejected, so both leave the variable set.
  Case const cases[] = {
    { "plimo_minimum_required(VERSION)", "called with no value for VERSION.",
      "(undefined)" },
    { "plimo_minimum_required(VERSION FATAL_ERROR)",
      "called with no value for VERSION.", "(undefined)" },
    { "plimo_minimum_required(VERSION 2)", "could not parse VERSION \"2\".",
      "2" },
    { "plimo_minimum_required(VERSION 2.6 EXTRA)",
      "called with unknown argument \"EXTRA\".", "2.6" },
    { "plimo_minimum_required(EXTRA)",
      "called with unknown argument \"EXTRA\".", "(undefined)" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    // Otherwise the 2.6 stored by the fourth case would still be there for the fifth, which
    // expects the variable to be undefined.
    this->MF->RemoveDefinition("PLIMO_MINIMUM_REQUIRED_VERSION");
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], Error(c.Error)) << c.Call;
    EXPECT_EQ(this->Def("PLIMO_MINIMUM_REQUIRED_VERSION"), c.Variable)
      << c.Call;
  }
}

} // namespace
