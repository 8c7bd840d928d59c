// Module lookup and template configuration of the directory state.
#include "MakefileTestCommand.h"

#include "ostra/SystemTools.h"

#include "SystemToolsTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Checks how a directory finds module files and expands templates, working on real files below the
// fixture's Dir. The helpers build small trees, push a template string through ConfigureString,
// and read back contents and permission bits. ModuleTree leaves the paths it made in InPath and
// InRoot, so a test has to call it before comparing with either. Messages gathers the reports
// raised on the way, and its size shows whether a step was silent.
class MakefileModulesTest : public MakefileTest
{
protected:
  // Creates the directories and an empty file at dir/name.
  std::string Touch(std::string const& dir, std::string const& name)
  {
    plsys::SystemTools::MakeDirectory((this->Dir + "/" + dir).c_str());
    // Tests compare this returned path directly with the result of GetModulesFile, so both must be
    // spelled the same way.
    return this->Write(dir + "/" + name, "");
  }

  // With the defaults both ${NAME} and @NAME@ are replaced. atOnly leaves ${NAME} as written, and
  // escapeQuotes puts a backslash before a quote that comes from a value.
  std::string Configure(std::string const& in, bool atOnly = false,
                        bool escapeQuotes = false)
  {
    std::string out;
    this->MF->ConfigureString(in, out, atOnly, escapeQuotes);
    return out;
  }

  static std::string Read(std::string const& path)
  {
    // Binary mode keeps line ends exactly as they are on disk. A file that cannot be opened reads
    // as an empty string.
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }

  static unsigned long Mode(std::string const& path)
  {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // The mask drops the file type, so a regular file gives 0750 and not 0100750.
    return st.st_mode & 07777;
  }

  // Every run of blanks and line feeds becomes one blank.
  static std::string Fold(std::string const& text)
  {
    // Nothing is trimmed: "a \n b" becomes "a b", and a leading run still leaves one blank. Tabs
    // are copied as they are.
    std::string out;
    for (char ch : text) {
      bool blank = ch == ' ' || ch == '\n';
      if (!blank) {
        out += ch;
      } else if (out.empty() || out.back() != ' ') {
        out += ' ';
      }
    }
    return out;
  }

  // Sets up /a, /b and root/Modules, with X.plimo in /b and the root.
  void ModuleTree()
  {
    // Directory a exists but has no X.plimo, so a hit in b shows that the search goes on past a
    // directory without the file.
    this->Touch("a", "other.plimo");
    this->InPath = this->Touch("b", "X.plimo");
    this->InRoot = this->Touch("root/Modules", "X.plimo");
    // The value has the form ";Dir/a;;Dir/b". Its empty entries, one in front and one in the
    // middle, must not disturb the search.
    this->MF->AddDefinition(
      "PLIMO_MODULE_PATH",
      (";" + this->Dir + "/a;;" + this->Dir + "/b").c_str());
    this->MF->AddDefinition("PLIMO_ROOT", (this->Dir + "/root").c_str());
  }

  std::string InPath;
  std::string InRoot;
};

TEST_F(MakefileModulesTest, ModulePathComesBeforeRoot)
{
  this->ModuleTree();
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InPath);
  // Only in the root.
  std::string y = this->Touch("root/Modules", "Y.plimo");
  EXPECT_EQ(this->MF->GetModulesFile("Y.plimo"), y);
  // A module found nowhere gives an empty path, not an error message.
  EXPECT_EQ(this->MF->GetModulesFile("Z.plimo"), "");
  // The first directory that has it wins.
  std::string first = this->Touch("a", "X.plimo");
  // The same name resolved to b at the start of this test, so an answer remembered from that
  // lookup would fail here.
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), first);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileModulesTest, NoModuleWithoutSearchVariables)
{
  this->Touch("root/Modules", "X.plimo");
  this->MF->RemoveDefinition("PLIMO_ROOT");
  this->MF->RemoveDefinition("PLIMO_MODULE_PATH");
  // The file exists on disk, but with both variables gone no directory is left to search.
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), "");
  this->MF->AddDefinition("PLIMO_ROOT", (this->Dir + "/elsewhere").c_str());
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), "");
  this->MF->AddDefinition("PLIMO_MODULE_PATH", this->Dir.c_str());
  // Dir holds X.plimo only two levels down, in root/Modules. The empty result shows that an entry
  // of the module path is not searched recursively.
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), "");
}

