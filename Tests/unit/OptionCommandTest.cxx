// option(): boolean cache entries and their help strings.
#include "MakefileTestCommand.h"

#include "Commands/plOptionCommand.h"

namespace {

// The tests run option calls and then read the cache itself through Entry, since type, value and
// help string are all part of the result.
class OptionCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plOptionCommand);
  }

  // Packs type, value and help string into one text such as "BOOL:OFF:doc", so a single comparison
  // covers all three. A missing help string shows as empty, and a missing entry as "(none)".
  std::string Entry(const char* key)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(key);
    if (it.IsAtEnd()) {
      return "(none)";
    }
    const char* help = it.GetProperty("HELPSTRING");
    return std::string(plCacheManager::TypeToString(it.GetType())) + ":" +
      it.GetValue() + ":" + (help ? help : "");
  }
};

TEST_F(OptionCommandTest, ClassAndNames)
{
  plOptionCommand c;
  EXPECT_STREQ(c.GetName(), "option");
  EXPECT_TRUE(c.IsA("plOptionCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(OptionCommandTest, CreatesBooleanEntries)
{
  // This ordinary definition exists before the call, yet O1 reads as OFF afterwards, so it does
  // not shadow the new cache entry.
  this->MF->AddDefinition("O1", "normal");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "option(O1 doc)\n"
                              "option(O2 doc yes)\n"
                              "option(O3 doc ON extra)\n"
                              "option(O2 other OFF)\n"));
  // With no value given the entry starts as OFF. For O2, "yes" is stored as ON, and the later OFF
  // changes nothing but the help string.
  EXPECT_EQ(this->Entry("O1"), "BOOL:OFF:doc");
  EXPECT_STREQ(this->MF->GetDefinition("O1"), "OFF");
  // A later call only replaces the help string.
  EXPECT_EQ(this->Entry("O2"), "BOOL:ON:other");
  // The third argument counts only in a call of exactly three.
  EXPECT_EQ(this->Entry("O3"), "BOOL:OFF:doc");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(OptionCommandTest, UntypedEntryKeepsItsValue)
{
  // An entry without a type already has a value, so the call sets the type and help string and
  // ignores its own OFF. The value stays "yes" as written and is not turned into ON.
  this->Plimo->GetCacheManager()->AddCacheEntry(
    "U", "yes", nullptr, plCacheManager::UNINITIALIZED);
  ASSERT_TRUE(this->RunScript("t.plimo", "option(U doc OFF)\n"));
  EXPECT_EQ(this->Entry("U"), "BOOL:yes:doc");
}

TEST_F(OptionCommandTest, ArgumentCount)
{
  this->RunScript("t.plimo", "option(O)\n");
  // The test above, which sets no such version, has a call with four arguments accepted; with 2.6
  // in this variable the same form is an error.
  this->MF->AddDefinition("PLIMO_MINIMUM_REQUIRED_VERSION", "2.6");
  this->RunScript("t.plimo", "option(O doc ON extra)\n");
  // Messages is not cleared between the two runs, so it holds one error from each, in order.
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (option):\n"
            "  option called with incorrect number of arguments: O\n\n");
  EXPECT_EQ(this->Messages[1],
            "Plimo Error at t.plimo:1 (option):\n"
            "  option called with incorrect number of arguments: O doc ON "
            "extra\n\n");
  // Neither failed call may leave an entry behind.
  EXPECT_EQ(this->Entry("O"), "(none)");
}

} // namespace
