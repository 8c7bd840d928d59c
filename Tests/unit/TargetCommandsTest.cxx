// add_executable(), add_library(), add_custom_target(), add_custom_command(),
// target_link_libraries() and add_dependencies().
#include "CommandsTest.h"

#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Runs command calls as script text and checks the targets and rules they leave in the makefile.
// Targets made by one Run stay known to the next within a test, which several tests use to set up
// name conflicts.
class TargetCommandsTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    // Without this property a MODULE library is turned into a STATIC one, as
    // AddLibraryWarningsAndErrors checks.
    this->Plimo->SetProperty("TARGET_SUPPORTS_SHARED_LIBS", "TRUE");
  }

  // "KIND:source,source" of the target visible here, "-" when none.
  std::string Describe(const char* name)
  {
    // This lookup finds imported targets too.
    plTarget* t = this->MF->FindTargetToUse(name);
    if (!t) {
      return "-";
    }
    std::string d = plTarget::TargetTypeNames[t->GetType()];
    if (t->IsImported()) {
      d += " IMPORTED";
    }
    // The colon comes with the first source and commas after it, so a target without sources shows
    // its kind alone, as in "STATIC_LIBRARY".
    const char* sep = ":";
    for (plSourceFile* sf : t->GetSourceFiles()) {
      d += sep;
      d += sf->GetLocation().GetName();
      sep = ",";
    }
    return d;
  }

  // The target must exist, as the lookup is not checked. A null value becomes "(unset)", which
  // keeps an unset property apart from one set to an empty string.
  std::string Prop(const char* target, const char* prop)
  {
    const char* v = this->MF->FindTargetToUse(target)->GetProperty(prop);
    return v ? v : "(unset)";
  }

  // The calls, each run in a fresh directory; the error text reported by
  // each, blanks collapsed, must contain the expected text, and the next
  // command must still run.
  void ExpectErrors(std::vector<std::pair<const char*, const char*>> cases)
  {
    for (auto const& c : cases) {
      // The appended record call shows whether the script went on after the error: it leaves
      // "[next]" as the last record.
      this->Run(std::string(c.first) + "\nrecord(next)\n");
      std::string e = Flat(this->Reported());
      EXPECT_NE(e.find(c.second), std::string::npos) << c.first << "\n" << e;
      EXPECT_EQ(this->Recorded.back(), "[next]") << c.first;
    }
  }
};

