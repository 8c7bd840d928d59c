/*
 * Exercises a stream that writes generated output to a temporary file next to its destination and
 * puts that file in place when it is committed, by Close or by the destructor. The fixture gives a
 * test its own directory and gathers reported errors in a vector. The tests then compare the
 * destination's content, the names left in the directory and the messages, so that a commit which
 * fails cannot pass by leaving a stray temporary or by staying silent. Streams sit in inner blocks
 * where the destructor's commit has to happen before the checks.
 */
#include "System/plGeneratedFileStream.h"

#include "System/plSystemTools.h"
#include "ostra/TemporaryName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The client data must be the address of a std::vector<std::string>, as SetUp passes it, because
// the cast checks nothing. The text is copied into a string, so it outlives the caller's buffer.
void CollectMessage(const char* m, const char*, bool&, void* cd)
{
  static_cast<std::vector<std::string>*>(cd)->push_back(m);
}

// Streams opened loudly or quietly, committed by Close or by the destructor.
struct CloseCase
{
  // Passed as the second constructor argument of the stream.
  bool quiet;
  bool explicitClose;
} const closeCases[] = { { false, true }, { false, false }, { true, true } };

class GeneratedFileStream : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/plgfsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    // The callback keeps the address of a member, so TearDown has to unset it before the fixture
    // is destroyed.
    plSystemTools::SetErrorCallback(&CollectMessage, &this->Messages);
  }
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    // The error flag is static state that would otherwise carry over into the next test, and
    // CloseThenDestroyKeepsTheFirstCommit expects it to be clear.
    plSystemTools::ResetErrorFlags();
    std::filesystem::remove_all(this->Dir);
  }

  std::string Path(const char* name) const { return this->Dir + "/" + name; }

  static std::string Read(std::string const& path)
  {
    // A file that cannot be opened reads as an empty string. The binary mode keeps the bytes as
    // they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // zlib hands back a plain file unchanged when reading, so a match here does not prove that the
  // file was compressed. The Compression test therefore also compares the raw bytes.
  static std::string Gunzip(std::string const& path)
  {
    gzFile gf = gzopen(path.c_str(), "rb");
    if (!gf) {
      return "<not gzip>";
    }
    std::string text;
    char buf[256];
    int n;
    // gzread returns 0 at the end and a negative value on an error. Either one ends the loop, and
    // the text read so far is kept.
    while ((n = gzread(gf, buf, sizeof(buf))) > 0) {
      text.append(buf, static_cast<size_t>(n));
    }
    gzclose(gf);
    return text;
  }

  // The names left in the directory, sorted.
  std::vector<std::string> Listing() const
  {
    std::vector<std::string> names;
    for (auto const& e : std::filesystem::directory_iterator(this->Dir)) {
      names.push_back(e.path().filename().string());
    }
    // The directory iterator gives no fixed order, so the names are sorted to make comparisons
    // with a literal list stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Whether text begins with a temporary name of this process for dest
  // followed by tail: dest, ".plimo-", the mark, "-", the process id, "-",
  // a count, "-", 16 random hexadecimal digits, ".tmp".
  static bool StartsWithTemporary(std::string const& text,
                                  std::string const& dest,
                                  std::string const& tail = "")
  {
    // The closing "-" belongs to the head, so that process id 12 does not match a name made by
    // process 123.
    std::string head = dest + ".plimo-" +
      plsys::TemporaryName::SystemMark() + "-" + std::to_string(getpid()) +
      "-";
    if (text.compare(0, head.size(), head) != 0) {
      return false;
    }
    // Finds the end of the count. With a head of 30 characters followed by "12-", digits becomes
    // 32. A value equal to the head's size means that there is no count, and npos means that the
    // text ends within it.
    std::string::size_type digits = text.find_first_not_of("0123456789",
                                                           head.size());
    if (digits == head.size() || digits == std::string::npos ||
        text[digits] != '-') {
      return false;
    }
    std::string::size_type random = digits + 1;
    std::string rest = ".tmp" + tail;
    // The first character that is not a hexadecimal digit must stand exactly 16 places on, so 15
    // or 17 digits fail. A match also proves that random + 16 lies inside the text, which keeps
    // the compare below from throwing. Text after the tail is ignored, which lets callers pass a
    // whole message.
    return text.find_first_not_of("0123456789abcdef", random) ==
      random + 16 &&
      text.compare(random + 16, rest.size(), rest) == 0;
  }

  static void SetOldTime(std::string const& path)
  {
    // The first entry is the access time and the second the modification time, both in seconds and
    // nanoseconds.
    struct timespec ts[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0);
  }

  // Gives -1 for a file that cannot be examined. That also differs from the old time, so a check
  // for "changed" needs a separate check that the file is there.
  static time_t MTime(std::string const& path)
  {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
  }

  std::string Dir;
  std::vector<std::string> Messages;
};

TEST_F(GeneratedFileStream, WritesTemporaryThenReplacesOnClose)
{
  // The directory "out" does not exist yet, so opening the stream has to create it.
  std::string dest = this->Path("out/a.txt");
  plGeneratedFileStream os(dest.c_str());
  ASSERT_TRUE(os);
  os << "x";
  // Without the flush the text could still be in the stream's buffer when the temporary is read
  // below.
  os.flush();
  std::vector<std::string> written;
  for (auto const& e : std::filesystem::directory_iterator(this->Path("out"))) {
    written.push_back(e.path().string());
  }
  // One entry, and that one a temporary, also shows that the destination does not exist before the
  // commit.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(StartsWithTemporary(written[0], dest)) << written[0];
  EXPECT_EQ(Read(written[0]), "x");
  EXPECT_TRUE(os.Close());
  EXPECT_FALSE(os.WriteFailed());
  EXPECT_EQ(Read(dest), "x");
  EXPECT_FALSE(std::filesystem::exists(written[0]));
  EXPECT_TRUE(this->Messages.empty());
}

// Both streams are open at once in one process, so their names can differ only in the count and
// the random digits. With a shared temporary the first Close would take away what the second had
// written. The later commit wins.
TEST_F(GeneratedFileStream, TwoWritersOfOneFileKeepTheirOwnTemporaries)
{
  std::string dest = this->Path("a.txt");
  plGeneratedFileStream first(dest.c_str());
  plGeneratedFileStream second(dest.c_str());
  first << "first";
  second << "second and longer";
  EXPECT_TRUE(first.Close());
  EXPECT_EQ(Read(dest), "first");
  EXPECT_TRUE(second.Close());
  EXPECT_EQ(Read(dest), "second and longer");
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(GeneratedFileStream, FailedWriteKeepsTheOldFileAndIsReported)
{
  // As when the disk fills up: the stream goes bad while writing.
  std::string dest = this->Path("a.txt");
  // The unnamed ofstream is destroyed at the end of the statement, so "old" is on disk before the
  // loop starts.
  std::ofstream(dest) << "old";
  for (CloseCase const& c : closeCases) {
    // Messages and flag are cleared in each round because the checks below expect exactly one
    // message from that round alone.
    this->Messages.clear();
    plSystemTools::ResetErrorFlags();
    {
      plGeneratedFileStream os(dest.c_str(), c.quiet);
      os << "new";
      os.setstate(std::ios::badbit);
      if (c.explicitClose) {
        // After a failed Close the destructor still runs at the end of the block, and it must not
        // report the failure a second time.
        EXPECT_FALSE(os.Close());
        EXPECT_TRUE(os.WriteFailed());
      }
    }
    EXPECT_EQ(Read(dest), "old");
    EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });
    // Quiet is for the opening only.
    EXPECT_EQ(this->Messages,
              std::vector<std::string>{ "Plimo Error: Cannot write file \"" +
                                        dest + "\"" });
    EXPECT_TRUE(plSystemTools::GetErrorFlag());
  }
}

