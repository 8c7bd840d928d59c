// The code the script generators write: configuration blocks, install
// statements and test lines.
#include "MakefileTestCommand.h"

#include "Generators/plInstallDirectoryGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Generators/plInstallScriptGenerator.h"
#include "Generators/plTestGenerator.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

typedef std::vector<std::string> Strings;

// Writes one line per configuration it is asked for.
class EchoGenerator : public plScriptGenerator
{
public:
  // CFG is the variable name that the generated tests refer to. The flag belongs to the base
  // class, so it is set in the body; it selects between one action for the whole script and one
  // per configuration.
  EchoGenerator(Strings const& configs, bool perConfig)
    : plScriptGenerator("CFG", configs)
  {
    this->PerConfigActions = perConfig;
  }
  std::string Run(const char* config, Strings const& types)
  {
    std::ostringstream os;
    this->Generate(os, config, types);
    // Both pointers must be null again after Generate, so that the generator does not go on
    // pointing at the caller's arguments.
    EXPECT_EQ(this->CurrentConfig, nullptr);
    EXPECT_EQ(this->CurrentConfigTypes, nullptr);
    return os.str();
  }
  std::string Test(const char* config) { return this->CreateConfigTest(config); }

protected:
  void GenerateScriptActions(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override
  {
    // The base version leads to GenerateScriptForConfig for the configurations that apply; without
    // the flag the action is written once and no configuration name is passed on.
    if (this->PerConfigActions) {
      this->plScriptGenerator::GenerateScriptActions(os, indent);
    } else {
      os << indent << "ONCE\n";
    }
  }
  void GenerateScriptForConfig(std::ostream& os, const char* config,
                               plScriptGeneratorIndent const& indent) override
  {
    os << indent << "FOR " << (config ? config : "<null>") << "\n";
  }
};

TEST(ScriptGenerator, ConfigurationTests)
{
  EchoGenerator g({}, false);
  // Each letter becomes a bracket with both cases, so the test ignores case; digits and
  // punctuation are copied as they are. "DEBUG" and "debug" therefore give the same text.
  EXPECT_EQ(g.Test("Debug"), "\"${CFG}\" MATCHES \"^([Dd][Ee][Bb][Uu][Gg])$\"");
  EXPECT_EQ(g.Test("DEBUG"), g.Test("debug"));
  EXPECT_EQ(g.Test("Rel_1"), "\"${CFG}\" MATCHES \"^([Rr][Ee][Ll]_1)$\"");
  EXPECT_EQ(g.Test("Rel.2+x"),
            "\"${CFG}\" MATCHES \"^([Rr][Ee][Ll].2+[Xx])$\"");
  EXPECT_EQ(g.Test(""), "\"${CFG}\" MATCHES \"^()$\"");
  // A null name gives the same test as an empty one.
  EXPECT_EQ(g.Test(nullptr), "\"${CFG}\" MATCHES \"^()$\"");

  plScriptGeneratorIndent four(4);
  std::ostringstream os;
  // A negative indent writes nothing, which leaves the two bars side by side.
  os << four << "|" << plScriptGeneratorIndent(-1) << "|";
  EXPECT_EQ(os.str(), "    ||");
}

TEST(ScriptGenerator, Blocks)
{
  std::string const dr =
    "\"${CFG}\" MATCHES \"^([Dd][Ee][Bb][Uu][Gg]|[Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  std::string const rel =
    "\"${CFG}\" MATCHES \"^([Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  Strings const types = { "Debug", "Release", "MinSizeRel" };
  struct Case
  {
    Strings Configs;
    bool PerConfig;
    const char* Config;
    Strings Types;
    std::string Expected;
  };
  // An empty configuration list means no restriction, so no IF is written. With "RELEASE" and
  // three types, only the matching type gets a block, and the action receives the type's spelling,
  // "Release". "Custom" matches none of the types, so even the IF is left out.
  Case const cases[] = {
    { {}, false, "Debug", {}, "ONCE\n" },
    { { "Debug", "Release" }, false, "Debug", {},
      "IF(" + dr + ")\n  ONCE\nENDIF(" + dr + ")\n" },
    { {}, true, nullptr, {}, "FOR <null>\n" },
    { {}, true, "Debug", {}, "FOR Debug\n" },
    { { "RELEASE" }, true, nullptr, types,
      "IF(" + rel + ")\n  FOR Release\nENDIF(" + rel + ")\n" },
    { { "Custom" }, true, nullptr, types, "" },
  };
  for (Case const& c : cases) {
    EchoGenerator g(c.Configs, c.PerConfig);
    EXPECT_EQ(g.Run(c.Config, c.Types), c.Expected);
  }
  // One block per type, in the order of the types.
  EchoGenerator all({}, true);
  std::string out = all.Run(nullptr, types);
  EXPECT_LT(out.find("FOR Debug"), out.find("FOR Release"));
  EXPECT_LT(out.find("FOR Release"), out.find("FOR MinSizeRel"));
  // Release does not match RelWithDebInfo.
  EchoGenerator one({ "Release" }, true);
  // The whole name has to match, so a shared "Rel" at the front is not enough.
  EXPECT_EQ(one.Run(nullptr, { "RelWithDebInfo" }), "");
}

// Exposes the statement writer.
class RuleWriter : public plInstallGenerator
{
public:
  // The component and the empty configuration list only satisfy the base class: the statement
  // writer is called directly, so no guard appears around its output.
  RuleWriter(const char* dest)
    : plInstallGenerator(dest, Strings(), "c")
  {
  }
  std::string Rule(int type, Strings const& files, bool optional = false,
                   const char* fperm = nullptr, const char* dperm = nullptr,
                   const char* rename = nullptr, const char* lit = nullptr)
  {
    std::ostringstream os;
    // The fixed indent of 2 is why the expected statements begin with two blanks.
    this->AddInstallRule(os, type, files, optional, fperm, dperm, rename,
                         lit, plScriptGeneratorIndent(2));
    return os.str();
  }
};

TEST(InstallGenerator, Statements)
{
  struct Case
  {
    const char* Dest;
    int Type;
    Strings Files;
    bool Optional;
    const char* FilePerm;
    const char* DirPerm;
    const char* Rename;
    const char* Literal;
    const char* Expected;
  };
  // A relative destination is put under the install prefix. One starting with / or ~ is used as it
  // stands, and its target paths are first appended to a list, built from the destination and each
  // file's last name, or from the new name when RENAME is given; two files renamed to c.txt thus
  // list it twice. A single file stays on the statement's line, while none or several put the
  // closing parenthesis on another line. Permission and literal strings bring their own leading
  // blank.
  Case const cases[] = {
    { "lib/x", plTarget::INSTALL_FILES, { "/s/a.h" }, false, nullptr, nullptr,
      nullptr, nullptr,
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/lib/x\" TYPE FILE "
      "FILES \"/s/a.h\")\n" },
    { nullptr, plTarget::INSTALL_PROGRAMS, { "/s/p" }, false, nullptr,
      nullptr, nullptr, nullptr,
      "  FILE(INSTALL DESTINATION \"\" TYPE PROGRAM FILES \"/s/p\")\n" },
    { "include", plTarget::INSTALL_FILES, { "/src/a.h", "/src/b.h" }, false,
      nullptr, nullptr, nullptr, nullptr,
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/include\" TYPE "
      "FILE FILES\n    \"/src/a.h\"\n    \"/src/b.h\"\n    )\n" },
    { "d", plTarget::INSTALL_FILES, {}, false, nullptr, nullptr, nullptr,
      nullptr,
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/d\" TYPE FILE "
      "FILES\n    )\n" },
    { "/opt/share", plTarget::INSTALL_FILES, { "/s/a.txt", "/s/b.txt" }, false,
      nullptr, nullptr, nullptr, nullptr,
      "  list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
      "   \"/opt/share/a.txt;/opt/share/b.txt\")\n"
      "  FILE(INSTALL DESTINATION \"/opt/share\" TYPE FILE FILES\n"
      "    \"/s/a.txt\"\n    \"/s/b.txt\"\n    )\n" },
    { "/opt/share", plTarget::INSTALL_FILES, { "/s/a.txt", "/s/b.txt" }, false,
      nullptr, nullptr, "c.txt", nullptr,
      "  list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
      "   \"/opt/share/c.txt;/opt/share/c.txt\")\n"
      "  FILE(INSTALL DESTINATION \"/opt/share\" TYPE FILE RENAME \"c.txt\" "
      "FILES\n    \"/s/a.txt\"\n    \"/s/b.txt\"\n    )\n" },
    { "~/x", plTarget::MODULE_LIBRARY, { "/b/m.so" }, false, nullptr, nullptr,
      nullptr, nullptr,
      "  list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
      "   \"~/x/m.so\")\n"
      "  FILE(INSTALL DESTINATION \"~/x\" TYPE MODULE FILES \"/b/m.so\")\n" },
    { "d", plTarget::INSTALL_DIRECTORY, { "/s/x", "/s/y" }, true,
      " OWNER_READ", " OWNER_EXECUTE", "n", nullptr,
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/d\" TYPE DIRECTORY "
      "OPTIONAL PERMISSIONS OWNER_READ DIR_PERMISSIONS OWNER_EXECUTE RENAME "
      "\"n\" FILES\n    \"/s/x\"\n    \"/s/y\"\n    )\n" },
    { "d", plTarget::INSTALL_DIRECTORY, { "/s/x", "/s/y" }, false, nullptr,
      nullptr, nullptr, " FILES_MATCHING REGEX \"\\.h$\"",
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/d\" TYPE DIRECTORY "
      "FILES\n    \"/s/x\"\n    \"/s/y\"\n    FILES_MATCHING REGEX "
      "\"\\.h$\")\n" },
    { "d", plTarget::UTILITY, { "/s/x" }, false, nullptr, nullptr, nullptr,
      " EXTRA", "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/d\" "
                "TYPE FILE FILES \"/s/x\" EXTRA)\n" },
    // Names and destinations are quoted safely.
    { "/o$d", plTarget::SHARED_LIBRARY, { "/b/a\"b$c\\.so" }, false, nullptr,
      nullptr, nullptr, nullptr,
      "  list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
      "   \"/o\\$d/a\\\"b\\$c\\\\.so\")\n"
      "  FILE(INSTALL DESTINATION \"/o\\$d\" TYPE SHARED_LIBRARY FILES "
      "\"/b/a\\\"b\\$c\\\\.so\")\n" },
    { "a\\${X}", plTarget::INSTALL_FILES, { "/s/x" }, false, nullptr, nullptr,
      nullptr, nullptr,
      "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/a\\\\\\${X}\" "
      "TYPE FILE FILES \"/s/x\")\n" },
  };
  for (Case const& c : cases) {
    RuleWriter w(c.Dest);
    EXPECT_EQ(w.Rule(c.Type, c.Files, c.Optional, c.FilePerm, c.DirPerm,
                     c.Rename, c.Literal),
              c.Expected);
  }
  struct TypeCase
  {
    int Type;
    const char* Word;
  };
  // Types without a word of their own, even a number such as 42, are written as FILE.
  TypeCase const types[] = {
    { plTarget::EXECUTABLE, "EXECUTABLE" },
    { plTarget::STATIC_LIBRARY, "STATIC_LIBRARY" },
    { plTarget::GLOBAL_TARGET, "FILE" },
    { plTarget::UNKNOWN_LIBRARY, "FILE" },
    { 42, "FILE" },
  };
  for (TypeCase const& t : types) {
    RuleWriter w("d");
    // Searching with the words on both sides makes sure the type is complete and not part of a
    // longer one.
    EXPECT_NE(w.Rule(t.Type, { "/f" }).find(std::string(" TYPE ") + t.Word +
                                            " FILES"),
              std::string::npos)
      << t.Type;
  }
}

TEST(InstallGenerator, RulesAndComponents)
{
  EXPECT_EQ(plInstallGenerator::CreateComponentTest("Runtime Libs"),
            "NOT PLIMO_INSTALL_COMPONENT OR \"${PLIMO_INSTALL_COMPONENT}\" "
            "STREQUAL \"Runtime Libs\"");
  // The component name ends up inside a quoted argument, so its quote and dollar sign are escaped.
  EXPECT_EQ(plInstallGenerator::CreateComponentTest("a\"$"),
            "NOT PLIMO_INSTALL_COMPONENT OR \"${PLIMO_INSTALL_COMPONENT}\" "
            "STREQUAL \"a\\\"\\$\"");

  // The guard lets a rule run when no component was chosen or when its own was.
  std::string const guard = "NOT PLIMO_INSTALL_COMPONENT OR "
                            "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL \"dev\"";
  std::string const dbg =
    "\"${PLIMO_INSTALL_CONFIG_NAME}\" MATCHES \"^([Dd][Ee][Bb][Uu][Gg])$\"";
  std::ostringstream os;
  plInstallFilesGenerator files({ "/s/a.h" }, "include", false, "", { "Debug" },
                                "dev", "");
  // No types are passed, so the choice of configuration is left to the script: the configuration
  // test is nested inside the component test, and each level indents by two.
  files.Generate(os, nullptr, {});
  EXPECT_EQ(os.str(),
            "IF(" + guard + ")\n  IF(" + dbg +
              ")\n    FILE(INSTALL DESTINATION "
              "\"${PLIMO_INSTALL_PREFIX}/include\" TYPE FILE FILES "
              "\"/s/a.h\")\n  ENDIF(" +
              dbg + ")\nENDIF(" + guard + ")\n\n");
  EXPECT_TRUE(files.InstallsForConfig("DEBUG"));
  // With a configuration list present, a null name does not count as a match, while "DEBUG" above
  // matches "Debug" regardless of case.
  EXPECT_FALSE(files.InstallsForConfig(nullptr));

  // Empties the stream, or the next comparison would also see the previous generator's output.
  os.str("");
  // With no configurations listed the inner IF disappears and the statement moves out to the first
  // level.
  plInstallDirectoryGenerator dirs({ "/s/d" }, "share", "", "", {}, "dev",
                                   " USE_SOURCE_PERMISSIONS", true);
  dirs.Generate(os, nullptr, {});
  EXPECT_EQ(os.str(), "IF(" + guard +
                        ")\n  FILE(INSTALL DESTINATION "
                        "\"${PLIMO_INSTALL_PREFIX}/share\" TYPE DIRECTORY "
                        "OPTIONAL FILES \"/s/d\" USE_SOURCE_PERMISSIONS)\n"
                        "ENDIF(" +
                        guard + ")\n\n");

  os.str("");
  // Code is copied as given: ${X} is not escaped and only the first line is indented, so SET stays
  // at the left edge. A script path, as in the last case below, is instead quoted and escaped
  // inside INCLUDE.
  plInstallScriptGenerator code("MESSAGE(\"${X}\")\nSET(Y 1)", true, "dev");
  code.Generate(os, "Debug", { "Debug" });
  EXPECT_EQ(os.str(), "IF(" + guard + ")\n  MESSAGE(\"${X}\")\nSET(Y 1)\n"
                      "ENDIF(" + guard + ")\n\n");
  os.str("");
  plInstallScriptGenerator file("/s/post $x.plimo", false, "dev");
  file.Generate(os, nullptr, {});
  EXPECT_EQ(os.str(), "IF(" + guard +
                        ")\n  INCLUDE(\"/s/post \\$x.plimo\")\nENDIF(" +
                        guard + ")\n\n");
}

class TestGeneratorTest : public MakefileTest
{
protected:
  plTest* Add(const char* name, Strings const& command, bool oldStyle)
  {
    plTest* test = this->MF->CreateTest(name);
    test->SetCommand(command);
    test->SetOldStyle(oldStyle);
    return test;
  }
  std::string Lines(plTest* test, Strings const& configs, const char* config,
                    Strings const& types = Strings())
  {
    // A new generator is built for each call, so properties set on the test between two calls show
    // up in the second.
    plTestGenerator g(test, configs);
    std::ostringstream os;
    g.Generate(os, config, types);
    return os.str();
  }
};

TEST_F(TestGeneratorTest, OldStyle)
{
  // Only the command has its backslashes turned into slashes; in the arguments backslashes, quotes
  // and dollar signs are escaped, while a semicolon stays. The last one, q with a backslash and a
  // quote, therefore gains two more backslashes.
  plTest* t = this->Add("t", { "C:\\bin\\run", "-x", "say \"hi\"",
                               "a\\b$c;d", "end\\", "q\\\"" },
                        true);
  EXPECT_EQ(this->Lines(t, {}, "Debug"),
            "ADD_TEST(t \"C:/bin/run\" \"-x\" \"say \\\"hi\\\"\" "
            "\"a\\\\b\\$c;d\" \"end\\\\\" \"q\\\\\\\"\")\n");
  t->SetProperty("TIMEOUT", "10");
  t->SetProperty("LABELS", "a;b");
  t->SetProperty("EMPTY", "");
  // The properties come out sorted by name and not in the order they were set, and an empty value
  // is still written, as "".
  EXPECT_EQ(this->Lines(t, {}, nullptr),
            "ADD_TEST(t \"C:/bin/run\" \"-x\" \"say \\\"hi\\\"\" "
            "\"a\\\\b\\$c;d\" \"end\\\\\" \"q\\\\\\\"\")\n"
            "SET_TESTS_PROPERTIES(t PROPERTIES  EMPTY \"\" LABELS \"a;b\" "
            "TIMEOUT \"10\")\n");
  // A name that is not one plain word is quoted.
  plTest* odd = this->Add("a b$", { "run" }, true);
  EXPECT_EQ(this->Lines(odd, {}, nullptr), "ADD_TEST(\"a b\\$\" \"run\")\n");
  // An empty name needs the quotes too, or the command would have no first argument.
  plTest* none = this->Add("", { "run" }, true);
  EXPECT_EQ(this->Lines(none, {}, nullptr), "ADD_TEST(\"\" \"run\")\n");
}

TEST_F(TestGeneratorTest, NewStyle)
{
  plTarget* app = this->MF->AddNewTarget(plTarget::EXECUTABLE, "app");
  app->SetProperty("RUNTIME_OUTPUT_DIRECTORY", "/b");
  this->MF->AddNewTarget(plTarget::STATIC_LIBRARY, "core");
  plTest* t = this->Add("t", { "app", "a$b\"c\\d;e" }, false);
  // The path is asked for with the same configuration that is passed to the generator below, since
  // the two have to agree.
  std::string appPath = app->GetFullPath("Debug");
  EXPECT_EQ(this->Lines(t, {}, "Debug"),
            "ADD_TEST(t \"" + appPath + "\" \"a\\$b\\\"c\\\\d;e\")\n");

  plTest* lib = this->Add("l", { "core", "x" }, false);
  // core names a target, but not an executable, so it stays a plain word where app was replaced by
  // its path.
  EXPECT_EQ(this->Lines(lib, {}, nullptr), "ADD_TEST(l \"core\" \"x\")\n");
  plTest* slashes = this->Add("s", { "C:\\tool", "C:\\arg" }, false);
  // As in the old style, slashes are converted in the command alone; the argument keeps its
  // backslash, escaped.
  EXPECT_EQ(this->Lines(slashes, {}, nullptr),
            "ADD_TEST(s \"C:/tool\" \"C:\\\\arg\")\n");

  // Restricted to configurations: a block, then the properties outside it.
  lib->SetProperty("WILL_FAIL", "1");
  std::string const rel =
    "\"${VARDO_CONFIGURATION_TYPE}\" MATCHES \"^([Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  // No types are given, so the block tests the configuration when the script runs. The properties
  // follow after ENDIF and are not bound to that test.
  EXPECT_EQ(this->Lines(lib, { "Release" }, nullptr),
            "IF(" + rel + ")\n  ADD_TEST(l \"core\" \"x\")\nENDIF(" + rel +
              ")\nSET_TESTS_PROPERTIES(l PROPERTIES  WILL_FAIL \"1\")\n");
  // None of the types applies: nothing at all, not even the properties.
  EXPECT_EQ(this->Lines(lib, { "Release" }, nullptr, { "Debug" }), "");
}

} // namespace
