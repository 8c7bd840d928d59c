// remove(): dropping values from a list variable.
#include "MakefileTestCommand.h"

#include "Commands/plRemoveCommand.h"

namespace {

class RemoveCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    // Registers the command so that the scripts given to RunScript can call remove().
    this->Plimo->AddCommand(new plRemoveCommand);
  }
};

TEST_F(RemoveCommandTest, ClassAndNames)
{
  plRemoveCommand c;
  EXPECT_STREQ(c.GetName(), "remove");
  EXPECT_TRUE(c.IsA("plRemoveCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Deprecated. Use the list(REMOVE_ITEM ) command instead.");
}

TEST_F(RemoveCommandTest, RemovesWholeElements)
{
  struct Case
  {
    const char* Value;
    const char* Call;
    const char* Result;
  };
  // With no values given, empty elements are dropped. A quoted "a;b" counts as two values, a value
  // not in the list is ignored, and "a" does not touch "ab". Removing everything leaves L defined
  // but empty, as a null would fail the string comparison.
  Case const cases[] = {
    { "a;;b", "remove(L)", "a;b" },
    { "a;b;c", "remove(L \"a;b\")", "c" },
    { "a;b;c;b", "remove(L b x)", "a;c" },
    { "ab;a", "remove(L a)", "ab" },
    { "a;b", "remove(L a b)", "" },
  };
  for (Case const& c : cases) {
    // Each call rewrites L, so it is set afresh for every row.
    this->MF->AddDefinition("L", c.Value);
    ASSERT_TRUE(this->RunScript("t.plimo", std::string(c.Call) + "\n"));
    EXPECT_STREQ(this->MF->GetDefinition("L"), c.Result) << c.Call;
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(RemoveCommandTest, UndefinedAndCachedVariables)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("C", "x;y", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->RunScript("t.plimo", "remove()\nremove(U a)\n"
                                         "remove(C x)\n"));
  EXPECT_EQ(this->MF->GetDefinition("U"), nullptr);
  // The list is read from the cache, but the result goes into an ordinary variable that hides the
  // entry; the cache itself keeps "x;y".
  EXPECT_STREQ(this->MF->GetDefinition("C"), "y");
  EXPECT_STREQ(cache->GetCacheValue("C"), "x;y");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
