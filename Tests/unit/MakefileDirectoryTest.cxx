// Construction of directory states, subdirectories and inheritance.
#include "MakefileTestCommand.h"

#include "Generators/plInstallScriptGenerator.h"
#include "Generators/plTestGenerator.h"

namespace {

// Checks what a new directory state contains, how child directories get their paths and variables,
// and when a child is configured in relation to its parent. SetUp registers small script commands
// that call the makefile, Project writes a top list file and one in sub, and LG->Configure() then
// runs both. show appends to Recorded, so the order there tells which directory ran when. Other
// tests leave scripts out and call the makefile directly.
class MakefileDirectoryTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function. Without this check the lines
    // below would go on with a fixture that may be half built.
    if (this->HasFatalFailure()) {
      return;
    }
    // The top list file calls plimo_minimum_required, and an unknown command would stop the file,
    // so a command that does nothing is enough.
    auto nothing = [](TestCommand&, auto const&, auto&) { return true; };
    this->AddCommand("project", nothing);
    this->AddCommand("plimo_minimum_required", nothing);
    this->AddCommand("add_subdirectory",
                     [](TestCommand& c, auto const& args, auto&) {
                       plMakefile* mf = c.GetMakefile();
                       std::string src =
                         std::string(mf->GetStartDirectory()) + "/" + args[0];
                       std::string bin =
                         std::string(mf->GetStartOutputDirectory()) + "/" +
                         args[0];
                       // The last argument asks for the child to be configured at once. Any second
                       // word in the script switches it on; its text is not looked at.
                       mf->AddSubDirectory(src.c_str(), bin.c_str(), false,
                                           false, args.size() > 1);
                       return true;
                     });
    this->AddCommand("show", [this](TestCommand& c, auto const& args, auto&) {
      this->Recorded.push_back(
        args[0] + "=" + c.GetMakefile()->GetSafeDefinition(args[0].c_str()));
      return true;
    });
    this->AddCommand("raise", [](TestCommand& c, auto const& args, auto&) {
      c.GetMakefile()->RaiseScope(args[0].c_str(), args[1].c_str());
      return true;
    });
  }

  void Project(std::string const& top, std::string const& sub)
  {
    // The directory has to exist before a file can be written into it. The version line put before
    // the top script keeps the warning about a missing plimo_minimum_required out of Messages.
    plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
    this->Write("PlimoLists.txt", "plimo_minimum_required(VERSION 2.8)\n" + top);
    this->Write("sub/PlimoLists.txt", sub);
  }
};

TEST_F(MakefileDirectoryTest, NewStateDefaults)
{
  // This makefile is made on its own, without a generator, so the lookups of generator and
  // instance below give null; this->MF is the one bound by the fixture.
  plMakefile mf;
  EXPECT_EQ(mf.GetDefinitions(0).size(), 8u);
  EXPECT_EQ(mf.GetPolicyStatus(plPolicies::PLP0000), plPolicies::WARN);
  EXPECT_FALSE(mf.GetPreOrder());
  EXPECT_EQ(mf.GetLocalGenerator(), nullptr);
  EXPECT_EQ(mf.GetPlimoInstance(), nullptr);
  // The bound state got the default source groups.
  ASSERT_EQ(this->MF->GetSourceGroups().size(), 5u);
  EXPECT_STREQ(this->MF->GetSourceGroups()[1].GetName(), "Source Files");
  plSourceGroup resources = this->MF->GetSourceGroups()[4];
  EXPECT_TRUE(resources.MatchesRegex("Info.plist"));
  // The pattern has to fit the whole ending of the name: one more letter after plist takes the
  // file out of the group.
  EXPECT_FALSE(resources.MatchesRegex("Info.plistx"));
  // Null generators must be accepted. The real one in the last call is not deleted here, as the
  // makefile takes it over.
  mf.AddInstallGenerator(nullptr);
  mf.AddTestGenerator(nullptr);
  mf.AddInstallGenerator(new plInstallScriptGenerator("", true, nullptr));
}

TEST_F(MakefileDirectoryTest, SubdirectoryPaths)
{
  // A relative name is joined to both trees, giving Dir/sub and Dir/build/sub. An absolute one
  // serves as source and output directory alike, so abs is its own output directory.
  this->MF->AddSubDirectory("sub", false, false);
  std::string abs = this->Dir + "/abs";
  this->MF->AddSubDirectory(abs.c_str(), false, false);
  ASSERT_EQ(this->LG->GetChildren().size(), 2u);
  plMakefile* child = this->LG->GetChildren()[0]->GetMakefile();
  EXPECT_EQ(std::string(child->GetStartDirectory()), this->Dir + "/sub");
  EXPECT_EQ(std::string(child->GetStartOutputDirectory()),
            this->Dir + "/build/sub");
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(
    (this->Dir + "/build/sub").c_str()));
  plMakefile* absChild = this->LG->GetChildren()[1]->GetMakefile();
  EXPECT_EQ(std::string(absChild->GetStartDirectory()), abs);
  EXPECT_EQ(std::string(absChild->GetStartOutputDirectory()), abs);
  // The top directory counts as well: one parent and two children make three.
  EXPECT_EQ(this->GG->GetLocalGenerators().size(), 3u);
}

