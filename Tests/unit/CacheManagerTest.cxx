// The cache model, the entry-line grammar and PlimoCache.txt.
#include "Driver/plCacheManager.h"

#include "Driver/plPropertyDefinition.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Driver/plimo.h"

#include "ostra/Glob.h"
#include "ostra/SystemTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

typedef plCacheManager CM;

void Collect(const char* m, const char*, bool&, void* data)
{
  static_cast<std::vector<std::string>*>(data)->push_back(m);
}

std::string ReadFile(std::string const& path)
{
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(std::string const& path, std::string const& text)
{
  std::ofstream out(path.c_str(), std::ios::binary);
  out << text;
}

long MTime(std::string const& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? long(st.st_mtime) : -1;
}

void SetOldTime(std::string const& path)
{
  struct utimbuf t;
  t.actime = t.modtime = 1000000000;
  utime(path.c_str(), &t);
}

// A fresh build directory and a message sink for every test.
class CacheManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char templ[] = "/tmp/plcache-XXXXXX";
    const char* made = mkdtemp(templ);
    ASSERT_NE(made, nullptr);
    this->Dir = made;
    this->CacheFile = this->Dir + "/PlimoCache.txt";
    plSystemTools::SetErrorCallback(Collect, &this->Messages);
    plSystemTools::ResetErrorFlags();
  }
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    plSystemTools::ResetErrorFlags();
    plsys::SystemTools::RemoveADirectory(this->Dir.c_str());
  }
  std::string Help(const char* key)
  {
    CM::CacheEntry* e = this->Cache.GetCacheEntry(key);
    const char* h = e ? e->GetProperty("HELPSTRING") : nullptr;
    return h ? h : "<none>";
  }
  // The temporary files left beside the cache.
  std::vector<std::string> Temporaries() const
  {
    plsys::Glob g;
    g.FindFiles(this->Dir + "/*.tmp");
    return g.GetFiles();
  }

  std::string Dir;
  std::string CacheFile;
  std::vector<std::string> Messages;
  CM Cache;
};

TEST_F(CacheManagerTest, TypeNames)
{
  const char* names[] = { "BOOL",     "PATH",   "FILEPATH",     "STRING",
                          "INTERNAL", "STATIC", "UNINITIALIZED" };
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(CM::TypeToString(CM::CacheEntryType(i)), names[i]);
    EXPECT_EQ(CM::StringToType(names[i]), CM::CacheEntryType(i));
    EXPECT_TRUE(CM::IsType(names[i]));
  }
  EXPECT_STREQ(CM::TypeToString(CM::CacheEntryType(7)), "UNINITIALIZED");
  EXPECT_EQ(CM::StringToType("bool"), CM::STRING);
  EXPECT_EQ(CM::StringToType(""), CM::STRING);
  EXPECT_FALSE(CM::IsType("bool"));
}

TEST_F(CacheManagerTest, AddCacheEntryNormalizesPathsAndKeepsProperties)
{
  struct
  {
    const char* In;
    CM::CacheEntryType Type;
    const char* Out;
  } const cases[] = {
    { "C:\\x;D:\\y", CM::PATH, "C:/x;D:/y" },
    { "a\\b;;c\\", CM::FILEPATH, "a/b;c" },
    { "C:\\x;D:\\y", CM::STRING, "C:\\x;D:\\y" },
  };
  for (auto const& c : cases) {
    this->Cache.AddCacheEntry("K", c.In, "h", c.Type);
    EXPECT_STREQ(this->Cache.GetCacheValue("K"), c.Out) << c.In;
  }

  this->Cache.GetCacheIterator("K").SetProperty("ADVANCED", true);
  this->Cache.AddCacheEntry("K", "v", "new help", CM::STRING);
  CM::CacheIterator it = this->Cache.GetCacheIterator("K");
  EXPECT_STREQ(it.GetProperty("ADVANCED"), "ON");
  EXPECT_EQ(this->Help("K"), "new help");

  this->Cache.AddCacheEntry("P", nullptr, nullptr, CM::STRING);
  ASSERT_NE(this->Cache.GetCacheEntry("P"), nullptr);
  EXPECT_EQ(this->Cache.GetCacheValue("P"), nullptr);
  EXPECT_EQ(this->Help("P"),
            "(This variable does not exist and should not be used)");
  EXPECT_TRUE(this->Cache.GetCacheIterator("P").PropertyExists("HELPSTRING"));
  this->Cache.RemoveCacheEntry("P");
  this->Cache.RemoveCacheEntry("absent");
  EXPECT_EQ(this->Cache.GetCacheEntry("P"), nullptr);
}