TEST_F(GeneratedFileStream, CopyIfDifferent)
{
  std::string dest = this->Path("a.txt");
  std::ofstream(dest) << "same";
  // A time far in the past makes a replacement visible even if the whole test runs within one
  // second.
  SetOldTime(dest);

  {
    plGeneratedFileStream os(dest.c_str());
    os.SetCopyIfDifferent(true);
    os << "same";
    // False here means that nothing was replaced, not that something failed: no message appears
    // and the temporary is gone.
    EXPECT_FALSE(os.Close());
  }
  EXPECT_EQ(MTime(dest), 1000000000);
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });

  {
    plGeneratedFileStream os(dest.c_str());
    os.SetCopyIfDifferent(true);
    os << "changed";
    EXPECT_TRUE(os.Close());
  }
  EXPECT_EQ(Read(dest), "changed");
  EXPECT_NE(MTime(dest), 1000000000);
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });

  // With no destination to compare with, the content counts as different and the destructor
  // commits it.
  std::string fresh = this->Path("b.txt");
  {
    plGeneratedFileStream os(fresh.c_str());
    os.SetCopyIfDifferent(true);
    os << "new";
  }
  EXPECT_EQ(Read(fresh), "new");
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(GeneratedFileStream, UnopenableTemporaryLeavesNothing)
{
  // A regular file stands where the destination's directory should be.
  std::ofstream(this->Path("file")) << "f";
  std::string dest = this->Path("file/a.txt");
  {
    plGeneratedFileStream os(dest.c_str());
    EXPECT_FALSE(os);
    os << "lost";
    // Neither the lost write nor the two commits add a message, so the two counted below both come
    // from the opening.
    EXPECT_FALSE(os.Close());
    EXPECT_TRUE(os.WriteFailed());
  }
  ASSERT_EQ(this->Messages.size(), 2u);
  std::string opening = "Plimo Error: Cannot open file for write: ";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(this->Messages[0].rfind(opening, 0), 0u) << this->Messages[0];
  EXPECT_TRUE(
    StartsWithTemporary(this->Messages[0].substr(opening.size()), dest))
    << this->Messages[0];
  EXPECT_EQ(this->Messages[1].rfind("Plimo Error: : System Error: ", 0), 0u)
    << this->Messages[1];
  EXPECT_NE(this->Messages[1], "Plimo Error: : System Error: ");
  EXPECT_FALSE(std::filesystem::exists(dest));

  this->Messages.clear();
  plGeneratedFileStream quiet(dest.c_str(), true);
  EXPECT_FALSE(quiet);
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(GeneratedFileStream, TemporaryThatCannotBeOpenedIsReportedOnce)
{
  // A file stands where the destination's directory goes, so the
  // temporary file can be neither made nor opened; no commit, explicit or
  // at destruction, says more than the opening did.
  std::string dest = this->Path("f/a.txt");
  std::ofstream(this->Path("f")) << "in the way";
  std::string const prefix = "Plimo Error: Cannot open file for write: ";
  for (CloseCase const& c : closeCases) {
    this->Messages.clear();
    {
      plGeneratedFileStream os(dest.c_str(), c.quiet);
      EXPECT_FALSE(os);
      os << "lost";
      if (c.explicitClose) {
        EXPECT_FALSE(os.Close());
        EXPECT_TRUE(os.WriteFailed());
      }
    }
    // A quiet opening stays silent through the commit as well, whereas a write that fails after a
    // good opening is reported even for a quiet stream.
    if (c.quiet) {
      EXPECT_TRUE(this->Messages.empty());
    } else {
      ASSERT_EQ(this->Messages.size(), 2u);
      EXPECT_EQ(this->Messages[0].compare(0, prefix.size(), prefix), 0);
      EXPECT_TRUE(StartsWithTemporary(this->Messages[0].substr(prefix.size()),
                                      dest));
      EXPECT_EQ(this->Messages[1],
                "Plimo Error: : System Error: Not a directory");
    }
    EXPECT_EQ(this->Listing(), std::vector<std::string>{ "f" });
  }
}

TEST_F(GeneratedFileStream, Compression)
{
  std::string dest = this->Path("r.xml");
  {
    plGeneratedFileStream os(dest.c_str());
    os.SetCompression(true);
    os << "<r/>\n";
  }
  EXPECT_EQ(Gunzip(dest + ".gz"), "<r/>\n");
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "r.xml.gz" });

  {
    plGeneratedFileStream os(dest.c_str());
    os.SetCompression(true);
    // Keeps the destination's own name while the content is still compressed.
    os.SetCompressionExtraExtension(false);
    os << "<s/>\n";
    EXPECT_TRUE(os.Close());
  }
  EXPECT_EQ(Gunzip(dest), "<s/>\n");
  EXPECT_NE(Read(dest), "<s/>\n");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(this->Listing(),
            (std::vector<std::string>{ "r.xml", "r.xml.gz" }));
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(GeneratedFileStream, NullNameReplacesNothing)
{
  std::string dest = this->Path("a.txt");
  plGeneratedFileStream os(dest.c_str());
  os << "x";
  // Without a name there is nothing to commit to, so Close returns false and the temporary is
  // removed.
  os.SetName(nullptr);
  EXPECT_FALSE(os.Close());
  EXPECT_TRUE(this->Listing().empty());
}