TEST_F(MakefileDirectoryTest, ChildSeesParentVariablesWhenConfigured)
{
  this->Project("set(A before)\n"
                "add_subdirectory(sub)\n"
                "set(B after)\n"
                "show(A)\n",
                "show(A)\nshow(B)\nshow(PLIMO_CURRENT_SOURCE_DIR)\n"
                "show(PLIMO_SOURCE_DIR)\nset(A child)\nraise(R up)\n");
  // The parent runs to its end before the child starts, so the parent's show(A) comes first and
  // the child sees B, which is set after the add_subdirectory line. set(A child) stays in the
  // child, while raise carries R up into the parent.
  this->LG->Configure();
  std::vector<std::string> expected = {
    "A=before", "A=before", "B=after", "PLIMO_CURRENT_SOURCE_DIR=" + this->Dir + "/sub",
    "PLIMO_SOURCE_DIR=" + this->Dir,
  };
  EXPECT_EQ(this->Recorded, expected);
  EXPECT_STREQ(this->MF->GetDefinition("A"), "before");
  EXPECT_STREQ(this->MF->GetDefinition("R"), "up");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileDirectoryTest, ImmediateChildRunsInTheMiddle)
{
  this->Project("set(A 1)\nadd_subdirectory(sub IMMEDIATE)\nset(A 2)\n"
                "show(A)\n",
                "show(A)\n");
  // Here the child runs at the point of the call and sees A=1; the parent then goes on, sets A to
  // 2 and shows it.
  this->LG->Configure();
  std::vector<std::string> expected = { "A=1", "A=2" };
  EXPECT_EQ(this->Recorded, expected);
}

TEST_F(MakefileDirectoryTest, DebugOutputNamesBothDirectories)
{
  this->Plimo->SetDebugOutputOn(true);
  this->Project("add_subdirectory(sub)\n", "");
  this->LG->Configure();
  std::vector<std::string> expected = {
    "   Entering             " + this->Dir + "/sub",
    "   Returning to         " + this->Dir
  };
  EXPECT_EQ(this->Messages, expected);
}

TEST_F(MakefileDirectoryTest, DuplicateBinaryDirectory)
{
  this->MF->AddSubDirectory("sub", false, false);
  // Both calls lead to Dir/build/sub. While PLP0013 is unset this brings a warning and the child
  // is still added; under NEW the third call is refused with an error and the count stays at 2.
  this->MF->AddSubDirectory("sub", false, false);
  EXPECT_EQ(this->LG->GetChildren().size(), 2u);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("Policy PLP0013 is not set"),
            std::string::npos);

  this->Messages.clear();
  this->MF->SetPolicy(plPolicies::PLP0013, plPolicies::NEW);
  this->MF->AddSubDirectory("sub", false, false);
  EXPECT_EQ(this->LG->GetChildren().size(), 2u);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("Specify a unique binary directory name."),
            std::string::npos);
}

TEST_F(MakefileDirectoryTest, HomeDirectoryKeepsCurrentSourceDir)
{
  plMakefile mf;
  mf.SetHomeDirectory("/a");
  EXPECT_STREQ(mf.GetDefinition("PLIMO_CURRENT_SOURCE_DIR"), "/a");
  // The second call changes PLIMO_SOURCE_DIR, but PLIMO_CURRENT_SOURCE_DIR already has a value and
  // keeps it.
  mf.SetHomeDirectory("/b");
  EXPECT_STREQ(mf.GetDefinition("PLIMO_SOURCE_DIR"), "/b");
  EXPECT_STREQ(mf.GetDefinition("PLIMO_CURRENT_SOURCE_DIR"), "/a");
}

TEST_F(MakefileDirectoryTest, CacheCompatibility)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  // With no cache version set the answer is no. After that the given version is an inclusive upper
  // bound: 2.4 and 2.6 need compatibility, 2.8 does not.
  EXPECT_FALSE(this->MF->NeedCacheCompatibility(2, 6));
  cache->SetCacheVersion(2, 4);
  EXPECT_TRUE(this->MF->NeedCacheCompatibility(2, 6));
  cache->SetCacheVersion(2, 6);
  EXPECT_TRUE(this->MF->NeedCacheCompatibility(2, 6));
  cache->SetCacheVersion(2, 8);
  EXPECT_FALSE(this->MF->NeedCacheCompatibility(2, 6));
  EXPECT_EQ(this->MF->GetCacheMinorVersion(), 8);
}

TEST_F(MakefileDirectoryTest, MacrosAreListedInNameOrder)
{
  this->MF->AddMacro("b", "b( b )");
  this->MF->AddMacro("a", "a( a )");
  this->MF->AddMacro("a", "a( a x )");
  this->MF->AddMacro(nullptr, "x");
  // The old text shows that the result replaces the string and isn't appended. a was added twice
  // and is listed once, and the null name leaves no entry.
  std::string macros = "junk";
  this->MF->GetListOfMacros(macros);
  EXPECT_EQ(macros, "a;b");
}

TEST_F(MakefileDirectoryTest, CopyStartsWithAFreshPolicyStack)
{
  this->MF->AddDefinition("V", "1");
  this->MF->PushScope();
  this->MF->AddDefinition("W", "2");
  this->MF->PushPolicy();
  {
    // The copy is made and destroyed while a scope and a policy level are open in the original. It
    // sees the variables of both scopes, and its end must not upset the original, whose two pops
    // below have to balance without a message.
    plMakefile copy(*this->MF);
    EXPECT_STREQ(copy.GetDefinition("V"), "1");
    EXPECT_STREQ(copy.GetDefinition("W"), "2");
  }
  this->MF->PopPolicy();
  this->MF->PopScope();
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