TEST_F(MakefileModulesTest, ModuleUnderRootPrefersRootUnderNewPolicy)
{
  this->ModuleTree();
  // Caller.plimo is never created. Its path below root/Modules is enough to make the lookup count
  // as coming from the root.
  this->MF->AddDefinition("PLIMO_CURRENT_LIST_FILE",
                          (this->Dir + "/root/Modules/Caller.plimo").c_str());
  this->MF->SetPolicy(plPolicies::PLP0017, plPolicies::NEW);
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InRoot);
  // Nothing but the policy changes between the two lookups, so its status must be read anew each
  // time.
  this->MF->SetPolicy(plPolicies::PLP0017, plPolicies::OLD);
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InPath);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileModulesTest, ModuleUnderRootWarnsOncePerLookupWhenUnset)
{
  this->ModuleTree();
  std::string caller = this->Dir + "/root/Modules/Caller.plimo";
  this->MF->AddDefinition("PLIMO_CURRENT_LIST_FILE", caller.c_str());
  // With the policy unset the result is the one OLD gives; the warning is the only difference.
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InPath);
  ASSERT_EQ(this->Messages.size(), 1u);
  // The message is wrapped for display; compare it with the blanks folded.
  std::string got = Fold(this->Messages[0]);
  // This text is written with single blanks because Fold is applied to the message alone.
  std::string expected = "File " + caller + " includes " + this->InPath +
    " (found via PLIMO_MODULE_PATH) which shadows " + this->InRoot +
    ". This may cause errors later on .";
  EXPECT_EQ(got.find("Plimo Warning (dev)"), 0u) << got;
  EXPECT_NE(got.find(expected), std::string::npos) << got;
  EXPECT_NE(got.find("Policy PLP0017 is not set"), std::string::npos) << got;
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InPath);
  // The same lookup warns again, so the count goes from 1 to 2.
  EXPECT_EQ(this->Messages.size(), 2u);

  // A list file outside the root takes the module path silently.
  this->MF->AddDefinition("PLIMO_CURRENT_LIST_FILE",
                          (this->Dir + "/PlimoLists.txt").c_str());
  EXPECT_EQ(this->MF->GetModulesFile("X.plimo"), this->InPath);
  EXPECT_EQ(this->Messages.size(), 2u);
}

