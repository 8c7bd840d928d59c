#include "System/plArchiveWrite.h"

#include "LimitedBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct ReadEntry
{
  mode_t Type;
  std::string Data;
  std::string Link;
  // "uid:gid:user:group"
  std::string Owner;
  // The tar variant its header was read as.
  int Format;
  // The number of extended attributes recorded.
  int Attributes;
};

struct ReadBack
{
  bool Ok = false;
  int Filter = -1;
  int Format = -1;
  std::vector<std::string> Order;
  std::map<std::string, ReadEntry> Entries;
};

ReadBack ReadArchive(std::string const& bytes)
{
  ReadBack rb;
  struct archive* a = archive_read_new();
  archive_read_support_filter_all(a);
  archive_read_support_format_all(a);
  if (archive_read_open_memory(a, bytes.data(), bytes.size()) != ARCHIVE_OK) {
    archive_read_free(a);
    return rb;
  }
  struct archive_entry* e;
  int r;
  while ((r = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
    ReadEntry re;
    re.Type = archive_entry_filetype(e);
    if (const char* l = archive_entry_symlink(e)) {
      re.Link = l;
    }
    const char* user = archive_entry_uname(e);
    const char* group = archive_entry_gname(e);
    re.Owner = std::to_string(archive_entry_uid(e)) + ":" +
      std::to_string(archive_entry_gid(e)) + ":" + (user ? user : "") + ":" +
      (group ? group : "");
    re.Format = archive_format(a);
    re.Attributes = archive_entry_xattr_count(e);
    char buf[4096];
    la_ssize_t n;
    while ((n = archive_read_data(a, buf, sizeof(buf))) > 0) {
      re.Data.append(buf, static_cast<size_t>(n));
    }
    // The writers mark directories with a trailing slash.
    std::string name = archive_entry_pathname(e);
    if (!name.empty() && name.back() == '/') {
      name.pop_back();
    }
    rb.Order.push_back(name);
    rb.Entries[rb.Order.back()] = re;
  }
  rb.Ok = r == ARCHIVE_EOF;
  rb.Filter = archive_filter_code(a, 0);
  rb.Format = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
  archive_read_free(a);
  return rb;
}

class ArchiveWrite : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plarwXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    std::string top = this->Dir + "/dir";
    std::filesystem::create_directories(top + "/sub");
    std::ofstream(top + "/a.txt") << "hello\n";
    std::ofstream(top + "/empty");
    // Larger than one copy block, and not a multiple of it.
    for (int i = 0; i < 40000; ++i) {
      this->Big.push_back(static_cast<char>(i * 7));
    }
    std::ofstream(top + "/sub/big.bin", std::ios::binary) << this->Big;
    ASSERT_EQ(symlink("a.txt", (top + "/link").c_str()), 0);
    ASSERT_EQ(symlink("sub", (top + "/dirlink").c_str()), 0);
  }
  void TearDown() override { std::filesystem::remove_all(this->Dir); }

  std::string Dir;
  std::string Big;
};

// A zip read as a stream (behind a compression filter) cannot tell a link
// from a file: its link target then shows as the file's data.
void ExpectTree(ReadBack const& rb, std::string const& root,
                bool linksAsData)
{
  ASSERT_TRUE(rb.Ok);
  ASSERT_EQ(rb.Entries.size(), 7u);
  // A directory comes before its contents.
  EXPECT_EQ(rb.Order[0], root);
  auto at = [&](const char* name) -> ReadEntry const& {
    static ReadEntry none{ 0, "<missing>", "", "", 0, 0 };
    auto it = rb.Entries.find(root + name);
    return it == rb.Entries.end() ? none : it->second;
  };
  EXPECT_EQ(at("/a.txt").Data, "hello\n");
  EXPECT_EQ(at("/a.txt").Type, AE_IFREG);
  EXPECT_EQ(at("/empty").Data, "");
  EXPECT_EQ(at("/empty").Type, AE_IFREG);
  EXPECT_EQ(at("/sub").Type, AE_IFDIR);
  auto expectLink = [&](const char* name, const char* target) {
    ReadEntry const& e = at(name);
    if (linksAsData) {
      EXPECT_EQ(e.Data, target) << name;
    } else {
      EXPECT_EQ(e.Type, AE_IFLNK) << name;
      EXPECT_EQ(e.Link, target) << name;
    }
  };
  expectLink("/link", "a.txt");
  // A link to a directory is stored, not followed.
  expectLink("/dirlink", "sub");
  EXPECT_EQ(rb.Entries.count(root + "/dirlink/big.bin"), 0u);
}

