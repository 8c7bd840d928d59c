// The find commands in a configured tree: their cache entries, the global
// properties of find_package, the upper-case compatibility, the rewrites
// and versions of find_library that need driver state, and the help texts.
#include "ProjectTest.h"
#include "SystemToolsTestSupport.h"

#include "Driver/plCacheManager.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Runs list files through a whole configure and then reads the results back as text: cache entries
// through Entry, global properties through Property.
class FindCommandsTest : public ProjectTest
{
protected:
  // find_package reads the user package registry: keep it in the scratch
  // tree.
  void SetUp() override
  {
    ProjectTest::SetUp();
    std::string home = this->Dir + "/home";
    // Set after the base SetUp, because the path is built from the scratch directory in Dir.
    this->Home.reset(new sttest::EnvGuard("HOME", home.c_str()));
  }
  void TearDown() override
  {
    // Released before the base tears down, in the reverse order of SetUp.
    this->Home.reset();
    ProjectTest::TearDown();
  }

  // The type, value and help string of a cache entry, or "missing".
  std::string Entry(const char* name)
  {
    plCacheManager::CacheIterator it =
      this->Plimo->GetCacheManager()->GetCacheIterator(name);
    if (it.IsAtEnd()) {
      return "missing";
    }
    // GetType() indexes this array, so the order must follow the numeric values of the cache entry
    // types. A type added in the middle would shift the names after it.
    static const char* const types[] = { "BOOL",     "PATH",   "FILEPATH",
                                         "STRING",   "INTERNAL", "STATIC",
                                         "UNINITIALIZED" };
    std::string value = it.GetValue();
    // Puts a fixed mark in place of the scratch path, so that the expected strings do not depend
    // on where the tree lies.
    plsys::SystemTools::ReplaceString(value, this->Dir.c_str(), "<DIR>");
    const char* help = it.GetProperty("HELPSTRING");
    return std::string(types[it.GetType()]) + " " + value + " | " +
      (help ? help : "(null)");
  }

  std::string Property(const char* name)
  {
    const char* value = this->Plimo->GetProperty(name);
    // An unset property reads differently from an empty one. The version tests need this, since a
    // package asked for without a version has an empty property and not a missing one.
    return value ? value : "(unset)";
  }

  // The lines after project(): the library affixes of a platform file.
  std::string Lists(std::string const& body)
  {
    return "project(P NONE)\n"
           "set(PLIMO_FIND_LIBRARY_PREFIXES lib)\n"
           "set(PLIMO_FIND_LIBRARY_SUFFIXES .so .a)\n" +
      body;
  }

  std::unique_ptr<sttest::EnvGuard> Home;
};