TEST_F(CacheManagerTest, IteratorAndSpecialProperties)
{
  CM::CacheIterator empty = this->Cache.GetCacheIterator(nullptr);
  EXPECT_TRUE(empty.IsAtEnd());
  EXPECT_EQ(empty.GetProperty("TYPE"), nullptr);
  empty.SetValue("x");
  empty.Next();

  this->Cache.AddCacheEntry("b", "2", "", CM::BOOL);
  this->Cache.AddCacheEntry("a", "1", "", CM::BOOL);
  CM::CacheIterator it = this->Cache.GetCacheIterator();
  ASSERT_FALSE(it.IsAtEnd());
  EXPECT_STREQ(it.GetName(), "a");
  EXPECT_TRUE(it.GetValueAsBool());
  it.Next();
  EXPECT_STREQ(it.GetName(), "b");
  it.Next();
  EXPECT_TRUE(it.IsAtEnd());
  EXPECT_FALSE(it.Find("c"));
  ASSERT_TRUE(it.Find("a"));

  EXPECT_STREQ(it.GetProperty("TYPE"), "BOOL");
  EXPECT_TRUE(it.PropertyExists("VALUE"));
  it.SetProperty("TYPE", static_cast<const char*>(nullptr));
  EXPECT_EQ(it.GetType(), CM::STRING);
  it.AppendProperty("TYPE", "PATH");
  EXPECT_EQ(it.GetType(), CM::PATH);

  it.AppendProperty("VALUE", "b");
  EXPECT_STREQ(it.GetValue(), "1;b");
  it.AppendProperty("VALUE", "");
  EXPECT_STREQ(it.GetValue(), "1;b");
  it.SetProperty("VALUE", static_cast<const char*>(nullptr));
  EXPECT_STREQ(this->Cache.GetCacheValue("a"), "");
  it.AppendProperty("VALUE", "b");
  EXPECT_STREQ(it.GetValue(), "b");

  // A null value empties the text but never uninitializes.
  it.SetValue(nullptr);
  EXPECT_STREQ(this->Cache.GetCacheValue("a"), "");

  it.AppendProperty("STRINGS", "x");
  it.AppendProperty("STRINGS", "y");
  EXPECT_STREQ(it.GetProperty("STRINGS"), "x;y");
  it.SetProperty("STRINGS", static_cast<const char*>(nullptr));
  EXPECT_FALSE(it.PropertyExists("STRINGS"));
  EXPECT_FALSE(it.GetPropertyAsBool("STRINGS"));
}

TEST_F(CacheManagerTest, NeedCacheCompatibility)
{
  EXPECT_FALSE(this->Cache.NeedCacheCompatibility(2, 4));
  this->Cache.SetCacheVersion(2, 4);
  EXPECT_TRUE(this->Cache.NeedCacheCompatibility(2, 4));
  this->Cache.SetCacheVersion(2, 6);
  EXPECT_FALSE(this->Cache.NeedCacheCompatibility(2, 4));
}

