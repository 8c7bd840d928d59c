// The property commands: set_property(), get_property(), define_property(),
// the older one-scope commands and mark_as_advanced().
#include "CommandsTest.h"

#include "Driver/plPropertyDefinition.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"

namespace {

// Runs property commands in one directory and reads the results back from the model objects, not
// only through the matching get commands, so a setter and a getter that share a mistake cannot
// hide it.
class PropertyCommandsTest : public CommandsTest
{
protected:
  // The error text reported by the last run, blanks collapsed.
  std::string Error() const { return Flat(this->Reported()); }

  // Each case pairs a call with a piece of its message. The text is searched for, not compared
  // whole, so it must be long enough to tell one error from another. The cases run one after the
  // other on the same fixture: whatever a failing call has already changed is still there for
  // later cases and for checks after the list.
  void ExpectErrors(std::vector<std::pair<const char*, const char*>> cases)
  {
    for (auto const& c : cases) {
      this->Run(std::string(c.first) + "\nrecord(next)\n");
      EXPECT_NE(this->Error().find(c.second), std::string::npos)
        << c.first << "\n" << this->Error();
      // The command behind the failing one has run, so the error did not end the script.
      EXPECT_EQ(this->Recorded.back(), "[next]") << c.first;
    }
  }

  // The variable's value, "(unset)" when it is not defined.
  std::string Var(const char* name)
  {
    // An undefined variable and an empty one must read differently, because some commands unset
    // their result while others leave it empty.
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(unset)";
  }

  // The target must exist, since the lookup result is used at once. A property that is not set
  // reads "(unset)", one set to nothing reads "".
  std::string TargetProp(const char* target, const char* prop)
  {
    const char* v = this->MF->FindTargetToUse(target)->GetProperty(prop);
    return v ? v : "(unset)";
  }