TEST_F(TargetCommandsTest, AddExecutableKeywordWalk)
{
  // Keywords count up to the first word that is not one. In "a a.c WIN32" the walk has ended at
  // a.c, so WIN32 becomes a source; repeating a keyword, as for b, does no harm. Words after
  // IMPORTED are dropped for tool.
  this->Run("add_executable(a a.c WIN32)\n"
            "add_executable(b WIN32 WIN32 MACOSX_BUNDLE b.c)\n"
            "add_executable(c EXCLUDE_FROM_ALL c.c d.c)\n"
            "add_executable(tool IMPORTED extra words)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Describe("a"), "EXECUTABLE:a.c,WIN32");
  EXPECT_EQ(this->Prop("a", "WIN32_EXECUTABLE"), "(unset)");
  EXPECT_EQ(this->Describe("b"), "EXECUTABLE:b.c");
  EXPECT_EQ(this->Prop("b", "WIN32_EXECUTABLE"), "ON");
  EXPECT_EQ(this->Prop("b", "MACOSX_BUNDLE"), "ON");
  EXPECT_EQ(this->Prop("c", "EXCLUDE_FROM_ALL"), "TRUE");
  EXPECT_EQ(this->Describe("tool"), "EXECUTABLE IMPORTED");
}

TEST_F(TargetCommandsTest, AddExecutableErrors)
{
  // Gives the conflict cases below an ordinary and an imported target, since both kinds must block
  // a new imported target of the same name.
  this->Run("add_executable(taken x.c)\nadd_library(lib STATIC IMPORTED)\n");
  // The keyword is refused on either side of IMPORTED. When MACOSX_BUNDLE and EXCLUDE_FROM_ALL are
  // both given, the message names the former.
  this->ExpectErrors({
    { "add_executable(app)",
      "add_executable called with incorrect number of arguments" },
    { "add_executable(app WIN32)",
      "add_executable called with incorrect number of arguments, no sources "
      "provided" },
    { "add_executable(tool IMPORTED WIN32)",
      "add_executable may not be given WIN32 for an IMPORTED target." },
    { "add_executable(tool WIN32 IMPORTED)",
      "add_executable may not be given WIN32 for an IMPORTED target." },
    { "add_executable(tool MACOSX_BUNDLE EXCLUDE_FROM_ALL IMPORTED)",
      "add_executable may not be given MACOSX_BUNDLE for an IMPORTED "
      "target." },
    { "add_executable(tool IMPORTED EXCLUDE_FROM_ALL)",
      "add_executable may not be given EXCLUDE_FROM_ALL for an IMPORTED "
      "target." },
    { "add_executable(taken IMPORTED)",
      "add_executable cannot create imported target \"taken\" because "
      "another target with the same name already exists." },
    { "add_executable(lib IMPORTED)",
      "add_executable cannot create imported target \"lib\" because "
      "another target with the same name already exists." },
  });
  // A refused call must not leave a half-made target behind.
  EXPECT_EQ(this->Describe("app"), "-");
  EXPECT_EQ(this->Describe("tool"), "-");
}

TEST_F(TargetCommandsTest, AddLibraryKinds)
{
  struct Case
  {
    const char* Shared; // BUILD_SHARED_LIBS, null for unset
    const char* Call;
    const char* Kind;
  };
  // With no kind given, BUILD_SHARED_LIBS decides, and a value such as "maybe" that is not a false
  // one means shared. Of several kind keywords the last wins, so STATIC SHARED gives a shared
  // library. After the first source STATIC is a file name, and sources after IMPORTED are dropped.
  Case const cases[] = {
    { nullptr, "add_library(l a.c)", "STATIC_LIBRARY:a.c" },
    { "ON", "add_library(l a.c)", "SHARED_LIBRARY:a.c" },
    { "maybe", "add_library(l a.c)", "SHARED_LIBRARY:a.c" },
    { "OFF", "add_library(l a.c)", "STATIC_LIBRARY:a.c" },
    { "0", "add_library(l a.c)", "STATIC_LIBRARY:a.c" },
    { "FALSE", "add_library(l a.c)", "STATIC_LIBRARY:a.c" },
    { nullptr, "add_library(l STATIC SHARED a.c)", "SHARED_LIBRARY:a.c" },
    { nullptr, "add_library(l MODULE EXCLUDE_FROM_ALL a.c STATIC)",
      "MODULE_LIBRARY:a.c,STATIC" },
    { nullptr, "add_library(l UNKNOWN IMPORTED)", "UNKNOWN_LIBRARY IMPORTED" },
    { nullptr, "add_library(l SHARED IMPORTED a.c)",
      "SHARED_LIBRARY IMPORTED" },
  };
  for (Case const& c : cases) {
    // The cases reuse the name l and set different variables, so the fixture is rebuilt for each.
    // TearDown comes first because the framework has already called SetUp, and the last SetUp is
    // matched by the framework's own TearDown.
    this->TearDown();
    this->SetUp();
    // Null leaves the variable undefined, which is a different case from defining it as false.
    if (c.Shared) {
      this->MF->AddDefinition("BUILD_SHARED_LIBS", c.Shared);
    }
    this->Run(std::string(c.Call) + "\n");
    EXPECT_EQ(this->Reported(), "") << c.Call;
    EXPECT_EQ(this->Describe("l"), c.Kind) << c.Call;
  }
}

TEST_F(TargetCommandsTest, AddLibraryWarningsAndErrors)
{
  // Takes back the property from SetUp, so that the platform counts as having static libraries
  // only.
  this->Plimo->SetProperty("TARGET_SUPPORTS_SHARED_LIBS", nullptr);
  this->Run("add_library(m MODULE m.c)\nadd_library(s STATIC)\n"
            "add_library(u UNKNOWN IMPORTED)\n");
  EXPECT_EQ(this->Describe("m"), "STATIC_LIBRARY:m.c");
  // A library without sources is still created; the call just warns.
  EXPECT_EQ(this->Describe("s"), "STATIC_LIBRARY");
  // An unknown imported library is left as it is.
  EXPECT_EQ(this->Describe("u"), "UNKNOWN_LIBRARY IMPORTED");
  EXPECT_EQ(this->Reported(),
            "ADD_LIBRARY for library m is used with the MODULE option, but "
            "the target platform supports only STATIC libraries. Building it "
            "STATIC instead. This may lead to problems.|"
            "Plimo Warning at t.plimo:2 (add_library):\n"
            "  You have called ADD_LIBRARY for library s without any source "
            "files.  This\n"
            "  typically indicates a problem with your PlimoLists.txt file\n"
            "\n|");
  EXPECT_EQ(this->Titles[0], "Warning");

  // Unlike the MODULE case this is an error and creates nothing, but the script goes on.
  this->Run("add_library(x UNKNOWN x.c)\nrecord(next)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("The UNKNOWN library type may be used only for IMPORTED "
                    "libraries."),
            std::string::npos);
  EXPECT_EQ(this->Recorded.back(), "[next]");
  EXPECT_EQ(this->Describe("x"), "-");

  // The name conflicts rely on m and u from the first Run, one an ordinary library and the other
  // imported.
  this->ExpectErrors({
    { "add_library()", "add_library called with incorrect number of arguments" },
    { "add_library(x IMPORTED)",
      "add_library called with IMPORTED argument but no library type." },
    { "add_library(m SHARED IMPORTED)",
      "add_library cannot create imported target \"m\" because another "
      "target with the same name already exists." },
    { "add_library(u STATIC IMPORTED)",
      "add_library cannot create imported target \"u\" because another "
      "target with the same name already exists." },
  });
}