TEST_F(CacheManagerTest, PrintCacheSkipsInternal)
{
  this->Cache.AddCacheEntry("A", "1", "", CM::STATIC);
  this->Cache.AddCacheEntry("B", "2", "", CM::INTERNAL);
  this->Cache.AddCacheEntry("C", nullptr, "", CM::UNINITIALIZED);
  std::ostringstream out;
  this->Cache.PrintCache(out);
  std::string rule(49, '=');
  EXPECT_EQ(out.str(), rule + "\nPlimoCache Contents:\nA = 1\nC = \n\n\n"
                              "To change values in the PlimoCache, \n"
                              "edit PlimoCache.txt in your output "
                              "directory.\n" +
              rule + "\n");
}

// What a binary cache holds reaches the messages and the listing escaped;
// the stored value keeps its bytes.
TEST_F(CacheManagerTest, RawBytesAreShownEscaped)
{
  WriteFile(this->CacheFile, "\x1b]0;title\x07\xff\n"
                             "BIN:STRING=a\x1b[2Jb\xfe\n");
  ASSERT_TRUE(this->Cache.LoadCache(this->Dir.c_str()));
  std::vector<std::string> expected = {
    "Plimo Error: Parse error in cache file " + this->CacheFile +
    ". Offending entry: \\x1B]0;title\\x07\\xFF"
  };
  EXPECT_EQ(this->Messages, expected);
  EXPECT_STREQ(this->Cache.GetCacheValue("BIN"), "a\x1b[2Jb\xfe");
  std::ostringstream out;
  this->Cache.PrintCache(out);
  EXPECT_NE(out.str().find("\nBIN = a\\x1B[2Jb\\xFE\n"), std::string::npos)
    << out.str();
}

TEST_F(CacheManagerTest, ParseEntryGrammar)
{
  struct
  {
    const char* Line;
    bool Ok;
    const char* Key;
    const char* Value;
    CM::CacheEntryType Type;
  } const cases[] = {
    { "FOO:BOOL=ON", true, "FOO", "ON", CM::BOOL },
    { "FOO=ON", true, "FOO", "ON", CM::UNINITIALIZED },
    { "\"a:b\":STRING=v", true, "a:b", "v", CM::STRING },
    { "\"a b\"=v", true, "a b", "v", CM::UNINITIALIZED },
    // The typed forms come first, so a quoted key with ":" needs a type.
    { "\"a:b\"=v", true, "\"a", "v", CM::STRING },
    { "\"//x\":PATH=/p", true, "//x", "/p", CM::PATH },
    { "FOO:bool=ON", true, "FOO", "ON", CM::STRING },
    { "FOO: BOOL =ON", true, "FOO", "ON", CM::STRING },
    { "A:B:C=v", true, "A", "v", CM::STRING },
    { "FOO:STRING=a=b:c", true, "FOO", "a=b:c", CM::STRING },
    { "FOO:STRING='x '", true, "FOO", "x ", CM::STRING },
    { "FOO:STRING='a' 'b'", true, "FOO", "a' 'b", CM::STRING },
    { "FOO:STRING=x  \t\r", true, "FOO", "x", CM::STRING },
    { "FOO:STRING=   ", true, "FOO", "   ", CM::STRING },
    { "FOO:STRING=  lead", true, "FOO", "  lead", CM::STRING },
    { "FOO:STRING=''", true, "FOO", "", CM::STRING },
    { "FOO:STRING='", true, "FOO", "'", CM::STRING },
    { "FOO:STRING=", true, "FOO", "", CM::STRING },
    { ":INTERNAL=v", true, "", "v", CM::INTERNAL },
    { "no equals sign", false, "keep", "keep", CM::UNINITIALIZED },
    { "", false, "keep", "keep", CM::UNINITIALIZED },
  };
  for (auto const& c : cases) {
    std::string key = "keep";
    std::string value = "keep";
    CM::CacheEntryType type = CM::UNINITIALIZED;
    EXPECT_EQ(CM::ParseEntry(c.Line, key, value, type), c.Ok) << c.Line;
    EXPECT_EQ(key, c.Key) << c.Line;
    EXPECT_EQ(value, c.Value) << c.Line;
    EXPECT_EQ(type, c.Type) << c.Line;
  }
}

