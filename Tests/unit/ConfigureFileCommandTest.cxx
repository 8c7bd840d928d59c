// configure_file(): paths, options, substitutions, the source-tree guard
// and the deferred form.
#include "MakefileTestCommand.h"

#include "Commands/plConfigureFileCommand.h"

#include "ostra/SystemTools.h"

#include "SystemToolsTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Runs configure_file through small scripts, with templates in Dir and relative outputs expected
// under Bin.
class ConfigureFileCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plConfigureFileCommand);
    this->Bin = this->Dir + "/build";
    plsys::SystemTools::MakeDirectory(this->Bin.c_str());
  }

  // Binary mode keeps "\r\n" visible to the comparisons. A file that cannot be opened reads as an
  // empty string, so a missing output fails any comparison with non-empty text.
  std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }

  bool Exists(std::string const& path)
  {
    return plsys::SystemTools::FileExists(path.c_str());
  }

  // The build directory. It lies inside Dir, which matters for the source-tree guard.
  std::string Bin;
};

TEST_F(ConfigureFileCommandTest, ClassAndNames)
{
  plConfigureFileCommand c;
  EXPECT_STREQ(c.GetName(), "configure_file");
  EXPECT_TRUE(c.IsA("plConfigureFileCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_FALSE(c.IsDiscouraged());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Copy a file to another location and modify its contents.");
}

// A relative input is taken from Dir and a relative output from Bin, while absolute paths are used
// as given. The directory "out" does not exist beforehand and is created; "gen" does exist, so the
// file goes into it under the input's name, as gen/x.in.
TEST_F(ConfigureFileCommandTest, PathsAreTakenFromTheirDirectories)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
  plsys::SystemTools::MakeDirectory((this->Bin + "/gen").c_str());
  this->Write("sub/x.in", "v=${V}\n");
  this->MF->AddDefinition("V", "1");
  std::string full = this->Dir + "/elsewhere.txt";
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "configure_file(sub/x.in out/x.h)\n"
                              "configure_file(sub/x.in gen)\n"
                              "configure_file(" +
                                this->Dir + "/sub/x.in " + full + ")\n"));
  EXPECT_EQ(this->Read(this->Bin + "/out/x.h"), "v=1\n");
  EXPECT_EQ(this->Read(this->Bin + "/gen/x.in"), "v=1\n");
  EXPECT_EQ(this->Read(full), "v=1\n");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(ConfigureFileCommandTest, Substitutions)
{
  // The "\r\n" and the unterminated last line are deliberate input: without COPYONLY, lines come
  // out ending in "\n", and "last" gains a newline.
  this->Write("t.h.in", "#plimodefine HAVE_X\n"
                        "#plimodefine HAVE_X extra\n"
                        "#plimodefine01 HAVE_X\n"
                        "a=${A} b=@A@ q=@Q@\r\n"
                        "last");
  this->MF->AddDefinition("A", "aa");
  this->MF->AddDefinition("Q", "say \"hi\"");
  struct Case
  {
    const char* Value; // null: undefined
    const char* Options;
    std::string Expected;
  };
  // OFF gives the same text as an undefined variable, and a true value is not copied into the
  // #define line. @ONLY leaves ${A} alone but still replaces @A@. Lower-case "copyonly" does not
  // act as the option, so that case is substituted as usual.
  Case const cases[] = {
    { "ON", "",
      "#define HAVE_X\n#define HAVE_X extra\n#define HAVE_X 1\n"
      "a=aa b=aa q=say \"hi\"\nlast\n" },
    { "1", "@ONLY ESCAPE_QUOTES",
      "#define HAVE_X\n#define HAVE_X extra\n#define HAVE_X 1\n"
      "a=${A} b=aa q=say \\\"hi\\\"\nlast\n" },
    { "OFF", "copyonly",
      "/* #undef HAVE_X */\n/* #undef HAVE_X */\n#define HAVE_X 0\n"
      "a=aa b=aa q=say \"hi\"\nlast\n" },
    { nullptr, "",
      "/* #undef HAVE_X */\n/* #undef HAVE_X */\n#define HAVE_X 0\n"
      "a=aa b=aa q=say \"hi\"\nlast\n" },
  };
  for (Case const& c : cases) {
    if (c.Value) {
      this->MF->AddDefinition("HAVE_X", c.Value);
    } else {
      // The makefile is shared by the cases, so the OFF of the previous round would otherwise
      // still be defined.
      this->MF->RemoveDefinition("HAVE_X");
    }
    ASSERT_TRUE(this->RunScript("t.plimo",
                                std::string("configure_file(t.h.in t.h ") +
                                  c.Options + ")\n"));
    EXPECT_EQ(this->Read(this->Bin + "/t.h"), c.Expected) << c.Options;
  }
}