TEST_F(TargetCommandsTest, AddCustomTarget)
{
  // ALL counts right after the target name only. In late it follows the command word doxygen and
  // is just another argument, so late stays excluded from the default build like docs.
  this->Run("add_custom_target(docs)\n"
            "add_custom_target(all1 ALL doxygen cfg)\n"
            "add_custom_target(late doxygen ALL)\n"
            "add_custom_target(t COMMAND echo a COMMAND echo b DEPENDS x y "
            "COMMENT one COMMENT two)\n"
            "add_custom_target(v COMMAND echo VERBATIM SOURCES a.txt)\n");
  EXPECT_EQ(this->Reported(), "");
  // A utility target's one source stands for its rule.
  EXPECT_EQ(this->Describe("docs"), "UTILITY:docs");
  EXPECT_EQ(this->Prop("docs", "EXCLUDE_FROM_ALL"), "TRUE");
  EXPECT_EQ(this->Prop("all1", "EXCLUDE_FROM_ALL"), "(unset)");
  EXPECT_EQ(this->Prop("late", "EXCLUDE_FROM_ALL"), "TRUE");
  EXPECT_EQ(this->Describe("v"), "UTILITY:v,a.txt");

  // The rule of t carries the lines in order, the depends and the last
  // comment.
  std::string out = this->Dir + "/build/PlimoFiles/t";
  plSourceFile* sf = this->MF->GetSourceFileWithOutput(out.c_str());
  ASSERT_NE(sf, nullptr);
  plCustomCommand const* rule = sf->GetCustomCommand();
  // Each COMMAND starts a new line, so the second line is "echo b" and its word 1 is "b".
  ASSERT_EQ(rule->GetCommandLines().size(), 2u);
  EXPECT_EQ(rule->GetCommandLines()[1][1], "b");
  EXPECT_STREQ(rule->GetComment(), "two");
  EXPECT_EQ(rule->GetDepends(), (std::vector<std::string>{ "x", "y" }));
}