TEST_F(CacheManagerTest, RoundTripOfTypesHelpAndProperties)
{
  std::string longHelp =
    "This help text is long enough to be cut before a blank once sixty "
    "characters have gone by, and then cut again a second time.";
  struct
  {
    const char* Key;
    const char* Value;
    std::string Help;
    CM::CacheEntryType Type;
  } const entries[] = {
    { "B", "ON", "bool help", CM::BOOL },
    { "P", "/a/b", "", CM::PATH },
    { "F", "/a/b/c.txt", "file", CM::FILEPATH },
    { "S", "ends in blanks \t", longHelp, CM::STRING },
    { "Q", "'quoted'  ", "two\nlines", CM::STRING },
    { "ST", "  static", "\nbegins with a line break\n\nand a blank line",
      CM::STATIC },
    { "U", "u", "\n", CM::UNINITIALIZED },
    { "I", "internal value", "one\ntwo", CM::INTERNAL },
    { "a:b", "colon key", "k", CM::STRING },
    { "//x", "slash key", "k", CM::BOOL },
    { "c:d", "internal colon key ", "", CM::INTERNAL },
    { "N#", "", "", CM::STRING },
  };
  for (auto const& e : entries) {
    this->Cache.AddCacheEntry(e.Key, e.Value, e.Help.c_str(), e.Type);
  }
  CM::CacheIterator s = this->Cache.GetCacheIterator("S");
  s.SetProperty("ADVANCED", "1");
  s.SetProperty("MODIFIED", "ON");
  s.SetProperty("STRINGS", "a;b;c ");
  this->Cache.GetCacheIterator("a:b").SetProperty("STRINGS", "x");
  this->Cache.AddCacheEntry("PLACEHOLDER", nullptr, "h", CM::STRING);
  this->Cache.GetCacheIterator("PLACEHOLDER").SetProperty("ADVANCED", "1");
  ASSERT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));
  EXPECT_TRUE(this->Messages.empty());

  CM loaded;
  ASSERT_TRUE(loaded.LoadCache(this->Dir.c_str()));
  EXPECT_TRUE(this->Messages.empty());
  EXPECT_EQ(loaded.GetCacheEntry("PLACEHOLDER"), nullptr);
  for (auto const& e : entries) {
    CM::CacheIterator it = loaded.GetCacheIterator(e.Key);
    ASSERT_FALSE(it.IsAtEnd()) << e.Key;
    EXPECT_STREQ(it.GetValue(), e.Value) << e.Key;
    EXPECT_EQ(it.GetType(), e.Type) << e.Key;
    EXPECT_EQ(std::string(it.GetProperty("HELPSTRING")), e.Help) << e.Key;
  }
  CM::CacheIterator ls = loaded.GetCacheIterator("S");
  EXPECT_STREQ(ls.GetProperty("ADVANCED"), "1");
  EXPECT_STREQ(ls.GetProperty("MODIFIED"), "ON");
  EXPECT_STREQ(ls.GetProperty("STRINGS"), "a;b;c ");
  EXPECT_STREQ(loaded.GetCacheIterator("a:b").GetProperty("STRINGS"), "x");
  EXPECT_EQ(loaded.GetCacheEntry("S-ADVANCED"), nullptr);
  EXPECT_EQ(loaded.GetCacheMajorVersion(), plVersion::GetMajorVersion());
  EXPECT_EQ(loaded.GetCacheMinorVersion(), plVersion::GetMinorVersion());
  EXPECT_STREQ(loaded.GetCacheValue("PLIMO_CACHEFILE_DIR"), this->Dir.c_str());

  // A second save of what was read gives the same file.
  std::string first = ReadFile(this->CacheFile);
  ASSERT_TRUE(loaded.SaveCache(this->Dir.c_str()));
  EXPECT_EQ(ReadFile(this->CacheFile), first);
}