TEST_F(MakefileModulesTest, ConfigureStringCases)
{
  // ON, 1 and ordinary text count as true in a #plimodefine line. OFF, 0, an empty value and one
  // ending in -NOTFOUND count as false, just like an undefined name.
  this->MF->AddDefinition("ON_V", "ON");
  this->MF->AddDefinition("ONE", "1");
  this->MF->AddDefinition("OTHER", "something");
  this->MF->AddDefinition("OFF_V", "OFF");
  this->MF->AddDefinition("ZERO", "0");
  this->MF->AddDefinition("EMPTY", "");
  this->MF->AddDefinition("NF", "LIB-NOTFOUND");
  this->MF->AddDefinition("A", "1");
  // The quote inside this value makes the effect of escaping visible.
  this->MF->AddDefinition("B", "x\"y");
  this->MF->AddDefinition("FOO", "foo value");
  // Out is the whole result, line ends included, so a final line feed that is lost or added fails
  // the row.
  struct Case
  {
    const char* In;
    bool AtOnly;
    bool Escape;
    const char* Out;
  };
  // A false name turns its line into an #undef comment and drops the rest, as with "OFF_V rest".
  // #plimodefine01 keeps the line and puts 0 or 1 at its very end, after a trailing comment. A
  // keyword with no blank or tab behind it is left alone, while one followed by just a blank gives
  // an #undef with no name. A backslash does not shield a reference: \${A} becomes \1.
  const Case cases[] = {
    { "#plimodefine ON_V", false, false, "#define ON_V" },
    { "#plimodefine ONE", false, false, "#define ONE" },
    { "#plimodefine OTHER", false, false, "#define OTHER" },
    { "#plimodefine OFF_V rest", false, false, "/* #undef OFF_V */" },
    { "#plimodefine ZERO", false, false, "/* #undef ZERO */" },
    { "#plimodefine EMPTY", false, false, "/* #undef EMPTY */" },
    { "#plimodefine UNDEFINED", false, false, "/* #undef UNDEFINED */" },
    { "#plimodefine NF", false, false, "/* #undef NF */" },
    { "#plimodefine\tONE", false, false, "#define\tONE" },
    { "  #plimodefine ONE", false, false, "  #define ONE" },
    { "#plimodefine ", false, false, "/* #undef  */" },
    { "#plimodefineONE", false, false, "#plimodefineONE" },
    { "#plimodefine FOO @FOO@", false, false, "#define FOO foo value" },
    { "#plimodefine FOO @FOO@", true, false, "#define FOO foo value" },
    { "#plimodefine01 ONE", false, false, "#define ONE 1" },
    { "#plimodefine01 OFF_V", false, false, "#define OFF_V 0" },
    { "#plimodefine01 UNDEFINED", false, false, "#define UNDEFINED 0" },
    { "#plimodefine01 ONE /* c */", false, false, "#define ONE /* c */ 1" },
    { "${A} @A@", true, false, "${A} 1" },
    { "${A} @A@", false, false, "1 1" },
    { "@UNDEFINED@|${UNDEFINED}", false, false, "|" },
    { "@UNDEFINED@|${UNDEFINED}", true, false, "|${UNDEFINED}" },
    { "a\\nb \\${A}", false, false, "a\\nb \\1" },
    { "a\\nb", true, false, "a\\nb" },
    { "@B@", true, true, "x\\\"y" },
    { "${B}", false, true, "x\\\"y" },
    { "@B@", true, false, "x\"y" },
    { "a\nb", false, false, "a\nb" },
    { "a\n", false, false, "a\n" },
    { "", false, false, "" },
    { "\n\n", false, false, "\n\n" },
    { "#plimodefine ONE\n#plimodefine ZERO\n", false, false,
      "#define ONE\n/* #undef ZERO */\n" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Configure(c.In, c.AtOnly, c.Escape), c.Out)
      << "input: " << c.In << " at-only " << c.AtOnly;
  }
  // Undefined names are replaced by nothing, without a report.
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileModulesTest, ConfigureStringKeepsLineOfMalformedReference)
{
  this->MF->AddDefinition("ON_V", "ON");
  // The closing brace is missing. The define is still rewritten, and the broken reference stays in
  // the text as it was.
  EXPECT_EQ(this->Configure("#plimodefine ON_V ${ON_V"), "#define ON_V ${ON_V");
  EXPECT_FALSE(this->Messages.empty());
}

TEST_F(MakefileModulesTest, ConfigureFileWritesLinesAndPermissions)
{
  this->MF->AddDefinition("A", "1");
  // The first line ends in a carriage return and line feed, the last has no line end at all.
  std::string in = this->Write("in.h.in", "#plimodefine A\r\n@A@ ${A}");
  // The execute bits matter here: a newly created file does not normally have them, so finding
  // 0750 on the output means the mode came from the input.
  ASSERT_EQ(chmod(in.c_str(), 0750), 0);
  // The test does not make sub/dir, so ConfigureFile has to create the missing directories.
  std::string out = this->Dir + "/build/sub/dir/out.h";
  EXPECT_EQ(this->MF->ConfigureFile(in.c_str(), out.c_str(), false, false,
                                    false),
            1);
  // Both lines now end in a plain line feed, including the last one, which had none.
  EXPECT_EQ(Read(out), "#define A\n1 1\n");
  EXPECT_EQ(Mode(out), 0750u);
  EXPECT_EQ(sttest::TemporariesOf(out), "");
  // The input is recorded as the newest list file of the directory.
  EXPECT_EQ(this->MF->GetListFiles().back(), in);

  // The fourth argument selects at-only replacement. The existing output is replaced, and ${A}
  // survives in it while the define line is still handled.
  EXPECT_EQ(this->MF->ConfigureFile(in.c_str(), out.c_str(), false, true,
                                    false),
            1);
  EXPECT_EQ(Read(out), "#define A\n1 ${A}\n");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileModulesTest, ConfigureFileLeavesSameOutputUntouched)
{
  this->MF->AddDefinition("A", "1");
  std::string in = this->Write("in.txt", "v=@A@\n");
  std::string out = this->Write("out.txt", "v=1\n");
  // This time lies far in the past. Any rewrite would move it to the present, so finding 1000000
  // afterwards means the file was not touched.
  struct utimbuf old = { 1000000, 1000000 };
  ASSERT_EQ(utime(out.c_str(), &old), 0);
  // The result is 1 although nothing is written: it tells that the output is right, not that it
  // changed.
  EXPECT_EQ(this->MF->ConfigureFile(in.c_str(), out.c_str(), false, false,
                                    false),
            1);
  struct stat st;
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000);
  EXPECT_EQ(sttest::TemporariesOf(out), "");
}

