// The policy table and the policy stack of a directory state.
#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Documentation/plDocumentationEntry.h"
#include "Language/plPolicies.h"

namespace {

// Checks the policy table by itself and then the stack of settings that a directory state keeps on
// top of it. The plain tests need only a plPolicies object, while the others work on the fixture's
// MF, change it through SetPolicy, SetPolicyVersion, PushPolicy and PopPolicy, and read it back
// with GetPolicyStatus or, for the whole table at once, as a string from Statuses. Errors are
// counted in Messages, so tests that provoke several clear it in between. Later tests cover child
// directories, included scripts and the destruction of a state with entries left over.
typedef MakefileTest PoliciesTest;

// The status of every policy in id order, one letter each (O, W or N).
std::string Statuses(plMakefile* mf)
{
  std::string s;
  for (int i = 0; i < plPolicies::PLPCOUNT; ++i) {
    // The status value serves as the index into the letters, so their order has to follow the
    // numbering of the enum, and a status above 4 would read past the last letter. In the result,
    // position i belongs to policy i: eight leading N mean that PLP0000 to PLP0007 are NEW.
    s += "OWNRA"[mf->GetPolicyStatus(static_cast<plPolicies::PolicyID>(i))];
  }
  return s;
}

TEST(PolicyTableTest, IdsAndTexts)
{
  plPolicies table;
  plPolicies::PolicyID id = plPolicies::PLP0000;
  EXPECT_TRUE(table.GetPolicyID("PLP0011", id));
  EXPECT_EQ(id, plPolicies::PLP0011);
  // Names must match exactly. Lower case and the empty text fail, and so does PLP0018, one past
  // the last of the 18 policies; null is refused as well.
  for (const char* bad : { "plp0011", "", "PLP0018" }) {
    EXPECT_FALSE(table.GetPolicyID(bad, id)) << bad;
  }
  EXPECT_FALSE(table.GetPolicyID(nullptr, id));
  EXPECT_EQ(table.GetPolicyIDString(plPolicies::PLP0017), "PLP0017");
  // The table on its own, with no directory involved, gives WARN for this policy.
  EXPECT_EQ(table.GetPolicyStatus(plPolicies::PLP0005), plPolicies::WARN);
  EXPECT_EQ(table.GetPolicyWarning(plPolicies::PLP0007),
            "Policy PLP0007 is not set: list command no longer ignores empty "
            "elements.  Run \"plimo --help-policy PLP0007\" for policy "
            "details.  Use the plimo_policy command to set the policy and "
            "suppress this warning.");
  // The version advised in the text, 2.6.1, is the same one at which
  // VersionRuleSetsNewUpToTheVersion sees PLP0008 turn to NEW.
  EXPECT_EQ(table.GetRequiredPolicyError(plPolicies::PLP0008),
            "Policy PLP0008 is not set to NEW: Libraries linked by full-path "
            "must have a valid library file name.  Run \"plimo --help-policy "
            "PLP0008\" for policy details.  Plimo now requires this policy "
            "to be set to NEW by the project.  The policy may be set "
            "explicitly using the code\n  plimo_policy(SET PLP0008 NEW)\n"
            "or by upgrading all policies with the code\n"
            "  plimo_policy(VERSION 2.6.1) # or later\n"
            "Run \"plimo --help-command plimo_policy\" for more information.");
  // Requiring position 0 ties the text to the start of the message and leaves its remainder
  // unchecked.
  EXPECT_EQ(table.GetRequiredAlwaysPolicyError(plPolicies::PLP0003).find(
              "Policy PLP0003 may not be set to OLD behavior because this "
              "version of Plimo no longer supports it.  The policy was "
              "introduced in Plimo version 2.6.0, and use of NEW behavior "
              "is now required.\nPlease"),
            0u);
}

TEST(PolicyTableTest, DocumentationEndsWithVersionSentences)
{
  plPolicies table;
  std::vector<plDocumentationEntry> docs;
  table.GetDocumentation(docs);
  // The entries come in id order, so index 17 is PLP0017. The size is asserted because the lines
  // below use fixed indexes.
  ASSERT_EQ(docs.size(), 18u);
  EXPECT_EQ(docs[0].Name, "PLP0000");
  EXPECT_EQ(docs[0].Brief,
            "A minimum required Plimo version must be specified.");
  std::string intro0 = "\nThis policy was introduced in Plimo version 2.6.0.";
  // Compares only the end of the text. Full has to be at least as long as the expected ending;
  // otherwise the unsigned subtraction wraps and substr throws. For PLP0000 the text stops after
  // the introduction sentence, without the one about warnings that PLP0017 has.
  EXPECT_EQ(docs[0].Full.substr(docs[0].Full.size() - intro0.size()), intro0);
  std::string tail = "\nThis policy was introduced in Plimo version 2.8.4."
                     "  Plimo version 2.8.4 warns when the policy is not set "
                     "and uses OLD behavior.  Use the plimo_policy command "
                     "to set it to OLD or NEW explicitly.";
  EXPECT_EQ(docs[17].Full.substr(docs[17].Full.size() - tail.size()), tail);
}

TEST_F(PoliciesTest, VersionRuleSetsNewUpToTheVersion)
{
  struct Case
  {
    const char* Version;
    const char* Expected;
  };
  // Version 2.6 turns the first eight policies to NEW, 2.6.1 adds PLP0008 and 2.8.4 covers all 18.
  // A trailing ".0" changes nothing, letters after the number are ignored, and an empty version is
  // accepted with every policy left at WARN.
  Case const cases[] = {
    { "2.6", "NNNNNNNNWWWWWWWWWW" },  { "2.6.1", "NNNNNNNNNWWWWWWWWW" },
    { "2.8.4", "NNNNNNNNNNNNNNNNNN" }, { "2.8.4.0", "NNNNNNNNNNNNNNNNNN" },
    { "", "WWWWWWWWWWWWWWWWWW" },      { "2.6abc", "NNNNNNNNWWWWWWWWWW" },
  };
  for (Case const& c : cases) {
    // Each case works in a stack entry of its own, which PopPolicy drops again before the next
    // case starts.
    this->MF->PushPolicy();
    EXPECT_TRUE(this->MF->SetPolicyVersion(c.Version)) << c.Version;
    EXPECT_EQ(Statuses(this->MF), c.Expected) << c.Version;
    this->MF->PopPolicy();
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(PoliciesTest, BadVersionsAreRefused)
{
  struct Case
  {
    const char* Version;
    const char* Start;
  };
  // The cases probe the limits: "2" lacks a minor number, "2.3.9" lies below the floor of 2.4,
  // "2.8.5" is one patch above the highest accepted version, and "3.0" is too high by its major
  // number.
  Case const cases[] = {
    { "2", "Invalid policy version value \"2\".  A numeric "
           "major.minor[.patch[.tweak]] must be given." },
    { "2.3.9", "An attempt was made to set the policy version of Plimo to "
               "something earlier than \"2.4\"." },
    { "2.8.5", "An attempt was made to set the policy version of Plimo to "
               "\"2.8.5\" which is greater than this version of Plimo.  "
               "This is not allowed because the greater version may have "
               "new policies not known to this Plimo.  You may need a newer "
               "Plimo version to build this project." },
    { "3.0", "An attempt was made to set the policy version of Plimo to "
             "\"3.0\" which is greater" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    EXPECT_FALSE(this->MF->SetPolicyVersion(c.Version)) << c.Version;
    ASSERT_EQ(this->Messages.size(), 1u) << c.Version;
    std::string head = "Plimo Error in PlimoLists.txt: ";
    std::string flat = Flat(this->Messages[0]);
    // The expected text passes through Flat just as the message does, so both get the same
    // treatment. Only the first want.size() characters are compared, which lets the 3.0 case stop
    // in the middle of a sentence.
    std::string want = head + Flat(c.Start);
    EXPECT_EQ(flat.substr(0, want.size()), want);
  }
  // None of the refused versions changed a setting.
  EXPECT_EQ(Statuses(this->MF), "WWWWWWWWWWWWWWWWWW");
}

TEST_F(PoliciesTest, DefaultsComeFromVariables)
{
  this->MF->AddDefinition("PLIMO_POLICY_DEFAULT_PLP0012", "NEW");
  this->MF->AddDefinition("PLIMO_POLICY_DEFAULT_PLP0013", "OLD");
  // The default variables are read during this call, so they must be defined first. They decide
  // only about policies newer than the requested version: 2.6 makes PLP0000 to PLP0007 NEW, then
  // position 12 becomes N and 13 becomes O from the variables, and the others stay W.
  EXPECT_TRUE(this->MF->SetPolicyVersion("2.6"));
  EXPECT_EQ(Statuses(this->MF), "NNNNNNNNWWWWNOWWWW");

  this->MF->AddDefinition("PLIMO_POLICY_DEFAULT_PLP0012", "new");
  // The value is compared with letter case, so "new" is an error and the whole call reports
  // failure.
  EXPECT_FALSE(this->MF->SetPolicyVersion("2.6"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(Flat(this->Messages[0]).find(
              "PLIMO_POLICY_DEFAULT_PLP0012 has value \"new\" but must be "
              "\"OLD\", \"NEW\", or \"\" (empty)."),
            std::string::npos);
}

TEST_F(PoliciesTest, WarnStatusWhenNothingIsSet)
{
  EXPECT_EQ(Statuses(this->MF), "WWWWWWWWWWWWWWWWWW");
  plMakefile::PolicyMap pm;
  this->MF->RecordPolicies(pm);
  // The record has an entry for each of the 18 policies, even though none was set.
  EXPECT_EQ(pm.size(), 18u);
}

TEST_F(PoliciesTest, SetByNameAndUnknownNames)
{
  EXPECT_TRUE(this->MF->SetPolicy("PLP0007", plPolicies::NEW));
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
  // An unknown name is reported by SetPolicy itself, so the caller gets false and needs no message
  // of its own.
  EXPECT_FALSE(this->MF->SetPolicy("PLP9999", plPolicies::NEW));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find(
              "Policy \"PLP9999\" is not known to this version of Plimo."),
            std::string::npos);
}

TEST_F(PoliciesTest, PushAndPopWithinBarriers)
{
  // A setting goes into the top entry of the stack. OLD is stored before the push and NEW in the
  // pushed entry, so the pop brings OLD back into view.
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::OLD);
  this->MF->PushPolicy();
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::NEW);
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
  this->MF->PopPolicy();
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::OLD);
  EXPECT_TRUE(this->Messages.empty());

  // The base entry cannot be popped.
  this->MF->PopPolicy();
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("plimo_policy POP without matching PUSH"),
            std::string::npos);
  // The refused pop left the base entry and its setting untouched.
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::OLD);
}

