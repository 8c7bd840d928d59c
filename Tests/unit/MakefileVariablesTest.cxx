// Variables, scopes, cache definitions and the unused-variable diagnostic.
#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plVariableWatch.h"

namespace {

// The alias gives these tests their own suite name while they run on the shared fixture unchanged.
typedef MakefileTest MakefileVariablesTest;

TEST_F(MakefileVariablesTest, NewStateHasBuiltInDefinitions)
{
  EXPECT_STREQ(this->MF->GetDefinition("UNIX"), "1");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_VERSION"), "2.8.4");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_MAJOR_VERSION"), "2");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_FILES_DIRECTORY"),
               "/PlimoFiles");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_SOURCE_DIR"),
               this->Dir.c_str());
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_CURRENT_BINARY_DIR"),
               (this->Dir + "/build").c_str());
  // An undefined name reads as null through GetDefinition and as an empty string through
  // GetSafeDefinition, so only the first can tell undefined from empty.
  EXPECT_EQ(this->MF->GetDefinition("NOT_THERE"), nullptr);
  EXPECT_STREQ(this->MF->GetSafeDefinition("NOT_THERE"), "");
}

TEST_F(MakefileVariablesTest, FunctionScopeKeepsCallerValue)
{
  this->MF->AddDefinition("X", "outer");
  {
    // The guard pushes a scope when built and pops it when destroyed, so the closing brace is the
    // point where "inner" is dropped.
    plMakefile::ScopePushPop scope(this->MF);
    EXPECT_STREQ(this->MF->GetDefinition("X"), "outer");
    this->MF->AddDefinition("X", "inner");
    // Removing a name that was never defined must leave X alone.
    this->MF->RemoveDefinition("Y");
    EXPECT_STREQ(this->MF->GetDefinition("X"), "inner");
  }
  EXPECT_STREQ(this->MF->GetDefinition("X"), "outer");
}

TEST_F(MakefileVariablesTest, RaiseScopeSetsTheEnclosingScope)
{
  this->MF->AddDefinition("R", "old");
  {
    plMakefile::ScopePushPop scope(this->MF);
    // The new value goes to the parent scope only. The current scope still reads "old", and
    // "raised" becomes visible after the pop.
    this->MF->RaiseScope("R", "raised");
    // A null value unsets the name in the parent. GONE is not defined there, and the count of one
    // message further down shows that this raises no error.
    this->MF->RaiseScope("GONE", nullptr);
    EXPECT_STREQ(this->MF->GetDefinition("R"), "old");
  }
  EXPECT_STREQ(this->MF->GetDefinition("R"), "raised");
  // The top directory has nowhere to raise to.
  this->MF->RaiseScope("R", "x");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find(
              "Cannot set \"R\": current scope has no parent."),
            std::string::npos);
  // The failed raise must not change the value at the top.
  EXPECT_STREQ(this->MF->GetDefinition("R"), "raised");
}

TEST_F(MakefileVariablesTest, CacheDefinitionRemovesTheScopeVariable)
{
  this->MF->AddDefinition("C", "normal");
  {
    plMakefile::ScopePushPop scope(this->MF);
    // The call stores the cache entry and removes C from the current scope, so the lookup falls
    // through to "cached". Without that removal "normal" would go on hiding the cache entry.
    this->MF->AddCacheDefinition("C", "cached", "doc",
                                 plCacheManager::STRING);
    EXPECT_STREQ(this->MF->GetDefinition("C"), "cached");
  }
  // The removal happened in the function scope only.
  EXPECT_STREQ(this->MF->GetDefinition("C"), "normal");
  // At the top scope the same call removes "normal" for good, so reads now come from the cache.
  // Once the cache entry is removed too, nothing is left and the lookup gives null.
  this->MF->AddCacheDefinition("C", "again", "doc", plCacheManager::STRING);
  EXPECT_STREQ(this->MF->GetDefinition("C"), "again");
  this->MF->RemoveCacheDefinition("C");
  EXPECT_EQ(this->MF->GetDefinition("C"), nullptr);
}