  // An entry that is not in the cache and one without the property both read "(none)".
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
  // P is defined twice with different texts and only the second time as INHERITED, so both the
  // texts and the chaining show which definition was kept.
  this->Run("define_property(TARGET PROPERTY P BRIEF_DOCS a b FULL_DOCS c)\n"
            "define_property(TARGET PROPERTY P INHERITED BRIEF_DOCS x "
            "FULL_DOCS y)\n"
            "define_property(DIRECTORY PROPERTY Q INHERITED BRIEF_DOCS b "
            "FULL_DOCS f)\n");
  EXPECT_EQ(this->Reported(), "");
  plPropertyDefinition* def =
    this->Plimo->GetPropertyDefinition("P", plProperty::TARGET);
  ASSERT_NE(def, nullptr);
  // The words after BRIEF_DOCS are joined with nothing between them: "a" and "b" become "ab".
  EXPECT_EQ(def->GetShortDescription(), "ab");
  EXPECT_EQ(def->GetFullDescription(), "c");
  EXPECT_FALSE(this->Plimo->IsPropertyChained("P", plProperty::TARGET));
  EXPECT_TRUE(this->Plimo->IsPropertyChained("Q", plProperty::DIRECTORY));
  // A definition belongs to its scope: Q is known for directories only.
  EXPECT_EQ(this->Plimo->GetPropertyDefinition("Q", plProperty::TARGET),
            nullptr);
}

TEST_F(PropertyCommandsTest, DefinePropertyErrors)
{
  // The scope word is checked against a fixed list, which has CACHED_VARIABLE and not CACHE. A
  // word between the scope and the first keyword is refused, and PROPERTY, BRIEF_DOCS and
  // FULL_DOCS are all required.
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
  // The first word is not compared with PROPERTIES, so ANYTHING does as well. Pairs are set as
  // they are read: A has its value before B is found to lack one.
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
  // The pair ahead of the refused VARIABLES word was already stored, and the error does not take
  // it back.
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
  // Without FORCE or CLEAR, an entry that already has the property keeps it, as the first row
  // shows. Creating an entry changes that for the names after it: in "NEW A" the new entry is made
  // first and A is then overwritten with "1", while in "A NEW" A has already been passed over and
  // stays "0". CLEAR creates an absent entry too, with "0". FORCE without names changes nothing.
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
    // Every row starts from the same state, with NEW absent and A at "0"; otherwise the entry made
    // by one row would alter the outcome of the next.
    cache->RemoveCacheEntry("NEW");
    cache->AddCacheEntry("A", "v", "doc", plCacheManager::STRING);
    cache->GetCacheIterator("A").SetProperty("ADVANCED", "0");
    this->Run(std::string(c.Call) + "\n");
    EXPECT_EQ(this->Reported(), "") << c.Call;
    EXPECT_EQ(this->Advanced("A"), c.A) << c.Call;
    EXPECT_EQ(this->Advanced("NEW"), c.Newest) << c.Call;
  }
  // The last row of the table has created NEW again, so its type and help text can be looked at
  // here.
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

TEST_F(PropertyCommandsTest, SetPropertyValuesAndAppend)
{
  this->Run("add_executable(a a.c)\n"
            "set_property(TARGET a PROPERTY P x \"\" y)\n"
            "set_property(TARGET a PROPERTY E \"\")\n"
            "set_property(TARGET a PROPERTY R r)\n"
            "set_property(TARGET a PROPERTY R)\n"
            "set_property(TARGET a APPEND PROPERTY L)\n"
            "set_property(TARGET a APPEND PROPERTY L x y)\n"
            "set_property(TARGET a APPEND PROPERTY L z)\n"
            "set_property(TARGET a PROPERTY Q one PROPERTY Q2 two)\n");
  EXPECT_EQ(this->Reported(), "");
  // The values are joined with semicolons and the empty one in the middle is kept.
  EXPECT_EQ(this->TargetProp("a", "P"), "x;;y");
  // One empty value sets the property to an empty string, which is not the same as removing it.
  EXPECT_EQ(this->TargetProp("a", "E"), "");
  // PROPERTY with a name and no value removes what was set before.
  EXPECT_EQ(this->TargetProp("a", "R"), "(unset)");
  // The APPEND without values adds no empty element, or the list would start with a semicolon. The
  // two later calls extend one list.
  EXPECT_EQ(this->TargetProp("a", "L"), "x;y;z");
  EXPECT_EQ(this->TargetProp("a", "Q"), "(unset)");
  // A second PROPERTY replaces the name but keeps the values read so far, so "one" ends up in Q2
  // and Q is never set.
  EXPECT_EQ(this->TargetProp("a", "Q2"), "one;two");
}

TEST_F(PropertyCommandsTest, SetPropertyScopes)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
  // The list file has to exist before Run(), because add_subdirectory() reads it there.
  this->Write("sub/PlimoLists.txt", "\n");
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("C1", "v", "doc", plCacheManager::STRING);
  // The test is created through the makefile, as set_property() only accepts tests that exist.
  this->MF->CreateTest("t1");
  // The directory is named twice on purpose. Repeated names count as one, so the limit of one name
  // for DIRECTORY is not exceeded; two different names are an error. TARGET takes several names in
  // one call.
  this->Run("add_subdirectory(sub)\n"
            "add_executable(b b.c)\nadd_executable(a a.c)\n"
            "set_property(GLOBAL PROPERTY G g)\n"
            "set_property(DIRECTORY PROPERTY D top)\n"
            "set_property(DIRECTORY sub sub PROPERTY D sub)\n"
            "set_property(TARGET b a PROPERTY T t)\n"
            "set_property(SOURCE s.c PROPERTY S s)\n"
            "set_property(TEST t1 PROPERTY X x)\n"
            "set_property(CACHE C1 PROPERTY ADVANCED 1)\n"
            "set_property(CACHE C1 PROPERTY TYPE BOOL)\n"
            "set_property(CACHE C1 PROPERTY VALUE ON)\n"
            "set_property(CACHE C1 PROPERTY HELPSTRING h)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_STREQ(this->Plimo->GetProperty("G"), "g");
  EXPECT_STREQ(this->MF->GetProperty("D"), "top");
  // The subdirectory holds its own D, and the one of the top directory is untouched.
  plMakefile* sub = this->LG->GetChildren()[0]->GetMakefile();
  EXPECT_STREQ(sub->GetProperty("D"), "sub");
  EXPECT_EQ(this->TargetProp("a", "T"), "t");
  EXPECT_EQ(this->TargetProp("b", "T"), "t");
  // No target lists s.c: setting a property on it was enough to create the source file entry.
  ASSERT_NE(this->MF->GetSource("s.c"), nullptr);
  EXPECT_STREQ(this->MF->GetSource("s.c")->GetProperty("S"), "s");
  EXPECT_STREQ(this->MF->GetTest("t1")->GetProperty("X"), "x");
  plCacheManager::CacheIterator it = cache->GetCacheIterator("C1");
  EXPECT_STREQ(it.GetProperty("ADVANCED"), "1");
  // TYPE and VALUE change the cache entry itself, so they are read back with the entry's own
  // getters and not as properties.
  EXPECT_EQ(it.GetType(), plCacheManager::BOOL);
  EXPECT_STREQ(it.GetValue(), "ON");
  EXPECT_STREQ(it.GetProperty("HELPSTRING"), "h");
}

TEST_F(PropertyCommandsTest, SetPropertyPartialChanges)
{
  this->MF->CreateTest("t1");
  // The first call has one good and one unknown target, the second an unknown name that merely
  // starts like a known one, the third one known test and two unknown ones.
  this->Run("add_executable(a a.c)\n"
            "set_property(TARGET b a PROPERTY P v)\n"
            "set_property(TARGET a0 PROPERTY P0 v)\n"
            "set_property(TEST t1 t2 t3 PROPERTY X x)\n");
  // Names go in ascending order: a changes, then b fails.
  EXPECT_EQ(this->TargetProp("a", "P"), "v");
  // Target names must match in full: a0 does not reach a.
  EXPECT_EQ(this->TargetProp("a", "P0"), "(unset)");
  // Unlike targets, unknown tests do not end the call at the first one. The known test is changed
  // and the others are gathered into a single message.
  EXPECT_STREQ(this->MF->GetTest("t1")->GetProperty("X"), "x");
  std::string e = this->Reported();
  EXPECT_NE(Flat(e).find("set_property could not find TARGET b. Perhaps it "
                         "has not yet been created."),
            std::string::npos)
    << e;
  // Searched in the raw text, because Flat() would collapse the line breaks and the indentation
  // that are checked here and below.
  EXPECT_NE(e.find("set_property given TEST names that do not exist:\n"),
            std::string::npos)
    << e;
  EXPECT_NE(e.find("    t2\n    t3\n"), std::string::npos) << e;
}

TEST_F(PropertyCommandsTest, SetPropertyErrors)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("C1", "v", "doc", plCacheManager::STRING);
  this->Run("add_executable(a a.c)\n");
  // APPEND ends whichever list is being read, so a bare word after it is refused both among the
  // names and behind the values. For CACHE, the property name is checked even when no entry is
  // named, as with FOO, and a bad ADVANCED value is reported ahead of the entry's absence. A TYPE
  // without a value is treated as an empty type and refused as well.
  this->ExpectErrors({
    { "set_property(GLOBAL)",
      "set_property called with incorrect number of arguments" },
    { "set_property(NOPE a PROPERTY P v)",
      "set_property given invalid scope NOPE. Valid scopes are GLOBAL, "
      "DIRECTORY, TARGET, SOURCE, TEST, CACHE." },
    { "set_property(GLOBAL x PROPERTY P v)",
      "set_property given names for GLOBAL scope." },
    { "set_property(TARGET APPEND a PROPERTY P v)",
      "set_property given invalid argument \"a\"." },
    { "set_property(TARGET a PROPERTY P v APPEND w)",
      "set_property given invalid argument \"w\"." },
    { "set_property(TARGET a)",
      "set_property not given a PROPERTY <name> argument." },
    { "set_property(TARGET a PROPERTY)",
      "set_property not given a PROPERTY <name> argument." },
    { "set_property(DIRECTORY d e PROPERTY P v)",
      "set_property allows at most one name for DIRECTORY scope." },
    { "set_property(DIRECTORY nosuch PROPERTY P v)",
      "set_property DIRECTORY scope provided but requested directory was "
      "not found. This could be because the directory argument was invalid "
      "or, it is valid but has not been processed yet." },
    { "set_property(CACHE C1 PROPERTY TYPE)",
      "set_property given invalid CACHE entry TYPE \"\"" },
    { "set_property(CACHE C1 PROPERTY TYPE WORD)",
      "set_property given invalid CACHE entry TYPE \"WORD\"" },
    { "set_property(CACHE PROPERTY FOO v)",
      "set_property given invalid CACHE property FOO. Settable CACHE "
      "properties are: ADVANCED, HELPSTRING, STRINGS, TYPE, and VALUE." },
    { "set_property(CACHE missing PROPERTY ADVANCED maybe)",
      "set_property given non-boolean value \"maybe\" for CACHE property "
      "\"ADVANCED\"." },
    { "set_property(CACHE missing PROPERTY VALUE v)",
      "set_property could not find CACHE variable missing. Perhaps it has "
      "not yet been created." },
  });
  // Several rows above name target a and a property P, one of them with the value already read
  // when the error turns up. None has set it, so arguments are checked before anything is changed.
  EXPECT_EQ(this->TargetProp("a", "P"), "(unset)");
}

