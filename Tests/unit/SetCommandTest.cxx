// set(): normal variables, cache entries, the parent scope and the
// environment.
#include "MakefileTestCommand.h"

#include "Commands/plSetCommand.h"

#include <cstdlib>

namespace {

// Runs set() in small scripts and checks its effect on normal variables, the cache, the enclosing
// scope and the process environment. SetUp registers the command; Entry turns a cache entry into
// one string, so that type, value and help text are compared together. GetDefinition shows what a
// script would see, which is the cached value when no normal variable covers it. Tests that loop
// over calls first clear what the previous call could have left.
class SetCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plSetCommand);
  }

  plCacheManager* Cache() { return this->Plimo->GetCacheManager(); }

  // The form is TYPE:value:help, for example "STRING:user:old". A missing help text reads the same
  // as an empty one, and "(none)" means that there is no entry.
  std::string Entry(const char* key)
  {
    plCacheManager::CacheIterator it = this->Cache()->GetCacheIterator(key);
    if (it.IsAtEnd()) {
      return "(none)";
    }
    const char* help = it.GetProperty("HELPSTRING");
    return std::string(plCacheManager::TypeToString(it.GetType())) + ":" +
      it.GetValue() + ":" + (help ? help : "");
  }
};

TEST_F(SetCommandTest, ClassAndNames)
{
  plSetCommand c;
  EXPECT_STREQ(c.GetName(), "set");
  EXPECT_TRUE(c.IsA("plSetCommand"));
  EXPECT_TRUE(c.IsA("plCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_FALSE(c.IsA("plUnsetCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.HasFinalPass());
  // Clone hands over a new object that the caller must delete, hence the unique_ptr.
  std::unique_ptr<plCommand> clone(c.Clone());
  EXPECT_STREQ(clone->GetNameOfClass(), "plSetCommand");
}

TEST_F(SetCommandTest, NormalValues)
{
  struct Case
  {
    const char* Call;
    const char* Expected;
  };
  // CACHE and FORCE are keywords only in certain places. A lone FORCE is a value, and so is a
  // CACHE followed by four more words, the last of which is not FORCE. Several values are joined
  // with semicolons.
  Case const cases[] = {
    { "set(X a b c)", "a;b;c" },
    { "set(X \"\")", "" },
    { "set(X FORCE)", "FORCE" },
    { "set(X a CACHE b c d e)", "a;CACHE;b;c;d;e" },
    { "set(ENV{} v)", nullptr },
  };
  for (Case const& c : cases) {
    // Without this, the last case, which expects X to be undefined, would see the value of the
    // case before it.
    this->MF->RemoveDefinition("X");
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    const char* got = this->MF->GetDefinition("X");
    if (c.Expected) {
      ASSERT_NE(got, nullptr) << c.Call;
      EXPECT_STREQ(got, c.Expected) << c.Call;
    } else {
      EXPECT_EQ(got, nullptr) << c.Call;
    }
  }
  // ENV{} is too short to name an environment variable.
  EXPECT_STREQ(this->MF->GetDefinition("ENV{}"), "v");
}

TEST_F(SetCommandTest, OneArgumentRemovesAndUncoversTheCache)
{
  this->Cache()->AddCacheEntry("X", "cached", "doc", plCacheManager::STRING);
  ASSERT_TRUE(this->RunScript("t.plimo", "set(X normal)\n"));
  EXPECT_STREQ(this->MF->GetDefinition("X"), "normal");
  // With no value, set() removes the normal variable only; the cache entry beneath it stays and
  // becomes visible again.
  ASSERT_TRUE(this->RunScript("t.plimo", "set(X)\n"));
  EXPECT_STREQ(this->MF->GetDefinition("X"), "cached");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SetCommandTest, TypedCacheEntryKeepsItsValue)
{
  this->Cache()->AddCacheEntry("X", "user", "old", plCacheManager::STRING);
  this->MF->AddDefinition("X", "normal");
  ASSERT_TRUE(this->RunScript("t.plimo", "set(X a CACHE STRING doc)\n"));
  // Without FORCE an entry that has a type keeps its value and its help text, and the normal
  // variable that covers it stays too. With FORCE below, both parts of the entry are replaced and
  // the normal variable is gone, so X reads "a".
  EXPECT_EQ(this->Entry("X"), "STRING:user:old");
  EXPECT_STREQ(this->MF->GetDefinition("X"), "normal");

  ASSERT_TRUE(this->RunScript("t.plimo", "set(X a CACHE STRING doc FORCE)\n"));
  EXPECT_EQ(this->Entry("X"), "STRING:a:doc");
  EXPECT_STREQ(this->MF->GetDefinition("X"), "a");

  // INTERNAL overwrites without FORCE.
  ASSERT_TRUE(this->RunScript("t.plimo", "set(X b;c CACHE INTERNAL int)\n"));
  EXPECT_EQ(this->Entry("X"), "INTERNAL:b;c:int");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SetCommandTest, CacheTypes)
{
  // A value given on the command line without a type survives.
  this->Cache()->AddCacheEntry("D", "on", nullptr,
                               plCacheManager::UNINITIALIZED);
  // D gains the type and help text but keeps "on". An unknown type name falls back to STRING. For
  // P the script holds /x\\y, which evaluates to /x\y, and the PATH type turns the backslash into
  // a slash: /x/y. E has no value before CACHE and gets an empty one.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "set(D a CACHE BOOL doc)\n"
                              "set(N a CACHE NOSUCHTYPE doc)\n"
                              "set(P /x\\\\y CACHE PATH doc)\n"
                              "set(E CACHE STRING \"\")\n"));
  EXPECT_EQ(this->Entry("D"), "BOOL:on:doc");
  EXPECT_EQ(this->Entry("N"), "STRING:a:doc");
  EXPECT_EQ(this->Entry("P"), "PATH:/x/y:doc");
  EXPECT_EQ(this->Entry("E"), "STRING::");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SetCommandTest, InvalidCacheForms)
{
  // These calls lack the type or the help text after CACHE, or, as in set(X a b c FORCE), end in
  // FORCE without a CACHE three words before it. They must fail as a whole, leaving neither a
  // variable nor a cache entry.
  char const* const calls[] = { "set(X CACHE)", "set(X v CACHE STRING)",
                                "set(X a b c FORCE)", "set(X a CACHE)",
                                "set(X CACHE a)" };
  for (const char* call : calls) {
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << call;
    EXPECT_EQ(this->Messages[0],
              "Plimo Error at t.plimo:1 (set):\n"
              "  set given invalid arguments for CACHE mode.\n\n")
      << call;
    EXPECT_EQ(this->MF->GetDefinition("X"), nullptr) << call;
    EXPECT_EQ(this->Entry("X"), "(none)") << call;
  }
}