TEST_F(PoliciesTest, GuardReportsUnbalancedPushOnce)
{
  {
    // The inner block makes the guard's destructor run before the checks. It finds two entries
    // left over, reports them with a single message and removes them, and the setting of PLP0009
    // goes with them.
    plMakefile::PolicyPushPop guard(this->MF);
    this->MF->PushPolicy();
    this->MF->PushPolicy();
    this->MF->SetPolicy(plPolicies::PLP0009, plPolicies::NEW);
  }
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("plimo_policy PUSH without matching POP"),
            std::string::npos);
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0009), plPolicies::WARN);
}

TEST_F(PoliciesTest, WeakScopePassesSettingsDown)
{
  plMakefile::PolicyMap recorded;
  recorded[plPolicies::PLP0007] = plPolicies::NEW;
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::OLD);
  {
    // The second argument makes the entry weak, and the third gives it starting values. PLP0007
    // therefore reads NEW inside, but only from that entry, and returns to OLD afterwards. A
    // SetPolicy made inside is also passed to the entry below, so PLP0012 stays NEW after the
    // block.
    plMakefile::PolicyPushPop guard(this->MF, true, recorded);
    EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
    this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::NEW);
  }
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::OLD);
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0012), plPolicies::NEW);
}

TEST_F(PoliciesTest, OldCompatibilityPolicyCreatesTheCacheEntry)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  this->MF->SetPolicy(plPolicies::PLP0001, plPolicies::NEW);
  EXPECT_EQ(cache->GetCacheValue("PLIMO_BACKWARDS_COMPATIBILITY"), nullptr);
  // Of the statuses tried, only OLD creates the cache entry, with the value "2.4"; NEW left it
  // absent.
  this->MF->SetPolicy(plPolicies::PLP0001, plPolicies::OLD);
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_BACKWARDS_COMPATIBILITY"), "2.4");
  cache->AddCacheEntry("PLIMO_BACKWARDS_COMPATIBILITY", "2.2", "",
                       plCacheManager::STRING);
  // Going to WARN leaves an existing entry alone, so the "2.2" stored just before is kept.
  this->MF->SetPolicy(plPolicies::PLP0001, plPolicies::WARN);
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_BACKWARDS_COMPATIBILITY"), "2.2");
}