struct RoundTripCase
{
  plArchiveWrite::Compress Compress;
  plArchiveWrite::Type Type;
  int Filter;
  int Format;
};

class ArchiveWriteRoundTrip
  : public ArchiveWrite
  , public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(ArchiveWriteRoundTrip, ReadsBackTheTree)
{
  RoundTripCase const& c = GetParam();
  std::ostringstream out;
  {
    plArchiveWrite a(out, c.Compress, c.Type);
    ASSERT_TRUE(a) << a.GetErrorText();
    EXPECT_TRUE(a.Add(this->Dir + "/dir/", this->Dir.size() + 1));
    EXPECT_EQ(a.GetErrorText(), "");
  }
  ReadBack rb = ReadArchive(out.str());
  EXPECT_EQ(rb.Filter, c.Filter);
  EXPECT_EQ(rb.Format, c.Format);
  ExpectTree(rb, "dir",
             c.Type == plArchiveWrite::Zip && c.Filter != ARCHIVE_FILTER_NONE);
  EXPECT_EQ(rb.Entries["dir/sub/big.bin"].Data, this->Big);
}

INSTANTIATE_TEST_SUITE_P(
  Kinds, ArchiveWriteRoundTrip,
  ::testing::Values(
    RoundTripCase{ plArchiveWrite::NoCompression, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_NONE, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::UnixCompress, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_COMPRESS, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::Gzip, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_GZIP, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::Bzip2, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_BZIP2, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::Lzma, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_LZMA, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::Xz, plArchiveWrite::PaxTar,
                   ARCHIVE_FILTER_XZ, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::Gzip, plArchiveWrite::GnuTar,
                   ARCHIVE_FILTER_GZIP, ARCHIVE_FORMAT_TAR },
    RoundTripCase{ plArchiveWrite::NoCompression, plArchiveWrite::Zip,
                   ARCHIVE_FILTER_NONE, ARCHIVE_FORMAT_ZIP },
    RoundTripCase{ plArchiveWrite::Gzip, plArchiveWrite::Zip,
                   ARCHIVE_FILTER_GZIP, ARCHIVE_FORMAT_ZIP },
    RoundTripCase{ plArchiveWrite::Bzip2, plArchiveWrite::Zip,
                   ARCHIVE_FILTER_BZIP2, ARCHIVE_FORMAT_ZIP },
    RoundTripCase{ plArchiveWrite::Xz, plArchiveWrite::Zip,
                   ARCHIVE_FILTER_XZ, ARCHIVE_FORMAT_ZIP }));

TEST_F(ArchiveWrite, PrefixSkipAndListing)
{
  std::ostringstream out;
  testing::internal::CaptureStdout();
  {
    plArchiveWrite a(out, plArchiveWrite::NoCompression);
    a.SetListEntries(true);
    // Skipping the whole top directory leaves its own entry out.
    std::string top = this->Dir + "/dir/sub";
    EXPECT_TRUE(a.Add(top, top.size() + 1, "pkg-1.0/"));
    EXPECT_TRUE(a.Add(this->Dir + "/dir/a.txt", this->Dir.size() + 1, "pkg-1.0/"));
  }
  std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(listed, "pkg-1.0/big.bin\npkg-1.0/dir/a.txt\n");
  ReadBack rb = ReadArchive(out.str());
  ASSERT_TRUE(rb.Ok);
  EXPECT_EQ(rb.Order,
            (std::vector<std::string>{ "pkg-1.0/big.bin", "pkg-1.0/dir/a.txt" }));
}

// The GNU form holds long and non-ASCII names with GNU records alone, no
// pax header; the root owner replaces the files' own.
TEST_F(ArchiveWrite, GnuTarOwnedByRoot)
{
  std::string longName = "dir/" + std::string(120, 'n') + "/\xc3\xa9.txt";
  std::string path = this->Dir + "/" + longName;
  std::filesystem::create_directories(
    std::filesystem::path(path).parent_path());
  std::ofstream(path) << "e\n";
  // Owned by another user also when the test runs as root.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  }
  std::ostringstream out;
  {
    plArchiveWrite a(out, plArchiveWrite::NoCompression,
                     plArchiveWrite::GnuTar);
    a.SetRootOwner(true);
    ASSERT_TRUE(a.Add(this->Dir + "/dir", this->Dir.size() + 1, "./"));
    ASSERT_TRUE(a.Close()) << a.GetErrorText();
  }
  ReadBack rb = ReadArchive(out.str());
  ASSERT_TRUE(rb.Ok);
  EXPECT_EQ(rb.Entries["./" + longName].Data, "e\n");
  for (auto const& entry : rb.Entries) {
    EXPECT_EQ(entry.second.Format, ARCHIVE_FORMAT_TAR_GNUTAR) << entry.first;
    EXPECT_EQ(entry.second.Owner, "0:0:root:root") << entry.first;
  }
}