TEST_F(MakefileModulesTest, ConfigureFileCopyOnly)
{
  this->MF->AddDefinition("A", "1");
  std::string in = this->Write("in.txt", "@A@ ${A}");
  std::string out = this->Dir + "/build/copy.txt";
  // With the third argument true the text is not configured: both references stay, and no final
  // line feed is added.
  EXPECT_EQ(
    this->MF->ConfigureFile(in.c_str(), out.c_str(), true, false, false), 1);
  EXPECT_EQ(Read(out), "@A@ ${A}");
  EXPECT_EQ(sttest::TemporariesOf(out), "");
}

TEST_F(MakefileModulesTest, ConfigureFileFailures)
{
  std::string out = this->Dir + "/build/out.txt";
  std::string missing = this->Dir + "/missing.in";
  EXPECT_EQ(this->MF->ConfigureFile(missing.c_str(), out.c_str(), false,
                                    false, false),
            0);
  // Messages is not cleared in this test, so the expected sizes run 1, 2, 4 and the indexes depend
  // on the order of the cases.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: File " + missing + " does not exist.");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());

  // The source tree is closed to writes.
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  std::string in = this->Write("in.txt", "x\n");
  // This output lies directly in the source directory. The later case below build fails for
  // another reason, although the variable is still ON.
  std::string src = this->Dir + "/gen.txt";
  EXPECT_EQ(
    this->MF->ConfigureFile(in.c_str(), src.c_str(), false, false, false), 0);
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[1], "Plimo Error: Attempt to write file: " + src +
                                 " into a source directory.");
  EXPECT_FALSE(plsys::SystemTools::FileExists(src.c_str()));

  // The temporary file cannot be created.
  std::string noDir = this->Dir + "/build/file/out.txt";
  // An ordinary file stands where a directory is needed. This blocks the output even for a
  // privileged user, whom closed permissions would not stop.
  this->Write("build/file", "");
  EXPECT_EQ(this->MF->ConfigureFile(in.c_str(), noDir.c_str(), false, false,
                                    false),
            0);
  // This failure adds two messages, one naming the file and one with the system's reason.
  ASSERT_EQ(this->Messages.size(), 4u);
  std::string opening =
    "Plimo Error: Could not open file for write in copy operation ";
  // The name of the temporary file is not fixed, so only the opening is compared and the rest goes
  // to IsTemporaryOf.
  EXPECT_EQ(this->Messages[2].compare(0, opening.size(), opening), 0);
  EXPECT_TRUE(
    sttest::IsTemporaryOf(this->Messages[2].substr(opening.size()), noDir))
    << this->Messages[2];
  EXPECT_EQ(this->Messages[3].find("Plimo Error: : System Error: "), 0u);
}

// A temporary file cut short by a failed write must not replace the output.
TEST_F(MakefileModulesTest, ConfigureFileKeepsOutputWhenWriteFails)
{
  // 65537 bytes against a limit of 4096: the temporary file can be opened, but writing it fails
  // partway.
  std::string in = this->Write("big.in", std::string(64 * 1024, 'x') + "\n");
  std::string out = this->Write("build/out.txt", "good\n");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Copying the saved limits keeps the hard limit unchanged, so the soft one can be raised again
  // afterwards.
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  // Crossing the limit sends SIGXFSZ, which ends the process by default. When it is ignored, the
  // write fails with an error instead.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int res =
    this->MF->ConfigureFile(in.c_str(), out.c_str(), false, false, false);
  // The limit holds for the whole process, so it is lifted before any check. An ASSERT that
  // returned earlier would leave it on for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(res, 0);
  // The old text survives, so the output may be replaced only after the temporary file is
  // complete.
  EXPECT_EQ(Read(out), "good\n");
  EXPECT_EQ(sttest::TemporariesOf(out), "");
  ASSERT_FALSE(this->Messages.empty());
  std::string writing = "Plimo Error: Could not write file in copy operation ";
  EXPECT_EQ(this->Messages[0].compare(0, writing.size(), writing), 0);
  EXPECT_TRUE(
    sttest::IsTemporaryOf(this->Messages[0].substr(writing.size()), out))
    << this->Messages[0];
}

} // namespace
