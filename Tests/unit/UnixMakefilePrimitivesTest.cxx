// The text primitives of the Makefile generator's directories, on the top
// directory <D>/build and its subdirectory sub.

#include "UnixMakefileTree.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test works on a freshly configured tree and calls the writing methods on one of the two
// directory generators directly. The messages reported along the way collect in Messages, which
// the tests read by index and by count.
class UnixMakefilePrimitives : public UnixMakefileTree
{
protected:
  // The base class writes the project and installs the generator, so it has to come before
  // Configure, which reads both. The messages are cleared last, so that a test can demand an exact
  // number of its own. If the assertion fails, the test body does not run, and the null pointers
  // below are not used.
  void SetUp() override
  {
    UnixMakefileTree::SetUp();
    ASSERT_EQ(this->Plimo->Configure(), 0);
    this->TopDir = this->Directory(0);
    this->SubDir = this->Directory(1);
    this->Messages.clear();
  }
  // Collects the rule in a string and writes the temporary directory as <D>, so that expected
  // texts can be constants. inHelp is off by default, which keeps the rules of most calls out of
  // the directory's help list.
  std::string Rule(plLocalUnixMakefileGenerator3* lg, const char* comment,
                   std::string const& target,
                   std::vector<std::string> const& depends,
                   std::vector<std::string> const& commands, bool symbolic,
                   bool inHelp = false)
  {
    std::ostringstream os;
    lg->WriteMakeRule(os, comment, target, depends, commands, symbolic,
                      inHelp);
    return this->Norm(os.str());
  }

  // Both are borrowed from the global generator's list and belong to it. They are the directories
  // of the Configure call in SetUp, so a test that configures again should ask Directory() anew.
  plLocalUnixMakefileGenerator3* TopDir = nullptr;
  plLocalUnixMakefileGenerator3* SubDir = nullptr;
};

} // namespace

// Each dependency gets a line of its own that repeats the target, then come the commands after a
// tab, the .PHONY line of a symbolic rule and one blank line. A target of one character is
// followed by a blank before the colon: "a" gives "a :", but "x.o" gives "x.o:".
TEST_F(UnixMakefilePrimitives, WriteMakeRule)
{
  typedef std::vector<std::string> V;
  struct Case
  {
    // Null writes no comment at all. A text is cut at its newlines and what follows the last one
    // counts too: "two\nlines\n" gives three comment lines, the third being "# " with nothing
    // after it.
    const char* Comment;
    std::string Target;
    V Depends;
    V Commands;
    bool Symbolic;
    // In names, a lone $ is doubled and # gets a backslash, or make would read them as a reference
    // and a comment. The reference $(VERBOSE) passes unchanged, but the dollar of $(shell ...) is
    // doubled, so that make does not run the function.
    const char* Expected;
  } const cases[] = {
    { "The main all target", "all", V{ "plimo_check_build_system" },
      V{ "$(MAKE) -f PlimoFiles/Makefile2 all" }, true,
      "# The main all target\n"
      "all: plimo_check_build_system\n"
      "\t$(MAKE) -f PlimoFiles/Makefile2 all\n"
      ".PHONY : all\n\n" },
    { "two\nlines\n", "x.o", V{}, V{}, false, "# two\n# lines\n# \nx.o:\n\n" },
    { nullptr, "a", V{}, V{}, true, "a :\n.PHONY : a\n\n" },
    { nullptr, "a", V{ "b", "c" }, V{}, false, "a : b\na : c\n\n" },
    { nullptr, "<D>/build/sub/out put", V{ "<D>/build/in put", "/elsewhere/x" }, V{},
      false,
      "sub/out\\ put: in\\ put\nsub/out\\ put: /elsewhere/x\n\n" },
    { nullptr, "cost$1#2", V{ "$(VERBOSE)x", "$(shell\ttouch\tx)" }, V{},
      false,
      "cost$$1\\#2: $(VERBOSE)x\ncost$$1\\#2: $$(shell\ttouch\tx)\n\n" },
  };
  for (Case const& c : cases) {
    // The temporary directory is known only at run time, so <D> is filled in here, on copies,
    // because the table is const. Norm turns it back into <D> if it is left in the result.
    std::string target = c.Target;
    plsys::SystemTools::ReplaceString(target, "<D>", this->Dir.c_str());
    V depends = c.Depends;
    for (std::string& d : depends) {
      plsys::SystemTools::ReplaceString(d, "<D>", this->Dir.c_str());
    }
    EXPECT_EQ(this->Rule(this->TopDir, c.Comment, target, depends,
                         c.Commands, c.Symbolic),
              c.Expected)
      << c.Target;
  }

  // Nothing at all without a target, not even the comment.
  EXPECT_EQ(this->Rule(this->TopDir, "lost", "", V{ "x" }, V{}, true), "");
  // One message in total also shows that none of the cases in the table reported anything. It must
  // be an assertion, since the next line reads the first element.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: No target for WriteMakeRule! called with comment: "
            "lost");

  // This comes after the table because the definition stays in the makefile and would add a FORCE
  // line to the symbolic cases there. The extra dependency is written first, ahead of the rule's
  // own.
  this->TopDir->GetMakefile()->AddDefinition("PLIMO_MAKE_SYMBOLIC_RULE",
                                          "FORCE");
  EXPECT_EQ(this->Rule(this->TopDir, nullptr, "go", V{ "x" }, V{}, true),
            "go: FORCE\ngo: x\n.PHONY : go\n\n");
  // A rule that is not symbolic does not get the extra dependency, even with the variable set.
  // With no dependencies and no commands, the bare target line remains.
  EXPECT_EQ(this->Rule(this->TopDir, nullptr, "go", V{}, V{}, false),
            "go:\n\n");
}