// An archive records a file's extended attributes; one of plain entries
// leaves them out, as tar does unless asked.
TEST_F(ArchiveWrite, PlainEntriesLeaveAttributesOut)
{
  std::string path = this->Dir + "/dir/a.txt";
  if (setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the file system keeps no user attributes";
  }
  for (bool plain : { false, true }) {
    std::ostringstream out;
    {
      plArchiveWrite a(out, plArchiveWrite::NoCompression);
      a.SetPlainEntries(plain);
      ASSERT_TRUE(a.Add(path, this->Dir.size() + 1));
      ASSERT_TRUE(a.Close()) << a.GetErrorText();
    }
    ReadBack rb = ReadArchive(out.str());
    ASSERT_TRUE(rb.Ok);
    // The file system may keep attributes of its own beside the one set.
    int recorded = rb.Entries["dir/a.txt"].Attributes;
    EXPECT_TRUE(plain ? recorded == 0 : recorded >= 1) << recorded;
    EXPECT_EQ(rb.Entries["dir/a.txt"].Data, "hello\n");
  }
}

// Reading a file moves its access time; a writer told to keep it leaves it
// as it was, and still reads the data.
TEST_F(ArchiveWrite, KeepAccessTimesLeavesThemAlone)
{
  std::string path = this->Dir + "/dir/a.txt";
  auto accessed = [&](bool keep) {
    // Older than the change, so that even a relatime mount moves it.
    struct timespec times[2] = { { 1000, 0 }, { 2000, 0 } };
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    std::ostringstream out;
    {
      plArchiveWrite a(out, plArchiveWrite::NoCompression);
      a.SetKeepAccessTimes(keep);
      EXPECT_TRUE(a.Add(path, this->Dir.size() + 1));
      EXPECT_TRUE(a.Close()) << a.GetErrorText();
    }
    EXPECT_EQ(ReadArchive(out.str()).Entries["dir/a.txt"].Data, "hello\n");
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_atim.tv_sec;
  };
  if (accessed(false) == 1000) {
    GTEST_SKIP() << "the file system keeps no access times";
  }
  EXPECT_EQ(accessed(true), 1000);
}

TEST_F(ArchiveWrite, FirstErrorIsKept)
{
  std::ostringstream out;
  plArchiveWrite a(out, plArchiveWrite::NoCompression);
  std::string missing = this->Dir + "/missing";
  EXPECT_FALSE(a.Add(missing));
  EXPECT_FALSE(a);
  std::string first = a.GetErrorText();
  EXPECT_EQ(first.rfind("archive_read_disk_entry_from_file: ", 0), 0u)
    << first;
  EXPECT_FALSE(a.Add(this->Dir + "/dir/a.txt"));
  EXPECT_EQ(a.GetErrorText(), first);
}

TEST_F(ArchiveWrite, UnreadableFileIsReported)
{
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  std::string path = this->Dir + "/dir/a.txt";
  std::filesystem::permissions(path, std::filesystem::perms::none);
  std::ostringstream out;
  plArchiveWrite a(out, plArchiveWrite::NoCompression);
  EXPECT_FALSE(a.Add(path));
  EXPECT_EQ(a.GetErrorText(),
            "Error opening \"" + path + "\": Permission denied");
}

// The helper swaps a named pipe in for the file after the writer looked at
// it and before it opens it.  Opened by name without O_NONBLOCK, the pipe
// would hold the writer until a writer of the pipe came.
TEST_F(ArchiveWrite, PipeSwappedInIsRefusedWithoutWaiting)
{
  std::string path = this->Dir + "/dir/a.txt";
  std::string command = "timeout 60 " PLIMO_TEST_HELPER_DIR
                        "/archiveWriteSwap '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) {
    output.append(buf, n);
  }
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output,
            "Error opening \"" + path + "\": it is no longer a regular file\n");
}

TEST_F(ArchiveWrite, BadStreamFailsTheWrite)
{
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  plArchiveWrite a(out, plArchiveWrite::NoCompression);
  bool added = a && a.Add(this->Dir + "/dir/sub/big.bin");
  EXPECT_FALSE(added);
  EXPECT_FALSE(a.GetErrorText().empty());
}

