// write_file(): writing and appending lines, permissions, and errors.
#include "MakefileTestCommand.h"

#include "Commands/plWriteFileCommand.h"

#include "ostra/SystemTools.h"

#include <sys/stat.h>

namespace {

// The base SetUp runs before AddCommand, so that what it prepares is in place when write_file is
// registered on this->Plimo. The scripts the tests pass to RunScript can then call the command by
// name.
class WriteFileCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plWriteFileCommand);
  }

  // Stream iterators take the bytes as they are, line ends included. A file that cannot be opened
  // reads as an empty string, the same as an empty file.
  std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str());
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }
};

TEST_F(WriteFileCommandTest, ClassAndNames)
{
  plWriteFileCommand c;
  EXPECT_STREQ(c.GetName(), "write_file");
  EXPECT_TRUE(c.IsA("plWriteFileCommand"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
}

TEST_F(WriteFileCommandTest, WriteAndAppend)
{
  // The test makes neither "new" nor "new/dir", so the first call passes only if the command
  // creates missing parent directories.
  std::string f = this->Dir + "/new/dir/f.txt";
  this->MF->AddDefinition("F", f.c_str());
  // The second call replaces "old" and joins "a" and "b" with no blank, giving "ab\n". APPEND
  // counts wherever it stands among the texts: "d APPEND e" adds "de\n". In the last call both
  // words are taken as the keyword, so just a line end is added.
  ASSERT_TRUE(this->RunScript("t.plimo", "write_file(${F} old)\n"
                                         "write_file(${F} a b)\n"
                                         "write_file(${F} APPEND c)\n"
                                         "write_file(${F} d APPEND e)\n"
                                         "write_file(${F} APPEND APPEND)\n"));
  EXPECT_EQ(this->Read(f), "ab\nc\nde\n\n");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(WriteFileCommandTest, ReadOnlyFileStaysReadOnly)
{
  std::string f = this->Write("ro.txt", "before\n");
  ASSERT_EQ(chmod(f.c_str(), 0444), 0);
  ASSERT_TRUE(this->RunScript("t.plimo", "write_file(" + f + " after)\n"));
  EXPECT_EQ(this->Read(f), "after\n");
  struct stat st;
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  // The mask drops the file type bits that stat also keeps in st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(WriteFileCommandTest, Errors)
{
  this->MF->SetHomeDirectory(this->Dir.c_str());
  this->MF->SetHomeOutputDirectory((this->Dir + "/build").c_str());
  std::string inSource = this->Dir + "/s.txt";
  struct Case
  {
    std::string Call;
    std::string Error;
    // Used twice: it switches PLIMO_DISABLE_SOURCE_CHANGES on, and it is the expected fatal error
    // flag, because of these cases just the source directory refusal is fatal.
    bool Guard;
  };
  Case const cases[] = {
    { "write_file(only)", "called with incorrect number of arguments",
      false },
    { "write_file(" + this->Dir + " x)",
      "Internal Plimo error when trying to open file:\n  " + this->Dir +
        " for writing.",
      false },
    { "write_file(" + inSource + " x)",
      "attempted to write a file: " + inSource +
        " into a\n  source directory.",
      true },
  };
  for (Case const& c : cases) {
    // Both must be reset per case, or a message or flag from earlier would spoil the count and the
    // flag check below.
    this->Messages.clear();
    plSystemTools::ResetErrorFlags();
    this->MF->AddDefinition("PLIMO_DISABLE_SOURCE_CHANGES",
                            c.Guard ? "ON" : "OFF");
    this->RunScript("t.plimo", c.Call + "\n");
    ASSERT_EQ(this->Messages.size(), 1u) << c.Call;
    EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (write_file):\n"
                                 "  write_file " +
                c.Error + "\n\n");
    EXPECT_EQ(plSystemTools::GetFatalErrorFlag(), c.Guard) << c.Call;
  }
  // The refusal has to come before the file is opened, as opening it for writing would already
  // create it.
  EXPECT_FALSE(plsys::SystemTools::FileExists(inSource.c_str()));
}

// A file that cannot be opened keeps the permissions it had.
TEST_F(WriteFileCommandTest, FailedOpenRestoresPermissions)
{
  // A directory is the target because opening one for writing fails whatever its mode. Mode 0555
  // has no write bit, so one added for the attempt would show up in the check below.
  std::string dir = this->Dir + "/ro";
  ASSERT_TRUE(plsys::SystemTools::MakeDirectory(dir.c_str()));
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  this->RunScript("t.plimo", "write_file(" + dir + " x)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0555u);
  chmod(dir.c_str(), 0755);
}

} // namespace
