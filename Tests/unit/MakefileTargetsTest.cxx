// The directory's targets, sources and tests, and the name rules.
#include "MakefileTestCommand.h"
#include "ProjectTest.h"

#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"

namespace {

// Follows targets and tests from their creation to the lookups that find them, and checks when a
// name may be used again. The first tests work on a single directory. The later ones configure
// list files for a parent and a child, with small commands that record or enforce the verdict of
// EnforceUniqueName. Policy PLP0002 decides about duplicates of normal targets, while an imported
// target blocks its name even under OLD.
class MakefileTargetsTest : public MakefileTest
{
};

TEST_F(MakefileTargetsTest, UniqueNamesPerPolicyStatus)
{
  std::vector<std::string> none;
  // This target already holds the name that the rows below ask for.
  this->MF->AddExecutable("tool", none);
  struct Case
  {
    plPolicies::PolicyStatus Status;
    bool Allowed;
    const char* Title; // of the one message, or null for none
  };
  // Only NEW refuses the name. It raises no message itself but hands the reason back in msg, which
  // leaves the caller to report it.
  static const Case cases[] = {
    { plPolicies::OLD, true, nullptr },
    { plPolicies::WARN, true, "Warning" },
    { plPolicies::REQUIRED_IF_USED, true, "Error" },
    { plPolicies::REQUIRED_ALWAYS, true, "Error" },
    { plPolicies::NEW, false, nullptr },
  };
  for (Case const& c : cases) {
    // Both lists are emptied for each row, since the checks count the entries and read the first.
    this->Messages.clear();
    this->Titles.clear();
    this->MF->PushPolicy();
    // REQUIRED_ALWAYS cannot be set from a script; force it.
    this->MF->SetPolicy(plPolicies::PLP0002, c.Status);
    std::string msg;
    EXPECT_EQ(this->MF->EnforceUniqueName("tool", msg), c.Allowed)
      << c.Status;
    if (c.Title) {
      ASSERT_EQ(this->Titles.size(), 1u) << c.Status;
      EXPECT_EQ(this->Titles[0], c.Title);
      EXPECT_NE(this->Messages[0].find("PLP0002"), std::string::npos);
    } else {
      EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
    }
    if (!c.Allowed) {
      // The text names the kind of the existing target and its source directory, which here is
      // Dir.
      EXPECT_EQ(msg,
                "cannot create target \"tool\" because another target with "
                "the same name already exists.  The existing target is an "
                "executable created in source directory \"" +
                  this->Dir + "\".  See documentation for policy PLP0002 "
                              "for more details.");
    }
    this->MF->PopPolicy();
  }
  std::string msg;
  EXPECT_TRUE(this->MF->EnforceUniqueName("other", msg));
  // For a free name the reason stays empty.
  EXPECT_EQ(msg, "");
}

TEST_F(MakefileTargetsTest, RefusalNamesTheKindOfTheExistingTarget)
{
  this->MF->SetPolicy(plPolicies::PLP0002, plPolicies::NEW);
  std::vector<std::string> none;
  this->MF->AddLibrary("s", plTarget::STATIC_LIBRARY, none);
  this->MF->AddLibrary("m", plTarget::MODULE_LIBRARY, none);
  this->MF->AddUtilityCommand("u", false, nullptr, none,
                              plCustomCommandLines());
  // A global target has no phrase for its kind, so the sentence simply runs on: "The existing
  // target is created".
  this->MF->AddNewTarget(plTarget::GLOBAL_TARGET, "g");
  const char* phrases[][2] = {
    { "s", "a static library created" },
    { "m", "a module library created" },
    { "u", "a custom target created" },
    { "g", "The existing target is created" },
  };
  for (auto const& p : phrases) {
    std::string msg;
    // The third argument says that the new target would be a custom one.
    EXPECT_FALSE(this->MF->EnforceUniqueName(p[0], msg, true));
    EXPECT_NE(msg.find(p[1]), std::string::npos) << msg;
  }
  // Within one directory even a custom target may not repeat.
  this->Plimo->SetProperty("ALLOW_DUPLICATE_CUSTOM_TARGETS", "1");
  std::string msg;
  // The existing u is itself a custom target and duplicates are allowed, yet the name is refused
  // because both would be in one directory.
  EXPECT_FALSE(this->MF->EnforceUniqueName("u", msg, true));
}

TEST_F(MakefileTargetsTest, DuplicateAcceptedUnderOldIsOneTarget)
{
  this->MF->SetPolicy(plPolicies::PLP0002, plPolicies::OLD);
  plTarget* first = this->MF->AddExecutable("tool", { "a.c" });
  std::string msg;
  ASSERT_TRUE(this->MF->EnforceUniqueName("tool", msg));
  // Adding the same name again returns the first target and appends b.c to its sources; no second
  // object is made.
  plTarget* second = this->MF->AddExecutable("tool", { "b.c" });
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first->GetProperty("SOURCES"), "a.c;b.c");
  // The global lookup leads to the same object.
  EXPECT_EQ(this->GG->FindTarget(nullptr, "tool"), first);
}

