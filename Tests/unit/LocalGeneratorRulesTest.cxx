// Rule placeholders and launchers, compile flags, object names and link
// lines of the local generator.
#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The directory /home/u/src -> /home/u/build with C and CXX enabled when
// asked.
class LocalGeneratorRules : public ::testing::Test
{
protected:
  // Error flags and the callback come first, so that messages raised while the driver and
  // generators are built already reach Messages. The driver takes over GG, LG is created from GG,
  // and MF is borrowed from LG, which fixes the order of the rest. Tests that loop over cases also
  // call this by hand, after TearDown, to start from clean definitions.
  void SetUp() override
  {
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&LocalGeneratorRules::Collect, this);
    this->Plimo.reset(new plimo);
    this->Plimo->SetHomeDirectory("/home/u/src");
    this->Plimo->SetHomeOutputDirectory("/home/u/build");
    this->GG = new plGlobalGenerator;
    this->Plimo->SetGlobalGenerator(this->GG);
    this->LG.reset(this->GG->CreateLocalGenerator());
    this->MF = this->LG->GetMakefile();
    this->MF->SetStartDirectory("/home/u/src");
    this->MF->SetStartOutputDirectory("/home/u/build");
    this->LG->SetupPathConversions();
  }
  void TearDown() override
  {
    // LG goes before the driver that owns the global generator it came from. The callback is
    // removed last because its data pointer is this fixture, so messages raised during destruction
    // still have a valid target. Messages itself is not cleared.
    this->LG.reset();
    this->Plimo.reset();
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
  }
  void Set(const char* name, const char* value)
  {
    this->MF->AddDefinition(name, value);
  }
  // The extension variables are defined before each SetLanguageEnabled call, which is handed the
  // makefile holding them. Later checks rely on .c belonging to C and .cpp to CXX.
  void EnableCandCXX()
  {
    this->Set("PLIMO_C_SOURCE_FILE_EXTENSIONS", "c");
    this->Set("PLIMO_C_OUTPUT_EXTENSION", ".o");
    this->GG->SetLanguageEnabled("C", this->MF);
    this->Set("PLIMO_CXX_SOURCE_FILE_EXTENSIONS", "cpp;cxx");
    this->Set("PLIMO_CXX_OUTPUT_EXTENSION", ".o");
    this->GG->SetLanguageEnabled("CXX", this->MF);
  }
  // The template is taken by value because ExpandRuleVariables rewrites its argument in place.
  std::string Expand(std::string s,
                     plLocalGenerator::RuleVariables const& vars)
  {
    this->LG->ExpandRuleVariables(s, vars);
    return s;
  }
  plSourceFile* Source(const char* path)
  {
    // Generated: the files need not exist.
    return this->MF->GetOrCreateSource(path, true);
  }
  // Calls within a test share one LG, so names handed out earlier affect later results and the
  // order of the checks matters.
  std::string Object(const char* path)
  {
    return this->LG->GetObjectFileNameWithoutTarget(*this->Source(path),
                                                    "/home/u/build/t.dir");
  }
  // Static, so that it fits a plain function pointer; data is the fixture given to
  // SetErrorCallback. Texts are joined without a separator, so tests search Messages for parts.
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    static_cast<LocalGeneratorRules*>(data)->Messages += m;
  }

  std::unique_ptr<plimo> Plimo;
  plGlobalGenerator* GG = nullptr; // owned by the driver
  std::unique_ptr<plLocalGenerator> LG;
  // Borrowed from LG, so it is dangling once TearDown resets LG, until SetUp assigns it again.
  plMakefile* MF = nullptr;
  std::string Messages;
};

