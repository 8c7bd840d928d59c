/*
 * Runs the tar functions of plSystemTools on real archives and checks what lands on disk, on
 * stdout and in the error callback. The fixture builds a small tree in a temporary directory and
 * makes that the current directory, so relative names in the tests resolve there. Extraction tests
 * then move into or write to a subdirectory "x", which keeps results apart from the originals.
 * Created archives are also read back with libarchive directly or with the system's tar, so the
 * writer is not judged by its own reader alone.
 */
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Matches the callback type of SetErrorCallback; cd must be the vector registered with it. The
// bool is left as the caller set it.
void CollectMessage(const char* m, const char*, bool&, void* cd)
{
  static_cast<std::vector<std::string>*>(cd)->push_back(m);
}

std::string ReadFile(std::string const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool Exists(std::string const& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Entry names of an archive and the compression the reader found.
struct Contents
{
  // Stays -1 when the archive cannot be opened, which differs from ARCHIVE_FILTER_NONE.
  int Filter = -1;
  std::vector<std::string> Names;
};

// Stops at the first header that does not return ARCHIVE_OK, be it the end or an error, so a
// damaged archive gives a shorter list and no failure here.
Contents ReadNames(std::string const& file)
{
  Contents c;
  struct archive* a = archive_read_new();
  archive_read_support_filter_all(a);
  archive_read_support_format_all(a);
  if (archive_read_open_filename(a, file.c_str(), 10240) == ARCHIVE_OK) {
    struct archive_entry* e;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
      // The entry is reused for the next header, so the name is copied into the vector now.
      c.Names.push_back(archive_entry_pathname(e));
    }
    // Must be asked before the archive is freed.
    c.Filter = archive_filter_code(a, 0);
  }
  archive_read_free(a);
  return c;
}

class Tar : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char tmpl[] = "/tmp/pltarXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Root = tmpl;
    this->OldCwd = std::filesystem::current_path();
    std::filesystem::current_path(this->Root);
    std::filesystem::create_directories("dir/sub");
    // The temporary streams close at the end of each statement, so the contents are on disk before
    // they are archived.
    std::ofstream("top.txt") << "top\n";
    std::ofstream("dir/a.txt") << "hello\n";
    std::ofstream("dir/sub/b.txt") << "bee\n";
    // The link text is relative to the link's own directory, so dir/ln leads to dir/a.txt.
    ASSERT_EQ(symlink("a.txt", "dir/ln"), 0);
    // A fixed mode and time make the long listing of top.txt predictable whatever the umask. The
    // time is set after the write, which would otherwise change it.
    struct timespec ts[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(chmod("top.txt", 0644), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, "top.txt", ts, 0), 0);
    plSystemTools::SetErrorCallback(&CollectMessage, &this->Messages);
  }
  // The callback holds a pointer to Messages, so it is removed before the fixture goes away. The
  // error flags are static state and would carry over into the next test. The working directory is
  // restored before the tree is deleted.
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    plSystemTools::ResetErrorFlags();
    std::filesystem::current_path(this->OldCwd);
    std::filesystem::remove_all(this->Root);
  }

  std::string Root;
  std::filesystem::path OldCwd;
  std::vector<std::string> Messages;
};

// As a file list this selects the whole archive for ListTar and ExtractTar.
const std::vector<std::string> NoFiles;

TEST_F(Tar, CreateStoresRelativeNames)
{
  testing::internal::CaptureStdout();
  // The first path is absolute, yet it has to be stored as "top.txt"; "dir/" is walked
  // recursively.
  EXPECT_TRUE(plSystemTools::CreateTar(
    "out.tar", { this->Root + "/top.txt", "dir/" }, false, false, true));
  std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(this->Messages.empty());

  Contents c = ReadNames("out.tar");
  EXPECT_EQ(c.Filter, ARCHIVE_FILTER_NONE);
  ASSERT_EQ(c.Names.size(), 6u);
  EXPECT_EQ(c.Names[0], "top.txt");
  EXPECT_EQ(c.Names[1], "dir/");
  // Entries below dir come in the file system's order, so they are sorted before comparing. The
  // first two follow the order of the arguments.
  std::vector<std::string> rest(c.Names.begin() + 2, c.Names.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{ "dir/a.txt", "dir/ln",
                                             "dir/sub/", "dir/sub/b.txt" }));
  // The verbose run names every entry, without the directories' slash.
  std::string expected = "top.txt\ndir\n";
  for (std::string n : c.Names) {
    if (n.back() == '/') {
      n.pop_back();
    }
    EXPECT_NE(listed.find(n + "\n"), std::string::npos) << n;
  }
  // rfind with position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(listed.rfind(expected, 0), 0u) << listed;
}