TEST_F(MakefileTargetsTest, LibrariesAndImportedTargets)
{
  std::vector<std::string> none;
  this->MF->AddLibrary("u", plTarget::UTILITY, none, true);
  plTarget* u = this->MF->FindTarget("u");
  ASSERT_NE(u, nullptr);
  // UTILITY is not a library type, and AddLibrary makes a static library of it.
  EXPECT_EQ(u->GetType(), plTarget::STATIC_LIBRARY);
  // The last argument of AddLibrary sets this property.
  EXPECT_STREQ(u->GetProperty("EXCLUDE_FROM_ALL"), "TRUE");
  // The variable is defined but empty, as the library has no dependencies yet.
  EXPECT_STREQ(this->MF->GetDefinition("u_LIB_DEPENDS"), "");

  // An imported target hides a normal one and is never registered.
  plTarget* imp = this->MF->AddImportedTarget("u", plTarget::UNKNOWN_LIBRARY);
  EXPECT_TRUE(imp->IsImported());
  EXPECT_EQ(this->MF->FindTargetToUse("u"), imp);
  // FindTarget passes over imported targets, while FindTargetToUse prefers them. Code that picks
  // the wrong one gets a different object for the same name.
  EXPECT_EQ(this->MF->FindTarget("u"), u);
  EXPECT_EQ(this->GG->FindTarget(nullptr, "u"), u);
  std::string msg;
  // The imported target is reported as the reason, although a normal one named u exists too.
  EXPECT_FALSE(this->MF->EnforceUniqueName("u", msg));
  EXPECT_EQ(msg, "cannot create target \"u\" because an imported target "
                 "with the same name already exists.");
  plTarget* again = this->MF->AddImportedTarget("u", plTarget::SHARED_LIBRARY);
  // The newest imported target wins the lookup.
  EXPECT_EQ(this->MF->FindTargetToUse("u"), again);
  // The replaced target must stay alive, because pointers to it may still be in use.
  EXPECT_STREQ(imp->GetName(), "u");
  EXPECT_EQ(this->MF->FindTargetToUse("nothing"), nullptr);
}

TEST_F(MakefileTargetsTest, NewTargetsTakeTheDirectorySettingsOfTheirTime)
{
  this->MF->AddLinkDirectory("/opt/lib");
  this->MF->AddLinkLibrary("m");
  // This target copies the directory's settings when it is made, so what is added on the following
  // lines reaches only the later one.
  plTarget* early = this->MF->AddExecutable("early", {});
  this->MF->AddLinkLibrary("z", plTarget::DEBUG);
  this->MF->AddLinkDirectory("/late");
  plTarget* late = this->MF->AddExecutable("late", {});
  plTarget* util = this->MF->AddUtilityCommand("doc", false, nullptr, {},
                                               plCustomCommandLines());
  EXPECT_EQ(early->GetLinkDirectories(),
            std::vector<std::string>{ "/opt/lib" });
  EXPECT_EQ(early->GetOriginalLinkLibraries().size(), 1u);
  EXPECT_EQ(late->GetLinkDirectories(),
            (std::vector<std::string>{ "/opt/lib", "/late" }));
  // A library added without a link type counts as GENERAL.
  EXPECT_EQ(late->GetOriginalLinkLibraries(),
            (plTarget::LinkLibraryVectorType{
              { "m", plTarget::GENERAL }, { "z", plTarget::DEBUG } }));
  // A custom target takes neither link directories nor libraries from its directory.
  EXPECT_TRUE(util->GetLinkDirectories().empty());
  EXPECT_TRUE(util->GetOriginalLinkLibraries().empty());
}

TEST_F(MakefileTargetsTest, Configurations)
{
  std::vector<std::string> configs;
  // Null means that the build type is not defined; a defined but empty one gives an empty string
  // instead.
  EXPECT_EQ(this->MF->GetConfigurations(configs), nullptr);
  this->MF->AddDefinition("PLIMO_BUILD_TYPE", "");
  EXPECT_STREQ(this->MF->GetConfigurations(configs), "");
  this->MF->AddDefinition("PLIMO_BUILD_TYPE", "Debug");
  // With false a single build type is returned but not put into the list.
  EXPECT_STREQ(this->MF->GetConfigurations(configs, false), "Debug");
  EXPECT_TRUE(configs.empty());
  EXPECT_STREQ(this->MF->GetConfigurations(configs), "Debug");
  // One entry shows that the earlier calls, including the one with the empty build type, added
  // nothing.
  EXPECT_EQ(configs, std::vector<std::string>{ "Debug" });
}

