// project(), enable_language() and build_command().
#include "CommandsTest.h"
#include "ProjectTest.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The project fixture's generator, recording what it is asked to enable.
class MakeFindingGenerator : public ProjectTestGenerator
{
public:
  // Records the request first and then hands it to the real generator, so the languages are
  // enabled as usual and the record shows what the command passed on, in its order.
  void EnableLanguage(std::vector<std::string> const& languages,
                      plMakefile* mf, bool optional) override
  {
    for (std::string const& lang : languages) {
      this->Asked += lang + " ";
    }
    // Each language leaves a blank behind it, so an optional request for CXX and C reads "CXX C
    // (optional)", while a plain one ends in a blank.
    this->Asked += optional ? "(optional)" : "";
    plGlobalGenerator::EnableLanguage(languages, mf, optional);
  }
  std::string Asked;
};

// Command tests whose top directory sits on a generator that records language requests and has the
// make module to work with, so project() can run to its end.
class ProjectCommandsTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    // The top directory again, now on a generator that finds make.
    this->Plimo->SetGlobalGenerator(new MakeFindingGenerator);
    // The three pointers set by the base fixture belong to its generator. They are fetched again
    // here so that Run() and the checks work on the directory of the new one.
    this->GG = this->Plimo->GetGlobalGenerator();
    this->LG = this->GG->CreateLocalGenerator();
    this->GG->AddLocalGenerator(this->LG);
    this->MF = this->LG->GetMakefile();
    this->MF->SetStartDirectory(this->Dir.c_str());
    this->MF->SetStartOutputDirectory((this->Dir + "/build").c_str());
    this->MF->SetHomeOutputDirectory((this->Dir + "/build").c_str());
    this->MF->AddDefinition("PLIMO_ROOT", PLIMO_SOURCE_TREE_ROOT);
    this->MF->SetPolicy(plPolicies::PLP0012, plPolicies::NEW);
  }

  // The languages asked for since the last call.
  std::string Languages()
  {
    // The cast holds because SetUp installed a MakeFindingGenerator, and no test in this fixture
    // replaces it.
    MakeFindingGenerator* gg = static_cast<MakeFindingGenerator*>(this->GG);
    std::string asked = gg->Asked;
    // Forgetting the record here lets a table of calls compare each row with its own request only.
    gg->Asked.clear();
    return asked;
  }

  // The marker keeps an undefined variable apart from one that is defined but empty.
  std::string Var(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(unset)";
  }
};

TEST_F(ProjectCommandsTest, ProjectVariablesAndCache)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  this->Run("project(P NONE)\n");
  EXPECT_EQ(this->Reported(), "");
  std::string bin = this->Dir + "/build";
  EXPECT_STREQ(this->MF->GetProjectName(), "P");
  EXPECT_EQ(this->Var("PROJECT_NAME"), "P");
  EXPECT_EQ(this->Var("PROJECT_SOURCE_DIR"), this->Dir);
  EXPECT_EQ(this->Var("PROJECT_BINARY_DIR"), bin);
  EXPECT_STREQ(cache->GetCacheValue("P_SOURCE_DIR"), this->Dir.c_str());
  EXPECT_STREQ(cache->GetCacheValue("P_BINARY_DIR"), bin.c_str());
  EXPECT_EQ(cache->GetCacheIterator("P_BINARY_DIR").GetType(),
            plCacheManager::STATIC);
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_PROJECT_NAME"), "P");
  EXPECT_STREQ(
    cache->GetCacheIterator("PLIMO_PROJECT_NAME").GetProperty("HELPSTRING"),
    "Value Computed by Plimo");

  // A later project() keeps the tree's name.
  this->Run("project(Q NONE)\n");
  EXPECT_EQ(this->Var("PROJECT_NAME"), "Q");
  // Only the first project() of the tree sets this name; PROJECT_NAME above follows the latest
  // call.
  EXPECT_EQ(this->Var("PLIMO_PROJECT_NAME"), "P");
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_PROJECT_NAME"), "P");
}

TEST_F(ProjectCommandsTest, LanguagesEnabled)
{
  struct Case
  {
    const char* Call;
    const char* Languages;
  };
  // project() without languages asks for C and CXX. It has no OPTIONAL keyword, so that word is
  // passed on like a language name, whereas enable_language() takes it out wherever it stands and
  // turns it into the flag.
  Case const cases[] = {
    { "project(P)", "C CXX " },
    { "project(P NONE)", "NONE " },
    { "project(P Fortran)", "Fortran " },
    { "project(P NONE OPTIONAL NONE)", "NONE OPTIONAL NONE " },
    { "enable_language(CXX OPTIONAL C)", "CXX C (optional)" },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\n");
    EXPECT_EQ(this->Languages(), c.Languages) << c.Call;
  }
  // The platform file says that shared libraries can be built.
  EXPECT_TRUE(this->Plimo->GetPropertyAsBool("TARGET_SUPPORTS_SHARED_LIBS"));
  std::vector<std::string> enabled;
  this->GG->GetEnabledLanguages(enabled);
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), "NONE"), enabled.end());
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_CFG_INTDIR"), ".");
}