TEST_F(PropertyCommandsTest, GetPropertyResults)
{
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("C1", "v", "doc", plCacheManager::STRING);
  this->MF->CreateTest("t1")->SetProperty("X", "x");
  // In VARIABLE scope the property name is the name of the variable, as in v7. SET answers 1 or 0
  // instead of the value. DEFINED, BRIEF_DOCS and FULL_DOCS look only at the definitions, so they
  // work with a target that does not exist (v12) or with no name at all (v13). The variables
  // "gone" and "gone2" hold a value beforehand, which shows that a property without a value unsets
  // the result.
  this->Run("define_property(TARGET PROPERTY DOC BRIEF_DOCS b FULL_DOCS f)\n"
            "add_executable(a a.c)\n"
            "set_property(TARGET a PROPERTY P p)\n"
            "set_property(GLOBAL PROPERTY G g)\n"
            "set_property(DIRECTORY PROPERTY D d)\n"
            "set_property(SOURCE s.c PROPERTY S s)\n"
            "set(VAR value)\n"
            "get_property(v1 TARGET a PROPERTY P)\n"
            "get_property(v2 GLOBAL PROPERTY G)\n"
            "get_property(v3 DIRECTORY PROPERTY D)\n"
            "get_property(v4 DIRECTORY ${DIR} PROPERTY D)\n"
            "get_property(v5 SOURCE s.c PROPERTY S)\n"
            "get_property(v6 TEST t1 PROPERTY X)\n"
            "get_property(v7 VARIABLE PROPERTY VAR)\n"
            "get_property(v8 CACHE C1 PROPERTY VALUE)\n"
            "get_property(v9 TARGET a PROPERTY P SET)\n"
            "get_property(v10 TARGET a PROPERTY NONE SET)\n"
            "set(gone x)\nget_property(gone TARGET a PROPERTY NONE)\n"
            "get_property(v11 CACHE missing PROPERTY VALUE SET)\n"
            "set(gone2 x)\nget_property(gone2 CACHE missing PROPERTY VALUE)\n"
            "get_property(v12 TARGET missing PROPERTY DOC DEFINED)\n"
            "get_property(v13 TARGET PROPERTY NONE DEFINED)\n"
            "get_property(v14 TARGET PROPERTY DOC BRIEF_DOCS)\n"
            "get_property(v15 TARGET PROPERTY DOC FULL_DOCS)\n"
            "get_property(v16 GLOBAL PROPERTY NONE BRIEF_DOCS)\n");
  EXPECT_EQ(this->Reported(), "");
  struct Case
  {
    const char* Var;
    const char* Value;
  };
  // An absent cache entry counts as not set and is no error, so v11 is "0" and gone2 is unset.
  // Documentation that was never defined reads "NOTFOUND", as in v16.
  Case const cases[] = {
    { "v1", "p" },  { "v2", "g" },     { "v3", "d" },   { "v4", "d" },
    { "v5", "s" },  { "v6", "x" },     { "v7", "value" }, { "v8", "v" },
    { "v9", "1" },  { "v10", "0" },    { "gone", "(unset)" },
    { "v11", "0" }, { "gone2", "(unset)" }, { "v12", "1" }, { "v13", "0" },
    { "v14", "b" }, { "v15", "f" },    { "v16", "NOTFOUND" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Var(c.Var), c.Value) << c.Var;
  }
}