TEST_F(MakefileTargetsTest, Tests)
{
  // A null name makes no test and finds none.
  EXPECT_EQ(this->MF->CreateTest(nullptr), nullptr);
  EXPECT_EQ(this->MF->GetTest(nullptr), nullptr);
  plTest* t = this->MF->CreateTest("t1");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->GetOldStyle());
  t->SetCommand({ "prog", "arg" });
  // Creating a test under a known name returns the existing one and keeps its two-word command.
  EXPECT_EQ(this->MF->CreateTest("t1"), t);
  EXPECT_EQ(t->GetCommand().size(), 2u);
  EXPECT_EQ(this->MF->GetTest("t1"), t);
  EXPECT_EQ(this->MF->GetTest("t2"), nullptr);

  t->AppendProperty("L", "");
  // Appending an empty text to an unset property leaves it unset, not empty.
  EXPECT_EQ(t->GetProperty("L"), nullptr);
  t->AppendProperty("L", "a");
  t->AppendProperty("L", "b");
  EXPECT_STREQ(t->GetProperty("L"), "a;b");
  t->SetProperty("L", nullptr);
  EXPECT_EQ(t->GetProperty("L"), nullptr);
  EXPECT_FALSE(t->GetPropertyAsBool("WILL_FAIL"));
  // Setting null removed the entry itself, so the map is empty again.
  EXPECT_EQ(t->GetProperties().begin(), t->GetProperties().end());
  EXPECT_NE(this->Plimo->GetPropertyDefinition("PROCESSORS",
                                               plProperty::TEST),
            nullptr);
}

TEST_F(MakefileTargetsTest, ExpandSourceListArgumentsAppends)
{
  std::vector<std::string> out{ "first" };
  this->MF->ExpandSourceListArguments({ "a", "b;c" }, out, 1);
  // The list keeps what it already held. "a" is added in spite of the 1 passed as third argument,
  // and "b;c" is not split.
  EXPECT_EQ(out, (std::vector<std::string>{ "first", "a", "b;c" }));
}

// Across directories ---------------------------------------------------------

class DirectoryTargetsTest : public ProjectTest
{
protected:
  void SetUp() override
  {
    ProjectTest::SetUp();
    // import(NAME) makes an imported target; unique(NAME) records whether
    // a normal target of that name may be made and the reason; custom(NAME)
    // declares a custom target when the name may be used.
    this->AddCommand("import", [](TestCommand& c, auto const& args, auto&) {
      c.GetMakefile()->AddImportedTarget(args[0].c_str(),
                                         plTarget::UNKNOWN_LIBRARY);
      return true;
    });
    this->AddCommand("unique", [this](TestCommand& c, auto const& args,
                                      auto&) {
      std::string msg;
      // A second argument to unique, whatever its text, asks on behalf of a custom target.
      bool ok = c.GetMakefile()->EnforceUniqueName(args[0], msg,
                                                   args.size() > 1);
      // An accepted name gives exactly "ok " with its final blank, since msg is empty then. Tests
      // compare with that text.
      this->Verdicts.push_back((ok ? "ok " : "refused ") + msg);
      return true;
    });
    this->AddCommand("custom", [](TestCommand& c, auto const& args, auto&) {
      std::string msg;
      plMakefile* mf = c.GetMakefile();
      // The name is checked before the target is made; a refusal becomes the error of the command.
      if (!mf->EnforceUniqueName(args[0], msg, true)) {
        c.SetError(msg);
        return false;
      }
      mf->AddUtilityCommand(args[0].c_str(), false, nullptr, {},
                            plCustomCommandLines());
      return true;
    });
  }
  // Verdicts stand in the order in which the list files call unique.
  std::vector<std::string> Verdicts;
};