// Keys and values that look like syntax of the file, without help texts,
// so that no comment line comes before the entry line.
TEST_F(CacheManagerTest, KeysAndValuesThatLookLikeSyntaxRoundTrip)
{
  struct
  {
    const char* Key;
    const char* Value;
  } const entries[] = {
    { "#hash", "1" },
    { "# hash and blank", "2" },
    { "//slashes", "3" },
    { "a\"b", "quote inside" },
    { "\"lead", "leading quote" },
    { "  blanks", "leading blanks" },
    { "\ttab", "leading tab" },
    { "trail  ", "blanks after the key" },
    { "a=b", "equals" },
    { "a:b", "colon" },
    { "a:b=c", "both" },
    { "V1", "trailing blanks  " },
    { "V2", "trailing tab\t" },
    { "V3", "carriage return\r" },
    { "V4", "'single quoted'" },
    { "V5", "'" },
    { "V6", "   " },
    { "V7", "#not a comment" },
    { "V8", "//not help" },
    { "V9", "\"double\"" },
    { "V10", "  leading blanks" },
    { "V11", "a=b:c" },
    { "V12", "" },
  };
  for (CM::CacheEntryType type : { CM::STRING, CM::INTERNAL }) {
    CM saved(nullptr);
    for (auto const& e : entries) {
      saved.AddCacheEntry(e.Key, e.Value, "", type);
    }
    ASSERT_TRUE(saved.SaveCache(this->Dir.c_str()));
    CM loaded(nullptr);
    ASSERT_TRUE(loaded.LoadCache(this->Dir.c_str()));
    EXPECT_TRUE(this->Messages.empty()) << this->Messages[0];
    for (auto const& e : entries) {
      const char* value = loaded.GetCacheValue(e.Key);
      ASSERT_NE(value, nullptr) << "[" << e.Key << "] " << type;
      EXPECT_EQ(std::string(value), e.Value) << "[" << e.Key << "] " << type;
      EXPECT_EQ(loaded.GetCacheIterator(e.Key).GetType(), type) << e.Key;
    }
  }
}

TEST_F(CacheManagerTest, WrittenFileText)
{
  std::string help(80, 'h');
  help[65] = ' ';
  this->Cache.AddCacheEntry("FOO", "Debug", help.c_str(), CM::STRING);
  this->Cache.GetCacheIterator("FOO").SetProperty("ADVANCED", "1");
  this->Cache.AddCacheEntry("PLIMO_COMMAND", "/bin/plimo", "", CM::INTERNAL);
  ASSERT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));

  auto version = [](const char* which, unsigned int v) {
    return std::string("//") + which +
      " version of plimo used to create the current loaded cache\n"
      "PLIMO_CACHE_" +
      plsys::SystemTools::UpperCase(which) +
      "_VERSION:INTERNAL=" + std::to_string(v) + "\n";
  };
  std::string expected =
    "# This is the PlimoCache file.\n"
    "# For build in directory: " +
    this->Dir +
    "\n"
    "# It was generated by Plimo: /bin/plimo\n"
    "# You can edit this file to change values found and used by plimo.\n"
    "# If you do not want to change any of the values, simply exit the "
    "editor.\n"
    "# If you do want to change a value, simply edit, save, and exit the "
    "editor.\n"
    "# The syntax for the file is as follows:\n"
    "# KEY:TYPE=VALUE\n"
    "# KEY is the name of a variable in the cache.\n"
    "# TYPE is a hint to GUI's for the type of VALUE, DO NOT EDIT TYPE!.\n"
    "# VALUE is the current value for the KEY.\n"
    "\n"
    "########################\n"
    "# EXTERNAL cache entries\n"
    "########################\n"
    "\n"
    "//" +
    std::string(65, 'h') + "\n// " + std::string(14, 'h') +
    "\n"
    "FOO:STRING=Debug\n"
    "\n"
    "\n"
    "########################\n"
    "# INTERNAL cache entries\n"
    "########################\n"
    "\n"
    "//ADVANCED property for variable: FOO\n"
    "FOO-ADVANCED:INTERNAL=1\n"
    "//This is the directory where this PlimoCache.txt was created\n"
    "PLIMO_CACHEFILE_DIR:INTERNAL=" +
    this->Dir + "\n" + version("Major", plVersion::GetMajorVersion()) +
    version("Minor", plVersion::GetMinorVersion()) +
    version("Patch", plVersion::GetPatchVersion()) +
    "PLIMO_COMMAND:INTERNAL=/bin/plimo\n"
    "\n";
  EXPECT_EQ(ReadFile(this->CacheFile), expected);
  EXPECT_EQ(ReadFile(this->Dir + "/PlimoFiles/plimo.check_cache"),
            "# This file is generated by plimo for dependency checking of "
            "the PlimoCache.txt file\n");
}