TEST_F(ConfigureFileCommandTest, CopyOnlyKeepsTheBytes)
{
  // Holds what the substituting path would change: a reference to a defined variable, a "\r\n" and
  // a missing final newline.
  std::string bytes = "${A} #plimodefine X\r\nno newline";
  this->Write("raw.in", bytes);
  // The mode is set explicitly so that the check below can tell a copied mode from the usual one
  // of a new file.
  ASSERT_EQ(chmod((this->Dir + "/raw.in").c_str(), 0750), 0);
  this->MF->AddDefinition("A", "aa");
  ASSERT_TRUE(
    this->RunScript("t.plimo", "configure_file(raw.in raw COPYONLY)\n"));
  EXPECT_EQ(this->Read(this->Bin + "/raw"), bytes);
  struct stat st;
  ASSERT_EQ(stat((this->Bin + "/raw").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(ConfigureFileCommandTest, UnchangedOutputKeepsItsTime)
{
  this->Write("s.in", "x=${X}\n");
  this->MF->AddDefinition("X", "1");
  std::string out = this->Bin + "/s";
  ASSERT_TRUE(this->RunScript("t.plimo", "configure_file(s.in s)\n"));
  // Access time, then modification time, both 1000 seconds after the epoch. With a time that far
  // back a rewrite shows at once, without waiting for the clock to move on.
  struct timespec old[2] = { { 1000, 0 }, { 1000, 0 } };
  ASSERT_EQ(utimensat(AT_FDCWD, out.c_str(), old, 0), 0);
  ASSERT_TRUE(this->RunScript("t.plimo", "configure_file(s.in s)\n"));
  struct stat st;
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000);
  EXPECT_EQ(sttest::TemporariesOf(out), "");

  // A new value changes the generated text, so this run has to replace the file; the kept time
  // above came from equal content, not from skipping existing outputs.
  this->MF->AddDefinition("X", "2");
  ASSERT_TRUE(this->RunScript("t.plimo", "configure_file(s.in s)\n"));
  EXPECT_EQ(this->Read(out), "x=2\n");
}

TEST_F(ConfigureFileCommandTest, Errors)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/adir").c_str());
  struct Case
  {
    const char* Call;
    std::string Error;
  };
  // No argument and one argument fail the same count check. The directory case passes it and fails
  // on the kind of its input, before "out" is written.
  Case const cases[] = {
    { "configure_file()",
      "called with incorrect number of arguments, expected 2" },
    { "configure_file(only)",
      "called with incorrect number of arguments, expected 2" },
    { "configure_file(adir out)",
      "input location\n\n    " + this->Dir +
        "/adir\n\n  is a directory but a file was expected." },
  };
  // The result of RunScript is ignored because each call is meant to fail; the messages are
  // cleared so that the count of one belongs to the current call.
  for (Case const& c : cases) {
    this->Messages.clear();
    this->RunScript("t.plimo", std::string(c.Call) + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (configure_file):\n"
                                 "  configure_file " +
                c.Error + "\n\n");
  }
  EXPECT_FALSE(this->Exists(this->Bin + "/out"));
  // These mistakes are ordinary errors, unlike the source-tree guard, which sets the fatal flag.
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
}

TEST_F(ConfigureFileCommandTest, MissingTemplate)
{
  this->RunScript("t.plimo", "configure_file(none.in none)\n");
  // Two messages arrive in this order: one naming the missing file, without a script position,
  // then the command's own with file and line.
  ASSERT_EQ(this->Messages.size(), 2u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: File " + this->Dir + "/none.in does not exist.");
  EXPECT_EQ(this->Messages[1], "Plimo Error at t.plimo:1 (configure_file):\n"
                               "  configure_file Problem configuring file\n\n");
}

TEST_F(ConfigureFileCommandTest, SourceTreeGuardIsFatal)
{
  // The guard compares the output with both home directories. Bin is itself below Dir, so being
  // under the source directory is not enough to refuse a file; the build tree has to be exempt.
  this->MF->SetHomeDirectory(this->Dir.c_str());
  this->MF->SetHomeOutputDirectory(this->Bin.c_str());
  this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES", "ON");
  this->Write("g.in", "x\n");
  std::string target = this->Dir + "/g";
  // The fatal error ends the script, so the second call does not run: there is one message and no
  // "ok", although that output would be allowed.
  this->RunScript("t.plimo", "configure_file(g.in " + target +
                               ")\nconfigure_file(g.in ok)\n");
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (configure_file):\n"
                               "  configure_file attempted to configure a "
                               "file: " +
              target + " into a\n  source directory.\n\n");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  EXPECT_FALSE(this->Exists(target));
  EXPECT_FALSE(this->Exists(this->Bin + "/ok"));

  // The error flags are static and outlast the failed script, so they are reset before the allowed
  // call is run by itself.
  plSystemTools::ResetErrorFlags();
  this->Messages.clear();
  ASSERT_TRUE(this->RunScript("t.plimo", "configure_file(g.in ok)\n"));
  EXPECT_EQ(this->Read(this->Bin + "/ok"), "x\n");
}

// Compatibility with 2.0 defers the file to the final pass of the
// directory, unless IMMEDIATE is given.
TEST_F(ConfigureFileCommandTest, OldCompatibilityDefersTheFile)
{
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.0");
  this->Write("d.in", "v=${V}\n");
  this->MF->AddDefinition("V", "early");
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "configure_file(d.in deferred)\n"
                              "configure_file(d.in now IMMEDIATE)\n"));
  // Without IMMEDIATE the call has written nothing yet, while the second call wrote its file at
  // once with the value of that moment.
  EXPECT_FALSE(this->Exists(this->Bin + "/deferred"));
  EXPECT_EQ(this->Read(this->Bin + "/now"), "v=early\n");
  // Changing V between the script and the final pass shows when substitution happens: the deferred
  // file gets "late", the value at FinalPass, not the "early" that held when the command was
  // called.
  this->MF->AddDefinition("V", "late");
  this->MF->FinalPass();
  EXPECT_EQ(this->Read(this->Bin + "/deferred"), "v=late\n");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