TEST_F(MakefileVariablesTest, CommandLineValueWinsUnlessForced)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  // An UNINITIALIZED entry plays the part of a value given on the command line without a type. The
  // script's definition keeps that value unless the last argument forces its own.
  cache->AddCacheEntry("V", "cli", "", plCacheManager::UNINITIALIZED);
  this->MF->AddCacheDefinition("V", "script", "doc", plCacheManager::STRING);
  EXPECT_STREQ(cache->GetCacheValue("V"), "cli");

  cache->AddCacheEntry("F", "cli", "", plCacheManager::UNINITIALIZED);
  this->MF->AddCacheDefinition("F", "script", "doc", plCacheManager::STRING,
                               true);
  EXPECT_STREQ(cache->GetCacheValue("F"), "script");

  cache->AddCacheEntry("P", "a;b;X-NOTFOUND", "",
                       plCacheManager::UNINITIALIZED);
  // Keeping the user's value as a PATH makes each relative list element absolute. With the working
  // directory /w, "a;b;X-NOTFOUND" becomes "/w/a;/w/b;X-NOTFOUND": the not-found marker is no path
  // and stays.
  this->MF->AddCacheDefinition("P", "", "doc", plCacheManager::PATH);
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  EXPECT_EQ(std::string(cache->GetCacheValue("P")),
            cwd + "/a;" + cwd + "/b;X-NOTFOUND");
  plCacheManager::CacheIterator it = cache->GetCacheIterator("P");
  // The value came from the earlier entry, but the type and help text come from the script's
  // definition.
  EXPECT_EQ(it.GetType(), plCacheManager::PATH);
  EXPECT_STREQ(it.GetProperty("HELPSTRING"), "doc");
}

TEST_F(MakefileVariablesTest, TruthAndDefinedness)
{
  struct Case
  {
    const char* Value;
    bool Set;
    bool On;
  };
  // The two questions differ for "OFF" and "0", which count as set but not as on. An empty value
  // and the NOTFOUND forms are neither, yet the name still counts as defined in every row.
  Case const cases[] = { { "OFF", true, false },    { "0", true, false },
                         { "", false, false },      { "NOTFOUND", false, false },
                         { "X-NOTFOUND", false, false }, { "yes", true, true } };
  for (Case const& c : cases) {
    this->MF->AddDefinition("T", c.Value);
    EXPECT_EQ(this->MF->IsSet("T"), c.Set) << c.Value;
    EXPECT_EQ(this->MF->IsOn("T"), c.On) << c.Value;
    EXPECT_TRUE(this->MF->IsDefinitionSet("T"));
  }
  EXPECT_FALSE(this->MF->IsOn("UNDEFINED"));
  EXPECT_FALSE(this->MF->IsDefinitionSet("UNDEFINED"));
  // The answer follows PLIMO_SIZEOF_VOID_P alone: false while it is undefined, true for 8 and
  // false again for 4.
  EXPECT_FALSE(this->MF->PlatformIs64Bit());
  this->MF->AddDefinition("PLIMO_SIZEOF_VOID_P", "8");
  EXPECT_TRUE(this->MF->PlatformIs64Bit());
  this->MF->AddDefinition("PLIMO_SIZEOF_VOID_P", "4");
  EXPECT_FALSE(this->MF->PlatformIs64Bit());
  // The bool overload stores the word "ON", not "1".
  this->MF->AddDefinition("B", true);
  EXPECT_STREQ(this->MF->GetDefinition("B"), "ON");
}

TEST_F(MakefileVariablesTest, RequiredDefinitionReportsMissing)
{
  // A missing required name yields an empty string, not null, so the caller can go on. The failure
  // shows only in the message.
  EXPECT_STREQ(this->MF->GetRequiredDefinition("MISSING_ONE"), "");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Error required internal Plimo variable not set, "
            "plimo may be not be built correctly.\nMissing variable is:\n"
            "MISSING_ONE");
}

TEST_F(MakefileVariablesTest, GetDefinitionsListsScopesAndCache)
{
  this->Plimo->GetCacheManager()->AddCacheEntry("ZCACHE", "1", "",
                                                plCacheManager::STRING);
  // UNIX is already a built-in variable, so this entry puts the name in both the scope and the
  // cache to test for duplicates.
  this->Plimo->GetCacheManager()->AddCacheEntry("UNIX", "1", "",
                                                plCacheManager::STRING);
  // With 1 the list holds cache names only; with 0 it merges them with the scope's names, sorted
  // and each listed once. ZCACHE was picked to sort after the built-in names, which makes it the
  // last element.
  EXPECT_EQ(this->MF->GetDefinitions(1),
            (std::vector<std::string>{ "UNIX", "ZCACHE" }));
  std::vector<std::string> all = this->MF->GetDefinitions(0);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(std::count(all.begin(), all.end(), "UNIX"), 1);
  EXPECT_EQ(all.back(), "ZCACHE");
}

TEST_F(MakefileVariablesTest, CanIWriteThisFile)
{
  std::string src = this->Dir + "/src";
  plsys::SystemTools::MakeDirectory(src.c_str());
  // By default the home directory is the whole temporary tree, which contains build. Moving it
  // down to src puts build outside the source tree, so the last check can expect a writable path.
  this->MF->SetHomeDirectory(src.c_str());
  EXPECT_TRUE(this->MF->CanIWriteThisFile((src + "/f").c_str()));
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  EXPECT_FALSE(this->MF->CanIWriteThisFile((src + "/f").c_str()));
  EXPECT_TRUE(this->MF->CanIWriteThisFile((this->Dir + "/build/f").c_str()));
}

