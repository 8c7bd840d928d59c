// The property commands: define_property(), set_directory_properties() and
// mark_as_advanced().
#include "CommandsTest.h"

#include "Driver/plPropertyDefinition.h"

namespace {

class PropertyCommandsTest : public CommandsTest
{
protected:
  // The error text reported by the last run, blanks collapsed.
  std::string Error() const { return Flat(this->Reported()); }

  void ExpectErrors(std::vector<std::pair<const char*, const char*>> cases)
  {
    for (auto const& c : cases) {
      this->Run(std::string(c.first) + "\nrecord(next)\n");
      EXPECT_NE(this->Error().find(c.second), std::string::npos)
        << c.first << "\n" << this->Error();
      EXPECT_EQ(this->Recorded.back(), "[next]") << c.first;
    }
  }

  std::string Advanced(const char* entry)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(entry);
    const char* v = it.GetProperty("ADVANCED");
    return v ? v : "(none)";
  }
};

TEST_F(PropertyCommandsTest, DefinePropertyFirstDefinitionWins)
{
  this->Run("define_property(TARGET PROPERTY P BRIEF_DOCS a b FULL_DOCS c)\n"
            "define_property(TARGET PROPERTY P INHERITED BRIEF_DOCS x "
            "FULL_DOCS y)\n"
            "define_property(DIRECTORY PROPERTY Q INHERITED BRIEF_DOCS b "
            "FULL_DOCS f)\n");
  EXPECT_EQ(this->Reported(), "");
  plPropertyDefinition* def =
    this->Plimo->GetPropertyDefinition("P", plProperty::TARGET);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetShortDescription(), "ab");
  EXPECT_EQ(def->GetFullDescription(), "c");
  EXPECT_FALSE(this->Plimo->IsPropertyChained("P", plProperty::TARGET));
  EXPECT_TRUE(this->Plimo->IsPropertyChained("Q", plProperty::DIRECTORY));
  EXPECT_EQ(this->Plimo->GetPropertyDefinition("Q", plProperty::TARGET),
            nullptr);
}

TEST_F(PropertyCommandsTest, DefinePropertyErrors)
{
  this->ExpectErrors({
    { "define_property()",
      "define_property called with incorrect number of arguments" },
    { "define_property(CACHE PROPERTY P BRIEF_DOCS b FULL_DOCS f)",
      "define_property given invalid scope CACHE. Valid scopes are GLOBAL, "
      "DIRECTORY, TARGET, SOURCE, TEST, VARIABLE, CACHED_VARIABLE." },
    { "define_property(TARGET x PROPERTY P)",
      "define_property given invalid argument \"x\"." },
    { "define_property(TARGET BRIEF_DOCS b FULL_DOCS f)",
      "define_property not given a PROPERTY <name> argument." },
    { "define_property(TARGET PROPERTY P FULL_DOCS c)",
      "define_property not given a BRIEF_DOCS <brief-doc> argument." },
    { "define_property(TARGET PROPERTY P BRIEF_DOCS b)",
      "define_property not given a FULL_DOCS <full-doc> argument." },
  });
}

TEST_F(PropertyCommandsTest, SetDirectoryPropertiesSetsBeforeFailing)
{
  this->Run("set_directory_properties(PROPERTIES)\n"
            "set_directory_properties(ANYTHING A 1 B)\n");
  EXPECT_STREQ(this->MF->GetProperty("A"), "1");
  EXPECT_EQ(this->MF->GetProperty("B"), nullptr);
  EXPECT_NE(this->Error().find(
              "set_directory_properties Wrong number of arguments"),
            std::string::npos)
    << this->Error();
  this->ExpectErrors({
    { "set_directory_properties()",
      "set_directory_properties called with incorrect number of arguments" },
    { "set_directory_properties(PROPERTIES C 2 VARIABLES x)",
      "set_directory_properties Variables and cache variables should be set "
      "using SET command" },
    { "set_directory_properties(PROPERTIES MACROS x)",
      "set_directory_properties Commands and macros cannot be set using "
      "SET_PLIMO_PROPERTIES" },
  });
  EXPECT_STREQ(this->MF->GetProperty("C"), "2");
}

TEST_F(PropertyCommandsTest, MarkAsAdvanced)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  struct Case
  {
    const char* Call;
    const char* A;      // ADVANCED of A afterwards, A starting at "0"
    const char* Newest; // ADVANCED of NEW afterwards
  };
  Case const cases[] = {
    { "mark_as_advanced(A)", "0", "(none)" },
    { "mark_as_advanced(FORCE A)", "1", "(none)" },
    { "mark_as_advanced(CLEAR A)", "0", "(none)" },
    { "mark_as_advanced(NEW A)", "1", "1" },
    { "mark_as_advanced(A NEW)", "0", "1" },
    { "mark_as_advanced(FORCE)", "0", "(none)" },
    { "mark_as_advanced(CLEAR NEW A)", "0", "0" },
  };
  for (Case const& c : cases) {
    cache->RemoveCacheEntry("NEW");
    cache->AddCacheEntry("A", "v", "doc", plCacheManager::STRING);
    cache->GetCacheIterator("A").SetProperty("ADVANCED", "0");
    this->Run(std::string(c.Call) + "\n");
    EXPECT_EQ(this->Reported(), "") << c.Call;
    EXPECT_EQ(this->Advanced("A"), c.A) << c.Call;
    EXPECT_EQ(this->Advanced("NEW"), c.Newest) << c.Call;
  }
  plCacheManager::CacheIterator created = cache->GetCacheIterator("NEW");
  ASSERT_FALSE(created.IsAtEnd());
  EXPECT_EQ(created.GetType(), plCacheManager::UNINITIALIZED);
  EXPECT_STREQ(created.GetProperty("HELPSTRING"),
               "(This variable does not exist and should not be used)");
  // CLEAR after the first word is an entry name.
  this->Run("mark_as_advanced(A CLEAR)\n");
  EXPECT_EQ(this->Advanced("CLEAR"), "1");
  this->ExpectErrors({ { "mark_as_advanced()",
                         "mark_as_advanced called with incorrect number of "
                         "arguments" } });
}

} // namespace