TEST_F(PropertyCommandsTest, GetPropertyErrors)
{
  // Target a exists, so the rows that name it can only fail for their arguments.
  this->Run("add_executable(a a.c)\n");
  // GLOBAL and VARIABLE refuse a name, while TARGET, SOURCE, TEST and CACHE need one. DIRECTORY
  // may go without, but a name given there must be a directory already processed.
  this->ExpectErrors({
    { "get_property(v GLOBAL)",
      "get_property called with incorrect number of arguments" },
    { "get_property(v NOPE PROPERTY P)",
      "get_property given invalid scope NOPE. Valid scopes are GLOBAL, "
      "DIRECTORY, TARGET, SOURCE, TEST, VARIABLE, CACHE." },
    { "get_property(v TARGET a extra PROPERTY P)",
      "get_property given invalid argument \"extra\"." },
    { "get_property(v TARGET a PROPERTY)",
      "get_property not given a PROPERTY <name> argument." },
    { "get_property(v GLOBAL x PROPERTY P)",
      "get_property given name for GLOBAL scope." },
    { "get_property(v VARIABLE x PROPERTY P)",
      "get_property given name for VARIABLE scope." },
    { "get_property(v TARGET PROPERTY P)",
      "get_property not given name for TARGET scope." },
    { "get_property(v SOURCE PROPERTY P)",
      "get_property not given name for SOURCE scope." },
    { "get_property(v TEST PROPERTY P)",
      "get_property not given name for TEST scope." },
    { "get_property(v CACHE PROPERTY P)",
      "get_property not given name for CACHE scope." },
    { "get_property(v TARGET nosuch PROPERTY P)",
      "get_property could not find TARGET nosuch. Perhaps it has not yet "
      "been created." },
    { "get_property(v TEST nosuch PROPERTY P)",
      "get_property given TEST name that does not exist: nosuch" },
    { "get_property(v DIRECTORY nosuch PROPERTY P)",
      "get_property DIRECTORY scope provided but requested directory was "
      "not found." },
  });
}