TEST_F(SetCommandTest, NoArguments)
{
  this->RunScript("t.plimo", "set()\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (set):\n"
            "  set called with incorrect number of arguments\n\n");
}

TEST_F(SetCommandTest, ParentScope)
{
  this->MF->AddDefinition("X", "outer");
  this->MF->AddDefinition("Y", "outer");
  {
    // The inner scope lasts until the end of this block, so the checks inside it see the inner
    // values and those after it see the outer ones. X stays "inner" here although the parent
    // already has "a;b". Y without a value is removed from the parent but still readable here.
    // Before PARENT_SCOPE the word CACHE is a plain value, which gives "a;CACHE".
    plMakefile::ScopePushPop scope(this->MF);
    this->MF->AddDefinition("X", "inner");
    ASSERT_TRUE(this->RunScript("t.plimo",
                                "set(X a b PARENT_SCOPE)\n"
                                "set(Y PARENT_SCOPE)\n"
                                "set(Z a CACHE PARENT_SCOPE)\n"));
    EXPECT_STREQ(this->MF->GetDefinition("X"), "inner");
    EXPECT_STREQ(this->MF->GetDefinition("Y"), "outer");
  }
  EXPECT_STREQ(this->MF->GetDefinition("X"), "a;b");
  EXPECT_EQ(this->MF->GetDefinition("Y"), nullptr);
  EXPECT_STREQ(this->MF->GetDefinition("Z"), "a;CACHE");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(SetCommandTest, ParentScopeAtTheTopOnlyWarns)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "set(X a PARENT_SCOPE)\n"
                                         "set(Y b)\n"));
  EXPECT_EQ(this->MF->GetDefinition("X"), nullptr);
  // The second call still ran, so the message above it did not stop the script.
  EXPECT_STREQ(this->MF->GetDefinition("Y"), "b");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning (dev) at t.plimo:1 (set):\n"
            "  Cannot set \"X\": current scope has no parent.\n"
            "This warning is for project developers.  "
            "Use -Wno-dev to suppress it.\n");
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
}

TEST_F(SetCommandTest, Environment)
{
  // The variables might be set in the environment the tests are started from, which would hide a
  // call that does nothing.
  unsetenv("PLIMO_SET_T1");
  unsetenv("PLIMO_SET_T2");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "set(ENV{PLIMO_SET_T1} x y)\n"
                              "set(ENV{PLIMO_SET_T2})\n"));
  ASSERT_NE(getenv("PLIMO_SET_T1"), nullptr);
  // Only the first value is used; y is dropped and not joined as it would be for a normal
  // variable.
  EXPECT_STREQ(getenv("PLIMO_SET_T1"), "x");
  EXPECT_EQ(getenv("PLIMO_SET_T2"), nullptr);
  // An existing variable is emptied, not removed.
  ASSERT_TRUE(this->RunScript("t.plimo", "set(ENV{PLIMO_SET_T1} \"\")\n"));
  ASSERT_NE(getenv("PLIMO_SET_T1"), nullptr);
  EXPECT_STREQ(getenv("PLIMO_SET_T1"), "");
  EXPECT_EQ(this->MF->GetDefinition("ENV{PLIMO_SET_T1}"), nullptr);
  // The environment belongs to the whole process, so a variable left here would be seen by tests
  // that run later in it.
  unsetenv("PLIMO_SET_T1");
}

} // namespace