TEST_F(GeneratedFileStream, SetNameRedirectsTheCommit)
{
  std::string first = this->Path("first.txt");
  std::string second = this->Path("second.txt");
  plGeneratedFileStream os(first.c_str());
  os << "x";
  // The temporary was already made for the first name. Only the target of the rename changes, so
  // first.txt never appears.
  os.SetName(second.c_str());
  EXPECT_TRUE(os.Close());
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "second.txt" });
}

TEST_F(GeneratedFileStream, CloseThenDestroyKeepsTheFirstCommit)
{
  std::string dest = this->Path("a.txt");
  {
    plGeneratedFileStream os(dest.c_str());
    os << "first";
    EXPECT_TRUE(os.Close());
    // Changes the file behind the closed stream, so a second commit by the destructor would show
    // as a lost edit.
    std::ofstream(dest) << "edited after close";
  }
  EXPECT_EQ(Read(dest), "edited after close");
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });
  // The destructor's commit has nothing to do and reports nothing.
  EXPECT_TRUE(this->Messages.empty());
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
}

TEST_F(GeneratedFileStream, FailedRenameIsReported)
{
  // A non-empty directory cannot be replaced by a file.
  std::string dest = this->Path("d");
  std::filesystem::create_directories(dest + "/inner");
  {
    plGeneratedFileStream os(dest.c_str());
    os << "x";
    // Close returns true although the rename fails. The failure shows in the message and, for the
    // quiet stream below, in WriteFailed.
    EXPECT_TRUE(os.Close());
  }
  ASSERT_EQ(this->Messages.size(), 1u);
  std::string renaming = "Plimo Error: Cannot rename \"";
  ASSERT_EQ(this->Messages[0].rfind(renaming, 0), 0u) << this->Messages[0];
  // The tail covers the text up to the colon after the destination. The system's reason that
  // follows is left unchecked.
  EXPECT_TRUE(StartsWithTemporary(this->Messages[0].substr(renaming.size()),
                                  dest, "\" to \"" + dest + "\": "))
    << this->Messages[0];
  {
    plGeneratedFileStream quiet(dest.c_str(), true);
    quiet << "x";
    EXPECT_TRUE(quiet.Close());
    EXPECT_TRUE(quiet.WriteFailed());
  }
  EXPECT_EQ(this->Messages.size(), 2u);
  this->Messages.resize(1);
  EXPECT_TRUE(std::filesystem::is_directory(dest));
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "d" });

  this->Messages.clear();
  {
    plGeneratedFileStream os(dest.c_str());
    os.SetCompression(true);
    os.SetCompressionExtraExtension(false);
    os << "x";
  }
  ASSERT_EQ(this->Messages.size(), 1u);
  ASSERT_EQ(this->Messages[0].rfind(renaming, 0), 0u) << this->Messages[0];
  EXPECT_TRUE(StartsWithTemporary(this->Messages[0].substr(renaming.size()),
                                  dest, "\" to \"" + dest + "\": "))
    << this->Messages[0];
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "d" });
}