// A field left null and a field that is set behave differently: with no fields set, <FLAGS> only
// loses its brackets and becomes FLAGS, while a set field is put in place of the whole
// placeholder.
TEST_F(LocalGeneratorRules, ExpandsPlaceholders)
{
  plLocalGenerator::RuleVariables none;
  plLocalGenerator::RuleVariables vars;
  vars.Flags = "";
  vars.Object = "a.o";
  vars.Target = "libfoo.so.1";
  vars.TargetSOName = "libfoo.so.1";
  vars.LanguageCompileFlags = "-O2";
  plLocalGenerator::RuleVariables quoted;
  quoted.Target = "\"ab\"";
  plLocalGenerator::RuleVariables twoQuotes;
  twoQuotes.Target = "\"\"";
  plLocalGenerator::RuleVariables empty;
  empty.Target = "";
  empty.LanguageCompileFlags = "-O2";
  plLocalGenerator::RuleVariables soname;
  soname.Target = "libfoo.so";
  soname.TargetSOName = "libfoo.so.1";
  soname.Language = "C";
  // The soname depends on the language as well: vars has a TargetSOName but no Language and gets
  // nothing, while soname names C, for which this variable is defined, and gets libfoo.so.1.
  this->Set("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG", "");

  struct Case
  {
    const char* Template;
    plLocalGenerator::RuleVariables const* Vars;
    const char* Expected;
  };
  // A "<" followed by a space or "=" is plain text and does not stop later placeholders: in "x
  // <OBJECT> < in <SOURCE>" the middle one is copied and SOURCE is still parsed. TARGET_QUOTED
  // adds quotes only where they are missing, and TARGET_UNQUOTED strips them unless the value is
  // nothing but the two quotes.
  Case const cases[] = {
    { "cc -c x.c", &none, "cc -c x.c" },
    { "<FOO> <FLAGS>|", &none, "FOO FLAGS|" },
    { "[<FLAGS>]", &vars, "[]" },
    { "<TARGET> <TARGET_VERSION_MAJOR>", &none,
      "TARGET TARGET_VERSION_MAJOR" },
    { "<TARGET_VERSION_MAJOR>.<TARGET_VERSION_MINOR>", &vars, "0.0" },
    { "<TARGET_QUOTED>", &vars, "\"libfoo.so.1\"" },
    { "<TARGET_QUOTED>", &quoted, "\"ab\"" },
    { "[<TARGET_QUOTED>]", &empty, "[]" },
    { "<TARGET_UNQUOTED>", &quoted, "ab" },
    { "<TARGET_UNQUOTED>", &twoQuotes, "\"\"" },
    { "<TARGET_BASE>", &vars, "libfoo.so" },
    { "<TARGET_BASE>", &soname, "libfoo" },
    { "[<TARGET_SONAME>]", &vars, "[]" },
    { "[<TARGET_SONAME>]", &soname, "[libfoo.so.1]" },
    { "<LANGUAGE_COMPILE_FLAGS>", &empty, "-O2" },
    { "<LANGUAGE_COMPILE_FLAGS>", &none, "LANGUAGE_COMPILE_FLAGS" },
    { "a <= b <OBJECT>", &vars, "a <= b a.o" },
    { "x <OBJECT> < in <SOURCE>", &vars, "x a.o < in SOURCE" },
    { "<OBJECT> < input", &vars, "a.o < input" },
    { "<OBJECT> <", &vars, "a.o <" },
    { "<my name>", &none, "my name" },
    { "[<PLIMO_COMMAND>]", &none, "[]" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Expand(c.Template, *c.Vars), c.Expected) << c.Template;
  }
  // TARGET_BASE cuts at the last dot only.
  vars.Target = "libfoo.so.1";
  EXPECT_EQ(this->Expand("<TARGET_BASE>", vars), "libfoo.so");
}

TEST_F(LocalGeneratorRules, TargetNameAndType)
{
  plTarget* t = this->MF->AddNewTarget(plTarget::SHARED_LIBRARY, "foo");
  plLocalGenerator::RuleVariables vars;
  // Both placeholders are read from the target object, so no other field has to be set.
  vars.TargetObject = t;
  EXPECT_EQ(this->Expand("<TARGET_NAME>:<TARGET_TYPE>", vars),
            "foo:SHARED_LIBRARY");
}

