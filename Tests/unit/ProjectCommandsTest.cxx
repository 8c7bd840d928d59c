// project() and enable_language().
#include "CommandsTest.h"

namespace {

class ProjectCommandsTest : public CommandsTest
{
protected:
  std::string Languages()
  {
    std::vector<std::string> langs;
    this->GG->GetEnabledLanguages(langs);
    std::string all;
    for (std::string const& l : langs) {
      all += l + " ";
    }
    this->GG->ClearEnabledLanguages();
    return all;
  }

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
  Case const cases[] = {
    { "project(P)", "C CXX " },
    { "project(P NONE)", "NONE " },
    { "project(P Fortran)", "Fortran " },
    { "enable_language(CXX OPTIONAL C)", "C CXX " },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\n");
    EXPECT_EQ(this->Reported(), "") << c.Call;
    EXPECT_EQ(this->Languages(), c.Languages) << c.Call;
  }
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_CFG_INTDIR"), ".");
}

TEST_F(ProjectCommandsTest, Errors)
{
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
  EXPECT_EQ(this->Var("PROJECT_NAME"), "(unset)");
  // OPTIONAL alone hands on no language, which the generator refuses.
  this->Run("enable_language(OPTIONAL)\n");
  EXPECT_NE(this->Reported().find("EnableLanguage must have a lang "
                                  "specified!"),
            std::string::npos);
}

} // namespace
