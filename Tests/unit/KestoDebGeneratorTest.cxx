// The ar writer of the Debian generator.
#include "Kesto/plKestoDebGenerator.h"

#include "SystemToolsTestSupport.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using sttest::ReadFile;
using sttest::TempDir;
using sttest::WriteFile;

namespace {

// Ten digits, so it fits the header's time field of twelve.
const long FixedTime = 1234567890;

// A member file with the given content, mode 644 and a fixed time.
std::string Member(TempDir const& dir, std::string const& name,
                   std::string const& content)
{
  std::string path = dir / name;
  WriteFile(path, content);
  // Set explicitly, because the mode of a new file depends on the umask and the header is compared
  // with 100644.
  chmod(path.c_str(), 0644);
  // Access time first, modification time second, as utimensat takes them.
  struct timespec times[2] = { { FixedTime, 0 }, { FixedTime, 0 } };
  utimensat(AT_FDCWD, path.c_str(), times, 0);
  return path;
}

// Pads with blanks to the fixed width of a header field. The text must not be longer than the
// width, as the difference is unsigned.
std::string Field(std::string const& text, size_t width)
{
  return text + std::string(width - text.size(), ' ');
}

struct ArCase
{
  const char* Name;
  const char* Content;
  // The header's name field, the bytes between header and contents, the
  // size field and the padding after the contents.
  const char* NameField;
  const char* LongName;
  const char* SizeField;
  const char* Pad;
};

} // namespace

TEST(KestoArWriterTest, MembersAndTheirHeaders)
{
  // A name of up to 16 characters without a blank stands in the header. Any other is written as
  // "#1/" and its length, with the name itself ahead of the contents and counted in the size: 17 +
  // 2 = 19, which is odd and needs a padding byte, and 17 + 3 = 20, which does not. "a b" is
  // short, but its blank brings it here too: 3 + 2 = 5.
  const ArCase cases[] = {
    { "debian-binary", "2.0\n", "debian-binary", "", "4", "" },
    { "odd", "abc", "odd", "", "3", "\n" },
    { "even", "ab", "even", "", "2", "" },
    { "sixteen-chars.gz", "x", "sixteen-chars.gz", "", "1", "\n" },
    { "seventeen-chars.x", "ab", "#1/17", "seventeen-chars.x", "19", "\n" },
    { "seventeen-chars.y", "abc", "#1/17", "seventeen-chars.y", "20", "" },
    { "a b", "ab", "#1/3", "a b", "5", "\n" },
    { "empty", "", "empty", "", "0", "" },
    // The next header must start at an even offset.
    { "empty-long-name.x", "", "#1/17", "empty-long-name.x", "17", "\n" },
  };
  TempDir dir;
  for (ArCase const& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string path = Member(dir, c.Name, c.Content);
    std::string archive = dir / "out.a";
    // The path is the same in each round and the comparison expects one member, so despite its
    // name ar_append has to start the archive anew.
    ASSERT_EQ(ar_append(archive.c_str(), { path }), 0);
    // The widths add up to 60 bytes with the two closing characters. Owner and group are 0 whoever
    // runs the test, and the mode is octal with the file type in front.
    std::string header = Field(c.NameField, 16) +
      Field(std::to_string(FixedTime), 12) + Field("0", 6) + Field("0", 6) +
      Field("100644", 8) +
      Field(c.SizeField, 10) + "`\n";
    EXPECT_EQ(ReadFile(archive), std::string("!<arch>\n") + header +
                c.LongName + c.Content + c.Pad);
  }
}