TEST_F(DirectoryTargetsTest, ImportedNamesReachChildrenCreatedLater)
{
  // The child is configured in the middle of this file, after import(early) and before
  // import(late). OLD would allow a duplicate of a normal target, so a refusal can only come from
  // the imported one.
  this->Write("PlimoLists.txt", "project(P NONE)\n"
                                "plimo_policy(SET PLP0002 OLD)\n"
                                "import(early)\n"
                                "add_subdirectory(sub)\n"
                                "import(late)\n");
  this->Write("sub/PlimoLists.txt", "unique(early)\nunique(late)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  ASSERT_EQ(this->Verdicts.size(), 2u);
  EXPECT_EQ(this->Verdicts[0],
            "refused cannot create target \"early\" because an imported "
            "target with the same name already exists.");
  EXPECT_EQ(this->Verdicts[1], "ok ");
  // The imported target can be used from the child, too. The late one does not reach it even after
  // the whole run.
  EXPECT_NE(this->Directory("sub")->FindTargetToUse("early"), nullptr);
  EXPECT_EQ(this->Directory("sub")->FindTargetToUse("late"), nullptr);
}

TEST_F(DirectoryTargetsTest, DuplicateCustomTargetsAcrossDirectories)
{
  // Both rounds use the same fixture and write the same files anew, so messages and verdicts are
  // cleared each time.
  for (const char* allow : { "1", "0" }) {
    this->Write("PlimoLists.txt",
                std::string("project(P NONE)\n"
                            "plimo_policy(SET PLP0002 NEW)\n"
                            "allow_duplicates(") +
                  allow + ")\ncustom(doc)\nadd_subdirectory(sub)\n");
    this->Write("sub/PlimoLists.txt", "custom(doc)\nunique(doc)\n");
    this->ClearMessages();
    this->Verdicts.clear();
    this->AddCommand("allow_duplicates",
                     [](TestCommand& c, auto const& args, auto&) {
                       // The property is set on the global instance and must be in place before
                       // custom(doc) runs in either directory.
                       c.GetMakefile()->GetPlimoInstance()->SetProperty(
                         "ALLOW_DUPLICATE_CUSTOM_TARGETS", args[0].c_str());
                       return true;
                     });
    int result = this->Configure();
    if (allow[0] == '1') {
      EXPECT_EQ(result, 0) << this->Errors();
    } else {
      // In this round custom(doc) in the child fails, and the error names the target that the
      // parent made.
      EXPECT_NE(FlatMessage(this->Errors())
                  .find("a custom target created in source directory"),
                std::string::npos)
        << this->Errors();
    }
    // Not even then for a normal target.
    ASSERT_EQ(this->Verdicts.size(), 1u);
    // Only the first seven letters are compared, the length of "refused".
    EXPECT_EQ(this->Verdicts[0].compare(0, 7, "refused"), 0);
  }
}

TEST_F(DirectoryTargetsTest, FeaturesFallBackToEnclosingDirectories)
{
  this->Write("PlimoLists.txt", "project(P NONE)\nadd_subdirectory(sub)\n");
  this->Write("sub/PlimoLists.txt", "");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  plMakefile* top = this->Directory();
  plMakefile* sub = this->Directory("sub");
  ASSERT_NE(sub, nullptr);
  // The properties are set after configuring, so the lookups below must read live values.
  top->SetProperty("INTERPROCEDURAL_OPTIMIZATION", "top");
  // The child has no value of its own yet and takes the one of its parent.
  EXPECT_STREQ(sub->GetFeature("INTERPROCEDURAL_OPTIMIZATION", "Debug"),
               "top");
  sub->SetProperty("INTERPROCEDURAL_OPTIMIZATION", "sub");
  sub->SetProperty("INTERPROCEDURAL_OPTIMIZATION_DEBUG", "subdebug");
  // The configuration name is put in upper case and appended, so Debug looks for the name ending
  // in _DEBUG before the general one.
  EXPECT_STREQ(sub->GetFeature("INTERPROCEDURAL_OPTIMIZATION", "Debug"),
               "subdebug");
  // Without a configuration only the general name is tried.
  EXPECT_STREQ(sub->GetFeature("INTERPROCEDURAL_OPTIMIZATION", nullptr),
               "sub");
  EXPECT_EQ(top->GetFeature("OTHER", "Debug"), nullptr);
  plTarget* t = sub->AddExecutable("t", {});
  // A target with no value of its own asks its directory, where the Debug value wins again.
  EXPECT_STREQ(t->GetFeature("INTERPROCEDURAL_OPTIMIZATION", "Debug"),
               "subdebug");
  t->SetProperty("INTERPROCEDURAL_OPTIMIZATION", "own");
  // The target's general value beats the directory's special one: the nearer scope comes first,
  // the configuration second.
  EXPECT_STREQ(t->GetFeature("INTERPROCEDURAL_OPTIMIZATION", "Debug"),
               "own");
  EXPECT_STREQ(sub->GetProperty("PARENT_DIRECTORY"), this->Source.c_str());
  // The top directory has no parent and gives an empty string, not null.
  EXPECT_STREQ(top->GetProperty("PARENT_DIRECTORY"), "");
}

} // namespace