TEST_F(LocalGeneratorRules, LanguageWidePlaceholders)
{
  plLocalGenerator::RuleVariables none;
  // Checked before any language is enabled, since EnableCandCXX changes the answer: the same
  // placeholder gives /usr/bin/ar further down.
  EXPECT_EQ(this->Expand("<PLIMO_AR>", none), "PLIMO_AR");
  this->EnableCandCXX();
  this->Set("PLIMO_C_COMPILER", "/usr/bin/my cc");
  // The compiler path is quoted because of its space, but ARG1 is added outside the quotes, so
  // that -m32 and -q remain separate arguments.
  this->Set("PLIMO_C_COMPILER_ARG1", "-m32 -q");
  this->Set("PLIMO_CXX_COMPILER", "/usr/bin/c++");
  this->Set("PLIMO_SHARED_LIBRARY_C_FLAGS", "-fPIC -x");
  this->Set("PLIMO_AR", "/usr/bin/ar");
  this->Set("PLIMO_C_FLAGS", "-g");
  EXPECT_EQ(this->Expand("<PLIMO_C_COMPILER>", none),
            "\"/usr/bin/my cc\" -m32 -q");
  EXPECT_EQ(this->Expand("<PLIMO_CXX_COMPILER>", none), "/usr/bin/c++");
  EXPECT_EQ(this->Expand("<PLIMO_SHARED_LIBRARY_C_FLAGS>", none), "-fPIC -x");
  EXPECT_EQ(this->Expand("<PLIMO_AR> cr", none), "/usr/bin/ar cr");
  // PLIMO_C_FLAGS is defined above and still comes out as its bare name: defining a variable does
  // not by itself make it a placeholder.
  EXPECT_EQ(this->Expand("<PLIMO_C_FLAGS>", none), "PLIMO_C_FLAGS");
  // Undefined but known, RANLIB becomes a pair of quotes and not its name, unlike AR before the
  // languages were enabled.
  EXPECT_EQ(this->Expand("[<PLIMO_RANLIB>]", none), "[\"\"]");
  this->Set("PLIMO_COMMAND", "/opt/pl imo/bin/plimo");
  EXPECT_EQ(this->Expand("<PLIMO_COMMAND> -E", none),
            "\"/opt/pl imo/bin/plimo\" -E");
}

TEST_F(LocalGeneratorRules, Launchers)
{
  plTarget* t = this->MF->AddNewTarget(plTarget::EXECUTABLE, "t");
  plLocalGenerator::RuleVariables vars;
  vars.TargetObject = t;
  vars.Object = "t.o";
  // This is the name of a property, not the launcher command. It is looked up on the target first
  // and then on the directory; while neither has it, the rule stays unchanged.
  vars.RuleLauncher = "RULE_LAUNCH_COMPILE";
  EXPECT_EQ(this->Expand("cc <OBJECT>", vars), "cc t.o");
  this->MF->SetProperty("RULE_LAUNCH_COMPILE", "dirlaunch");
  EXPECT_EQ(this->Expand("cc <OBJECT>", vars), "dirlaunch cc t.o");
  // The target's launcher replaces the directory's, and its own text is expanded with the same
  // variables, so <OBJECT> turns into t.o in both halves of the line.
  t->SetProperty("RULE_LAUNCH_COMPILE", "L --obj <OBJECT>");
  EXPECT_EQ(this->Expand("cc <OBJECT>", vars), "L --obj t.o cc t.o");
  // The target's property is still set, so it keeps hiding dirlaunch.
  t->SetProperty("RULE_LAUNCH_COMPILE", "");
  EXPECT_EQ(this->Expand("cc", vars), " cc");
  // With no property name the launcher step is skipped, although both properties are still set.
  vars.RuleLauncher = nullptr;
  EXPECT_EQ(this->Expand("cc", vars), "cc");
  EXPECT_STREQ(this->LG->GetRuleLauncher(nullptr, "RULE_LAUNCH_COMPILE"),
               "dirlaunch");
}

// Items are split at semicolons and joined to the existing text with one space. A value with a
// space is quoted after the equals sign, as in -DB="1 2", while a make reference such as $(V)
// passes through unchanged.
TEST_F(LocalGeneratorRules, AppendDefines)
{
  struct Case
  {
    const char* Start;
    const char* List;
    const char* DefineFlag;
    const char* Expected;
  };
  Case const cases[] = {
    { "", "A;B=1 2;C", nullptr, "-DA -DB=\"1 2\" -DC" },
    { "-DX", "A", nullptr, "-DX -DA" },
    { "", "A;B=$(V)", "/D", "/DA /DB=$(V)" },
    { "", "A=", "", "-DA=\"\"" },
    { "", "", nullptr, "" },
  };
  for (Case const& c : cases) {
    // All cases share one makefile, so a flag set by one case remains for those after it. The
    // first two must run before "/D" is set, because they expect the default -D.
    if (c.DefineFlag) {
      this->Set("PLIMO_C_DEFINE_FLAG", c.DefineFlag);
    }
    std::string defines = c.Start;
    this->LG->AppendDefines(defines, c.List, "C");
    EXPECT_EQ(defines, c.Expected) << c.List;
  }
  std::string defines;
  this->LG->AppendDefines(defines, nullptr, "C");
  EXPECT_EQ(defines, "");
}

