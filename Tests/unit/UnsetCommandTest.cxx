// unset(): normal variables, cache entries and the environment.
#include "MakefileTestCommand.h"

#include "Commands/plUnsetCommand.h"

#include <cstdlib>

namespace {

// Adds the one command under test to the interpreter of the base fixture, so that the scripts
// below can call it.
class UnsetCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plUnsetCommand);
  }
};

TEST_F(UnsetCommandTest, ClassAndNames)
{
  plUnsetCommand c;
  EXPECT_STREQ(c.GetName(), "unset");
  EXPECT_TRUE(c.IsA("plUnsetCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
}

// With CACHE the entry goes and the normal variable stays. Without it the normal variable goes,
// and GetDefinition then falls through to the cache entry.
TEST_F(UnsetCommandTest, VariableAndCacheAreSeparate)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("X", "cached", "doc", plCacheManager::STRING);
  this->MF->AddDefinition("X", "normal");
  ASSERT_TRUE(this->RunScript("t.plimo", "unset(X CACHE)\n"));
  EXPECT_TRUE(cache->GetCacheIterator("X").IsAtEnd());
  EXPECT_STREQ(this->MF->GetDefinition("X"), "normal");

  // The call above removed the entry, so it is added again for the second half. NONE does not
  // exist in the cache, and unsetting it is no error.
  cache->AddCacheEntry("X", "cached", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->RunScript("t.plimo", "unset(X)\nunset(NONE CACHE)\n"));
  EXPECT_STREQ(this->MF->GetDefinition("X"), "cached");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

// An ENV{...} name refers to the environment of this process, and a CACHE argument after it makes
// no difference.
TEST_F(UnsetCommandTest, Environment)
{
  setenv("PLIMO_UNSET_T1", "a", 1);
  setenv("PLIMO_UNSET_T2", "b", 1);
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "unset(ENV{PLIMO_UNSET_T1})\n"
                              "unset(ENV{PLIMO_UNSET_T2} CACHE)\n"));
  EXPECT_EQ(getenv("PLIMO_UNSET_T1"), nullptr);
  EXPECT_EQ(getenv("PLIMO_UNSET_T2"), nullptr);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(UnsetCommandTest, Errors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "unset()", "called with incorrect number of arguments" },
    { "unset(a b c)", "called with incorrect number of arguments" },
    { "unset(X PARENT_SCOPE)", "called with an invalid second argument" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    // X is set again for every case, so that the last check shows the refused call left it alone.
    this->MF->AddDefinition("X", "kept");
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    // The message gives the place and the command, then the command's own text starting with its
    // name.
    EXPECT_EQ(this->Messages[0], std::string("Plimo Error at t.plimo:1 "
                                             "(unset):\n  unset ") +
                c.Error + "\n\n");
    EXPECT_STREQ(this->MF->GetDefinition("X"), "kept");
  }
}

} // namespace