TEST_F(CacheManagerTest, LineBreaksCannotPlantEntries)
{
  this->Cache.AddCacheEntry("EVIL", "x\nPLANTED:BOOL=ON", "", CM::STRING);
  this->Cache.AddCacheEntry("IEVIL", "y\nPLANTED2:BOOL=ON", "", CM::INTERNAL);
  this->Cache.AddCacheEntry("K\nPLANTED3:BOOL=ON", "1", "", CM::STRING);
  this->Cache.AddCacheEntry("PROP", "p", "", CM::STRING);
  this->Cache.GetCacheIterator("PROP").SetProperty("STRINGS",
                                                   "a\nPLANTED4:BOOL=ON");
  this->Cache.AddCacheEntry("PLIMO_COMMAND", "c\nPLANTED5:BOOL=ON", "",
                            CM::INTERNAL);
  EXPECT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));
  std::vector<std::string> expected = {
    "Plimo Error: The value of cache entry EVIL holds a line break; only the "
    "text before it is saved.",
    "Plimo Error: The name of cache entry \"K\nPLANTED3:BOOL=ON\" holds a "
    "line break; the entry is not saved.",
    "Plimo Error: The value of cache entry IEVIL holds a line break; only "
    "the text before it is saved.",
    "Plimo Error: The value of cache entry PLIMO_COMMAND holds a line break; "
    "only the text before it is saved.",
    "Plimo Error: The value of cache entry PROP-STRINGS holds a line break; "
    "only the text before it is saved.",
  };
  EXPECT_EQ(this->Messages, expected);

  CM loaded;
  ASSERT_TRUE(loaded.LoadCache(this->Dir.c_str()));
  EXPECT_STREQ(loaded.GetCacheValue("EVIL"), "x");
  EXPECT_STREQ(loaded.GetCacheValue("IEVIL"), "y");
  EXPECT_STREQ(loaded.GetCacheValue("PLIMO_COMMAND"), "c");
  EXPECT_STREQ(loaded.GetCacheIterator("PROP").GetProperty("STRINGS"), "a");
  std::string text = ReadFile(this->CacheFile);
  EXPECT_EQ(text.find("PLANTED"), std::string::npos);
}