TEST_F(MakefileVariablesTest, ListFileStackIsPrintedNewestFirst)
{
  this->AddCommand("stack", [this](TestCommand& c, auto const&, auto&) {
    this->Recorded.push_back(c.GetMakefile()->GetListFileStack());
    return true;
  });
  std::string c = this->Write("c.plimo", "stack()\n");
  std::string b = this->Write("b.plimo", "include(c.plimo)\n");
  std::string a = this->Write("a.plimo", "include(b.plimo)\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, a.c_str()));
  ASSERT_EQ(this->Recorded.size(), 1u);
  // Numbers count from the outermost file, so a.plimo is [1] although it is printed last. The
  // first entry has no indent, and the later ones start with sixteen blanks.
  EXPECT_EQ(this->Recorded[0], "[3]\t" + c + "\n                [2]\t" + b +
              "\n                [1]\t" + a);
}

TEST_F(MakefileVariablesTest, RemoveVariablesInString)
{
  struct Case
  {
    const char* In;
    bool AtOnly;
    const char* Out;
  };
  // With AtOnly set only @B@ goes, otherwise all three reference forms do. In the nested row both
  // the inner ${B} and the reference around it must disappear. "A B" is no variable name because
  // of the blank, so that text stays.
  Case const cases[] = {
    { "x${A}y@B@$ENV{C}", false, "xy" },
    { "x${A}y@B@$ENV{C}", true, "x${A}y$ENV{C}" },
    { "a${A${B}}b", false, "ab" },
    { "${A B}", false, "${A B}" },
  };
  for (Case const& c : cases) {
    // The function edits the string it is given, so each row works on a copy of its literal.
    std::string s = c.In;
    EXPECT_STREQ(this->MF->RemoveVariablesInString(s, c.AtOnly), c.Out)
      << c.In;
  }
}

TEST_F(MakefileVariablesTest, AtOnlyExpansion)
{
  this->MF->AddDefinition("A", "1");
  this->MF->AddDefinition("Q", "x\"y");
  std::string s = "${A} @A@ @UNDEF@ @A B@ @Q@";
  // Only the @ forms are replaced: ${A} stays, @A@ becomes 1, and @UNDEF@ becomes nothing, which
  // leaves two blanks in a row. @A B@ is not a name and stays as written.
  this->MF->ExpandVariablesInString(s, false, true, true, nullptr, -1, true,
                                    true);
  EXPECT_EQ(s, "${A} 1  @A B@ x\"y");
  s = "@Q@";
  // With the second argument true, the quote inside the value of Q gets a backslash in front of
  // it.
  this->MF->ExpandVariablesInString(s, true, true, true, nullptr, -1, true,
                                    true);
  EXPECT_EQ(s, "x\\\"y");
  EXPECT_TRUE(this->Messages.empty());
  // Plain text never reaches the parser.
  s = "a;b c";
  EXPECT_STREQ(this->MF->ExpandVariablesInString(s), "a;b c");

  s = "@A@";
  // Asking for @ only while escapes are still enabled is reported as an internal error, yet the
  // text is expanded all the same.
  this->MF->ExpandVariablesInString(s, false, false, true);
  EXPECT_EQ(s, "1");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].find(
              "Plimo Internal Error (please report a bug) in PlimoLists.txt:\n"
              "  ExpandVariablesInString @ONLY called on something with "
              "escapes.\n"),
            0u);
}

class MakefileUnusedTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    // A failed ASSERT in the base setup returns only from that function, so this one has to check
    // before it uses Plimo.
    if (this->HasFatalFailure()) {
      return;
    }
    this->Plimo->SetWarnUnused(true);
    // A fresh directory state picks the switch up when it is bound.
    this->LG = this->GG->CreateLocalGenerator();
    this->GG->AddLocalGenerator(this->LG);
    // From here on MF and LG refer to the second directory. The commands were registered with the
    // plimo, so scripts read here can still call them.
    this->MF = this->LG->GetMakefile();
    this->MF->SetStartDirectory(this->Dir.c_str());
    this->MF->SetStartOutputDirectory((this->Dir + "/build").c_str());
  }

  // Builds the complete expected text. It fits only warnings raised by a set call in t.plimo at
  // the given line.
  std::string Unused(const char* reason, const char* name, int line)
  {
    return std::string("Plimo Warning (dev) at ") + this->Dir +
      "/t.plimo:" + std::to_string(line) + " (set):\n  unused variable (" +
      reason + ") '" + name +
      "'\n"
      "This warning is for project developers.  "
      "Use -Wno-dev to suppress it.\n";
  }
};