TEST_F(LocalGeneratorRules, ConfigLanguageSharedAndFeatureFlags)
{
  this->Set("PLIMO_C_FLAGS", "-g");
  this->Set("PLIMO_C_FLAGS_DEBUG", "-O0");
  this->Set("PLIMO_SHARED_LIBRARY_C_FLAGS", "-fPIC");
  this->Set("PLIMO_C_COMPILE_OPTIONS_IPO", "-flto;-a b");
  std::string flags;
  // The configuration name is matched in upper case: "Debug" finds PLIMO_C_FLAGS_DEBUG, whose
  // value follows the general C flags.
  this->LG->AddLanguageFlags(flags, "C", "Debug");
  EXPECT_EQ(flags, "-g -O0");
  this->LG->AddSharedFlags(flags, "C", false);
  EXPECT_EQ(flags, "-g -O0");
  this->LG->AddSharedFlags(flags, "C", true);
  // The option variable is a list, and each item becomes one argument: "-flto;-a b" gives -flto
  // and the quoted "-a b". The NONE feature has no variable and adds nothing.
  this->LG->AppendFeatureOptions(flags, "C", "IPO");
  this->LG->AppendFeatureOptions(flags, "C", "NONE");
  EXPECT_EQ(flags, "-g -O0 -fPIC -flto \"-a b\"");
  std::string arch;
  this->LG->AddArchitectureFlags(arch, nullptr, "C", nullptr);
  EXPECT_EQ(arch, "");
}

TEST_F(LocalGeneratorRules, IncludeFlags)
{
  struct Case
  {
    const char* Sep;      // null: undefined
    const char* SysFlag;  // null: undefined
    bool Quote;
    const char* Expected;
  };
  // With a separator the include flag appears once and the paths are joined behind it, so the
  // system flag has no effect in the fourth case. Without quoting for all paths, only "/b c" is
  // quoted, for its space.
  Case const cases[] = {
    { nullptr, nullptr, false, "-I/a -I/s -I\"/b c\"   -Wall" },
    { ";", nullptr, false, "-I/a;/s;\"/b c\"   -Wall" },
    { nullptr, "-isystem ", false, "-I/a -isystem /s -I\"/b c\"   -Wall" },
    { ";", "-isystem ", false, "-I/a;/s;\"/b c\"   -Wall" },
    { nullptr, nullptr, true, "-I\"/a\" -I\"/s\" -I\"/b c\"   -Wall" },
  };
  for (Case const& c : cases) {
    // GetIncludeFlags keeps its first result for a language, so changed definitions would go
    // unnoticed without a new generator. The calls stay paired with the ones the test framework
    // makes before and after the test body.
    LocalGeneratorRules::TearDown();
    LocalGeneratorRules::SetUp();
    this->Set("PLIMO_INCLUDE_FLAG_C", "-I");
    if (c.Sep) {
      this->Set("PLIMO_INCLUDE_FLAG_SEP_C", c.Sep);
    }
    if (c.SysFlag) {
      this->Set("PLIMO_INCLUDE_SYSTEM_FLAG_C", c.SysFlag);
    }
    if (c.Quote) {
      this->Set("PLIMO_QUOTE_INCLUDE_PATHS", "");
    }
    this->MF->AddIncludeDirectory("/a");
    this->MF->AddIncludeDirectory("/s");
    // /s is already listed; this only marks it as a system directory, so it appears once and keeps
    // its place between /a and "/b c".
    this->MF->AddSystemIncludeDirectory("/s");
    this->MF->AddIncludeDirectory("/b c");
    this->MF->AddDefineFlag("-Wall");
    EXPECT_EQ(std::string(this->LG->GetIncludeFlags("C")), c.Expected)
      << (c.Sep ? c.Sep : "") << (c.SysFlag ? c.SysFlag : "") << c.Quote;
  }
  // Kept from the first call on.
  this->MF->AddIncludeDirectory("/late");
  // Runs on what the last case left behind, which is why the expected paths are all quoted.
  EXPECT_EQ(std::string(this->LG->GetIncludeFlags("C")),
            "-I\"/a\" -I\"/s\" -I\"/b c\"   -Wall");
  EXPECT_STREQ(this->LG->GetIncludeFlags(nullptr), "");
}