TEST_F(TargetCommandsTest, AddCustomTargetErrors)
{
  this->Run("add_custom_target(taken)\n");
  // Under the NEW setting a second target named taken is an error. The policy is set after the
  // first Run, which creates that target.
  this->MF->SetPolicy(plPolicies::PLP0002, plPolicies::NEW);
  // The four backslashes are two in the script and one in the name. For "x>y#z" the message names
  // the ">". The duplicate name is checked by the command's prefix alone.
  this->ExpectErrors({
    { "add_custom_target()",
      "add_custom_target called with incorrect number of arguments" },
    { "add_custom_target(a/b)",
      "add_custom_target called with invalid target name \"a/b\". Target "
      "names may not contain a slash. Use ADD_CUSTOM_COMMAND to generate "
      "files. Set PLIMO_BACKWARDS_COMPATIBILITY to 2.2 or lower to skip "
      "this check." },
    { "add_custom_target(a\\\\b)",
      "add_custom_target called with invalid target name \"a\\b\"." },
    { "add_custom_target(t COMMAND echo VERBATIM hi)",
      "add_custom_target Wrong syntax. Unknown type of argument." },
    { "add_custom_target(a<b)",
      "add_custom_target called with target name containing a \"<\". This "
      "character is not allowed." },
    { "add_custom_target(\"x>y#z\")",
      "add_custom_target called with target name containing a \">\"." },
    { "add_custom_target(taken)", "add_custom_target " },
  });
  // The syntax error comes after a valid COMMAND, yet t must not exist.
  EXPECT_EQ(this->Describe("t"), "-");
  // The one target is taken; none of the failed calls added another.
  EXPECT_EQ(this->MF->GetTargets().size(), 1u);
}

// The rule producing the output, as "line|line depends:d,d comment"; "-"
// when none does.
std::string Rule(plMakefile* mf, std::string const& output)
{
  // The output must be the full path. An unknown output and a source file without a rule both end
  // up as "-".
  plSourceFile* sf = mf->GetSourceFileWithOutput(output.c_str());
  plCustomCommand const* cc = sf ? sf->GetCustomCommand() : nullptr;
  if (!cc) {
    return "-";
  }
  std::string d;
  // Each word is followed by a blank and each line by "|", so two one-word commands read "echo
  // |more |".
  for (plCustomCommandLine const& line : cc->GetCommandLines()) {
    for (std::string const& w : line) {
      d += w + " ";
    }
    d += "|";
  }
  d += " depends:";
  for (std::string const& dep : cc->GetDepends()) {
    d += dep + ",";
  }
  // Each pair is written as language=file, for example " CXX=a.cpp".
  for (auto const& pair : cc->GetImplicitDepends()) {
    d += " " + pair.first + "=" + pair.second;
  }
  // A null comment adds nothing, while an empty one adds " comment:", so the two can be told
  // apart.
  d += cc->GetComment() ? std::string(" comment:") + cc->GetComment() : "";
  // The flag is the reverse of VERBATIM: old style escaping off is shown as " verbatim".
  d += cc->GetEscapeOldStyle() ? "" : " verbatim";
  return d;
}

TEST_F(TargetCommandsTest, AddCustomCommandOutputForm)
{
  // The last call extends the rule of out with a line and a dependency, but its COMMENT has no
  // effect. ARGS is dropped from the command line. The final CXX has no file after it and adds
  // nothing.
  this->Run("add_custom_command(OUTPUT out COMMAND echo DEPENDS in)\n"
            "add_custom_command(OUTPUT two COMMAND cc ARGS -c x.c "
            "COMMAND ld VERBATIM COMMENT \"\")\n"
            "add_custom_command(OUTPUT gen/x.h COMMAND g DEPENDS gen/y.h "
            "IMPLICIT_DEPENDS CXX a.cpp C b.c CXX)\n"
            "add_custom_command(OUTPUT a b c d)\n"
            "add_custom_command(OUTPUT o SOURCE s COMMAND c)\n"
            "add_custom_command(OUTPUT out APPEND COMMAND more DEPENDS in2 "
            "COMMENT ignored)\n");
  EXPECT_EQ(this->Reported(), "");
  // Relative outputs are placed in the build directory, while dependencies such as "in" stay as
  // written.
  std::string b = this->Dir + "/build/";
  EXPECT_EQ(Rule(this->MF, b + "out"), "echo |more | depends:in,in2,");
  EXPECT_EQ(Rule(this->MF, b + "two"),
            "cc -c x.c |ld | depends: comment: verbatim");
  // Files given to IMPLICIT_DEPENDS show up twice: as ordinary dependencies after gen/y.h, and
  // paired with their language.
  EXPECT_EQ(Rule(this->MF, b + "gen/x.h"),
            "g | depends:gen/y.h,a.cpp,b.c, CXX=a.cpp C=b.c");
  // Without a COMMAND the outputs still get a rule, one with no command lines.
  EXPECT_EQ(Rule(this->MF, b + "d"), " depends:");
  // The SOURCE argument leaves no trace in the rule when OUTPUT is used.
  EXPECT_EQ(Rule(this->MF, b + "o"), "c | depends:");
}