TEST_F(MakefileUnusedTest, RedefinitionWithoutReadWarns)
{
  this->RunScript("t.plimo", "set(X 1)\nset(X 2)\nrecord(${X})\n");
  ASSERT_GE(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], this->Unused("changing definition", "X", 2));
}

TEST_F(MakefileUnusedTest, ReadBetweenDefinitionsPreventsTheWarning)
{
  this->MF->AddDefinition("X", "1");
  // The lookup counts as a read of "1" although its result is dropped. The value "2" is marked as
  // used without being read.
  this->MF->GetDefinition("X");
  this->MF->AddDefinition("X", "2");
  this->MF->MarkVariableAsUsed("X");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileUnusedTest, UnsettingWarnsOnlyForInitializedNames)
{
  this->RunScript("t.plimo", "set(NEVER)\nset(Y 1)\nset(Y)\n");
  ASSERT_GE(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0], this->Unused("unsetting", "Y", 3));
}

TEST_F(MakefileUnusedTest, PopScopeReportsUnreadLocalsInOrder)
{
  this->MF->PushScope();
  // B is defined before A, but the reports come sorted by name. C has been read and is left out.
  this->MF->AddDefinition("B", "1");
  this->MF->AddDefinition("A", "1");
  this->MF->AddDefinition("C", "1");
  this->MF->GetDefinition("C");
  this->MF->PopScope();
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_NE(this->Messages[0].find("(out of scope) 'A'"), std::string::npos);
  EXPECT_NE(this->Messages[1].find("(out of scope) 'B'"), std::string::npos);
}

TEST_F(MakefileUnusedTest, FilesUnderPlimoFilesAreNotChecked)
{
  // Keep the build tree out of the source tree.
  this->MF->SetHomeDirectory((this->Dir + "/src").c_str());
  std::string dir = this->Dir + "/build/PlimoFiles";
  plsys::SystemTools::MakeDirectory(dir.c_str());
  std::string path = dir + "/sys.plimo";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. Its second set would normally draw a warning for S.
  std::ofstream(path.c_str()) << "set(S 1)\nset(S 2)\n";
  this->MF->ReadListFile(nullptr, path.c_str());
  EXPECT_EQ(this->AllMessages().find("'S'"), std::string::npos);
  this->Plimo->SetCheckSystemVars(true);
  // The check for system files is also picked up when a directory is created, so a new one is
  // needed. Its messages reach the same collector.
  plLocalGenerator* lg = this->GG->CreateLocalGenerator();
  this->GG->AddLocalGenerator(lg);
  lg->GetMakefile()->ReadListFile(nullptr, path.c_str());
  EXPECT_NE(this->AllMessages().find("'S'"), std::string::npos);
}

TEST_F(MakefileVariablesTest, NoUnusedWarningsWithoutTheSwitch)
{
  // The script both redefines and unsets an unread variable, two cases that warn once the switch
  // is on.
  this->RunScript("t.plimo", "set(X 1)\nset(X 2)\nset(X)\n");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace

namespace {

// The watch callback is a plain function that cannot capture the fixture, so its log lives at
// namespace scope. The test clears it before use.
std::vector<std::string> WatchLog;

void LogAccess(const std::string& var, int access, void*, const char* value,
               const plMakefile*)
{
  // One entry reads name, access number, value, as in "W:4:v". A null value is written out because
  // a string cannot be built from it.
  WatchLog.push_back(var + ":" + std::to_string(access) + ":" +
                     (value ? value : "(null)"));
}

TEST_F(MakefileVariablesTest, AccessesAreReportedToWatches)
{
  WatchLog.clear();
  plVariableWatch* vw = this->MF->GetVariableWatch();
  ASSERT_NE(vw, nullptr);
  vw->AddWatch("W", LogAccess);
  this->MF->GetDefinition("W");
  this->MF->IsDefinitionSet("W");
  // This setting changes how the next read of the undefined W is reported, from access 1 to access
  // 3. The definition itself is not logged, since the watch is on W alone.
  this->MF->AddDefinition("PLIMO_ALLOW_UNKNOWN_VARIABLE_READ_ACCESS", "ON");
  this->MF->GetDefinition("W");
  this->MF->AddDefinition("W", "v");
  this->MF->GetDefinition("W");
  this->MF->RemoveDefinition("W");
  // A cache definition notifies nobody.
  this->MF->AddCacheDefinition("W", "c", "", plCacheManager::STRING);
  // In call order: a read while undefined is 1, IsDefinitionSet is 2, a read with unknown access
  // allowed is 3, the definition is 4, a read that finds "v" is 0 and the removal is 5.
  std::vector<std::string> expected = { "W:1:(null)", "W:2:(null)",
                                        "W:3:(null)", "W:4:v",
                                        "W:0:v",      "W:5:(null)" };
  EXPECT_EQ(WatchLog, expected);
  vw->RemoveWatch("W", LogAccess);
}

} // namespace
