// load_cache(): the prefix form, the build-directory form, and leaving the
// other tree as it was.
#include "MakefileTestCommand.h"

#include "Commands/plLoadCacheCommand.h"

#include <sys/stat.h>

namespace {

class LoadCacheCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plLoadCacheCommand);
  }

  // Makes the directory with the cache file text; returns its path.
  std::string Tree(std::string const& name, std::string const& cache)
  {
    std::string dir = this->Dir + "/" + name;
    EXPECT_EQ(mkdir(dir.c_str(), 0777), 0);
    this->Write(name + "/PlimoCache.txt", cache);
    return dir;
  }

  std::string Def(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }

  std::string Entry(const char* key)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(key);
    if (it.IsAtEnd()) {
      return "(none)";
    }
    return std::string(plCacheManager::TypeToString(it.GetType())) + ":" +
      it.GetValue();
  }

  std::string Error(std::string const& body)
  {
    return "Plimo Error at t.plimo:1 (load_cache):\n  load_cache " + body +
      "\n\n";
  }
};

TEST_F(LoadCacheCommandTest, ClassAndNames)
{
  plLoadCacheCommand c;
  EXPECT_STREQ(c.GetName(), "load_cache");
  EXPECT_TRUE(c.IsA("plLoadCacheCommand"));
  EXPECT_FALSE(c.IsScriptable());
  EXPECT_FALSE(c.IsDiscouraged());
}

TEST_F(LoadCacheCommandTest, PrefixFormDefinesChosenEntries)
{
  std::string longValue(5000, 'v');
  std::string dir =
    this->Tree("other",
               "# comment\n"
               "//help\n"
               "FOO:STRING=foo\n"
               "BAR:INTERNAL=bar\r\n"
               "BAZ=baz\n"
               "  LEAD:STRING=lead\n"
               "OTHER:STRING=other\n"
               "LONG:STRING=" +
                 longValue +
                 "\n"
                 "DUP:STRING=first\n"
                 "EMPTY:STRING=\n"
                 "DUP:STRING=last");
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("P_EMPTY", "cached", "doc", plCacheManager::STRING);
  this->MF->AddDefinition("P_EMPTY", "normal");
  int entries = cache->GetSize();
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "load_cache(" + dir +
                                " READ_WITH_PREFIX P_ FOO BAR BAZ LEAD LONG "
                                "DUP EMPTY)\n"));
  EXPECT_EQ(this->Def("P_FOO"), "foo");
  EXPECT_EQ(this->Def("P_BAR"), "bar");
  EXPECT_EQ(this->Def("P_BAZ"), "baz");
  EXPECT_EQ(this->Def("P_LEAD"), "(undefined)");
  EXPECT_EQ(this->Def("P_OTHER"), "(undefined)");
  EXPECT_TRUE(this->Def("P_LONG") == longValue);
  EXPECT_EQ(this->Def("P_DUP"), "last");
  EXPECT_EQ(this->Def("P_EMPTY"), "cached");
  EXPECT_EQ(cache->GetSize(), entries);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCacheCommandTest, PrefixFormErrors)
{
  std::string dir = this->Tree("other", "FOO:STRING=foo\n");
  struct Case
  {
    std::string Call;
    std::string Error;
  };
  Case const cases[] = {
    { "load_cache()", "called with wrong number of arguments." },
    { "load_cache(" + dir + " READ_WITH_PREFIX)",
      "READ_WITH_PREFIX form must specify a prefix." },
    { "load_cache(missing READ_WITH_PREFIX P_ FOO)",
      "Cannot load cache file from missing/PlimoCache.txt" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->RunScript("t.plimo", c.Call + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], this->Error(c.Error)) << c.Call;
  }
  this->Messages.clear();
  ASSERT_TRUE(this->RunScript("t.plimo", "load_cache(" + dir +
                                           " READ_WITH_PREFIX P_)\n"));
  EXPECT_EQ(this->Def("P_FOO"), "(undefined)");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCacheCommandTest, BuildDirectoryFormAddsInternalEntries)
{
  std::string d1 = this->Tree("d1",
                              "A:STRING=a\n"
                              "B:INTERNAL=b\n"
                              "C:INTERNAL=c\n"
                              "D:BOOL=ON\n");
  std::string d2 = this->Tree("d2", "E:PATH=/e\n");
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("D", "old", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "load_cache(" + d1 + " " + d2 + " EXCLUDE A INCLUDE_INTERNALS B)\n"));
  EXPECT_EQ(this->Entry("A"), "(none)");
  EXPECT_EQ(this->Entry("B"), "INTERNAL:b");
  EXPECT_EQ(this->Entry("C"), "(none)");
  EXPECT_EQ(this->Entry("D"), "INTERNAL:ON");
  EXPECT_EQ(this->Entry("E"), "INTERNAL:/e");
  EXPECT_STREQ(cache->GetCacheIterator("D").GetProperty("HELPSTRING"),
               ("DO NOT EDIT, D loaded from external file.  To change this "
                "value edit this file: " +
                d1 + "/PlimoCache.txt")
                 .c_str());
  EXPECT_EQ(this->Def("E"), "/e");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(LoadCacheCommandTest, OnlyTheFirstGroupOfEachKeywordCounts)
{
  std::string d1 =
    this->Tree("d1", "A:STRING=a\nB:INTERNAL=b\nC:INTERNAL=c\nD:STRING=d\n");
  ASSERT_TRUE(this->RunScript(
    "t.plimo",
    "load_cache(" + d1 +
      " INCLUDE_INTERNALS B EXCLUDE A INCLUDE_INTERNALS C)\n"));
  EXPECT_EQ(this->Entry("A"), "(none)");
  EXPECT_EQ(this->Entry("B"), "INTERNAL:b");
  EXPECT_EQ(this->Entry("C"), "(none)");
  EXPECT_EQ(this->Entry("D"), "INTERNAL:d");
}

TEST_F(LoadCacheCommandTest, OtherTreeIsNotChanged)
{
  // A tree without a cache keeps its generated files.
  std::string dir = this->Dir + "/nocache";
  ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(mkdir((dir + "/PlimoFiles").c_str(), 0777), 0);
  std::string kept = this->Write("nocache/PlimoFiles/rules.plimo", "x\n");
  std::string d1 = this->Tree("d1", "A:STRING=a\n");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "load_cache(" + dir + " " + d1 + ")\n"));
  EXPECT_TRUE(plsys::SystemTools::FileExists(kept.c_str()));
  EXPECT_EQ(this->Entry("A"), "INTERNAL:a");
  // The tree that was read is left as it was.
  std::string text;
  std::ifstream in((d1 + "/PlimoCache.txt").c_str());
  std::getline(in, text, '\0');
  EXPECT_EQ(text, "A:STRING=a\n");
  EXPECT_FALSE(plsys::SystemTools::FileExists((d1 + "/PlimoFiles").c_str()));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
