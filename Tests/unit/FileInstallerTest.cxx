// file(INSTALL): the install engine.
#include "FileCommandTest.h"

#include <algorithm>
#include <cstdlib>

namespace {

typedef std::vector<std::string> Args;

class FileInstallerTest : public FileCommandTest
{
protected:
  // Values inherited from the shell that runs the tests would redirect the installs or force
  // copies, so both variables are removed before each test.
  void SetUp() override
  {
    FileCommandTest::SetUp();
    unsetenv("DESTDIR");
    unsetenv("PLIMO_INSTALL_ALWAYS");
  }
  void TearDown() override
  {
    // The environment belongs to the whole process, so a value set by one test would otherwise
    // reach the tests after it.
    unsetenv("DESTDIR");
    unsetenv("PLIMO_INSTALL_ALWAYS");
    FileCommandTest::TearDown();
  }

  // INSTALL DESTINATION <dest> <words...>
  bool Install(std::string const& dest, Args const& words)
  {
    // The destination comes first and words follow it, so a test can end its words with FILES and
    // the names to install.
    Args args = { "INSTALL", "DESTINATION", dest };
    args.insert(args.end(), words.begin(), words.end());
    return this->Call(args);
  }
  std::string Manifest() const
  {
    // An undefined variable reads as empty text, so "" means that nothing was recorded.
    return this->Var("PLIMO_INSTALL_MANIFEST_FILES");
  }
};

// DESTDIR is put in front of the absolute destination: the file lands in Dir/stage followed by the
// whole of dest. The manifest keeps the path without that prefix. Both spellings, with and without
// the final slash, must give the same staged path.
TEST_F(FileInstallerTest, DestdirStagesAndManifestHasNoPrefix)
{
  this->Write("libx.so", "lib");
  std::string dest = this->Path("usr/lib");
  for (const char* destdir : { "stage", "stage/" }) {
    std::string value = this->Path(destdir);
    setenv("DESTDIR", value.c_str(), 1);
    this->Status.clear();
    // Each install appends to this variable, so the second round would otherwise also find the
    // entry of the first.
    this->MF->RemoveDefinition("PLIMO_INSTALL_MANIFEST_FILES");
    ASSERT_TRUE(
      this->Install(dest, { "TYPE", "SHARED_LIBRARY", "FILES", "libx.so" }))
      << this->Error;
    std::string staged = this->Path("stage") + dest + "/libx.so";
    EXPECT_EQ(Read(staged), "lib");
    EXPECT_EQ(Mode(staged), 0755u);
    ASSERT_EQ(this->Status.size(), 1u);
    // "Installing: " is 12 characters long; the rest of the line must be exactly the staged path.
    EXPECT_EQ(this->Status[0].substr(0, 12), "Installing: ");
    EXPECT_EQ(this->Status[0].substr(12), staged);
    // The leading ";" comes from appending to a list that was still empty.
    EXPECT_EQ(this->Manifest(), ";" + dest + "/libx.so");
    EXPECT_FALSE(Exists(dest));
    // Without this removal the second round would find libx.so already staged and report it as up
    // to date.
    std::string cmd = "rm -rf '" + this->Path("stage") + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
}

TEST_F(FileInstallerTest, SecondInstallIsUpToDateAndRecorded)
{
  this->Write("a.txt", "a");
  std::string dest = this->Path("inst");
  ASSERT_TRUE(this->Install(dest, { "FILES", "a.txt" }));
  ASSERT_TRUE(this->Install(dest, { "FILES", "a.txt" }));
  EXPECT_EQ(this->Status,
            (Args{ "Installing: " + dest + "/a.txt",
                   "Up-to-date: " + dest + "/a.txt" }));
  // A file that was not copied again is still recorded, so the same path appears twice.
  EXPECT_EQ(this->Manifest(), ";" + dest + "/a.txt;" + dest + "/a.txt");

  // PLIMO_INSTALL_ALWAYS copies again.
  setenv("PLIMO_INSTALL_ALWAYS", "1", 1);
  ASSERT_TRUE(this->Install(dest, { "FILES", "a.txt" }));
  EXPECT_EQ(this->Status.back(), "Installing: " + dest + "/a.txt");
}

// With DESTDIR set, a destination is refused if the prefix cannot be put in front of it: a network
// path starting with "//", or one such as "~/x" that is not a full path. The last check shows that
// the refusal comes before anything is staged.
TEST_F(FileInstallerTest, DestdirErrors)
{
  setenv("DESTDIR", this->Path("stage").c_str(), 1);
  EXPECT_FALSE(this->Install("//host/share", { "FILES" }));
  EXPECT_EQ(this->Error,
            "file called with network path DESTINATION. This does not make "
            "sense when using DESTDIR. Specify local absolute path or remove "
            "DESTDIR environment variable.\nDESTINATION=\n//host/share");
  EXPECT_FALSE(this->Install("~/x", { "FILES" }));
  EXPECT_EQ(this->Error,
            "file called with relative DESTINATION. This does not make sense "
            "when using DESTDIR. Specify absolute path or remove DESTDIR "
            "environment variable.");
  EXPECT_FALSE(Exists(this->Path("stage")));
}

TEST_F(FileInstallerTest, DestinationChecks)
{
  EXPECT_FALSE(this->Install("~", { "FILES" }));
  // The text is compared letter by letter, spelling included, so a change to the command's message
  // must be made here too.
  EXPECT_EQ(this->Error,
            "file called with inapropriate arguments. No "
            "DESTINATION provided or .");
  std::string plain = this->Write("plain", "");
  this->Write("a.txt", "");
  EXPECT_FALSE(this->Install(plain, { "FILES", "a.txt" }));
  EXPECT_EQ(this->Error,
            "file INSTALL destination: " + plain + " is not a directory.");
  // Both calls were refused before any status line was sent.
  EXPECT_TRUE(this->Status.empty());
  // The destination is made even when nothing is installed.
  ASSERT_TRUE(this->Install("made/here", {}));
  EXPECT_TRUE(
    plsys::SystemTools::FileIsDirectory(this->Bin("made/here").c_str()));
}

// The source has mode 0600, which matches no default, so 0755 or 0644 can only come from the type.
TEST_F(FileInstallerTest, DefaultPermissionsByType)
{
  this->Write("f", "");
  chmod(this->Path("f").c_str(), 0600);
  struct Case
  {
    const char* Type;
    // The value for PLIMO_INSTALL_SO_NO_EXE: when true, SHARED_LIBRARY and MODULE lose their
    // execute bits and go from 0755 to 0644.
    bool SoNoExe;
    unsigned int Mode;
  } cases[] = {
    { "PROGRAM", false, 0755 },        { "FILE", false, 0644 },
    { "EXECUTABLE", false, 0755 },     { "STATIC_LIBRARY", false, 0644 },
    { "SHARED_LIBRARY", false, 0755 }, { "SHARED_LIBRARY", true, 0644 },
    { "MODULE", true, 0644 },          { "MODULE", false, 0755 },
  };
  int n = 0;
  for (Case const& c : cases) {
    // Set in every round, also to false, so that a true from the round before does not linger, as
    // between the two MODULE cases.
    this->MF->AddDefinition("PLIMO_INSTALL_SO_NO_EXE", c.SoNoExe);
    // Each case gets a directory of its own (t0, t1 and so on), so no file from an earlier case is
    // there to be found up to date.
    std::string dest = this->Path("t" + std::to_string(n++));
    ASSERT_TRUE(this->Install(dest, { "TYPE", c.Type, "FILES", "f" }));
    EXPECT_EQ(Mode(dest + "/f"), c.Mode) << c.Type;
  }
  std::string dest = this->Path("perm");
  ASSERT_TRUE(
    this->Install(dest, { "PERMISSIONS", "OWNER_READ", "FILES", "f" }));
  // Explicit permissions replace the default of the type, and USE_SOURCE_PERMISSIONS below brings
  // back the source's 0600.
  EXPECT_EQ(Mode(dest + "/f"), 0400u);
  ASSERT_TRUE(this->Install(this->Path("usp"),
                            { "USE_SOURCE_PERMISSIONS", "FILES", "f" }));
  EXPECT_EQ(Mode(this->Path("usp/f")), 0600u);
}

// OPTIONAL turns a missing file into a success without any status line; without the word the same
// name is an error.
TEST_F(FileInstallerTest, OptionalAndMissing)
{
  std::string dest = this->Path("o");
  ASSERT_TRUE(this->Install(dest, { "OPTIONAL", "FILES", "nope" }));
  EXPECT_TRUE(this->Status.empty());
  EXPECT_FALSE(this->Install(dest, { "FILES", "nope" }));
  EXPECT_EQ(this->Error,
            "file INSTALL cannot find \"" + this->Path("nope") + "\".");
}

TEST_F(FileInstallerTest, Rename)
{
  this->Write("a.txt", "a");
  this->Write("c.txt", "c");
  std::string dest = this->Path("r");
  ASSERT_TRUE(this->Install(
    dest, { "TYPE", "FILE", "RENAME", "b.txt", "FILES", "a.txt" }));
  EXPECT_EQ(Read(dest + "/b.txt"), "a");
  EXPECT_FALSE(Exists(dest + "/a.txt"));

  std::string two = this->Path("two");
  EXPECT_FALSE(
    this->Install(two, { "RENAME", "b.txt", "FILES", "a.txt", "c.txt" }));
  EXPECT_EQ(this->Error,
            "file INSTALL option RENAME may be used only with one file.");
  // The number of files is checked before the destination is made, so the refused call leaves no
  // directory.
  EXPECT_FALSE(Exists(two));
  EXPECT_FALSE(this->Install(
    two, { "TYPE", "EXECUTABLE", "RENAME", "b", "FILES", "a.txt" }));
  EXPECT_EQ(this->Error,
            "file INSTALL option RENAME may be used only with "
            "FILES or PROGRAMS.");
}

TEST_F(FileInstallerTest, DirectoryType)
{
  std::string dest = this->Path("dd");
  // For a directory the empty name is accepted and means the destination alone: it is made and
  // reported, but not entered in the manifest, which lists no directories.
  ASSERT_TRUE(this->Install(dest, { "TYPE", "DIRECTORY", "FILES", "" }));
  EXPECT_EQ(Mode(dest), 0755u);
  EXPECT_EQ(this->Status, (Args{ "Installing: " + dest }));
  EXPECT_EQ(this->Manifest(), "");

  this->MakeDir("sub");
  this->MakeDir("sub/inner");
  this->Write("sub/inner/x", "x");
  symlink("x", this->Path("sub/inner/l").c_str());
  this->Status.clear();
  ASSERT_TRUE(this->Install(dest, { "TYPE", "DIRECTORY", "FILES", "sub/" }));
  EXPECT_EQ(Read(dest + "/inner/x"), "x");
  std::vector<std::string> manifest;
  plSystemTools::ExpandListArgument(this->Manifest(), manifest);
  // Entries follow the order in which the directory is read, which is not fixed, so the list is
  // sorted before comparing. The expected list has no empty entry although the variable starts
  // with ";".
  std::sort(manifest.begin(), manifest.end());
  EXPECT_EQ(manifest, (Args{ dest + "/inner/l", dest + "/inner/x" }));
  // Four lines: dest, inner, x and the link l. Only the first two have a fixed order, since a
  // directory is reported before what it holds.
  EXPECT_EQ(this->Status.size(), 4u);
  EXPECT_EQ(this->Status[0], "Installing: " + dest);
  EXPECT_EQ(this->Status[1], "Installing: " + dest + "/inner");
}

TEST_F(FileInstallerTest, TypeAndOldStyleKeywords)
{
  std::string dest = this->Path("k");
  EXPECT_FALSE(this->Install(dest, { "TYPE", "LIBRARY" }));
  EXPECT_EQ(this->Error, "file Option TYPE given uknown value \"LIBRARY\".");
  EXPECT_FALSE(this->Install(dest, { "COMPONENTS", "x" }));
  EXPECT_EQ(this->Error,
            "file INSTALL called with old-style COMPONENTS argument.  This "
            "script was generated with an older version of Plimo.  Re-run "
            "this plimo version on your build tree.");
  // With this definition the old keywords are accepted and the words after them ignored: x, y and
  // z are not taken for files to install.
  this->MF->AddDefinition("PLIMO_INSTALL_SELF_2_4", "TRUE");
  EXPECT_TRUE(
    this->Install(dest, { "COMPONENTS", "x", "y", "PROPERTIES", "z" }))
    << this->Error;
  EXPECT_FALSE(this->Install(dest, { "PATTERN", "*", "TYPE", "FILE" }));
  EXPECT_EQ(this->Error,
            "file option TYPE may not appear after PATTERN or REGEX.");
}

// The manifest is stored even when the call fails, because a.txt was installed before the missing
// file stopped it. Entries from earlier installs stay in front.
TEST_F(FileInstallerTest, ManifestIsStoredAfterAFailure)
{
  this->Write("a.txt", "a");
  this->MF->AddDefinition("PLIMO_INSTALL_MANIFEST_FILES", "/earlier");
  std::string dest = this->Path("m");
  EXPECT_FALSE(this->Install(dest, { "FILES", "a.txt", "missing" }));
  EXPECT_EQ(this->Manifest(), "/earlier;" + dest + "/a.txt");
}

} // namespace