TEST_F(GeneratedFileStream, DefaultConstructedThenOpenedBinary)
{
  std::string dest = this->Path("bin.dat");
  plGeneratedFileStream os;
  os.Open(dest.c_str(), false, true);
  ASSERT_TRUE(os);
  // The length is given because the data holds a zero byte, at which the << operator would stop.
  os.write("a\0b", 3);
  EXPECT_TRUE(os.Close());
  EXPECT_EQ(Read(dest), std::string("a\0b", 3));
}

} // namespace

// Memory running out in the middle of a file unwinds past its stream: the
// old file stays whole and the temporary goes.
TEST_F(GeneratedFileStream, UnwindingKeepsTheOldFile)
{
  std::string dest = this->Path("a.txt");
  std::ofstream(dest) << "old";
  try {
    plGeneratedFileStream os(dest.c_str());
    os << "half of the ";
    // The stream was constructed before the throw, so its destructor runs during the unwinding and
    // must drop the half-written text instead of committing it.
    throw std::bad_alloc();
  } catch (std::bad_alloc const&) {
  }
  EXPECT_EQ(Read(dest), "old");
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });
  // A stream opened and closed by a destructor while an exception unwinds
  // commits as usual.
  struct WritesWhenDestroyed
  {
    std::string Dest;
    ~WritesWhenDestroyed()
    {
      plGeneratedFileStream os(this->Dest.c_str());
      os << "new";
    }
  };
  try {
    // Here the stream is both made and destroyed during the unwinding, so the mere presence of an
    // exception in flight must not be enough to cancel a commit.
    WritesWhenDestroyed writer{ dest };
    throw std::bad_alloc();
  } catch (std::bad_alloc const&) {
  }
  EXPECT_EQ(Read(dest), "new");
  EXPECT_EQ(this->Listing(), std::vector<std::string>{ "a.txt" });
  EXPECT_TRUE(this->Messages.empty());
}