TEST_F(Tar, CompressionChoice)
{
  struct Case
  {
    bool Gzip;
    bool Bzip2;
    int Filter;
  };
  // Gzip wins when both flags are set. The rounds write the same c.tar, so each also has to
  // replace the previous archive.
  for (Case c : { Case{ true, true, ARCHIVE_FILTER_GZIP },
                  Case{ true, false, ARCHIVE_FILTER_GZIP },
                  Case{ false, true, ARCHIVE_FILTER_BZIP2 },
                  Case{ false, false, ARCHIVE_FILTER_NONE } }) {
    EXPECT_TRUE(
      plSystemTools::CreateTar("c.tar", { "top.txt" }, c.Gzip, c.Bzip2, false));
    Contents read = ReadNames("c.tar");
    EXPECT_EQ(read.Filter, c.Filter) << c.Gzip << c.Bzip2;
    EXPECT_EQ(read.Names, std::vector<std::string>{ "top.txt" });
  }
}

TEST_F(Tar, CreateFailures)
{
  EXPECT_FALSE(plSystemTools::CreateTar("nodir/out.tar", { "top.txt" }, false,
                                        false, false));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Cannot open output file \"nodir/out.tar\": No such "
            "file or directory");

  this->Messages.clear();
  // A missing input makes the call fail with a single message, even though a valid file follows
  // it.
  EXPECT_FALSE(plSystemTools::CreateTar("out.tar", { "missing", "top.txt" },
                                        false, false, false));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].rfind(
              "Plimo Error: archive_read_disk_entry_from_file: ", 0),
            0u)
    << this->Messages[0];
}