TEST_F(CacheManagerTest, LoadReportsParseErrorsAndGoesOn)
{
  WriteFile(this->CacheFile, "  # comment\n"
                             "\n"
                             "//help\n"
                             "# not an entry\n"
                             "   GOOD:STRING=1\r\n"
                             "//a\n"
                             "  //b\n"
                             "//\\nx\n"
                             "NL:STRING=2\n"
                             "//dangling\n");
  ASSERT_TRUE(this->Cache.LoadCache(this->Dir.c_str()));
  std::string prefix =
    "Plimo Error: Parse error in cache file " + this->CacheFile +
    ". Offending entry: ";
  std::vector<std::string> expected = { prefix + "# not an entry",
                                        prefix + "  //b", prefix };
  EXPECT_EQ(this->Messages, expected);
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  EXPECT_STREQ(this->Cache.GetCacheValue("GOOD"), "1");
  EXPECT_EQ(this->Help("GOOD"), "");
  EXPECT_STREQ(this->Cache.GetCacheValue("NL"), "2");
  EXPECT_EQ(this->Help("NL"), "\nx");

  // No version entries: both fields 0 and both entries added.
  EXPECT_EQ(this->Cache.GetCacheMajorVersion(), 0u);
  EXPECT_STREQ(this->Cache.GetCacheValue("PLIMO_CACHE_MAJOR_VERSION"), "0");
  EXPECT_STREQ(this->Cache.GetCacheValue("PLIMO_CACHE_MINOR_VERSION"), "0");
  EXPECT_EQ(this->Cache.GetCacheIterator("PLIMO_CACHE_MINOR_VERSION").GetType(),
            CM::INTERNAL);
}

TEST_F(CacheManagerTest, LoadVersionsAndMovedDirectory)
{
  this->Cache.AddCacheEntry("OLD", "1", "", CM::STRING);
  WriteFile(this->CacheFile,
            "PLIMO_CACHE_MAJOR_VERSION:INTERNAL= 2x\n"
            "PLIMO_CACHE_MINOR_VERSION:INTERNAL=8\n"
            "PLIMO_CACHEFILE_DIR:INTERNAL=/nonexistent/elsewhere\n");
  ASSERT_TRUE(this->Cache.LoadCache(this->Dir.c_str()));
  EXPECT_EQ(this->Cache.GetCacheEntry("OLD"), nullptr);
  EXPECT_EQ(this->Cache.GetCacheMajorVersion(), 2u);
  EXPECT_EQ(this->Cache.GetCacheMinorVersion(), 8u);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: The current PlimoCache.txt directory " +
              this->CacheFile +
              " is different than the directory /nonexistent/elsewhere "
              "where PlimoCache.txt was created. This may result in "
              "binaries being created in the wrong place. If you are not "
              "sure, reedit the PlimoCache.txt");
}

TEST_F(CacheManagerTest, LoadForeignCacheWithSets)
{
  WriteFile(this->CacheFile, "EX:STRING=1\n"
                             "IN:INTERNAL=2\n"
                             "OTHER:INTERNAL=3\n"
                             "//pub\n"
                             "PUB:BOOL=ON\n");
  this->Cache.AddCacheEntry("KEEP", "k", "", CM::STRING);
  this->Cache.AddCacheEntry("PUB", "old", "", CM::STRING);
  std::set<std::string> excludes = { "EX" };
  std::set<std::string> includes = { "IN", "EX" };
  ASSERT_TRUE(
    this->Cache.LoadCache(this->Dir.c_str(), false, excludes, includes));
  EXPECT_STREQ(this->Cache.GetCacheValue("KEEP"), "k");
  EXPECT_EQ(this->Cache.GetCacheEntry("EX"), nullptr);
  EXPECT_EQ(this->Cache.GetCacheEntry("OTHER"), nullptr);
  EXPECT_STREQ(this->Cache.GetCacheValue("IN"), "2");
  EXPECT_STREQ(this->Cache.GetCacheValue("PUB"), "ON");
  EXPECT_EQ(this->Cache.GetCacheIterator("PUB").GetType(), CM::INTERNAL);
  EXPECT_EQ(this->Help("IN"),
            "DO NOT EDIT, IN loaded from external file.  To change this "
            "value edit this file: " +
              this->CacheFile);
}