TEST_F(ProjectCommandsTest, Errors)
{
  // The trailing record(next) shows that neither error stops the commands after it.
  this->Run("project()\nenable_language()\nrecord(next)\n");
  std::string e = Flat(this->Reported());
  EXPECT_NE(e.find("project PROJECT called with incorrect number of "
                   "arguments"),
            std::string::npos)
    << e;
  EXPECT_NE(e.find("enable_language called with incorrect number of "
                   "arguments"),
            std::string::npos)
    << e;
  EXPECT_EQ(this->Recorded.back(), "[next]");
  // The refused project() call has set no name.
  EXPECT_EQ(this->Var("PROJECT_NAME"), "(unset)");
  // OPTIONAL alone hands on no language, which the generator refuses.
  this->Run("enable_language(OPTIONAL)\n");
  EXPECT_NE(this->Reported().find("EnableLanguage must have a lang "
                                  "specified!"),
            std::string::npos);
}

TEST_F(ProjectCommandsTest, BuildCommandKeywordForm)
{
  // Cleared so that a value in the caller's environment cannot change the commands expected below.
  unsetenv("PLIMO_CONFIG_TYPE");
  this->Run("project(P NONE)\n"
            "set(PLIMO_MAKE_PROGRAM /usr/bin/make)\n"
            "build_command(v1)\n"
            "build_command(v2 TARGET foo)\n"
            "build_command(v3 CONFIGURATION)\n"
            "build_command(v4 CONFIGURATION TARGET foo)\n"
            "build_command(v5 PROJECT_NAME Q TARGET a TARGET b)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("v1"), "/usr/bin/make -i");
  EXPECT_EQ(this->Var("v2"), "/usr/bin/make -i foo");
  // CONFIGURATION may come without a value, at the end as here or before another keyword as in v4,
  // where TARGET is still read as a keyword and foo as its value.
  EXPECT_EQ(this->Var("v3"), "/usr/bin/make -i");
  EXPECT_EQ(this->Var("v4"), "/usr/bin/make -i foo");
  // When TARGET is repeated the last one counts, and the project name leaves no trace in the
  // command.
  EXPECT_EQ(this->Var("v5"), "/usr/bin/make -i b");
  this->Run("build_command()\nbuild_command(v TARGET a b)\n"
            "build_command(v make TARGET x)\n");
  std::string e = Flat(this->Reported());
  for (const char* text :
       { "build_command requires at least one argument naming a Plimo "
         "variable",
         "build_command unknown argument \"b\"",
         "build_command unknown argument \"make\"" }) {
    EXPECT_NE(e.find(text), std::string::npos) << text << "\n" << e;
  }
}

TEST_F(ProjectCommandsTest, BuildCommandOlderForm)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  setenv("PLIMO_CONFIG_TYPE", "", 1);
  // Here the first argument names a cache entry and the second the make program. DEFINED is
  // already a variable when its call runs, so no cache entry is made and "x" stays.
  this->Run("project(P NONE)\nbuild_command(MAKECMD /opt/gmake)\n"
            "set(DEFINED x)\nbuild_command(DEFINED /opt/gmake)\n");
  // Removed at once, since the environment is shared by all tests in the process.
  unsetenv("PLIMO_CONFIG_TYPE");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_STREQ(cache->GetCacheValue("MAKECMD"), "/opt/gmake -i");
  EXPECT_STREQ(
    cache->GetCacheIterator("MAKECMD").GetProperty("HELPSTRING"),
    "Command used to build entire project from the command line.");
  EXPECT_EQ(cache->GetCacheValue("DEFINED"), nullptr);
  EXPECT_EQ(this->Var("DEFINED"), "x");
  // An existing entry is never replaced.
  this->Run("build_command(MAKECMD /other/make)\n");
  EXPECT_STREQ(cache->GetCacheValue("MAKECMD"), "/opt/gmake -i");
}

// Adds nothing to the fixture; it gives the tests on real directories a suite name of their own.
class ProjectTreeTest : public ProjectTest
{
};

TEST_F(ProjectTreeTest, ProjectInASubdirectory)
{
  // The variable "after" is set behind add_subdirectory(), so it shows whether the project() call
  // below has changed the parent's PROJECT_NAME.
  this->Write("PlimoLists.txt", "project(Top NONE)\nadd_subdirectory(sub)\n"
                                "set(after ${PROJECT_NAME})\n");
  this->Write("sub/PlimoLists.txt", "project(Sub NONE)\n");
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  plCacheManager* cache = this->Plimo->GetCacheManager();
  EXPECT_EQ(std::string(cache->GetCacheValue("Sub_SOURCE_DIR")),
            this->Source + "/sub");
  EXPECT_EQ(std::string(cache->GetCacheValue("Sub_BINARY_DIR")),
            this->Binary + "/sub");
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_PROJECT_NAME"), "Top");
  EXPECT_STREQ(this->Directory()->GetDefinition("after"), "Top");
  EXPECT_STREQ(this->Directory("sub")->GetDefinition("PROJECT_NAME"), "Sub");
  EXPECT_STREQ(this->Directory("sub")->GetProjectName(), "Sub");

  // A later configure finds the name in the cache and keeps it.
  this->Write("PlimoLists.txt", "project(Renamed NONE)\n");
  // Configure() installs a new generator, but the Plimo object and its cache live on, which is how
  // "Top" survives. The directory state does not carry over, so it is looked up again below.
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  EXPECT_STREQ(cache->GetCacheValue("PLIMO_PROJECT_NAME"), "Top");
  EXPECT_STREQ(this->Directory()->GetDefinition("PROJECT_NAME"), "Renamed");
}

} // namespace