TEST_F(LocalGeneratorRules, FrameworkIncludes)
{
  this->Set("PLIMO_INCLUDE_FLAG_C", "-I");
  this->MF->AddIncludeDirectory("/L/A.framework");
  this->MF->AddIncludeDirectory("/L/B.framework");
  this->MF->AddIncludeDirectory("/inc");
  this->Set("APPLE", "1");
  // Both frameworks lie in /L, so their parent is passed once as -F/L and neither gets an -I of
  // its own.
  EXPECT_EQ(std::string(this->LG->GetIncludeFlags("C")), "-F/L -I/inc  ");
  this->Set("APPLE", "0");
  // The C result is already kept, so the change of APPLE can only be seen through a language not
  // asked for yet.
  this->Set("PLIMO_INCLUDE_FLAG_CXX", "-I");
  EXPECT_EQ(std::string(this->LG->GetIncludeFlags("CXX")),
            "-I/L/A.framework -I/L/B.framework -I/inc  ");
}

TEST_F(LocalGeneratorRules, IncludeDirectories)
{
  struct Case
  {
    const char* Variable;
    const char* Value;
    std::vector<std::string> Expected;
  };
  // Every case starts from /x, /home/u/src/in and a second /x, which is dropped. Implicit
  // directories are removed from the result, and PROJECT_BEFORE moves the directory inside the
  // source tree ahead of /x.
  std::vector<Case> const cases = {
    { "PLIMO_INCLUDE_CURRENT_DIR", "ON",
      { "/home/u/build", "/home/u/src", "/x", "/home/u/src/in" } },
    { "PLIMO_C_IMPLICIT_INCLUDE_DIRECTORIES", "/x;/y",
      { "/home/u/src/in" } },
    { "PLIMO_INCLUDE_DIRECTORIES_PROJECT_BEFORE", "ON",
      { "/home/u/src/in", "/x" } },
    { "HOBX_SOURCE_DIR", "/q", { "/home/u/src", "/x", "/home/u/src/in" } },
    { "HOBX_MAJOR_VERSION", "5", { "/x", "/home/u/src/in" } },
  };
  for (Case const& c : cases) {
    LocalGeneratorRules::TearDown();
    LocalGeneratorRules::SetUp();
    this->MF->AddIncludeDirectory("/x");
    this->MF->AddIncludeDirectory("/home/u/src/in");
    this->MF->AddIncludeDirectory("/x");
    // The last case needs both variables: HOBX_SOURCE_DIR alone puts /home/u/src in front, and a
    // defined major version prevents that.
    if (std::string(c.Variable) == "HOBX_MAJOR_VERSION") {
      this->Set("HOBX_SOURCE_DIR", "/q");
    }
    this->Set(c.Variable, c.Value);
    std::vector<std::string> dirs;
    this->LG->GetIncludeDirectories(dirs, "C");
    EXPECT_EQ(dirs, c.Expected) << c.Variable;
  }
}

TEST_F(LocalGeneratorRules, ObjectNames)
{
  this->EnableCandCXX();
  // Names are relative to the source or build tree that holds the file; a file outside both keeps
  // its full path without the leading slash.
  EXPECT_EQ(this->Object("/home/u/src/sub/main.c"), "sub/main.c.o");
  EXPECT_EQ(this->Object("/home/u/build/gen.c"), "gen.c.o");
  EXPECT_EQ(this->Object("/usr/share/x/a.c"), "usr/share/x/a.c.o");
  // A ".." component becomes "__", so the object cannot land above its directory, and the space
  // becomes "_".
  EXPECT_EQ(this->LG->CreateSafeUniqueObjectFileName("../common/a b.c.o", ""),
            "__/common/a_b.c.o");
  EXPECT_EQ(this->Object("/home/u/src/c:d.c"), "c_d.c.o");
  // The same source keeps its name.
  EXPECT_EQ(this->Object("/home/u/src/sub/main.c"), "sub/main.c.o");

  // Two requested names never share one object.
  EXPECT_EQ(this->Object("/home/u/src/a b.c"), "a_b.c.o");
  // "a b.c" has already taken a_b.c.o, so a counter goes in before the last extension. The whole
  // relative path is compared, which leaves d/a_b.c.o free.
  EXPECT_EQ(this->Object("/home/u/src/a_b.c"), "a_b.c_1.o");
  EXPECT_EQ(this->Object("/home/u/src/a:b.c"), "a_b.c_2.o");
  EXPECT_EQ(this->Object("/home/u/src/d/a_b.c"), "d/a_b.c.o");

  plSourceFile* kept = this->Source("/home/u/src/k.c");
  kept->SetProperty("KEEP_EXTENSION", "1");
  // KEEP_EXTENSION wins over this setting: k.c gets no object extension at all, while r.c has .c
  // replaced by .o. The second call must also set hasExt back from true to false.
  this->Set("PLIMO_C_OUTPUT_EXTENSION_REPLACE", "1");
  bool hasExt = false;
  EXPECT_EQ(this->LG->GetObjectFileNameWithoutTarget(*kept, "/o", &hasExt),
            "k.c");
  EXPECT_TRUE(hasExt);
  EXPECT_EQ(this->LG->GetObjectFileNameWithoutTarget(
              *this->Source("/home/u/src/sub/r.c"), "/o", &hasExt),
            "sub/r.o");
  EXPECT_FALSE(hasExt);

  // A listed object file is used as it is.
  this->Source("/home/u/src/ready.o")->GetFullPath();
  this->Source("/home/u/src/ready.obj")->GetFullPath();
  EXPECT_STREQ(this->GG->GetLanguageOutputExtension(
                 *this->Source("/home/u/src/ready.o")),
               "o");
  EXPECT_STREQ(this->GG->GetLanguageOutputExtension(
                 *this->Source("/home/u/src/ready.obj")),
               "");
  EXPECT_STREQ(this->GG->GetLanguageOutputExtension(
                 *this->Source("/home/u/src/m.cpp")),
               ".o");
}