TEST_F(PoliciesTest, ChildDirectoryFallsBackToItsParent)
{
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::NEW);
  this->MF->AddSubDirectory("sub", false, false);
  // Stops the test before the index below if the child directory was not created.
  ASSERT_EQ(this->LG->GetChildren().size(), 1u);
  plMakefile* child = this->LG->GetChildren()[0]->GetMakefile();
  EXPECT_EQ(child->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
  // The lookup goes from child to parent, never back: a setting made in the child is not seen in
  // the parent.
  child->SetPolicy(plPolicies::PLP0012, plPolicies::NEW);
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0012), plPolicies::WARN);
}

TEST_F(PoliciesTest, IncludedScriptPolicyScope)
{
  // Sets the named policy straight on the directory state, so the test does not have to register
  // plimo_policy. A call must pass one argument, because args[0] is read without a check.
  this->AddCommand("setnew", [](TestCommand& c, auto const& args, auto&) {
    return c.GetMakefile()->SetPolicy(args[0].c_str(), plPolicies::NEW);
  });
  std::string inc = this->Write("inc.plimo", "setnew(PLP0007)\n");

  // PLP0011 unset: the setting leaks out, with a warning.
  this->RunScript("t.plimo", "include(inc.plimo)\n");
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  // Matched against the unflattened message to cover the indentation and blank lines around the
  // script's path. The script was included by its relative name but is reported with the path that
  // Write returned.
  EXPECT_NE(this->Messages[0].find("The included script\n\n    " + inc +
                                   "\n\n  affects policy settings."),
            std::string::npos)
    << this->Messages[0];
  EXPECT_NE(Flat(this->Messages[0]).find("affects policy settings. Plimo "
                                         "is implying the NO_POLICY_SCOPE "
                                         "option for compatibility, so the "
                                         "effects are applied to the "
                                         "including context."),
            std::string::npos)
    << this->Messages[0];

  // PLP0011 NEW: the included file's settings stay inside.
  this->Messages.clear();
  // The first include left PLP0007 at NEW. It goes back to OLD so that a leak from the next
  // include would be noticeable.
  this->MF->SetPolicy(plPolicies::PLP0007, plPolicies::OLD);
  this->MF->SetPolicy(plPolicies::PLP0011, plPolicies::NEW);
  this->RunScript("t.plimo", "include(inc.plimo)\n");
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::OLD);
  // NO_POLICY_SCOPE lets them out.
  this->RunScript("t.plimo", "include(inc.plimo NO_POLICY_SCOPE)\n");
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::NEW);
  // Covers both of the last two includes: with PLP0011 set, neither the enclosed nor the leaking
  // one gives a warning.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(PoliciesTest, UnbalancedStackAtDestructionIsReported)
{
  // Created directly and not through the fixture, so that the test decides when the destructor
  // runs.
  plMakefile* mf = new plMakefile;
  mf->PushPolicy();
  // The destructor checks the stack and finds the entry pushed above still there. The report names
  // no file or command.
  delete mf;
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Error: Internal Plimo Error, Policy "
                               "Stack has not been popped properly");
  this->Messages.clear();
  // A fresh state is destroyed without a report, so the message above comes from the extra push
  // and not from the entry a state starts with.
  delete new plMakefile;
  EXPECT_TRUE(this->Messages.empty());
}

} // namespace