TEST_F(PropertyCommandsTest, GetDirectoryProperty)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
  // Both X and P are set in the subdirectory with values of their own, so each result below tells
  // which directory it was read from.
  this->Write("sub/PlimoLists.txt",
              "set(X in-sub)\nset_directory_properties(PROPERTIES P sub)\n");
  // Lets the script below name the subdirectory by its full path, next to the relative form.
  this->MF->AddDefinition("DIR", this->Dir.c_str());
  this->Run("set(X top)\nadd_subdirectory(sub)\n"
            "get_directory_property(v1 NO_SUCH_PROP)\n"
            "get_directory_property(v2 DEFINITION X)\n"
            "get_directory_property(v3 DIRECTORY sub DEFINITION X)\n"
            "get_directory_property(v4 DIRECTORY ${DIR}/sub P)\n"
            "get_directory_property(v5 DEFINITION UNDEFINED)\n"
            "get_directory_property(v6 DIRECTORY sub P extra words)\n");
  EXPECT_EQ(this->Reported(), "");
  // A property that is not set gives an empty variable, not an unset one as get_property() does.
  // The same goes for an undefined variable in v5.
  EXPECT_EQ(this->Var("v1"), "");
  // X was set again in the subdirectory, but the value here remains that of the top directory.
  EXPECT_EQ(this->Var("v2"), "top");
  EXPECT_EQ(this->Var("v3"), "in-sub");
  EXPECT_EQ(this->Var("v4"), "sub");
  EXPECT_EQ(this->Var("v5"), "");
  // Words after the property name are ignored.
  EXPECT_EQ(this->Var("v6"), "sub");
  // DIRECTORY with nothing behind it has an error of its own, while a directory without a property
  // name falls back to the general message about the number of arguments.
  this->ExpectErrors({
    { "get_directory_property(v)",
      "get_directory_property called with incorrect number of arguments" },
    { "get_directory_property(v DIRECTORY)",
      "get_directory_property DIRECTORY argument provided without subsequent "
      "arguments" },
    { "get_directory_property(v DIRECTORY sub)",
      "get_directory_property called with incorrect number of arguments" },
    { "get_directory_property(v DIRECTORY nosuch P)",
      "get_directory_property DIRECTORY argument provided but requested "
      "directory not found. This could be because the directory argument "
      "was invalid or, it is valid but has not been processed yet." },
    { "get_directory_property(v DEFINITION)",
      "get_directory_property A request for a variable definition was made "
      "without providing the name of the variable to get." },
  });
}

