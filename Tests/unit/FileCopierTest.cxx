// file(COPY): the copy engine.
#include "FileCommandTest.h"

#include <unistd.h>
#include <utime.h>

namespace {

typedef std::vector<std::string> Args;

// Judging by the expected paths, a relative source is looked up in Dir and a relative destination
// in Dir/build, so "a.txt" to "out" ends as Dir/build/out/a.txt.
class FileCopierTest : public FileCommandTest
{
protected:
  // A file with the mode and a modification time well in the past.
  std::string Source(std::string const& name,
                     std::string const& text,
                     unsigned int mode = 0640)
  {
    // The time is set last because writing the file would reset it to now, while chmod leaves the
    // modification time alone. The explicit chmod keeps the umask from altering the mode a test
    // asks for.
    std::string f = this->Write(name, text);
    chmod(f.c_str(), mode);
    SetTime(f, 1000000000);
    return f;
  }
  static void SetTime(std::string const& f, time_t t)
  {
    struct utimbuf times = { t, t };
    utime(f.c_str(), &times);
  }
  static time_t MTime(std::string const& f)
  {
    // stat follows a link, so the time is the target's. A missing file gives 0, which differs from
    // the time Source sets.
    struct stat st;
    return stat(f.c_str(), &st) == 0 ? st.st_mtime : 0;
  }
  static ino_t Inode(std::string const& f)
  {
    // lstat answers for a symbolic link itself, even when its target is missing; stat would give
    // the target's inode.
    struct stat st;
    return lstat(f.c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

// The source's time lies far in the past, so a copy that kept the moment of its own writing would
// not pass.
TEST_F(FileCopierTest, CopyKeepsModeAndTime)
{
  this->Source("a.txt", "A", 0640);
  ASSERT_TRUE(this->Call({ "COPY", "a.txt", "DESTINATION", "out" }))
    << this->Error;
  std::string out = this->Bin("out/a.txt");
  EXPECT_EQ(Read(out), "A");
  EXPECT_EQ(Mode(out), 0640u);
  EXPECT_EQ(MTime(out), 1000000000);

  // Up to date: not copied again, but the permissions are set.
  this->Write("build/out/a.txt", "changed");
  // The rewritten copy gets the source's time back and so looks current though its text differs.
  // That "changed" survives shows the contents were not compared. The mode is altered too: its
  // return from 0600 to 0640 shows that permissions are applied even when the copying is skipped.
  SetTime(out, 1000000000);
  chmod(out.c_str(), 0600);
  ASSERT_TRUE(this->Call({ "COPY", "a.txt", "DESTINATION", "out" }));
  EXPECT_EQ(Read(out), "changed");
  EXPECT_EQ(Mode(out), 0640u);
  // COPY sends no status line, neither for the file it copied nor for the one it skipped.
  EXPECT_TRUE(this->Status.empty());
}

// With the slash the directory's own name is dropped: "dir/" to d1 gives d1/f.txt, while "dir" to
// d2 gives d2/dir/f.txt.
TEST_F(FileCopierTest, TrailingSlashCopiesTheContents)
{
  this->MakeDir("dir");
  this->Source("dir/f.txt", "f");
  ASSERT_TRUE(this->Call({ "COPY", "dir/", "DESTINATION", "d1" }));
  ASSERT_TRUE(this->Call({ "COPY", "dir", "DESTINATION", this->Bin("d2") }));
  EXPECT_TRUE(Exists(this->Bin("d1/f.txt")));
  EXPECT_TRUE(Exists(this->Bin("d2/dir/f.txt")));
}

// Sources are handled in the order given and a failure undoes nothing: a.txt is already in place
// when no.txt stops the call.
TEST_F(FileCopierTest, MissingSourceStopsAfterEarlierOnes)
{
  this->Source("a.txt", "A");
  EXPECT_FALSE(this->Call({ "COPY", "a.txt", "no.txt", "DESTINATION", "o" }));
  EXPECT_EQ(this->Error,
            "file COPY cannot find \"" + this->Path("no.txt") + "\".");
  EXPECT_TRUE(Exists(this->Bin("o/a.txt")));
}

TEST_F(FileCopierTest, UnreadableFileCountsAsMissing)
{
  // Mode 0 denies reading even to the owner, but root bypasses that check, so the copy would
  // succeed there.
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  this->Source("secret.txt", "s", 0);
  EXPECT_FALSE(this->Call({ "COPY", "secret.txt", "DESTINATION", "o" }));
  EXPECT_EQ(this->Error,
            "file COPY cannot find \"" + this->Path("secret.txt") + "\".");
}

// FILES_MATCHING drops files that match no rule, yet directories are still entered and made, even
// src/none, which holds nothing. The pattern has to cover the whole name: "*.h" takes x.h and
// refuses x.h.in.
TEST_F(FileCopierTest, FilesMatchingCreatesEveryDirectory)
{
  this->MakeDir("src");
  this->MakeDir("src/none");
  this->MakeDir("src/inc");
  this->Source("src/x.h", "");
  this->Source("src/x.h.in", "");
  this->Source("src/inc/y.h", "");
  this->Source("src/x.c", "");
  ASSERT_TRUE(this->Call(
    { "COPY", "src", "DESTINATION", "o", "FILES_MATCHING", "PATTERN", "*.h" }));
  EXPECT_TRUE(Exists(this->Bin("o/src/x.h")));
  EXPECT_TRUE(Exists(this->Bin("o/src/inc/y.h")));
  EXPECT_TRUE(
    plsys::SystemTools::FileIsDirectory(this->Bin("o/src/none").c_str()));
  EXPECT_FALSE(Exists(this->Bin("o/src/x.h.in")));
  EXPECT_FALSE(Exists(this->Bin("o/src/x.c")));
}

// EXCLUDE and PERMISSIONS each belong to the rule just before them. "*.txt" also matches the
// directory skip.txt, so inner.c is left out with it. For b.c the source's 0640 gives way to 0400,
// and the "/" in the expression shows that it is tried on a path, not on the bare name.
TEST_F(FileCopierTest, ExcludeSkipsFilesAndDirectories)
{
  this->MakeDir("src");
  this->MakeDir("src/skip.txt");
  this->Source("src/skip.txt/inner.c", "");
  this->Source("src/a.txt", "");
  this->Source("src/b.c", "");
  ASSERT_TRUE(this->Call({ "COPY",
                           "src/",
                           "DESTINATION",
                           "o",
                           "PATTERN",
                           "*.txt",
                           "EXCLUDE",
                           "REGEX",
                           "/b\\.c$",
                           "PERMISSIONS",
                           "OWNER_READ" }));
  EXPECT_FALSE(Exists(this->Bin("o/a.txt")));
  EXPECT_FALSE(Exists(this->Bin("o/skip.txt")));
  EXPECT_EQ(Mode(this->Bin("o/b.c")), 0400u);
}

// a.sh matches both patterns and their permissions are joined: 0400 and 0100 from the first, 0200
// from the second, together 0700. Were only the first rule used the mode would be 0500, with only
// the last 0200.
TEST_F(FileCopierTest, MatchingRulesAddUp)
{
  this->Source("a.sh", "");
  ASSERT_TRUE(this->Call({ "COPY",
                           "a.sh",
                           "DESTINATION",
                           "o",
                           "PATTERN",
                           "*.sh",
                           "PERMISSIONS",
                           "OWNER_READ",
                           "OWNER_EXECUTE",
                           "PATTERN",
                           "a*",
                           "PERMISSIONS",
                           "OWNER_WRITE" }));
  EXPECT_EQ(Mode(this->Bin("o/a.sh")), 0700u);
}

TEST_F(FileCopierTest, PermissionOptions)
{
  this->MakeDir("d");
  // The umask can cut the mode given to mkdir, so 0750 is set here. It and the file's 0600 differ
  // from the defaults 0755 and 0644, which lets the checks tell where a mode came from.
  chmod(this->Path("d").c_str(), 0750);
  this->Source("d/f", "", 0600);
  ASSERT_TRUE(this->Call({ "COPY", "d", "DESTINATION", "src-modes" }));
  EXPECT_EQ(Mode(this->Bin("src-modes/d")), 0750u);
  EXPECT_EQ(Mode(this->Bin("src-modes/d/f")), 0600u);

  ASSERT_TRUE(this->Call(
    { "COPY", "d", "DESTINATION", "defaults", "NO_SOURCE_PERMISSIONS" }));
  EXPECT_EQ(Mode(this->Bin("defaults/d")), 0755u);
  EXPECT_EQ(Mode(this->Bin("defaults/d/f")), 0644u);

  // A keyword with no words leaves the mode 0: the source's then.
  ASSERT_TRUE(this->Call({ "COPY",
                           "d",
                           "DESTINATION",
                           "given",
                           "NO_SOURCE_PERMISSIONS",
                           "FILE_PERMISSIONS",
                           "OWNER_READ",
                           "SETGID",
                           "DIRECTORY_PERMISSIONS" }));
  // The directory takes the source's 0750 and not the default 0755, in spite of
  // NO_SOURCE_PERMISSIONS. The file gets 02000 for SETGID plus 0400 for OWNER_READ.
  EXPECT_EQ(Mode(this->Bin("given/d")), 0750u);
  EXPECT_EQ(Mode(this->Bin("given/d/f")), 02400u);
}

// Mode 0400 gives a directory neither write nor search permission, so a user other than root could
// create no file in it. The final mode therefore has to wait until d/f is written.
TEST_F(FileCopierTest, DirectoryModeIsSetAfterTheContents)
{
  this->MakeDir("d");
  this->Source("d/f", "x");
  ASSERT_TRUE(this->Call(
    { "COPY", "d", "DESTINATION", "o", "DIRECTORY_PERMISSIONS", "OWNER_READ" }))
    << this->Error;
  EXPECT_EQ(Mode(this->Bin("o/d")), 0400u);
  // Opening o/d/f needs search permission on its directory, which 0400 withholds.
  chmod(this->Bin("o/d").c_str(), 0755);
  EXPECT_EQ(Read(this->Bin("o/d/f")), "x");
}

TEST_F(FileCopierTest, SymbolicLinks)
{
  this->MakeDir("src");
  this->MakeDir("src/realdir");
  this->Source("src/realdir/f", "");
  // Neither link is followed: target-text names nothing and is still copied as text, and dirlink
  // stays a link instead of becoming a directory that holds f.
  symlink("target-text", this->Path("src/link").c_str());
  symlink("realdir", this->Path("src/dirlink").c_str());
  ASSERT_TRUE(this->Call({ "COPY", "src/", "DESTINATION", "o" }));
  std::string text;
  ASSERT_TRUE(
    plsys::SystemTools::ReadSymlink(this->Bin("o/link").c_str(), text));
  EXPECT_EQ(text, "target-text");
  EXPECT_TRUE(
    plsys::SystemTools::FileIsSymlink(this->Bin("o/dirlink").c_str()));

  // An identical link is left alone, a different one replaced.
  ino_t before = Inode(this->Bin("o/link"));
  unlink(this->Bin("o/dirlink").c_str());
  symlink("elsewhere", this->Bin("o/dirlink").c_str());
  ASSERT_TRUE(this->Call({ "COPY", "src/", "DESTINATION", "o" }));
  // An unchanged inode shows that the link was not removed and made again, which its text alone
  // could not tell.
  EXPECT_EQ(Inode(this->Bin("o/link")), before);
  ASSERT_TRUE(
    plsys::SystemTools::ReadSymlink(this->Bin("o/dirlink").c_str(), text));
  EXPECT_EQ(text, "realdir");
}

// No directory is made for the sake of a link: new/dir does not exist, so creating the link in it
// fails.
TEST_F(FileCopierTest, LinkIntoMissingDirectoryFails)
{
  symlink("t", this->Path("link").c_str());
  EXPECT_FALSE(this->Call({ "COPY", "link", "DESTINATION", "new/dir" }));
  EXPECT_EQ(this->Error,
            "file COPY cannot duplicate symlink \"" + this->Path("link") +
              "\" at \"" + this->Bin("new/dir/link") + "\".");
}

// Source and destination are one file here. Opening it as the target of a copy would empty it
// before it was read, so the call has to succeed without writing.
TEST_F(FileCopierTest, SameFileIsSkipped)
{
  this->Source("a.txt", "A");
  EXPECT_TRUE(this->Call({ "COPY", "a.txt", "DESTINATION", this->Dir }));
  EXPECT_EQ(Read(this->Path("a.txt")), "A");
}

// The first PATTERN or REGEX divides the arguments: options for the whole call must stand before
// it, options for a single rule after it.
TEST_F(FileCopierTest, ParseErrors)
{
  struct Case
  {
    Args Words;
    const char* Error;
  } cases[] = {
    { { "COPY", "a", "EXCLUDE" },
      "file option EXCLUDE may not appear before PATTERN or REGEX." },
    { { "COPY", "a", "PERMISSIONS", "OWNER_READ" },
      "file option PERMISSIONS may not appear before PATTERN or REGEX." },
    { { "COPY", "a", "PATTERN", "*", "DESTINATION", "d" },
      "file option DESTINATION may not appear after PATTERN or REGEX." },
    { { "COPY", "a", "REGEX", "x", "FILES_MATCHING" },
      "file option FILES_MATCHING may not appear after PATTERN or REGEX." },
    { { "COPY", "a", "DESTINATION", "d", "extra" },
      "file called with unknown argument \"extra\"." },
    { { "COPY", "a" }, "file COPY given no DESTINATION" },
    { { "COPY", "a", "DESTINATION", "" }, "file COPY given no DESTINATION" },
    { { "COPY", "a", "DESTINATION", "d", "FILE_PERMISSIONS", "owner_read" },
      "file COPY given invalid permission \"owner_read\"." },
    { { "COPY", "a", "DESTINATION", "d", "REGEX", "(" },
      "file could not compile REGEX \"(\"." },
    { { "COPY", "", "DESTINATION", "d" },
      "file INSTALL encountered an empty string input file name." },
  };
  // Call makes a new command each time, so no parser state passes from one case to the next.
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
  // The cases that name a usable destination all use d, so this one check shows that refused
  // arguments create no directory.
  EXPECT_FALSE(Exists(this->Bin("d")));
}

} // namespace