TEST_F(TargetCommandsTest, AddCustomCommandTargetForm)
{
  // Without a stage keyword the command runs after the build. An unknown target is accepted
  // without a message.
  this->Run("add_executable(t t.c)\n"
            "add_custom_command(TARGET t COMMAND make)\n"
            "add_custom_command(TARGET t PRE_LINK COMMAND link DEPENDS d)\n"
            "add_custom_command(TARGET t PRE_BUILD COMMAND pre)\n"
            "add_custom_command(TARGET nosuch COMMAND x)\n");
  EXPECT_EQ(this->Reported(), "");
  plTarget* t = this->MF->FindTarget("t");
  ASSERT_EQ(t->GetPostBuildCommands().size(), 1u);
  EXPECT_EQ(t->GetPostBuildCommands()[0].GetCommandLines()[0][0], "make");
  ASSERT_EQ(t->GetPreLinkCommands().size(), 1u);
  // DEPENDS is dropped in the TARGET form, so the d given above must not appear.
  EXPECT_TRUE(t->GetPreLinkCommands()[0].GetDepends().empty());
  ASSERT_EQ(t->GetPreBuildCommands().size(), 1u);
}

TEST_F(TargetCommandsTest, AddCustomCommandErrors)
{
  // No target t exists here, and since an unknown target alone raises no error, these messages
  // show that the arguments are checked regardless. The first case has three arguments, which is
  // too few. APPEND needs a rule for the same output to exist already. OUTPUTS in the last case is
  // checked for barred characters just as OUTPUT is.
  this->ExpectErrors({
    { "add_custom_command(OUTPUT out COMMAND)",
      "add_custom_command called with wrong number of arguments." },
    { "add_custom_command(foo OUTPUT out COMMAND c)",
      "add_custom_command Wrong syntax. Unknown type of argument." },
    { "add_custom_command(COMMAND a b c)",
      "add_custom_command Wrong syntax. A TARGET or OUTPUT must be "
      "specified." },
    { "add_custom_command(TARGET t OUTPUT o COMMAND c)",
      "add_custom_command Wrong syntax. A TARGET and OUTPUT can not both be "
      "specified." },
    { "add_custom_command(TARGET t APPEND COMMAND c)",
      "add_custom_command given APPEND option with no OUTPUT." },
    { "add_custom_command(OUTPUT nothing APPEND COMMAND c)",
      "add_custom_command given APPEND option with output \"<DIR>/build/"
      "nothing\" which is not already a custom command output." },
    { "add_custom_command(OUTPUT \"a<b\" COMMAND c)",
      "add_custom_command called with OUTPUT containing a \"<\". This "
      "character is not allowed." },
    { "add_custom_command(OUTPUT \"x>y#z\" COMMAND c)",
      "add_custom_command called with OUTPUT containing a \">\"." },
    { "add_custom_command(SOURCE s TARGET t OUTPUTS \"o#\" COMMAND c)",
      "add_custom_command called with OUTPUT containing a \"#\"." },
  });
}

TEST_F(TargetCommandsTest, AddCustomCommandProtectedSourceTree)
{
  // Has to be defined before the script runs. SRC lets the script name a file beside the build
  // directory, not in it, which is what the setting forbids.
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  this->MF->AddDefinition("SRC", this->Dir.c_str());
  this->Run("add_custom_command(OUTPUT ${SRC}/gen.c COMMAND c d)\n"
            "record(not reached)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("add_custom_command attempted to have a file "
                    "\"<DIR>/gen.c\" in a source directory as an output of "
                    "custom command."),
            std::string::npos)
    << this->Reported();
  // This error is fatal: the script stops, so the record call after it is not reached, unlike in
  // ExpectErrors.
  EXPECT_TRUE(this->Recorded.empty());
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
}