TEST_F(PropertyCommandsTest, TargetProperties)
{
  // The target may be named twice and X appears twice in the pairs, where the last value counts.
  // The quotes keep "two words" a single value.
  this->Run("add_executable(a a.c)\n"
            "set_target_properties(a a PROPERTIES X 1 Y \"two words\" X 3)\n"
            "get_target_property(v a X)\nget_target_property(w a Y)\n"
            "get_target_property(loc nosuch LOCATION)\n"
            "get_target_property(none a NONE)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("v"), "3");
  EXPECT_EQ(this->Var("w"), "two words");
  // Asking for an unknown target is no error: the variable gets its own name with "-NOTFOUND"
  // appended. A known target without the property gives the same form below.
  EXPECT_EQ(this->Var("loc"), "loc-NOTFOUND");
  EXPECT_EQ(this->Var("none"), "none-NOTFOUND");
  this->Run("set_target_properties(a b PROPERTIES Z 1)\n");
  // Targets are changed in the order given, so a has the property although b, named after it, does
  // not exist.
  EXPECT_EQ(this->TargetProp("a", "Z"), "1");
  // PROPERTIES must be there and be followed by something; a pair without its value is reported
  // with the count message instead.
  this->ExpectErrors({
    { "set_target_properties(a)",
      "set_target_properties called with incorrect number of arguments" },
    { "set_target_properties(a PROPERTIES)",
      "set_target_properties called with illegal arguments, maybe missing a "
      "PROPERTIES specifier?" },
    { "set_target_properties(a b)",
      "set_target_properties called with illegal arguments, maybe missing a "
      "PROPERTIES specifier?" },
    { "set_target_properties(a PROPERTIES X)",
      "set_target_properties called with incorrect number of arguments." },
    { "set_target_properties(a b PROPERTIES X 1)",
      "set_target_properties Can not find target to add properties to: b" },
    { "get_target_property(v a)",
      "get_target_property called with incorrect number of arguments" },
  });
}

TEST_F(PropertyCommandsTest, SourceFileProperties)
{
  // The file must be on disk for LOCATION to give its full path in v4.
  this->Write("here.c", "int x;\n");
  // The h.c call mixes both styles. Before PROPERTIES, words like ABSTRACT and WRAP_EXCLUDE stand
  // alone and switch a property on, while COMPILE_FLAGS and OBJECT_DEPENDS take the next word as
  // their value. After PROPERTIES only name and value pairs follow.
  this->Run("set_source_files_properties(f.c g.c)\n"
            "set_source_files_properties(h.c ABSTRACT WRAP_EXCLUDE "
            "COMPILE_FLAGS -O OBJECT_DEPENDS dep.h PROPERTIES LANGUAGE C "
            "ABSTRACT 0)\n"
            "set_source_files_properties(gen.c PROPERTIES GENERATED 1)\n"
            "set_source_files_properties(notgen.c PROPERTIES GENERATED 0)\n"
            "set_source_files_properties(old.c GENERATED)\n"
            "get_source_file_property(v1 h.c COMPILE_FLAGS)\n"
            "get_source_file_property(v2 h.c ABSTRACT)\n"
            "get_source_file_property(v3 other.c COMPILE_FLAGS)\n"
            "get_source_file_property(v4 here.c LOCATION)\n"
            "get_source_file_property(v5 h.c LANGUAGE)\n");
  EXPECT_EQ(this->Reported(), "");
  // Naming a file without any property is accepted and creates its entry.
  EXPECT_NE(this->MF->GetSource("f.c"), nullptr);
  EXPECT_NE(this->MF->GetSource("g.c"), nullptr);
  plSourceFile* h = this->MF->GetSource("h.c");
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->GetProperty("WRAP_EXCLUDE"), "1");
  EXPECT_STREQ(h->GetProperty("OBJECT_DEPENDS"), "dep.h");
  EXPECT_TRUE(this->MF->GetSource("gen.c")->GetPropertyAsBool("GENERATED"));
  // The value is stored as written: the property is set to "0", not left out.
  EXPECT_STREQ(this->MF->GetSource("notgen.c")->GetProperty("GENERATED"),
               "0");
  EXPECT_TRUE(this->MF->GetSource("old.c")->GetPropertyAsBool("GENERATED"));
  EXPECT_EQ(this->Var("v1"), "-O");
  // ABSTRACT was first switched on by the bare word and then set to 0 by the later pair, which
  // wins.
  EXPECT_EQ(this->Var("v2"), "0");
  EXPECT_EQ(this->Var("v3"), "NOTFOUND");
  // Reading a property of an unknown source gives NOTFOUND and does not create an entry for it,
  // unlike setting one.
  EXPECT_EQ(this->MF->GetSource("other.c"), nullptr);
  EXPECT_EQ(this->Var("v4"), this->Dir + "/here.c");
  EXPECT_EQ(this->Var("v5"), "C");
  this->ExpectErrors({
    { "set_source_files_properties(f.c)",
      "set_source_files_properties called with incorrect number of "
      "arguments" },
    { "set_source_files_properties(nf.c COMPILE_FLAGS)",
      "set_source_files_properties called with incorrect number of "
      "arguments COMPILE_FLAGS with no flags" },
    { "set_source_files_properties(nf.c OBJECT_DEPENDS)",
      "set_source_files_properties called with incorrect number of "
      "arguments OBJECT_DEPENDS with no dependencies" },
    { "set_source_files_properties(nf.c PROPERTIES A)",
      "set_source_files_properties called with incorrect number of "
      "arguments." },
    { "set_source_files_properties(nf.c ABSTRACT bogus)",
      "set_source_files_properties called with illegal arguments, maybe "
      "missing a PROPERTIES specifier?" },
    { "get_source_file_property(v f.c)",
      "get_source_file_property called with incorrect number of arguments" },
  });
  // Every faulty call on nf.c was refused before the source entry was made, so none of them left
  // one behind.
  EXPECT_EQ(this->MF->GetSource("nf.c"), nullptr);
}