// Unlike WriteMakeRule, this form puts the dependencies together on one line after the target.
// Path conversion, escaping, the blank after a one-letter target and the .PHONY line work the same
// way.
TEST_F(UnixMakefilePrimitives, WriteMakeRuleOneLine)
{
  typedef std::vector<std::string> V;
  auto rule = [this](std::string const& target, V const& depends,
                     V const& commands, bool symbolic) {
    std::ostringstream os;
    this->TopDir->WriteMakeRuleOneLine(os, target, depends, commands,
                                       symbolic);
    return this->Norm(os.str());
  };
  std::string d = this->Dir;
  EXPECT_EQ(rule("a", V{ "b", "c", d + "/build/in put" }, V{ "cmd" }, false),
            "a : b c in\\ put\n\tcmd\n\n");
  EXPECT_EQ(rule("x/requires", V{}, V{}, true),
            "x/requires:\n.PHONY : x/requires\n\n");
  // An empty target gives no text and one message, as in WriteMakeRule. The count holds because
  // the two calls above report nothing.
  EXPECT_EQ(rule("", V{ "x" }, V{}, false), "");
  EXPECT_EQ(this->Messages.size(), 1u);
}

// The text of the rules does not matter here, so Rule's result is dropped. The list takes the name
// before any escaping for make: "<x> y" keeps its plain blank.
TEST_F(UnixMakefilePrimitives, HelpListGetsTheTargetsAsGiven)
{
  this->Rule(this->TopDir, nullptr, "<x> y", {}, {}, true, true);
  this->Rule(this->TopDir, nullptr, "hidden", {}, {}, true, false);
  // One entry from two calls: "hidden" was written with inHelp off and is left out.
  ASSERT_EQ(this->TopDir->GetLocalHelp().size(), 1u);
  EXPECT_EQ(this->TopDir->GetLocalHelp()[0], "<x> y");
}

// The generator remembers the names it has made, so the cases depend on each other and on their
// order. A dot or a blank becomes one underscore and a dash becomes two, and the same prefix and
// suffix asked for twice give the same name again.
TEST_F(UnixMakefilePrimitives, CreateMakeVariable)
{
  struct Case
  {
    const char* Prefix;
    const char* Suffix;
    // "my.-lib" turns into my_ + __ + lib, that is my___lib. "my-.lib" would turn into the same
    // name, which is taken by then, so it keeps its own spelling and gets the number 0001. "a.b"
    // loses a_b_X to "a b" in the same way.
    const char* Expected;
  } const cases[] = {
    { "hello", "_OBJECTS", "hello_OBJECTS" },
    { "my.lib", "_OBJECTS", "my_lib_OBJECTS" },
    { "my.lib", "_OBJECTS", "my_lib_OBJECTS" },
    { "my-lib", "_OBJECTS", "my__lib_OBJECTS" },
    { "my.-lib", "_OBJECTS", "my___lib_OBJECTS" },
    { "my-.lib", "_OBJECTS", "my-.lib_OBJECTS0001" },
    { "a.b-c", "_X", "a_b__c_X" },
    // A blank would end the name, also in a numbered one.
    { "a b", "_X", "a_b_X" },
    { "a.b", "_X", "a.b_X0001" },
    // A plain name is never compared with the names made.
    { "my_lib", "_OBJECTS", "my_lib_OBJECTS" },
    { "", "", "" },
  };
  for (Case const& c : cases) {
    // The calls share the tables of the top directory. If the cases were sorted differently, the
    // other partner of a colliding pair would get the number.
    EXPECT_EQ(this->TopDir->CreateMakeVariable(c.Prefix, c.Suffix), c.Expected)
      << c.Prefix;
  }
  // Another directory has tables of its own.
  EXPECT_EQ(this->SubDir->CreateMakeVariable("my-.lib", "_OBJECTS"),
            "my___lib_OBJECTS");
}