// A gzip archive is compressed in parts beside the writer: files larger
// than a part read back whole, and a stream that goes bad fails the write
// of the part that meets it.
TEST_F(ArchiveWrite, GzipInManyParts)
{
  std::string large;
  for (unsigned int i = 0, x = 7; large.size() < 700000; ++i) {
    x = x * 1103515245 + 12345;
    large.push_back(static_cast<char>(i % 5 ? x >> 16 : '\n'));
  }
  std::ofstream(this->Dir + "/dir/sub/large.bin", std::ios::binary) << large;
  std::ostringstream out;
  {
    plArchiveWrite a(out, plArchiveWrite::Gzip);
    EXPECT_TRUE(a.Add(this->Dir + "/dir", this->Dir.size() + 1));
    EXPECT_EQ(a.GetErrorText(), "");
  }
  ReadBack rb = ReadArchive(out.str());
  ASSERT_TRUE(rb.Ok);
  EXPECT_EQ(rb.Filter, ARCHIVE_FILTER_GZIP);
  EXPECT_TRUE(rb.Entries["dir/sub/large.bin"].Data == large);
  EXPECT_EQ(rb.Entries["dir/sub/big.bin"].Data, this->Big);

  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  {
    plArchiveWrite a(bad, plArchiveWrite::Gzip);
    EXPECT_FALSE(a.Add(this->Dir + "/dir/sub/large.bin"));
    EXPECT_FALSE(a.GetErrorText().empty());
  }
  EXPECT_TRUE(bad.str().empty());
}

// Every compression of a tar archive, and the zip format.
const std::pair<plArchiveWrite::Compress, plArchiveWrite::Type> AllKinds[] = {
  { plArchiveWrite::NoCompression, plArchiveWrite::PaxTar },
  { plArchiveWrite::UnixCompress, plArchiveWrite::PaxTar },
  { plArchiveWrite::Gzip, plArchiveWrite::PaxTar },
  { plArchiveWrite::Bzip2, plArchiveWrite::PaxTar },
  { plArchiveWrite::Lzma, plArchiveWrite::PaxTar },
  { plArchiveWrite::Xz, plArchiveWrite::PaxTar },
  { plArchiveWrite::NoCompression, plArchiveWrite::Zip },
};

// A small archive reaches the stream only as it is closed: a failure of
// its last write shows in Close, not in Add.
TEST_F(ArchiveWrite, CloseTellsAFailedLastWrite)
{
  std::string file = this->Dir + "/dir/a.txt";
  for (auto const& kind : AllKinds) {
    SCOPED_TRACE(kind.first * 10 + kind.second);
    LimitedBuffer whole(static_cast<size_t>(-1));
    std::ostream wholeOut(&whole);
    {
      plArchiveWrite a(wholeOut, kind.first, kind.second);
      ASSERT_TRUE(a.Add(file, this->Dir.size() + 1));
      EXPECT_TRUE(a.Close()) << a.GetErrorText();
    }
    ASSERT_TRUE(ReadArchive(whole.Data).Ok);

    LimitedBuffer full(whole.Data.size() - 1);
    std::ostream fullOut(&full);
    plArchiveWrite a(fullOut, kind.first, kind.second);
    EXPECT_TRUE(a.Add(file, this->Dir.size() + 1));
    EXPECT_FALSE(a.Close());
    EXPECT_EQ(a.GetErrorText(),
              "cannot write the archive: No space left on device");
    EXPECT_FALSE(a.Close());
  }
}

// A write that fails while a large file goes in ends the archive there:
// the writer closes without writing past the failure (the library's
// compress filter used to write past its buffer) and keeps the reason.
TEST_F(ArchiveWrite, AFailedWriteEndsTheArchive)
{
  std::string noise;
  for (unsigned int x = 1; noise.size() < 600000;) {
    x = x * 1103515245 + 12345;
    noise.push_back(static_cast<char>(x >> 16));
  }
  std::string file = this->Dir + "/dir/noise.bin";
  std::ofstream(file, std::ios::binary) << noise;
  for (auto const& kind : AllKinds) {
    SCOPED_TRACE(kind.first * 10 + kind.second);
    LimitedBuffer part(200000);
    std::ostream out(&part);
    plArchiveWrite a(out, kind.first, kind.second);
    EXPECT_TRUE(a.Add(this->Dir + "/dir/a.txt", this->Dir.size() + 1));
    // bzip2 compresses in blocks larger than the file: its first write
    // comes as the writer closes.
    a.Add(file, this->Dir.size() + 1);
    EXPECT_FALSE(a.Close());
    EXPECT_EQ(a.GetErrorText(),
              "cannot write the archive: No space left on device");
    EXPECT_LE(part.Data.size(), 200000u);
  }
}

} // namespace