TEST(KestoArWriterTest, ArchivesOfSeveralMembers)
{
  TempDir dir;
  std::string archive = dir / "out.a";
  ASSERT_EQ(ar_append(archive.c_str(), {}), 0);
  EXPECT_EQ(ReadFile(archive), "!<arch>\n");

  // A missing member is left out; the others are written.
  std::string one = Member(dir, "one", "1");
  std::string two = Member(dir, "two", "22");
  EXPECT_EQ(ar_append(archive.c_str(), { one, dir / "missing", two }), -1);
  std::string text = ReadFile(archive);
  // 8 bytes of magic, then a header of 60 for each member. "1" takes 2 bytes with its padding,
  // "22" takes 2 without.
  ASSERT_EQ(text.size(), 8u + 60 + 2 + 60 + 2);
  EXPECT_EQ(text.substr(8, 16), Field("one", 16));
  EXPECT_EQ(text.substr(8 + 62, 16), Field("two", 16));
  EXPECT_EQ(text.substr(8 + 62 + 60), "22");

  // An archive that cannot be created has a result of its own, apart from the -1 for a missing
  // member.
  EXPECT_EQ(ar_append((dir / "no/such/dir/out.a").c_str(), { one }), -4);

  // The archive reads back with the system's ar.
  std::string output;
  int rc = 1;
  ASSERT_EQ(ar_append(archive.c_str(), { one, two }), 0);
  plSystemTools::RunSingleCommand({ "ar", "t", archive }, &output, &rc,
                                  nullptr, false);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(output, "one\ntwo\n");
}

TEST(KestoArWriterTest, SizesOfElevenDigitsAreRefused)
{
  TempDir dir;
  std::string archive = dir / "out.a";
  std::string first = Member(dir, "first", "1");

  // Ten thousand million bytes, without writing them.
  std::string big = Member(dir, "big", "");
  // Truncate only sets the length and leaves a hole, so the file takes next to no space. The
  // number has eleven digits and the size field has ten.
  ASSERT_EQ(truncate(big.c_str(), 10000000000LL), 0);
  // Unlike a missing member, a size that does not fit ends the writing: the second "first" is not
  // added.
  EXPECT_EQ(ar_append(archive.c_str(), { first, big, first }), -2);
  // Magic, one header, one byte and its padding: nothing of the refused member, not even its
  // header, is left behind.
  EXPECT_EQ(ReadFile(archive).size(), 8u + 62);
  // The size is 9999999982, still ten digits. The new name has 20 characters, and together they
  // make 10000000002, which is eleven.
  ASSERT_EQ(truncate(big.c_str(), 9999999999LL - 17), 0);
  std::string renamed = dir / "big-with-a-long-name";
  ASSERT_EQ(rename(big.c_str(), renamed.c_str()), 0);
  EXPECT_EQ(ar_append(archive.c_str(), { renamed }), -2)
    << "the long name counts into the size field";

}

TEST(KestoArWriterTest, TimesOfMoreThanTwelveDigitsAreRefused)
{
  // A file system with 64-bit times: tmpfs where there is one.
  char templ[] = "/dev/shm/plimo-ar-XXXXXX";
  TempDir tmp;
  // On success mkdtemp has put the real name into templ; otherwise the test falls back to its own
  // temporary directory.
  std::string dir = mkdtemp(templ) ? templ : tmp.Path;
  std::string late = dir + "/late";
  WriteFile(late, "x");
  struct timespec times[2] = { { 1000000000000L, 0 }, { 1000000000000L, 0 } };
  struct stat sb;
  // Reads the time back, since a file system may refuse it or store another one.
  bool kept = utimensat(AT_FDCWD, late.c_str(), times, 0) == 0 &&
    stat(late.c_str(), &sb) == 0 && sb.st_mtime == 1000000000000L;
  std::string archive = tmp / "out.a";
  int r = ar_append(archive.c_str(), { late });
  // Cleans up before the skip and the expectations, as a directory under /dev/shm is not removed
  // by TempDir.
  unlink(late.c_str());
  if (dir != tmp.Path) {
    rmdir(dir.c_str());
  }
  if (!kept) {
    GTEST_SKIP() << "no file system here keeps a time of 13 digits";
  }
  EXPECT_EQ(r, -2);
  EXPECT_EQ(ReadFile(archive), "!<arch>\n");
}

TEST(KestoArWriterTest, MembersBelongToRoot)
{
  if (!sttest::RunningAsRoot()) {
    GTEST_SKIP() << "needs root to give a file away";
  }
  TempDir dir;
  std::string member = Member(dir, "owned", "ab");
  // Neither number is 0, so the zeros below cannot come from the file itself.
  ASSERT_EQ(chown(member.c_str(), 70000, 1000), 0);
  std::string archive = dir / "out.a";
  ASSERT_EQ(ar_append(archive.c_str(), { member }), 0);
  // The owner starts 16 + 12 = 28 bytes into the header; owner and group take six each.
  EXPECT_EQ(ReadFile(archive).substr(8 + 28, 12), "0     0     ");
}
