// use_mangled_mesa(): copying and rewriting the headers of a mangled Mesa.
#include "CommandsTest.h"

#include "Commands/plUseMangledMesaCommand.h"
#include "Language/plExecutionStatus.h"
#include "SystemToolsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Scripts reach the input directory as ${M} and the output directory as ${O}. Just the input
// directory is made here; the output directory is left to the command, which the Errors test
// relies on.
class UseMangledMesaCommandTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    plsys::SystemTools::MakeDirectory((this->Dir + "/mesa").c_str());
    this->MF->AddDefinition("M", (this->Dir + "/mesa").c_str());
    this->MF->AddDefinition("O", (this->Dir + "/out").c_str());
  }

  // A file that cannot be opened reads as empty text, so a missing copy shows up as a failed
  // comparison.
  std::string Read(std::string const& name) const
  {
    std::ifstream in((this->Dir + "/" + name).c_str());
    std::string all((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
    return all;
  }
};

// An include of a GL header is replaced by one with the full path of the output directory,
// whatever its quotes, folder or kind of slash. The whole line is written anew, so the
// indentation, the blank after # and the trailing comment are lost. <stdio.h> is left alone, and
// the last line gains the newline it lacked.
TEST_F(UseMangledMesaCommandTest, RewritesGLIncludes)
{
  this->Write("mesa/gl.h", "#include <GL/gl_mangle.h>\n"
                           "# include \"glx.h\"\n"
                           "#include <stdio.h>\n"
                           "  #include <xmesa_x.h>\n"
                           "#include <GL\\gl.h>\n"
                           "#include \"gl.h\" // comment\n"
                           "int f(void);");
  // Neither this file nor the next may be copied: the name has to end in .h, and having .h
  // somewhere inside is not enough.
  this->Write("mesa/gl.txt", "not copied\n");
  this->Write("mesa/x.h.orig", "not copied\n");
  EXPECT_EQ(this->Run("use_mangled_mesa(${M} ${O})\nrecord(ok)\n"), "[ok]");
  EXPECT_EQ(this->Reported(), "");
  std::string out = this->Dir + "/out";
  EXPECT_EQ(this->Read("out/gl.h"), "#include \"" + out + "/gl_mangle.h\"\n"
                                    "#include \"" + out + "/glx.h\"\n"
                                    "#include <stdio.h>\n"
                                    "#include \"" + out + "/xmesa_x.h\"\n"
                                    "#include \"" + out + "/gl.h\"\n"
                                    "#include \"" + out + "/gl.h\"\n"
                                    "int f(void);\n");
  EXPECT_FALSE(plsys::SystemTools::FileExists((out + "/gl.txt").c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists((out + "/x.h.orig").c_str()));
  EXPECT_EQ(sttest::TemporariesOf(out + "/gl.h"), "");
}

// A second run that would write the same content must leave the copy as it is, or whatever depends
// on the header would be built again.
TEST_F(UseMangledMesaCommandTest, UnchangedCopiesKeepTheirTime)
{
  this->Write("mesa/gl.h", "#include <GL/glext.h>\n");
  this->Run("use_mangled_mesa(${M} ${O})\n");
  std::string copy = this->Dir + "/out/gl.h";
  // The time is set far into the past, so a rewrite would show even if both runs fall within one
  // second.
  struct utimbuf old = { 1000000000, 1000000000 };
  ASSERT_EQ(utime(copy.c_str(), &old), 0);
  this->Run("use_mangled_mesa(${M} ${O})\n");
  struct stat after;
  ASSERT_EQ(stat(copy.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtime, 1000000000);
  EXPECT_EQ(sttest::TemporariesOf(copy), "");
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(UseMangledMesaCommandTest, UnreadableHeaderLeavesNoTemporary)
{
  // A header that cannot be read is reported and skipped; its temporary
  // copy is never made.
  this->Write("mesa/gl.h", "\n");
  // A link to nothing is listed in the directory but cannot be opened. Unlike a file without read
  // permission, it fails for the superuser too. The gl.h above is needed because the command
  // refuses a directory without one.
  ASSERT_EQ(symlink("nowhere", (this->Dir + "/mesa/gone.h").c_str()), 0);
  this->Run("use_mangled_mesa(${M} ${O})\nrecord(next)\n");
  // The script went on to its next command, so the failed copy did not stop it.
  EXPECT_EQ(this->Recorded.back(), "[next]");
  EXPECT_NE(Flat(this->Reported())
              .find("Could not open file for read in copy "
                    "operation<DIR>/mesa/gone.h"),
            std::string::npos)
    << this->Reported();
  EXPECT_TRUE(plsys::SystemTools::FileExists((this->Dir + "/out/gl.h").c_str()));
  EXPECT_EQ(sttest::TemporariesOf(this->Dir + "/out/gone.h"), "");
}

// A plain file stands where the directory should be, so nothing can be opened below it and the
// system's reason is "Not a directory".
TEST_F(UseMangledMesaCommandTest, UnwritableOutputIsReported)
{
  this->Write("mesa/gl.h", "\n");
  this->Write("out", "a file, not a directory\n");
  this->Run("use_mangled_mesa(${M} ${O})\n");
  // "Could not open file for write in copy operation: " and the
  // temporary name, the folder, the system's reason.
  std::string reported = this->Reported();
  std::string opening = "Could not open file for write in copy operation: ";
  // The temporary name differs from run to run. It is therefore cut out between the fixed opening
  // and the folder that follows, and checked by its form; the rest is compared exactly.
  std::string::size_type begin = reported.find(opening);
  std::string::size_type end = reported.find("<DIR>/out|");
  ASSERT_NE(begin, std::string::npos) << reported;
  ASSERT_NE(end, std::string::npos) << reported;
  // Moves from the start of the opening to its end, where the temporary name begins.
  begin += opening.size();
  EXPECT_TRUE(sttest::IsTemporaryOf(reported.substr(begin, end - begin),
                                    "<DIR>/out/gl.h"))
    << reported;
  EXPECT_EQ(reported.compare(end, std::string::npos,
                             "<DIR>/out|Plimo Error: : System Error: Not a "
                             "directory|"),
            0)
    << reported;
}

// In the second case the input directory exists but holds no gl.h.
TEST_F(UseMangledMesaCommandTest, Errors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "use_mangled_mesa(${M})",
      "use_mangled_mesa called with incorrect number of arguments" },
    { "use_mangled_mesa(${M} ${O})",
      "use_mangled_mesa Bad path to Mesa, could not find: <DIR>/mesa/gl.h" },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\n");
    EXPECT_NE(Flat(this->Reported()).find(c.Error), std::string::npos)
      << c.Call << "\n" << this->Reported();
  }
  // Neither failure may leave an output directory behind, so the arguments and gl.h are checked
  // before it is made.
  EXPECT_FALSE(plsys::SystemTools::FileExists((this->Dir + "/out").c_str()));
  // The text ends in a blank.
  plUseMangledMesaCommand c;
  // The command is called directly here and not by a script, so it is given its makefile by hand.
  c.SetMakefile(this->MF);
  plExecutionStatus status;
  EXPECT_FALSE(c.InitialPass({ "/m", "/o" }, status));
  EXPECT_STREQ(c.GetError(),
               "use_mangled_mesa Bad path to Mesa, could not find: /m/gl.h ");
}

} // namespace