TEST_F(LocalGeneratorRules, MangledObjectNames)
{
  this->EnableCandCXX();
  this->Set("PLIMO_MANGLE_OBJECT_FILE_NAMES", "1");
  EXPECT_EQ(this->Object("/home/u/src/a++.cpp"), "a_p__p_.cpp.o");
  // "+" is mangled to "_p_", so this file's real name equals the mangled a++. A "_p_" already
  // present therefore becomes "_p0_", and the next source, which is really spelled that way, falls
  // back to the counter.
  EXPECT_EQ(this->Object("/home/u/src/a_p__p_.cpp"), "a_p0__p0_.cpp.o");
  EXPECT_EQ(this->Object("/home/u/src/a_p0__p0_.cpp"),
            "a_p0__p0_.cpp_1.o");
  EXPECT_EQ(this->Object("/home/u/src/x+.cpp"), "x_p_.cpp.o");
}

TEST_F(LocalGeneratorRules, ObjectNameLength)
{
  this->EnableCandCXX();
  // ObjectPathLimit 1000 and a directory of 950 characters: names up to 50.
  std::string dir(950, 'd');
  // The name has 70 + 1 + 5 + 4 = 80 characters, 30 too many. Replacing the 70-character directory
  // part with a 32-digit hash leaves 32 + 10 = 42, which fits, so no warning is expected.
  std::string name = std::string(70, 'a') + "/" + std::string(5, 'b') +
    ".c.o";
  ASSERT_EQ(name.size(), 80u);
  std::string const& safe =
    this->LG->CreateSafeUniqueObjectFileName(name.c_str(), dir);
  std::string digest = safe.substr(0, 32);
  EXPECT_EQ(safe.size(), 42u);
  EXPECT_EQ(safe.substr(32), "/bbbbb.c.o");
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(this->Messages, "");

  // Fitting names stay; one that cannot be shortened warns once per
  // directory.
  EXPECT_EQ(this->LG->CreateSafeUniqueObjectFileName("short.c.o", dir),
            "short.c.o");
  // Without a slash there is no directory part to hash, so the name is returned at full length and
  // a warning is issued.
  std::string flat(60, 'f');
  EXPECT_EQ(this->LG->CreateSafeUniqueObjectFileName(flat.c_str(), dir),
            flat);
  std::string flat2(61, 'f');
  this->LG->CreateSafeUniqueObjectFileName(flat2.c_str(), dir);
  // Messages are wrapped: look for the parts.
  EXPECT_NE(this->Messages.find("has 950 characters."), std::string::npos)
    << this->Messages;
  // The line break marks the end of the reported name. The longer name also ends in 60 f's and
  // would match here too, hence the separate check that it is absent.
  EXPECT_NE(this->Messages.find(flat + "\n"), std::string::npos);
  EXPECT_EQ(this->Messages.find(flat2), std::string::npos);
  // The first and last match being the same place shows that the heading was not repeated.
  EXPECT_EQ(this->Messages.find("The object file directory"),
            this->Messages.rfind("The object file directory"));
}

} // namespace