TEST_F(CacheManagerTest, MissingCacheCleansScriptFiles)
{
  std::string files = this->Dir + "/PlimoFiles";
  plsys::SystemTools::MakeDirectory((files + "/sub.plimo").c_str());
  WriteFile(files + "/stale.plimo", "x");
  WriteFile(files + "/keep.txt", "x");
  EXPECT_FALSE(this->Cache.LoadCache(this->Dir.c_str()));
  EXPECT_TRUE(this->Messages.empty());
  EXPECT_FALSE(plsys::SystemTools::FileExists((files + "/stale.plimo").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists((files + "/keep.txt").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory((files + "/sub.plimo").c_str()));

  WriteFile(this->CacheFile, "A:STRING=1\n");
  WriteFile(files + "/sub.plimo/inner", "x");
  EXPECT_TRUE(this->Cache.DeleteCache(this->Dir.c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists(this->CacheFile.c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists((files + "/keep.txt").c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists((files + "/sub.plimo/inner").c_str()));
}

TEST_F(CacheManagerTest, UnchangedSaveKeepsCacheTimeButRenewsStamp)
{
  std::string stamp = this->Dir + "/PlimoFiles/plimo.check_cache";
  this->Cache.AddCacheEntry("A", "1", "", CM::STRING);
  ASSERT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));
  SetOldTime(this->CacheFile);
  SetOldTime(stamp);
  ASSERT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));
  EXPECT_EQ(MTime(this->CacheFile), 1000000000L);
  EXPECT_GT(MTime(stamp), 1000000000L);
  EXPECT_EQ(this->Temporaries(), std::vector<std::string>());

  this->Cache.AddCacheEntry("A", "2", "", CM::STRING);
  ASSERT_TRUE(this->Cache.SaveCache(this->Dir.c_str()));
  EXPECT_GT(MTime(this->CacheFile), 1000000000L);
}

TEST_F(CacheManagerTest, SaveFailures)
{
  std::string missing = this->Dir + "/missing";
  EXPECT_FALSE(this->Cache.SaveCache(missing.c_str()));
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Unable to open cache file for save. " + missing +
              "/PlimoCache.txt");
  EXPECT_EQ(this->Messages[1].rfind("Plimo Error: : System Error: ", 0), 0u);
  EXPECT_EQ(this->Cache.GetCacheEntry("PLIMO_CACHEFILE_DIR"), nullptr);

  // The cache file cannot be replaced: what is there stays, and so does
  // the missing stamp.
  this->Messages.clear();
  plsys::SystemTools::MakeDirectory((this->CacheFile + "/in-the-way").c_str());
  EXPECT_FALSE(this->Cache.SaveCache(this->Dir.c_str()));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].rfind("Plimo Error: Unable to replace cache "
                                    "file " +
                                      this->CacheFile + ": System Error: ",
                                    0),
            0u);
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(
    (this->CacheFile + "/in-the-way").c_str()));
  EXPECT_EQ(this->Temporaries(), std::vector<std::string>());
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Dir + "/PlimoFiles/plimo.check_cache").c_str()));
}

TEST_F(CacheManagerTest, DefinePropertiesWithTheDriver)
{
  plimo driver;
  plCacheManager::DefineProperties(&driver);
  const char* names[] = { "ADVANCED", "HELPSTRING", "TYPE",
                          "MODIFIED", "STRINGS",    "VALUE" };
  for (const char* n : names) {
    plPropertyDefinition* d =
      driver.GetPropertyDefinition(n, plProperty::CACHE);
    ASSERT_NE(d, nullptr) << n;
    EXPECT_FALSE(d->IsChained());
  }
  std::string typeDoc =
    driver.GetPropertyDefinition("TYPE", plProperty::CACHE)
      ->GetFullDescription();
  EXPECT_NE(typeDoc.find("Valid TYPE values are:\n"
                         "  BOOL          = Boolean ON/OFF value.\n"),
            std::string::npos);
  EXPECT_NE(typeDoc.find("\n  UNINITIALIZED = Type not yet specified.\n"
                         "Generally the TYPE"),
            std::string::npos);
}

} // namespace