TEST_F(PropertyCommandsTest, SourceFileWithoutLanguageReadsNotFound)
{
  // The variable never keeps an earlier value.
  this->Write("data.txt", "\n");
  // The variable starts as "stale", so a command that left it alone when the file has no language
  // would be noticed.
  this->Run("set(v stale)\nset_source_files_properties(data.txt PROPERTIES "
            "X 1)\nget_source_file_property(v data.txt LANGUAGE)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("v"), "NOTFOUND");
}

TEST_F(PropertyCommandsTest, TestProperties)
{
  this->MF->CreateTest("t1");
  this->MF->CreateTest("t2");
  // Here the variable comes last, after the test and the property, and further words are ignored.
  // X is given twice and ends as "b". The call that names no test is accepted and changes nothing.
  this->Run("set_tests_properties(t1 t2 PROPERTIES WILL_FAIL 1 X a X b)\n"
            "set_tests_properties(PROPERTIES A 1)\n"
            "get_test_property(t1 X v1)\nget_test_property(t2 WILL_FAIL v2)\n"
            "get_test_property(missing X v3)\nget_test_property(t1 NONE v4 "
            "extra)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Var("v1"), "b");
  EXPECT_EQ(this->Var("v2"), "1");
  // An unknown test and a property that is not set both read plain "NOTFOUND", without the
  // variable's name in front as get_target_property() has it.
  EXPECT_EQ(this->Var("v3"), "NOTFOUND");
  EXPECT_EQ(this->Var("v4"), "NOTFOUND");
  // The unknown name stands in the middle to show where the call stops: tests are changed in the
  // order given, so t1 has the property and t2 never gets it.
  this->Run("set_tests_properties(t1 nosuch t2 PROPERTIES Y y)\n");
  EXPECT_STREQ(this->MF->GetTest("t1")->GetProperty("Y"), "y");
  EXPECT_EQ(this->MF->GetTest("t2")->GetProperty("Y"), nullptr);
  this->ExpectErrors({
    { "set_tests_properties()",
      "set_tests_properties called with incorrect number of arguments" },
    { "set_tests_properties(t1 PROPERTIES A)",
      "set_tests_properties called with incorrect number of arguments." },
    { "set_tests_properties(t1)",
      "set_tests_properties called with illegal arguments, maybe missing a "
      "PROPERTIES specifier?" },
    { "set_tests_properties(t1 PROPERTIES)",
      "set_tests_properties called with illegal arguments, maybe missing a "
      "PROPERTIES specifier?" },
    { "set_tests_properties(nosuch PROPERTIES A 1)",
      "set_tests_properties Can not find test to add properties to: nosuch" },
    { "get_test_property(t1 X)",
      "get_test_property called with incorrect number of arguments" },
  });
}

} // namespace