// The libraries a target links: "name:type" of each, in order.
std::string Links(plTarget* t)
{
  // Indexed by the link type stored with each library, so the order of the names must follow that
  // enumeration.
  static const char* const types[] = { "general", "debug", "optimized" };
  std::string d;
  for (auto const& lib : t->GetOriginalLinkLibraries()) {
    d += lib.first + ":" + types[lib.second] + " ";
  }
  return d;
}

TEST_F(TargetCommandsTest, TargetLinkLibrariesTypes)
{
  // A call without libraries is accepted and adds nothing. A keyword covers just the next library,
  // so g is general again after "optimized o". The variable app2_LINK_TYPE sets the type for
  // libraries without a keyword: g becomes optimized while d keeps debug.
  this->Run("add_executable(app a.c)\n"
            "add_executable(app2 a.c)\n"
            "target_link_libraries(app)\n"
            "target_link_libraries(app debug d optimized o g)\n"
            "set(app2_LINK_TYPE optimized)\n"
            "target_link_libraries(app2 g debug d)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(Links(this->MF->FindTarget("app")), "d:debug o:optimized g:general ");
  EXPECT_EQ(Links(this->MF->FindTarget("app2")), "g:optimized d:debug ");
}

TEST_F(TargetCommandsTest, TargetLinkLibrariesKeywordMistakes)
{
  // The second specifier replaces the first with a warning, and o is still linked.
  this->Run("add_executable(app a.c)\n"
            "target_link_libraries(app debug optimized o)\n");
  EXPECT_EQ(Links(this->MF->FindTarget("app")), "o:optimized ");
  EXPECT_NE(Flat(this->Reported())
              .find("Link library type specifier \"debug\" is followed by "
                    "specifier \"optimized\" instead of a library name. The "
                    "first specifier will be ignored."),
            std::string::npos)
    << this->Reported();
  EXPECT_EQ(this->Titles[0], "Warning");

  // The missing library shows up at the end of the arguments, when m has already been added, so m
  // stays linked although the error stops the script.
  this->Run("target_link_libraries(app m debug)\nrecord(not reached)\n");
  EXPECT_EQ(Links(this->MF->FindTarget("app")), "o:optimized m:general ");
  EXPECT_NE(Flat(this->Reported())
              .find("The \"debug\" argument must be followed by a library."),
            std::string::npos);
  EXPECT_TRUE(this->Recorded.empty());

  // Linking ends at the misplaced keyword: a is added and b is not. The error is not fatal, and
  // the links from the earlier calls are still there.
  this->Run("target_link_libraries(app a LINK_INTERFACE_LIBRARIES b)\n"
            "record(next)\n");
  EXPECT_EQ(Links(this->MF->FindTarget("app")),
            "o:optimized m:general a:general ");
  EXPECT_NE(Flat(this->Reported())
              .find("The LINK_INTERFACE_LIBRARIES option must appear as the "
                    "second argument, just after the target name."),
            std::string::npos);
  EXPECT_EQ(this->Recorded.back(), "[next]");
}

TEST_F(TargetCommandsTest, TargetLinkLibrariesInterface)
{
  // A library without a keyword goes to both properties, a debug one to the _DEBUG property and an
  // optimized one to the plain property. So "a debug b optimized c" gives "a;c" and "a;b".
  this->Run("add_library(lib STATIC l.c)\n"
            "add_library(empty STATIC e.c)\n"
            "add_library(opt STATIC o.c)\n"
            "target_link_libraries(lib LINK_INTERFACE_LIBRARIES a debug b "
            "optimized c)\n"
            "target_link_libraries(empty LINK_INTERFACE_LIBRARIES)\n"
            "target_link_libraries(opt LINK_INTERFACE_LIBRARIES optimized c)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->Prop("lib", "LINK_INTERFACE_LIBRARIES"), "a;c");
  EXPECT_EQ(this->Prop("lib", "LINK_INTERFACE_LIBRARIES_DEBUG"), "a;b");
  // An empty list still sets the property to "", where Prop would give "(unset)" had it been left
  // alone. The _DEBUG property of opt is likewise set though no library belongs in it.
  EXPECT_EQ(this->Prop("empty", "LINK_INTERFACE_LIBRARIES"), "");
  EXPECT_EQ(this->Prop("opt", "LINK_INTERFACE_LIBRARIES_DEBUG"), "");
  // The interface form leaves the target's own link libraries untouched.
  EXPECT_EQ(Links(this->MF->FindTarget("lib")), "");

  // Set before the call, since the debug libraries are stored once for each configuration listed
  // here. The name goes into the property in upper case, so Check gives the suffix _CHECK.
  this->Plimo->SetProperty("DEBUG_CONFIGURATIONS", "Debug;Check");
  this->Run("add_library(two STATIC t.c)\n"
            "target_link_libraries(two LINK_INTERFACE_LIBRARIES a debug b)\n");
  EXPECT_EQ(this->Prop("two", "LINK_INTERFACE_LIBRARIES_DEBUG"), "a;b");
  EXPECT_EQ(this->Prop("two", "LINK_INTERFACE_LIBRARIES_CHECK"), "a;b");
  EXPECT_EQ(this->Prop("two", "LINK_INTERFACE_LIBRARIES"), "a");
}

TEST_F(TargetCommandsTest, TargetLinkLibrariesMissingTarget)
{
  struct Case
  {
    plPolicies::PolicyStatus Status;
    const char* Call;
    const char* Expected; // "" for silence
    // True when the error is fatal, so that the record call after it is not reached.
    bool Stops;
  };
  // The policy matters for a call that names no libraries. Naming one for a target that is not
  // built here is an error even under OLD, as shown by the imported target tool.
  Case const cases[] = {
    { plPolicies::OLD, "target_link_libraries(nosuch)", "", false },
    { plPolicies::WARN, "target_link_libraries(nosuch)",
      "Plimo does not support this but it used to work accidentally and is "
      "being allowed for compatibility.",
      false },
    { plPolicies::NEW, "target_link_libraries(nosuch)",
      "Cannot specify link libraries for target \"nosuch\" which is not "
      "built by this project.",
      true },
    { plPolicies::OLD, "target_link_libraries(tool m)",
      "Cannot specify link libraries for target \"tool\" which is not "
      "built by this project.",
      true },
  };
  for (Case const& c : cases) {
    // A fresh fixture for each case keeps the policy, the records and the target tool from
    // carrying over.
    this->TearDown();
    this->SetUp();
    this->Run("add_executable(tool IMPORTED)\n");
    this->MF->SetPolicy(plPolicies::PLP0016, c.Status);
    this->Run(std::string(c.Call) + "\nrecord(next)\n");
    std::string e = Flat(this->Reported());
    // Searching for an empty string would succeed in any text, so silence needs its own
    // comparison.
    if (*c.Expected) {
      EXPECT_NE(e.find(c.Expected), std::string::npos) << c.Call << "\n" << e;
    } else {
      EXPECT_EQ(e, "") << c.Call;
    }
    EXPECT_EQ(this->Recorded.empty(), c.Stops) << c.Call;
  }
  this->ExpectErrors({ { "target_link_libraries()",
                         "target_link_libraries called with incorrect number "
                         "of arguments" } });
}

TEST_F(TargetCommandsTest, AddDependencies)
{
  // The dependencies gen and other are not targets here; their names are accepted unchecked, and
  // the repeated gen is kept once because the utilities form a set. An imported target can have
  // dependencies as well.
  this->Run("add_executable(app a.c)\nadd_executable(tool IMPORTED)\n"
            "add_dependencies(app gen gen other)\n"
            "add_dependencies(tool app)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(this->MF->FindTarget("app")->GetUtilities(),
            (std::set<std::string>{ "gen", "other" }));
  EXPECT_EQ(this->MF->FindTargetToUse("tool")->GetUtilities().size(), 1u);
  // Only the target receiving the dependencies has to exist, and at least one dependency must be
  // named.
  this->ExpectErrors({
    { "add_dependencies(app)",
      "add_dependencies called with incorrect number of arguments" },
    { "add_dependencies(nosuch x)",
      "add_dependencies Adding dependency to non-existent target: nosuch" },
  });
}

} // namespace