// The four find commands share one result format but store different things: find_path keeps the
// directory src/inc, while find_file keeps the full path of x.h. A failed search leaves the
// variable's name followed by -NOTFOUND.
TEST_F(FindCommandsTest, CacheEntriesHaveTheirTypesAndHelp)
{
  this->Write("inc/x.h", "");
  this->Write("PlimoLists.txt", this->Lists(R"(
find_path(A_INC x.h PATHS inc)
find_file(A_FILE x.h PATHS inc)
find_library(A_LIB nothere)
find_program(A_PROG nothere DOC "The tool.")
find_library(A_ONE nothere DOC "")
find_library(A_MANY NAMES no_a no_b no_c DOC "")
find_path(A_NONE NO_DEFAULT_PATH NAMES DOC "")
find_package(Nope QUIET NO_MODULE NO_DEFAULT_PATH)
)"));
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  EXPECT_EQ(this->Entry("A_INC"), "PATH <DIR>/src/inc | Path to a file.");
  EXPECT_EQ(this->Entry("A_FILE"),
            "FILEPATH <DIR>/src/inc/x.h | Path to a file.");
  EXPECT_EQ(this->Entry("A_LIB"),
            "FILEPATH A_LIB-NOTFOUND | Path to a library.");
  EXPECT_EQ(this->Entry("A_PROG"), "FILEPATH A_PROG-NOTFOUND | The tool.");
  // An empty DOC makes the command build its help from the names searched for. One name gives "the
  // nothere library", three are joined as "no_a, no_b or no_c", and none gives "(unknown)". The
  // text says library even for find_path.
  EXPECT_EQ(this->Entry("A_ONE"),
            "FILEPATH A_ONE-NOTFOUND | Where can the nothere library be found");
  EXPECT_EQ(this->Entry("A_MANY"),
            "FILEPATH A_MANY-NOTFOUND | Where can one of the no_a, no_b or "
            "no_c libraries be found");
  EXPECT_EQ(this->Entry("A_NONE"),
            "PATH A_NONE-NOTFOUND | Where can the (unknown) library be found");
  // Even a quiet, failed find_package leaves its directory entry in the cache, where a user can
  // fill it in.
  EXPECT_EQ(this->Entry("Nope_DIR"),
            "PATH Nope_DIR-NOTFOUND | The directory containing a Plimo "
            "configuration file for Nope.");
}

TEST_F(FindCommandsTest, EarlierEntriesKeepTheirValues)
{
  // A value given without a type gets the type and the help string; the
  // help string of a NOTFOUND entry wins over DOC.
  this->Plimo->AddCacheEntry("U_LIB", "/opt/u/libu.a", "given",
                             plCacheManager::UNINITIALIZED);
  this->Plimo->AddCacheEntry("U_PROG", "/opt/u/tool", "given",
                             plCacheManager::UNINITIALIZED);
  this->Plimo->AddCacheEntry("N_LIB", "N_LIB-NOTFOUND", "kept help",
                             plCacheManager::FILEPATH);
  // This entry has both a type and a value before the search. It must come through untouched, so
  // it stays STRING although find_library writes FILEPATH elsewhere.
  this->Plimo->AddCacheEntry("S_LIB", "/opt/s/libs.a", "typed",
                             plCacheManager::STRING);
  this->Write("PlimoLists.txt", this->Lists(R"(
find_library(U_LIB u)
find_program(U_PROG tool DOC "Tool.")
find_library(N_LIB n DOC "other")
find_library(S_LIB s)
)"));
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  EXPECT_EQ(this->Entry("U_LIB"),
            "FILEPATH /opt/u/libu.a | Path to a library.");
  EXPECT_EQ(this->Entry("U_PROG"), "FILEPATH /opt/u/tool | Tool.");
  EXPECT_EQ(this->Entry("N_LIB"), "FILEPATH N_LIB-NOTFOUND | kept help");
  EXPECT_EQ(this->Entry("S_LIB"), "STRING /opt/s/libs.a | typed");
}

TEST_F(FindCommandsTest, FindPackageRecordsTheOutcome)
{
  // The module sets only the upper-case MOD_FOUND, and the package must still be recorded as found
  // under its own spelling, Mod.
  this->Write("modules/FindMod.plimo", "set(MOD_FOUND TRUE)\n");
  this->Write("PlimoLists.txt", this->Lists(R"(
set(PLIMO_MODULE_PATH ${PLIMO_CURRENT_SOURCE_DIR}/modules)
find_package(Mod 1.2)
find_package(Mod)
find_package(Gone QUIET)
find_package(Gone)
find_package(Exact 2 EXACT QUIET)
find_package(Mod 3 QUIET)
)"));
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  // Mod is asked for three times but listed once.
  EXPECT_EQ(this->Property("PACKAGES_FOUND"), "Mod");
  EXPECT_EQ(this->Property("ENABLED_FEATURES"), "Mod");
  EXPECT_EQ(this->Property("PACKAGES_NOT_FOUND"), "Gone;Exact");
  // Exact was only asked for with QUIET, so it appears among the packages not found but not among
  // the features. Gone is in both lists because its second call was not quiet.
  EXPECT_EQ(this->Property("DISABLED_FEATURES"), "Gone");
  // The last call decides: Mod was asked for with 1.2, then with no version, then with 3. EXACT
  // turns the ">=" into "==", as Exact shows below.
  EXPECT_EQ(this->Property("_PLIMO_Mod_REQUIRED_VERSION"), ">= 3");
  EXPECT_EQ(this->Property("_PLIMO_Gone_REQUIRED_VERSION"), "");
  EXPECT_EQ(this->Property("_PLIMO_Exact_REQUIRED_VERSION"), "== 2");
}

TEST_F(FindCommandsTest, RequiredPackageEndsConfigureWithErrors)
{
  this->Write("PlimoLists.txt", R"(project(P NONE)
find_package(Gone REQUIRED)
set(AFTER reached)
)");
  EXPECT_NE(this->Configure(), 0);
  EXPECT_NE(FlatMessage(this->Errors())
              .find("Could not find module FindGone.plimo or a "
                    "configuration file for package Gone."),
            std::string::npos)
    << this->Errors();
  // The missing package makes configure fail but does not stop the list file: the set() after it
  // still runs, and Gone_FOUND is defined as 0.
  EXPECT_STREQ(this->Directory()->GetDefinition("AFTER"), "reached");
  EXPECT_STREQ(this->Directory()->GetDefinition("Gone_FOUND"), "0");
}

// The compatibility level is changed halfway through one list file. At 1.6 the upper-case FOO_DIR
// is taken as the place to look for Foo, and FOO_FOUND is set beside Foo_FOUND. At 2.4 reading
// BAR_DIR is an error instead.
TEST_F(FindCommandsTest, UpperCaseNamesOfVersionOnePointSix)
{
  this->Write("pkg/FooConfig.plimo", "");
  this->Write("PlimoLists.txt", R"(project(P NONE)
set(PLIMO_BACKWARDS_COMPATIBILITY 1.6)
set(FOO_DIR ${PLIMO_CURRENT_SOURCE_DIR}/pkg)
find_package(Foo QUIET)
set(SEEN_DIR ${FOO_DIR})
set(SEEN_FOUND ${FOO_FOUND})
set(PLIMO_BACKWARDS_COMPATIBILITY 2.4)
find_package(Bar QUIET)
set(READ "${BAR_DIR}")
find_package(BAZ QUIET)
set(READ "${BAZ_UNDEFINED}")
)");
  // Reading BAR_DIR is an error, so configure fails although the Foo part succeeds. That part is
  // checked through its variables.
  EXPECT_NE(this->Configure(), 0);
  plMakefile* mf = this->Directory();
  EXPECT_EQ(std::string(mf->GetSafeDefinition("SEEN_DIR")),
            this->Source + "/pkg");
  EXPECT_STREQ(mf->GetDefinition("SEEN_FOUND"), "1");
  EXPECT_STREQ(mf->GetDefinition("Foo_FOUND"), "1");
  std::string errors = FlatMessage(this->Errors());
  EXPECT_NE(errors.find("An attempt was made to access a variable: BAR_DIR "
                        "that has not been defined. This variable is created "
                        "by the FIND_PACKAGE command."),
            std::string::npos)
    << errors;
  // BAZ is already upper case, and neither its failed search nor the read of BAZ_UNDEFINED may
  // leave a message.
  EXPECT_EQ(errors.find("BAZ"), std::string::npos) << errors;
}

TEST_F(FindCommandsTest, Lib64AndOpenBSDVersions)
{
  for (const char* f : { "a/lib/libz.so", "a/lib64/libz.so",
                         "b/lib/libz.so.1.2", "b/lib/libz.so.1.10",
                         "c/lib/libz.so", "c/lib/libz.so.0.0" }) {
    this->Write(f, "");
  }
  // A command that marks C as enabled, as project(P C) would.
  this->AddCommand("enable_c", [](TestCommand& c, auto const&, auto&) {
    plMakefile* mf = c.GetMakefile();
    mf->GetLocalGenerator()->GetGlobalGenerator()->SetLanguageEnabledFlag(
      "C", mf);
    return true;
  });
  // Sets a property on the driver and not on the directory, since find_library takes these
  // switches from the global properties. Each call must pass a name and a value, because the
  // arguments are used without a count check.
  this->AddCommand("set_global", [](TestCommand& c, auto const& args,
                                    auto&) {
    c.GetMakefile()->GetPlimoInstance()->SetProperty(args[0].c_str(),
                                                     args[1].c_str());
    return true;
  });
  this->Write("PlimoLists.txt", this->Lists(R"(
set_global(FIND_LIBRARY_USE_LIB64_PATHS ON)
set_global(FIND_LIBRARY_USE_OPENBSD_VERSIONING ON)
set(PLIMO_SIZEOF_VOID_P 8)
find_library(NO_C z PATHS a/lib NO_DEFAULT_PATH)
enable_c()
find_library(WITH_C z PATHS a/lib NO_DEFAULT_PATH)
set(PLIMO_SIZEOF_VOID_P 4)
find_library(FOUR z PATHS a/lib NO_DEFAULT_PATH)
find_library(NEWER z PATHS b/lib NO_DEFAULT_PATH)
find_library(TIE z PATHS c/lib NO_DEFAULT_PATH)
)"));
  ASSERT_EQ(this->Configure(), 0) << this->Errors();
  plMakefile* mf = this->Directory();
  std::string src = this->Source + "/";
  // The next three searches use the same directory and change one condition at a time. lib64 is
  // chosen only with C enabled and a pointer size of 8: NO_C lacks the language, and FOUR has the
  // language but a size of 4.
  EXPECT_EQ(mf->GetSafeDefinition("NO_C"), src + "a/lib/libz.so");
  EXPECT_EQ(mf->GetSafeDefinition("WITH_C"), src + "a/lib64/libz.so");
  EXPECT_EQ(mf->GetSafeDefinition("FOUR"), src + "a/lib/libz.so");
  // Versions are compared number by number: 1.10 beats 1.2 because 10 is greater than 2, although
  // as text "1.10" sorts before "1.2".
  EXPECT_EQ(mf->GetSafeDefinition("NEWER"), src + "b/lib/libz.so.1.10");
  // A version of 0.0 does not count as newer than no version, so the plain libz.so is kept.
  EXPECT_EQ(mf->GetSafeDefinition("TIE"), src + "c/lib/libz.so");
}

TEST_F(FindCommandsTest, HelpIsGeneratedOnceWithoutPlaceholders)
{
  for (const char* name : { "find_file", "find_path", "find_library",
                            "find_program", "find_package" }) {
    plCommand* command = this->Plimo->GetCommand(name);
    ASSERT_NE(command, nullptr) << name;
    const char* doc = command->GetFullDocumentation();
    std::string text = doc;
    EXPECT_NE(text.find(std::string(name) + "("), std::string::npos) << name;
    // The help text is made from a template with placeholders, and none may be left in what the
    // user reads.
    EXPECT_EQ(text.find("XXX"), std::string::npos) << name << ":\n" << text;
    // This compares the pointers and not the characters, so a second call must hand back the same
    // buffer.
    EXPECT_EQ(command->GetFullDocumentation(), doc) << name;
  }
  auto doc = [this](const char* name) {
    return std::string(this->Plimo->GetCommand(name)->GetFullDocumentation());
  };
  std::string path = doc("find_path");
  std::string file = doc("find_file");
  std::string lib = doc("find_library");
  std::string prog = doc("find_program");
  // The commands share much of their help, so these checks look for parts that belong to one
  // command and must not show up in another. The framework header example, for instance, is in
  // find_path but not in find_file.
  EXPECT_NE(path.find("A.framework/Headers/b.h"), std::string::npos);
  EXPECT_EQ(file.find("A.framework/Headers/b.h"), std::string::npos);
  EXPECT_EQ(file.find("find_path"), std::string::npos);
  EXPECT_NE(file.find("full path to named file"), std::string::npos);
  EXPECT_NE(lib.find("   PATH\n   LIB\n"), std::string::npos);
  EXPECT_NE(lib.find("-framework A"), std::string::npos);
  // find_library names LIB on the line after PATH, while find_program has nothing to put there and
  // leaves the line blank.
  EXPECT_NE(prog.find("   PATH\n   \n"), std::string::npos);
  EXPECT_NE(prog.find("<prefix>/[s]bin for each <prefix> in "
                      "PLIMO_SYSTEM_PREFIX_PATH"),
            std::string::npos);
  EXPECT_NE(prog.find("PLIMO_FIND_ROOT_PATH_MODE_PROGRAM"), std::string::npos);
}

} // namespace

namespace {

class ExportLibraryDependenciesTest : public ProjectTest
{
protected:
  // A file that cannot be opened reads as empty text, so a missing output fails the comparison
  // that follows.
  std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The expected output for the project below. The target c appears as cee, its output name, and the
// executable main has no entry although it links to a. The second branch has no link types in its
// lists and gives them in separate lines: e, linked only as debug, gets one, while cee, debug for
// a and optimized for b, gets none.
const char* const Deps = R"(# Generated by Plimo 2.8.4

IF("${PLIMO_MAJOR_VERSION}.${PLIMO_MINOR_VERSION}" GREATER 2.4)
  # Information for Plimo 2.6 and above.
  SET("a_LIB_DEPENDS" "general;b;debug;cee;")
  SET("b_LIB_DEPENDS" "optimized;cee;general;/usr/lib/libm.so;")
  SET("d_LIB_DEPENDS" "debug;e;")
ELSE("${PLIMO_MAJOR_VERSION}.${PLIMO_MINOR_VERSION}" GREATER 2.4)
  # Information for Plimo 2.4 and lower.
  SET("a_LIB_DEPENDS" "b;cee;")
  SET("b_LIB_DEPENDS" "cee;/usr/lib/libm.so;")
  SET("d_LIB_DEPENDS" "e;")
  SET("e_LINK_TYPE" "debug")
ENDIF("${PLIMO_MAJOR_VERSION}.${PLIMO_MINOR_VERSION}" GREATER 2.4)
)";

TEST_F(ExportLibraryDependenciesTest, WritesEveryLibraryOfTheProject)
{
  // The file is written after every directory, with the libraries of all.
  // An appended file in a missing directory cannot be opened.
  std::string out = this->Dir + "/deps.plimo";
  std::string appended = this->Dir + "/appended.plimo";
  // The export calls come before the targets exist, so their output depends on being written at
  // the end. JUNK stands where APPEND could, and that call does not append.
  this->Write("PlimoLists.txt",
              "project(P NONE)\n"
              "export_library_dependencies(" + out + " JUNK)\n"
              "export_library_dependencies(" + appended + " APPEND)\n"
              "export_library_dependencies(" + this->Dir +
                "/missing/x.plimo APPEND)\n"
              "add_library(a STATIC a.c)\n"
              "add_library(c STATIC c.c)\n"
              "set_target_properties(c PROPERTIES OUTPUT_NAME cee)\n"
              "target_link_libraries(a b debug c)\n"
              "add_executable(main main.c)\n"
              "target_link_libraries(main a)\n"
              "add_subdirectory(sub)\n");
  this->Write("sub/PlimoLists.txt",
              "add_library(b SHARED ../b.c)\n"
              "add_library(d MODULE ../b.c)\n"
              "target_link_libraries(b optimized c /usr/lib/libm.so)\n"
              "target_link_libraries(d debug e)\n");
  // Only the file in the missing directory makes configure fail. The other two are still written
  // in full, as the comparisons show.
  EXPECT_NE(this->Configure(), 0);
  EXPECT_NE(this->Errors().find("Error Writing " + this->Dir +
                                "/missing/x.plimo"),
            std::string::npos)
    << this->Errors();
  std::string deps = Deps;
  EXPECT_EQ(this->Read(out), deps);

  // A second run keeps the unchanged file and appends again.
  ASSERT_EQ(system(("touch -d @1000000000 " + out).c_str()), 0);
  // The first run ended with an error, so its messages and error flags are cleared before the
  // second.
  this->ClearMessages();
  plSystemTools::ResetErrorFlags();
  // The result is left unchecked because the file in the missing directory cannot be opened this
  // time either.
  this->Configure();
  long t = plsys::SystemTools::ModifiedTime(out.c_str());
  EXPECT_EQ(t, 1000000000);
  // One copy of the text from each run, in the order written.
  EXPECT_EQ(this->Read(appended), deps + deps);
}

} // namespace