TEST_F(Tar, ListNamesAndLongLines)
{
  ASSERT_TRUE(plSystemTools::CreateTar("out.tar", { "top.txt", "dir/ln" },
                                       false, false, false));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(plSystemTools::ListTar("out.tar", NoFiles, false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "top.txt\ndir/ln\n");

  testing::internal::CaptureStdout();
  EXPECT_TRUE(plSystemTools::ListTar("out.tar", NoFiles, true));
  std::string lines = testing::internal::GetCapturedStdout();

  // Owner and group depend on who runs the test, so they are looked up.
  struct passwd* pw = getpwuid(getuid());
  struct group* gr = getgrgid(getgid());
  ASSERT_TRUE(pw && gr);
  std::string owner = pw->pw_name;
  std::string group = gr->gr_name;
  // Holds the expected line for top.txt. Group and size share a column of at least 13 characters:
  // "users" leaves a width of 13 - 5 = 8 for the "4", while a group of 12 characters widens the
  // column to 14 and leaves 2.
  char buf[256];
  time_t old = 1000000000;
  char date[100];
  strftime(date, sizeof(date), "%e %b  %Y", localtime(&old));
  // The mode string ends in a blank where an ACL marker would go; the
  // archive keeps no link count.
  snprintf(buf, sizeof(buf), "-rw-r--r--  0 %-6s %s%*s %s top.txt\n",
           owner.c_str(), group.c_str(),
           static_cast<int>(std::max<size_t>(13, group.size() + 2) -
                            group.size()),
           "4", date);
  EXPECT_EQ(lines.substr(0, lines.find('\n') + 1), buf);
  std::string second = lines.substr(lines.find('\n') + 1);
  // The link's size and date are not compared, since SetUp fixes the time of top.txt alone.
  EXPECT_EQ(second.rfind("lrwxrwxrwx  0 " + owner + " ", 0), 0u) << second;
  EXPECT_NE(second.find(" dir/ln -> a.txt\n"), std::string::npos) << second;
}

TEST_F(Tar, ExtractRoundTrip)
{
  ASSERT_TRUE(plSystemTools::CreateTar("out.tar.gz", { "top.txt", "dir" },
                                       true, false, false));
  std::filesystem::create_directory("x");
  std::filesystem::current_path("x");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(plSystemTools::ExtractTar("../out.tar.gz", NoFiles, true));
  std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(this->Messages.empty());
  // "dir" was given without a slash but is stored with one. Later lines depend on directory order
  // and are left out.
  EXPECT_EQ(listed.rfind("x top.txt\nx dir/\n", 0), 0u) << listed;

  EXPECT_EQ(ReadFile("top.txt"), "top\n");
  EXPECT_EQ(ReadFile("dir/a.txt"), "hello\n");
  EXPECT_EQ(ReadFile("dir/sub/b.txt"), "bee\n");
  EXPECT_EQ(std::filesystem::read_symlink("dir/ln"), "a.txt");
  struct stat st;
  ASSERT_EQ(stat("top.txt", &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);

  // Extracting again over the existing files and link must succeed, and print nothing when not
  // verbose.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(plSystemTools::ExtractTar("../out.tar.gz", NoFiles, false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Tar, MissingArchive)
{
  EXPECT_FALSE(plSystemTools::ExtractTar("missing.tar", NoFiles, false));
  EXPECT_FALSE(plSystemTools::ListTar("missing.tar", NoFiles, false));
  ASSERT_EQ(this->Messages.size(), 2u);
  std::string prefix = "Plimo Error: Problem with archive_read_open_file(): ";
  EXPECT_EQ(this->Messages[0].rfind(prefix, 0), 0u) << this->Messages[0];
  // libarchive's own reason must follow the prefix.
  EXPECT_GT(this->Messages[0].size(), prefix.size());
}

// For a symbolic link data is the link target, otherwise the file's contents.
void AddEntry(struct archive* a, const char* name, mode_t type,
              const char* data)
{
  struct archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name);
  archive_entry_set_filetype(e, type);
  archive_entry_set_perm(e, 0644);
  if (type == AE_IFLNK) {
    archive_entry_set_symlink(e, data);
  } else {
    // The size goes into the header, so it has to be set before the header is written.
    archive_entry_set_size(e, static_cast<la_int64_t>(strlen(data)));
  }
  archive_write_header(a, e);
  if (type != AE_IFLNK) {
    archive_write_data(a, data, strlen(data));
  }
  archive_entry_free(e);
}

TEST_F(Tar, ExtractRefusesEntriesOutsideTheDirectory)
{
  // Lies inside Root, so TearDown removes it should extraction ever create it.
  std::string absolute = this->Root + "/abs-evil";
  {
    struct archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, "evil.tar");
    AddEntry(a, "../evil", AE_IFREG, "evil\n");
    AddEntry(a, absolute.c_str(), AE_IFREG, "evil\n");
    // The order matters: once "up" exists as a link to the parent, "up/evil2" would be written to
    // Root/evil2.
    AddEntry(a, "up", AE_IFLNK, "..");
    AddEntry(a, "up/evil2", AE_IFREG, "evil\n");
    AddEntry(a, "ok.txt", AE_IFREG, "ok\n");
    // Freeing also closes the archive, so the file is complete before it is extracted.
    archive_write_free(a);
  }
  std::filesystem::create_directory("x");
  std::filesystem::current_path("x");
  EXPECT_FALSE(plSystemTools::ExtractTar("../evil.tar", NoFiles, false));
  EXPECT_FALSE(Exists(this->Root + "/evil"));
  EXPECT_FALSE(Exists(absolute));
  EXPECT_FALSE(Exists(this->Root + "/evil2"));
  // The other entries are still extracted.
  EXPECT_EQ(ReadFile("ok.txt"), "ok\n");

  auto has = [&](std::string const& m) {
    return std::find(this->Messages.begin(), this->Messages.end(), m) !=
      this->Messages.end();
  };
  EXPECT_TRUE(has("Plimo Error: Current file:../evil"));
  EXPECT_TRUE(has("Plimo Error: Current file:" + absolute));
  EXPECT_TRUE(has("Plimo Error: Current file:up/evil2"));
  // The three refusals are "../evil", the absolute path and "up/evil2"; creating the link "up"
  // itself is not counted among them.
  EXPECT_EQ(std::count_if(this->Messages.begin(), this->Messages.end(),
                          [](std::string const& m) {
                            return m.rfind("Plimo Error: Problem with "
                                           "archive_write_header(): ",
                                           0) == 0;
                          }),
            3);
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(Tar, TruncatedArchiveEndsTheLoop)
{
  std::string big(200000, 'z');
  std::ofstream("big.bin") << big;
  ASSERT_TRUE(
    plSystemTools::CreateTar("big.tar", { "big.bin" }, false, false, false));
  // The cut falls inside the 200000 bytes of data, so the header still reads well and the failure
  // comes while copying the contents.
  std::filesystem::resize_file("big.tar", 50000);
  std::filesystem::create_directory("x");
  std::filesystem::current_path("x");
  EXPECT_FALSE(plSystemTools::ExtractTar("../big.tar", NoFiles, false));
  EXPECT_FALSE(this->Messages.empty());
}

TEST_F(Tar, SystemTarReadsTheArchive)
{
  // The shell returns a nonzero status when there is no tar to run, and the test is then skipped.
  if (std::system("tar --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no tar";
  }
  ASSERT_TRUE(
    plSystemTools::CreateTar("out.tgz", { "top.txt", "dir" }, true, false, false));
  std::filesystem::create_directory("x");
  ASSERT_EQ(std::system("tar -xzf out.tgz -C x"), 0);
  EXPECT_EQ(ReadFile("x/top.txt"), "top\n");
  EXPECT_EQ(ReadFile("x/dir/sub/b.txt"), "bee\n");
  EXPECT_EQ(std::filesystem::read_symlink("x/dir/ln"), "a.txt");
}

} // namespace