// The result is enclosed in double quotes, so a blank needs no backslash here. The dollar and the
// hash are still escaped for make, and a $(NAME) reference is kept. A doubled slash inside the
// path shrinks to one, while the root alone stays "/" and an empty path gives an empty pair of
// quotes.
TEST_F(UnixMakefilePrimitives, ConvertToQuotedOutputPath)
{
  struct Case
  {
    const char* Path;
    const char* Expected;
  } const cases[] = {
    { "", "\"\"" },
    { "/", "\"/\"" },
    { "/a//b/c", "\"/a/b/c\"" },
    { "a/b", "\"a/b\"" },
    { "a b/c$d#e", "\"a b/c$$d\\#e\"" },
    { "$(PLIMO_BINARY_DIR)/x", "\"$(PLIMO_BINARY_DIR)/x\"" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(plLocalUnixMakefileGenerator3::ConvertToQuotedOutputPath(c.Path),
              c.Expected)
      << c.Path;
  }
}

// Just the backslash and the double quote are escaped, as they would otherwise change where the
// quoted argument ends. The dollar is not doubled as it is for make, and a newline goes through as
// it is.
TEST_F(UnixMakefilePrimitives, WritePlimoArgument)
{
  struct Case
  {
    const char* Text;
    const char* Expected;
  } const cases[] = {
    { "", "\"\"" },
    { "a\\b\"c", "\"a\\\\b\\\"c\"" },
    { "^$x\n", "\"^$x\n\"" },
  };
  for (Case const& c : cases) {
    std::ostringstream os;
    plLocalUnixMakefileGenerator3::WritePlimoArgument(os, c.Text);
    EXPECT_EQ(os.str(), c.Expected) << c.Text;
  }
}

// Two helpers that build shell command lines: one writes the call of make on another makefile, the
// other puts a change of directory before commands that exist already.
TEST_F(UnixMakefilePrimitives, RecursiveMakeCallsAndDirectoryChanges)
{
  // With an empty target the blank after the makefile's name stays.
  EXPECT_EQ(this->TopDir->GetRecursiveMakeCall("PlimoFiles/Makefile2", ""),
            "$(MAKE) -f PlimoFiles/Makefile2 ");
  // The target is given as a full path and comes out relative to the top build directory, even
  // when the generator of sub is asked: <D>/build/sub/all becomes sub/all.
  EXPECT_EQ(this->Norm(this->SubDir->GetRecursiveMakeCall(
              "PlimoFiles/Makefile2", this->Dir + "/build/sub/all")),
            "$(MAKE) -f PlimoFiles/Makefile2 sub/all");
  // These names go to the shell, so a blank leads to double quotes and not to the backslash used
  // in the rule lines.
  EXPECT_EQ(this->TopDir->GetRecursiveMakeCall("a b/build.make", "x y/build"),
            "$(MAKE) -f \"a b/build.make\" \"x y/build\"");

  std::string top = this->Dir + "/build";
  std::vector<std::string> commands{ "one", "two" };
  // The top directory's commands already run in this place, so the list must come back untouched.
  // The next call relies on that, as it works on the same vector.
  this->TopDir->CreateCDCommand(commands, top.c_str(),
                             plLocalGenerator::RootCurrentBinary);
  EXPECT_EQ(commands, (std::vector<std::string>{ "one", "two" }));
  // Every command gets its own cd, because make starts a new shell for each command line and a
  // change of directory would not last until the next one.
  this->SubDir->CreateCDCommand(commands, top.c_str(),
                             plLocalGenerator::RootCurrentBinary);
  EXPECT_EQ(this->Norm(commands[0]), "cd <D>/build && one");
  EXPECT_EQ(this->Norm(commands[1]), "cd <D>/build && two");
  // An empty list stays empty: no lone cd command is added.
  std::vector<std::string> none;
  this->SubDir->CreateCDCommand(none, top.c_str(),
                             plLocalGenerator::RootCurrentBinary);
  EXPECT_TRUE(none.empty());
}

// The text is cut into lines and each line becomes one echo command at the end of the list. A
// carriage return before the newline is dropped, and a final newline does not start another line.
TEST_F(UnixMakefilePrimitives, AppendEcho)
{
  typedef std::vector<std::string> V;
  V commands;
  this->TopDir->AppendEcho(commands, "Built target hello");
  this->TopDir->AppendEcho(commands, "one\r\ntwo\n");
  this->TopDir->AppendEcho(commands, "a\n\nb");
  this->TopDir->AppendEcho(commands, "");
  // The four calls add 1, 2, 3 and 0 commands. A line is quoted if it holds a blank or is empty,
  // as the middle one of "a\n\nb" is; empty text as a whole adds nothing.
  EXPECT_EQ(commands, (V{ "@echo \"Built target hello\"", "@echo one",
                          "@echo two", "@echo a", "@echo \"\"",
                          "@echo b" }));
}

// The object rules of a directory Makefile: an object that keeps its
// source's extension is also reachable by the short name, which help lists.
TEST_F(UnixMakefilePrimitives, ObjectConvenienceRules)
{
  // The first pass has the rules for preprocessed and assembly files, the second leaves them out.
  // Each pass configures again and then fetches the makefile and the directory anew instead of
  // using TopDir.
  for (bool skip : { false, true }) {
    ASSERT_EQ(this->Plimo->Configure(), 0);
    plMakefile* mf = this->Top();
    mf->AddDefinition("PLIMO_SKIP_PREPROCESSED_SOURCE_RULES", skip);
    mf->AddDefinition("PLIMO_SKIP_ASSEMBLY_SOURCE_RULES", skip);
    mf->AddDefinition("PLIMO_COLOR_MAKEFILE", "ON");
    ASSERT_EQ(this->Plimo->Generate(), 0);
    plLocalUnixMakefileGenerator3* lg = this->Directory(0);
    plTarget* u = mf->FindTarget("u");
    // The project has no languages and u compiles nothing, so the objects are entered by hand. The
    // flag on hello.c.o is what leads to the short names; f.o is entered without it and has just
    // the one name.
    auto& objects = lg->GetLocalObjectFiles();
    objects["hello.c.o"].HasSourceExtension = true;
    objects["hello.c.o"].Entries.emplace_back(u, "C");
    objects["f.o"].Entries.emplace_back(u, "Fortran");
    // Writes the directory's files a second time, now with the objects entered after Generate.
    lg->WriteLocalMakefile();
    std::string text = this->Read("build/Makefile");
    // The rules of single files are in their own file, which the Makefile
    // reads only for goals that name them; the build-system check makes it
    // again when it is lost.
    std::string patterns = skip ? "%.o" : "%.i %.o %.s";
    EXPECT_NE(text.find("ifneq ($(filter " + patterns +
                        ",$(MAKECMDGOALS)),)\n"
                        "PlimoFiles/objects.make:\n"
                        "\t$(PLIMO_COMMAND) -H$(PLIMO_SOURCE_DIR) "
                        "-B$(PLIMO_BINARY_DIR) --check-build-system "
                        "PlimoFiles/Makefile.plimo 0\n\n"
                        "include PlimoFiles/objects.make\nendif\n"),
              std::string::npos);
    // The short rules must have moved to objects.make completely and not be written to both files.
    EXPECT_EQ(text.find("hello.o: hello.c.o"), std::string::npos);
    std::string objectRules = this->Read("build/PlimoFiles/objects.make");
    // Takes the text from the first short rule up to the closing list of phony targets. The rule
    // of f.o stands before that point and is looked for separately below. If the short rule is
    // absent, substr throws and the test fails here.
    std::string rules =
      objectRules.substr(objectRules.find("hello.o: hello.c.o"));
    rules = rules.substr(0, rules.find("# Targets that are not files."));
    // For each kind, the short name depends on the long one, and the long one calls make on the
    // build file of u. The second pass expects none of this text.
    std::string i = skip ? ""
                         : "hello.i: hello.c.i\n\n"
                           "# target to preprocess a source file\n"
                           "hello.c.i:\n"
                           "\t$(MAKE) -f PlimoFiles/u.dir/build.make "
                           "PlimoFiles/u.dir/hello.c.i\n\n"
                           "hello.s: hello.c.s\n\n"
                           "# target to generate assembly for a file\n"
                           "hello.c.s:\n"
                           "\t$(MAKE) -f PlimoFiles/u.dir/build.make "
                           "PlimoFiles/u.dir/hello.c.s\n\n";
    EXPECT_EQ(rules, "hello.o: hello.c.o\n\n"
                     "# target to build an object file\n"
                     "hello.c.o:\n"
                     "\t$(MAKE) -f PlimoFiles/u.dir/build.make "
                     "PlimoFiles/u.dir/hello.c.o\n\n" +
                i)
      << skip;
    // The last rule of each file declares its symbolic rules phony, in
    // the order of the rules.
    EXPECT_EQ(text.substr(text.rfind("\n# Targets that are not files.") + 1),
              std::string("# Targets that are not files.\n"
                          ".PHONY : default_target plimo_force edit_cache "
                          "edit_cache/fast rebuild_cache rebuild_cache/fast "
                          "all clean clean/fast preinstall preinstall/fast "
                          "depend u u/fast plimo_check_build_system\n\n"));
    // The object rules are listed in their own file and do not appear in the list of the main
    // Makefile checked above. For hello, each short name comes directly before its long one.
    EXPECT_EQ(objectRules.substr(
                objectRules.rfind("\n# Targets that are not files.") + 1),
              std::string("# Targets that are not files.\n"
                          ".PHONY : f.o hello.o hello.c.o") +
                (skip ? "" : " hello.i hello.c.i hello.s hello.c.s") +
                "\n\n");
    EXPECT_NE(objectRules.find("# target to build an object file\nf.o:"),
              std::string::npos);
    // So is the help rule, read only for the goal help.
    EXPECT_NE(text.find("ifneq ($(filter help,$(MAKECMDGOALS)),)\n"
                        "PlimoFiles/help.make:\n"),
              std::string::npos);
    EXPECT_EQ(text.find("# Help Target"), std::string::npos);
    std::string help = this->Read("build/PlimoFiles/help.make");
    // Cuts off the list of phony targets, so that the searches below see just the lines that help
    // prints.
    help = help.substr(0, help.find(".PHONY :"));
    EXPECT_NE(help.find("... u\"\n\t@echo \"... f.o\"\n"
                        "\t@echo \"... hello.o\"\n"),
              std::string::npos)
      << help;
    // For an object with both names help shows the short one, hello.o, and leaves out the long
    // one.
    EXPECT_EQ(help.find("hello.c.o"), std::string::npos);
    EXPECT_EQ(help.find("hello.i") == std::string::npos, skip);

    std::vector<std::string> targets;
    // Here it is the other way round from help: the long names are returned and the short ones
    // left out. The object names come first, then the .i and .s names of hello.c.
    lg->GetIndividualFileTargets(targets);
    std::vector<std::string> expected{ "f.o", "hello.c.o" };
    if (!skip) {
      expected.push_back("hello.c.i");
      expected.push_back("hello.c.s");
    }
    EXPECT_EQ(targets, expected);

    // Colour on: every kind but the plain one through the tool.
    std::vector<std::string> commands;
    // The coloured text stands in single quotes after "--", so that it cannot be read as an
    // option. $(COLOR) is left for make to expand when the command runs.
    lg->AppendEcho(commands, "a b", plLocalUnixMakefileGenerator3::EchoLink);
    lg->AppendEcho(commands, "c", plLocalUnixMakefileGenerator3::EchoNormal);
    EXPECT_EQ(commands, (std::vector<std::string>{
                          "@$(PLIMO_COMMAND) -E plimo_echo_color "
                          "--switch=$(COLOR) --red --bold -- 'a b'",
                          "@echo c" }));
  }
}
