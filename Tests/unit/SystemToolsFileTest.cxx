/*
 * Runs the file functions of SystemTools against real files, folders, links and pipes, in a
 * TempDir of the test's own wherever something is written. Results are checked on disk as well as
 * by return value, partly through direct system calls such as stat. A fixed old modification time
 * often serves as a marker: if it survives a call, the file was not rewritten. The copy tests lead
 * from plain copies to sources that change during the copy, which a callback brings about. The
 * physical path tests first resolve the temporary folder itself, so that a link above it cannot
 * disturb the expected texts.
 */
#include "SystemToolsTestSupport.h"

#include "ostra/Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

using plsys::SystemTools;
using sttest::ReadFile;
using sttest::TempDir;
using sttest::WriteFile;

namespace {

unsigned long Mode(const std::string& path)
{
  struct stat st;
  // The mask drops the file type bits. A failed stat gives 0, which the callers can tell from a
  // copy because they expect other modes. stat follows links, so this is the mode of the target.
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the modification time to whole seconds plus nanoseconds.
void SetMTime(const std::string& path, time_t sec, long nsec)
{
  struct timespec times[2];
  // The first entry is the access time, the second the modification time; only the latter gets the
  // nanoseconds.
  times[0].tv_sec = sec;
  times[0].tv_nsec = 0;
  times[1].tv_sec = sec;
  times[1].tv_nsec = nsec;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(SystemToolsFile, ExistenceAndKinds)
{
  TempDir tmp;
  std::string file = tmp / "f";
  std::string dir = tmp / "d";
  std::string dirLink = tmp / "dl";
  std::string fileLink = tmp / "fl";
  WriteFile(file, "abc");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_TRUE(SystemTools::CreateSymlink(dir.c_str(), dirLink.c_str()));
  // The relative target "f" is looked up from the folder of the link, not from the current
  // directory.
  ASSERT_TRUE(SystemTools::CreateSymlink("f", fileLink.c_str()));

  EXPECT_FALSE(SystemTools::FileExists(""));
  EXPECT_FALSE(SystemTools::FileExists(nullptr));
  EXPECT_FALSE(SystemTools::FileExists((tmp / "missing").c_str()));
  EXPECT_TRUE(SystemTools::FileExists(file.c_str()));
  EXPECT_TRUE(SystemTools::FileExists(dir.c_str()));
  // With true as second argument a folder no longer counts, while a regular file still does.
  EXPECT_FALSE(SystemTools::FileExists(dir.c_str(), true));
  EXPECT_TRUE(SystemTools::FileExists(file.c_str(), true));

  EXPECT_TRUE(SystemTools::FileIsDirectory("/"));
  EXPECT_TRUE(SystemTools::FileIsDirectory((dir + "/").c_str()));
  // FileIsDirectory looks through a link, whereas FileIsSymlink below looks at the link itself.
  EXPECT_TRUE(SystemTools::FileIsDirectory(dirLink.c_str()));
  EXPECT_FALSE(SystemTools::FileIsDirectory(""));
  EXPECT_FALSE(SystemTools::FileIsDirectory(file.c_str()));

  EXPECT_TRUE(SystemTools::FileIsSymlink(dirLink.c_str()));
  EXPECT_TRUE(SystemTools::FileIsSymlink(fileLink.c_str()));
  EXPECT_FALSE(SystemTools::FileIsSymlink(dir.c_str()));
  EXPECT_FALSE(SystemTools::FileIsSymlink((tmp / "missing").c_str()));

  std::string target;
  EXPECT_TRUE(SystemTools::ReadSymlink(fileLink.c_str(), target));
  EXPECT_EQ(target, "f");
  EXPECT_FALSE(SystemTools::ReadSymlink(file.c_str(), target));
  // A target longer than the first buffer comes whole.
  std::string longTarget(3000, 'x');
  std::string longLink = tmp / "long";
  // The target does not have to exist, as only the text stored in the link is read back.
  ASSERT_EQ(symlink(longTarget.c_str(), longLink.c_str()), 0);
  EXPECT_TRUE(SystemTools::ReadSymlink(longLink.c_str(), target));
  EXPECT_EQ(target, longTarget);
  // Both sides are resolved, since the temporary folder may itself lie below a link.
  EXPECT_EQ(SystemTools::GetRealPath(fileLink.c_str()),
            SystemTools::GetRealPath(file.c_str()));
  // A path that cannot be resolved comes back unchanged, with its ".." still in it.
  EXPECT_EQ(SystemTools::GetRealPath("/no/such/x/../y"), "/no/such/x/../y");

  EXPECT_TRUE(SystemTools::SameFile(file.c_str(), fileLink.c_str()));
  EXPECT_FALSE(SystemTools::SameFile(file.c_str(), dir.c_str()));
  // Two paths are not the same file when one of them does not exist.
  EXPECT_FALSE(SystemTools::SameFile(file.c_str(), (tmp / "m").c_str()));

  EXPECT_EQ(SystemTools::FileLength(file.c_str()), 3u);
  // Length and times have no separate error value: 0 also stands for an empty file or the epoch,
  // so a caller that must know has to ask FileExists.
  EXPECT_EQ(SystemTools::FileLength((tmp / "missing").c_str()), 0u);
  EXPECT_EQ(SystemTools::ModifiedTime((tmp / "missing").c_str()), 0);
  EXPECT_EQ(SystemTools::CreationTime((tmp / "missing").c_str()), 0);
  EXPECT_GT(SystemTools::CreationTime(file.c_str()), 0);
}

// Times in nanoseconds, before the epoch too, round the file; a time
// without a value leaves that one as it was.
TEST(SystemToolsFile, GetAndSetFileTimes)
{
  TempDir tmp;
  std::string f = tmp / "f";
  WriteFile(f, "f");
  // The rows run in order on one file, so the expected values build on the row before. In the
  // third row only the modification time is given, and the access time is still the -1 of the
  // second.
  struct
  {
    std::optional<long long> Access;
    std::optional<long long> Modified;
    long long AccessAfter;
    long long ModifiedAfter;
  } const cases[] = {
    { 1000000000123456789LL, 5, 1000000000123456789LL, 5 },
    { -1, -315619199500000000LL, -1, -315619199500000000LL },
    { std::nullopt, 7, -1, 7 },
    { 0, std::nullopt, 0, 7 },
    { std::nullopt, std::nullopt, 0, 7 },
  };
  for (auto const& c : cases) {
    SystemTools::FileTimes set;
    set.Access = c.Access;
    set.Modified = c.Modified;
    ASSERT_TRUE(SystemTools::SetFileTimes(f.c_str(), set));
    SystemTools::FileTimes got;
    ASSERT_TRUE(SystemTools::GetFileTimes(f.c_str(), got));
    // An optional without a value is unequal to any number, so a time that was not filled in fails
    // here too.
    EXPECT_EQ(got.Access, c.AccessAfter);
    EXPECT_EQ(got.Modified, c.ModifiedAfter);
  }
  SystemTools::FileTimes none;
  EXPECT_FALSE(SystemTools::GetFileTimes((tmp / "none").c_str(), none));
  // Fails for a file that does not exist even though no time is given to set.
  EXPECT_FALSE(SystemTools::SetFileTimes((tmp / "none").c_str(), none));
}

TEST(SystemToolsFile, UnreadableFileIsMissing)
{
  // Root may read a file whatever its permission bits say, so the checks below would not hold.
  if (sttest::RunningAsRoot()) {
    GTEST_SKIP() << "every file is readable for root";
  }
  TempDir tmp;
  std::string file = tmp / "secret";
  WriteFile(file, "x");
  // Write permission alone is left. FileExists asks whether the file can be read, and so says no
  // for a file that is there.
  ASSERT_EQ(chmod(file.c_str(), 0200), 0);
  EXPECT_FALSE(SystemTools::FileExists(file.c_str()));
  EXPECT_FALSE(SystemTools::SetPermissions(file.c_str(), 0644));
  EXPECT_FALSE(SystemTools::Touch(file.c_str(), true));
  unsigned long mode = 0;
  // Reading the mode needs no permission on the file itself. The unchanged 0200 also shows that
  // the refused SetPermissions had no effect.
  EXPECT_TRUE(SystemTools::GetPermissions(file.c_str(), mode));
  EXPECT_EQ(mode & 0777, 0200u);
}

TEST(SystemToolsFile, Times)
{
  TempDir tmp;
  std::string a = tmp / "a";
  std::string b = tmp / "b";
  WriteFile(a, "a");
  WriteFile(b, "b");
  // Both files share the same second, so only a comparison that includes the nanoseconds can tell
  // them apart.
  SetMTime(a, 1000000000, 100);
  SetMTime(b, 1000000000, 200);
  // 7 is none of the possible results, so a call that does not write its result is noticed.
  int result = 7;
  EXPECT_TRUE(SystemTools::FileTimeCompare(a.c_str(), b.c_str(), &result));
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(SystemTools::FileTimeCompare(b.c_str(), a.c_str(), &result));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(SystemTools::FileTimeCompare(a.c_str(), a.c_str(), &result));
  EXPECT_EQ(result, 0);
  // Now b has more nanoseconds but the earlier second. The seconds decide, and a is the newer
  // file.
  SetMTime(b, 999999999, 900);
  EXPECT_TRUE(SystemTools::FileTimeCompare(a.c_str(), b.c_str(), &result));
  EXPECT_EQ(result, 1);
  result = 7;
  EXPECT_FALSE(
    SystemTools::FileTimeCompare(a.c_str(), (tmp / "m").c_str(), &result));
  // On failure the result is 0, the same as for equal times, so the return value has to be checked
  // first.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SystemTools::ModifiedTime(a.c_str()), 1000000000);

  // The cast cuts the current time to whole seconds, as ModifiedTime gives them, so the touched
  // time cannot fall below it. The two seconds above allow for a slow run.
  long before = static_cast<long>(SystemTools::GetTime());
  EXPECT_TRUE(SystemTools::Touch(a.c_str(), false));
  long mtime = SystemTools::ModifiedTime(a.c_str());
  EXPECT_GE(mtime, before);
  EXPECT_LE(mtime, before + 2);
  // With false a file that is not there is a failure; with true it is created empty, but its
  // folder is not.
  EXPECT_FALSE(SystemTools::Touch((tmp / "none").c_str(), false));
  EXPECT_TRUE(SystemTools::Touch((tmp / "new").c_str(), true));
  EXPECT_EQ(ReadFile(tmp / "new"), "");
  EXPECT_FALSE(SystemTools::Touch((tmp / "nodir/new").c_str(), true));

  // A touched file is never older than one written just before: make
  // compares the times to the nanosecond.
  std::string written = tmp / "written";
  WriteFile(written, "x");
  EXPECT_TRUE(SystemTools::Touch(a.c_str(), false));
  EXPECT_TRUE(
    SystemTools::FileTimeCompare(written.c_str(), a.c_str(), &result));
  // Equal times are accepted, because the clock behind file times may not move between two calls.
  EXPECT_NE(result, 1);
}

TEST(SystemToolsFile, Permissions)
{
  TempDir tmp;
  std::string file = tmp / "f";
  WriteFile(file, "x");
  EXPECT_TRUE(SystemTools::SetPermissions(file.c_str(), 0751));
  // The odd start value shows that the call really writes the mode. It is set again below to show
  // that a failing call does not.
  unsigned long mode = 12345;
  EXPECT_TRUE(SystemTools::GetPermissions(file.c_str(), mode));
  EXPECT_TRUE(S_ISREG(mode)) << "the whole mode word, type bits included";
  EXPECT_EQ(mode & 07777, 0751u);
  mode = 12345;
  EXPECT_FALSE(SystemTools::GetPermissions((tmp / "m").c_str(), mode));
  EXPECT_FALSE(SystemTools::GetPermissions(nullptr, mode));
  EXPECT_EQ(mode, 12345u);
  EXPECT_FALSE(SystemTools::SetPermissions((tmp / "m").c_str(), 0644));
  EXPECT_FALSE(SystemTools::SetPermissions(nullptr, 0644));
}

TEST(SystemToolsFile, MakeDirectory)
{
  TempDir tmp;
  // The relative paths below resolve inside the temporary folder only while this guard is in
  // effect.
  sttest::CwdGuard cwd(tmp.Path);
  ASSERT_TRUE(cwd.Ok);
  EXPECT_TRUE(SystemTools::MakeDirectory("a/b/c"));
  EXPECT_TRUE(SystemTools::FileIsDirectory("a/b/c"));
  // A folder that already exists is a success, so the call can be repeated.
  EXPECT_TRUE(SystemTools::MakeDirectory("a/b/c"));
  // Backslashes count as separators here, and one at the end is ignored.
  EXPECT_TRUE(SystemTools::MakeDirectory("a\\b\\d\\"));
  EXPECT_TRUE(SystemTools::FileIsDirectory("a/b/d"));
  EXPECT_TRUE(SystemTools::MakeDirectory((tmp / "abs/x").c_str()));
  EXPECT_TRUE(SystemTools::FileIsDirectory((tmp / "abs/x").c_str()));

  WriteFile("file", "x");
  // A regular file in the middle of the path blocks the folders below it.
  EXPECT_FALSE(SystemTools::MakeDirectory("file/b/c"));
  // An existing regular file is not a directory: no success.
  EXPECT_FALSE(SystemTools::MakeDirectory("file"));
  EXPECT_FALSE(SystemTools::MakeDirectory(""));
  EXPECT_FALSE(SystemTools::MakeDirectory(nullptr));
}

TEST(SystemToolsFile, CopyFileAlways)
{
  TempDir tmp;
  std::string src = tmp / "src.txt";
  // The distinct end shows whether the last bytes arrived, not just the repeated filling.
  WriteFile(src, std::string(10000, 'q') + "end");
  ASSERT_EQ(chmod(src.c_str(), 0750), 0);

  std::string dir = tmp / "dest";
  ASSERT_TRUE(SystemTools::MakeDirectory(dir.c_str()));
  // The destination is a folder, so the file name of the source is appended. The permission bits
  // go along.
  EXPECT_TRUE(SystemTools::CopyFileAlways(src.c_str(), (dir + "/").c_str()));
  EXPECT_EQ(ReadFile(dir + "/src.txt"), ReadFile(src));
  EXPECT_EQ(Mode(dir + "/src.txt"), 0750u);

  // Missing parents are created.
  std::string deep = tmp / "x/y/copy";
  EXPECT_TRUE(SystemTools::CopyFileAlways(src.c_str(), deep.c_str()));
  EXPECT_EQ(ReadFile(deep), ReadFile(src));

  // Onto itself: nothing happens.
  EXPECT_TRUE(SystemTools::CopyFileAlways(src.c_str(), src.c_str()));
  EXPECT_EQ(ReadFile(src), std::string(10000, 'q') + "end");

  // A link in the destination's place is replaced, its target untouched.
  std::string other = tmp / "other";
  std::string link = tmp / "link";
  WriteFile(other, "other");
  // Writing through the link would change "other". Afterwards the name must belong to a regular
  // file of its own.
  ASSERT_TRUE(SystemTools::CreateSymlink(other.c_str(), link.c_str()));
  EXPECT_TRUE(SystemTools::CopyFileAlways(src.c_str(), link.c_str()));
  EXPECT_FALSE(SystemTools::FileIsSymlink(link.c_str()));
  EXPECT_EQ(ReadFile(link), ReadFile(src));
  EXPECT_EQ(ReadFile(other), "other");

  EXPECT_FALSE(
    SystemTools::CopyFileAlways((tmp / "none").c_str(), (tmp / "n2").c_str()));
  // A source that cannot be read must not leave an empty destination behind.
  EXPECT_FALSE(SystemTools::FileExists((tmp / "n2").c_str()));
}

// The copy is made beside the destination and renamed over it: the mode
// and times asked for, no temporary file left, whatever the outcome.
TEST(SystemToolsFile, CopyFileIntoPlace)
{
  TempDir tmp;
  std::string src = tmp / "src.bin";
  std::string data;
  for (int i = 0; i < 300000; ++i) {
    // Since 31 * i repeats every 256 bytes, i / 977 shifts the pattern now and then, so that a
    // block copied to the wrong place does not look right by chance.
    data.push_back(static_cast<char>(i * 31 + i / 977));
  }
  WriteFile(src, data);
  // Set after writing, because writing moves the modification time.
  SetMTime(src, 1000000000, 600000000);
  std::string dest = tmp / "dest.bin";
  WriteFile(dest, "old");
  SystemTools::CopyOptions options;
  options.Mode = 0640;
  options.SourceTimes = true;
  SystemTools::CopyStep step = SystemTools::CopyWrite;
  EXPECT_TRUE(SystemTools::CopyFileIntoPlace(src.c_str(), dest, options, &step));
  // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
  EXPECT_TRUE(ReadFile(dest) == data);
  EXPECT_EQ(Mode(dest), 0640u);
  // To the nanosecond: a copy made in the second its source was written
  // must not look older than what was built from the source since.
  EXPECT_EQ(SystemTools::GetFileStatus(dest.c_str(), true).ModifiedNanoseconds,
            1000000000600000000LL);

  // A pseudo file whose size says nothing is copied through a buffer.
  std::string version = ReadFile("/proc/version");
  // On a system without this file the text is empty and the part is skipped.
  if (!version.empty()) {
    std::string copy = tmp / "version";
    EXPECT_TRUE(SystemTools::CopyFileIntoPlace("/proc/version", copy,
                                               SystemTools::CopyOptions()));
    EXPECT_EQ(ReadFile(copy), version);
  }

  // Failures name their step and leave the destination as it was.
  EXPECT_FALSE(SystemTools::CopyFileIntoPlace(
    (tmp / "missing").c_str(), dest, SystemTools::CopyOptions(), &step));
  EXPECT_EQ(step, SystemTools::CopyReadSource);
  std::string dir = tmp / "dir";
  // A file cannot be renamed over a folder, so this copy gets as far as its last step. That is the
  // point where a finished temporary file would be left behind.
  ASSERT_TRUE(SystemTools::MakeDirectory((dir + "/inside").c_str()));
  EXPECT_FALSE(SystemTools::CopyFileIntoPlace(src.c_str(), dir,
                                              SystemTools::CopyOptions(),
                                              &step));
  EXPECT_EQ(step, SystemTools::CopyRename);
  EXPECT_TRUE(SystemTools::FileIsDirectory((dir + "/inside").c_str()));
  EXPECT_TRUE(ReadFile(dest) == data);
  // Only the files made here remain.
  plsys::Directory listing;
  ASSERT_TRUE(listing.Load(tmp.Path));
  std::set<std::string> names;
  for (unsigned long i = 0; i < listing.GetNumberOfFiles(); ++i) {
    names.insert(listing.GetFile(i));
  }
  // This copy exists only where /proc/version could be read, so it is taken out before the
  // comparison.
  names.erase("version");
  EXPECT_EQ(names,
            (std::set<std::string>{ ".", "..", "dest.bin", "dir", "src.bin" }));
}

namespace {

// Changes the source of a copy once it is open: cut or grown to Size
// bytes, or with Size -1 written over in place at its size, its status
// time moved on (the clock is asked until it has).
struct SourceChange
{
  std::string Path;
  off_t Size;
  // Static, so that it fits a plain function pointer; the object arrives through context. A failed
  // ASSERT leaves only this function, and the copy that called it goes on.
  static void Change(void* context)
  {
    SourceChange* change = static_cast<SourceChange*>(context);
    if (change->Size >= 0) {
      // Growing fills the new part with zero bytes. The changed size is enough to show the change,
      // so no status time is needed.
      ASSERT_EQ(truncate(change->Path.c_str(), change->Size), 0);
      return;
    }
    struct stat before;
    struct stat after;
    ASSERT_EQ(stat(change->Path.c_str(), &before), 0);
    // The file clock moves in steps, so a first write can get the same status time as before.
    // Writing again after a short sleep, until the time differs, makes the change visible.
    do {
      // Opened without O_TRUNC, so the size stays the same throughout and the status time is what
      // gives the change away.
      int fd = open(change->Path.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      std::string data(static_cast<size_t>(before.st_size), 'n');
      ASSERT_EQ(write(fd, data.data(), data.size()),
                static_cast<ssize_t>(data.size()));
      close(fd);
      ASSERT_EQ(stat(change->Path.c_str(), &after), 0);
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
             after.st_ctim.tv_nsec == before.st_ctim.tv_nsec &&
             usleep(1000) == 0);
  }
};

} // namespace

// A source cut short, grown or written over at its size while it is
// copied fails the copy, which leaves the destination as it was and no
// temporary file: beside it, and in place, where nothing is written.
TEST(SystemToolsFile, CopyOfAChangingSource)
{
  TempDir tmp;
  std::string src = tmp / "src.bin";
  std::string dest = tmp / "dest.bin";
  for (bool inPlace : { false, true }) {
    // From 300000 bytes the source is emptied, cut to a third, doubled, or rewritten at the same
    // size.
    for (off_t size : { off_t(0), off_t(100000), off_t(600000), off_t(-1) }) {
      SCOPED_TRACE(std::to_string(size) + (inPlace ? " in place" : ""));
      // Both files are written again for each round, since the round before has changed the
      // source.
      WriteFile(src, std::string(300000, 'd'));
      WriteFile(dest, "old");
      SourceChange change = { src, size };
      SystemTools::CopyOptions options;
      options.SourceMode = true;
      // The callback changes the source after it has been opened; a change made earlier would
      // simply be copied. change must live until the copy returns.
      options.SourceOpened = &SourceChange::Change;
      options.SourceOpenedContext = &change;
      SystemTools::CopyStep step = SystemTools::CopyWrite;
      // Cleared first, so that EIO can only come from this copy.
      errno = 0;
      EXPECT_FALSE(
        inPlace
          ? SystemTools::CopyFileInPlace(src.c_str(), dest, options, &step)
          : SystemTools::CopyFileIntoPlace(src.c_str(), dest, options, &step));
      EXPECT_EQ(step, SystemTools::CopySourceChanged);
      EXPECT_EQ(errno, EIO);
      EXPECT_EQ(ReadFile(dest), "old");
      plsys::Directory listing;
      ASSERT_TRUE(listing.Load(tmp.Path));
      // The four entries are ".", "..", src.bin and dest.bin.
      EXPECT_EQ(listing.GetNumberOfFiles(), 4u) << "a temporary file is left";
    }
  }
  // Left alone, the source is copied whole, in place into the same file.
  WriteFile(src, std::string(300000, 'd'));
  struct stat before;
  struct stat after;
  ASSERT_EQ(stat(dest.c_str(), &before), 0);
  SystemTools::CopyOptions options;
  options.Mode = 0640;
  EXPECT_TRUE(SystemTools::CopyFileInPlace(src.c_str(), dest, options));
  ASSERT_EQ(stat(dest.c_str(), &after), 0);
  EXPECT_TRUE(ReadFile(dest) == std::string(300000, 'd'));
  // The same inode shows that the content went into the existing file. A rename would put a new
  // file under the name.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // A destination that does not exist yet is created.
  EXPECT_TRUE(SystemTools::CopyFileInPlace(src.c_str(), tmp / "new.bin",
                                           options));
  EXPECT_EQ(ReadFile(tmp / "new.bin"), ReadFile(src));
}

// A copy of a named pipe, a socket or a device is refused at once.
TEST(SystemToolsFile, CopyOfASpecialFile)
{
  TempDir tmp;
  std::string fifo = tmp / "fifo";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  WriteFile(tmp / "dest", "old");
  // Opening a pipe without a writer blocks, and /dev/zero has no end. If the copy tried either,
  // the signal would end the process after 20 seconds instead of letting it hang.
  alarm(20);
  for (const char* source : { fifo.c_str(), "/dev/zero" }) {
    SystemTools::CopyStep step = SystemTools::CopyWrite;
    EXPECT_FALSE(
      SystemTools::CopyFileAlways(source, (tmp / "dest").c_str(), &step));
    EXPECT_EQ(step, SystemTools::CopySpecialSource) << source;
    EXPECT_EQ(ReadFile(tmp / "dest"), "old");
  }
  // Cancels the timer, which would otherwise strike during a later test.
  alarm(0);
}

TEST(SystemToolsFile, FilesDifferAndCopyIfDifferent)
{
  TempDir tmp;
  std::string a = tmp / "a";
  std::string b = tmp / "b";
  std::string e1 = tmp / "e1";
  std::string e2 = tmp / "e2";
  std::string big = std::string(5000, 'x');
  // Both files have 5001 bytes and differ only in the last one, so neither the size nor the first
  // block gives the answer.
  WriteFile(a, big + "1");
  WriteFile(b, big + "2");
  WriteFile(e1, "");
  WriteFile(e2, "");
  EXPECT_TRUE(SystemTools::FilesDiffer(a.c_str(), b.c_str()));
  EXPECT_FALSE(SystemTools::FilesDiffer(a.c_str(), a.c_str()));
  EXPECT_FALSE(SystemTools::FilesDiffer(e1.c_str(), e2.c_str()));
  EXPECT_TRUE(SystemTools::FilesDiffer(a.c_str(), e1.c_str()));
  // A file that is not there differs from one that is, on either side.
  EXPECT_TRUE(SystemTools::FilesDiffer(a.c_str(), (tmp / "m").c_str()));
  EXPECT_TRUE(SystemTools::FilesDiffer((tmp / "m").c_str(), a.c_str()));

  std::string same = tmp / "same";
  WriteFile(same, big + "1");
  // Copying would bring a new time, so the old one proves that an equal file was not written.
  SetMTime(same, 1000000000, 0);
  EXPECT_TRUE(SystemTools::CopyFileIfDifferent(a.c_str(), same.c_str()));
  EXPECT_EQ(SystemTools::ModifiedTime(same.c_str()), 1000000000);
  EXPECT_TRUE(SystemTools::CopyFileIfDifferent(b.c_str(), same.c_str()));
  EXPECT_EQ(ReadFile(same), big + "2");

  std::string dir = tmp / "dir";
  ASSERT_TRUE(SystemTools::MakeDirectory(dir.c_str()));
  WriteFile(dir + "/a", big + "1");
  SetMTime(dir + "/a", 1000000000, 0);
  // The folder stands for the file "a" in it. With false as last argument an equal file is not
  // written again.
  EXPECT_TRUE(SystemTools::CopyAFile(a.c_str(), dir.c_str(), false));
  EXPECT_EQ(SystemTools::ModifiedTime((dir + "/a").c_str()), 1000000000);
  EXPECT_TRUE(SystemTools::CopyAFile(b.c_str(), dir.c_str(), false));
  EXPECT_EQ(ReadFile(dir + "/b"), big + "2");
  EXPECT_TRUE(SystemTools::CopyAFile(b.c_str(), (dir + "/a").c_str(), true));
  EXPECT_EQ(ReadFile(dir + "/a"), big + "2");
}

TEST(SystemToolsFile, CopyAndRemoveDirectory)
{
  TempDir tmp;
  std::string src = tmp / "src";
  ASSERT_TRUE(SystemTools::MakeDirectory((src + "/sub/deeper").c_str()));
  WriteFile(src + "/top", "top");
  WriteFile(src + "/sub/deeper/leaf", "leaf");
  // A named pipe, and a link to a device, are skipped and never opened.
  ASSERT_EQ(0, mkfifo((src + "/sub/fifo").c_str(), 0600));
  ASSERT_TRUE(SystemTools::CreateSymlink("/dev/zero",
                                         (src + "/zero").c_str()));
  std::string dst = tmp / "dst";
  std::vector<std::string> skipped;
  EXPECT_TRUE(SystemTools::CopyADirectory(src.c_str(), dst.c_str(), true,
                                          skipped));
  EXPECT_EQ(ReadFile(dst + "/top"), "top");
  EXPECT_EQ(ReadFile(dst + "/sub/deeper/leaf"), "leaf");
  // The order in which a folder lists its entries is not fixed.
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped,
            (std::vector<std::string>{ src + "/sub/fifo", src + "/zero" }));
  EXPECT_FALSE(SystemTools::GetFileStatus((dst + "/sub/fifo").c_str(), false)
                 .Exists);
  EXPECT_FALSE(SystemTools::GetFileStatus((dst + "/zero").c_str(), false)
                 .Exists);

  // A source folder that does not exist is no error: the destination is created empty.
  EXPECT_TRUE(SystemTools::CopyADirectory((tmp / "nosrc").c_str(),
                                          (tmp / "emptydst").c_str(), false,
                                          skipped));
  EXPECT_TRUE(SystemTools::FileIsDirectory((tmp / "emptydst").c_str()));
  WriteFile(tmp / "plainfile", "x");
  // A regular file where the destination folder should be makes the copy fail.
  EXPECT_FALSE(SystemTools::CopyADirectory(
    src.c_str(), (tmp / "plainfile").c_str(), true, skipped));

  // A link out of the tree goes, its target stays.
  std::string outside = tmp / "outside";
  ASSERT_TRUE(SystemTools::MakeDirectory(outside.c_str()));
  WriteFile(outside + "/keep", "keep");
  // Removal has to delete this link itself. Following it would delete the file "keep" outside the
  // tree.
  ASSERT_TRUE(SystemTools::CreateSymlink(outside.c_str(),
                                         (dst + "/link").c_str()));
  // Entries of a folder without write permission cannot be deleted by an ordinary user, so the
  // removal has to change the mode first.
  ASSERT_EQ(chmod((dst + "/sub/deeper").c_str(), 0555), 0);
  EXPECT_TRUE(SystemTools::RemoveADirectory(dst.c_str()));
  EXPECT_FALSE(SystemTools::FileExists(dst.c_str()));
  EXPECT_EQ(ReadFile(outside + "/keep"), "keep");
  // Gone already, as another removal would leave it.
  EXPECT_TRUE(SystemTools::RemoveADirectory((tmp / "gone").c_str()));
  EXPECT_TRUE(SystemTools::RemoveADirectory((tmp / "gone/below").c_str()));

  EXPECT_TRUE(SystemTools::RemoveFile((src + "/top").c_str()));
  // Unlike RemoveADirectory, RemoveFile fails when the file is already gone.
  EXPECT_FALSE(SystemTools::RemoveFile((src + "/top").c_str()));
}

TEST(SystemToolsFile, DirectoryRelations)
{
  struct Case
  {
    const char* subdir;
    const char* dir;
    bool expected;
  };
  // Whole names are compared, so "/ab" is not in "/a". A folder is not a subdirectory of itself,
  // and an empty folder contains nothing. A backslash separates names here, which it does not in
  // RelatePath below.
  const Case cases[] = {
    { "/a/b/c", "/a", true },  { "/a/b", "/a/", true },
    { "/a", "/a", false },     { "/ab", "/a", false },
    { "/a/b", "/", true },     { "a/b", "a", true },
    { "/a/b", "", false },     { "/a\\b", "/a", true },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::IsSubDirectory(c.subdir, c.dir), c.expected)
      << c.subdir << " in " << c.dir;
  }
  EXPECT_EQ(SystemTools::GetParentDirectory("/a/b/"), "/a");
  EXPECT_EQ(SystemTools::GetParentDirectory("/a"), "/");
}

// Links of the existing part are resolved name by name, ".." is taken from
// the folder reached, and only the part that does not exist is text.
TEST(SystemToolsFile, PhysicalPath)
{
  TempDir tmp;
  std::string t = SystemTools::GetRealPath(tmp.Path.c_str());
  ASSERT_EQ(mkdir((t + "/real").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((t + "/real/deep").c_str(), 0755), 0);
  WriteFile(t + "/real/f", "");
  // The links make textual and real parents differ: alias leads to real, l back to the folder
  // itself, down two levels deeper, real/up to the top again, and loop to itself.
  ASSERT_EQ(symlink("real", (t + "/alias").c_str()), 0);
  ASSERT_EQ(symlink(".", (t + "/l").c_str()), 0);
  ASSERT_EQ(symlink("real/deep", (t + "/down").c_str()), 0);
  ASSERT_EQ(symlink(t.c_str(), (t + "/real/up").c_str()), 0);
  ASSERT_EQ(symlink("loop", (t + "/loop").c_str()), 0);
  struct Case
  {
    std::string Path;
    std::string Physical;
  };
  // down leads to real/deep, so down/.. is real and not the folder that holds the link. In
  // l/l/real/../alias/a/../b the links end in real, a does not exist and is cancelled by the ".."
  // behind it, and b remains: real/b. After gone/.. the path exists again, so alias is resolved. A
  // link that loops is kept as text, and a backslash is an ordinary character.
  const Case cases[] = {
    { t + "/alias/nonexist/x", t + "/real/nonexist/x" },
    { t + "/l/l/real/../alias/a/../b", t + "/real/b" },
    { t + "/down/..", t + "/real" },
    { t + "/down/../f", t + "/real/f" },
    { t + "/real/up/alias/./f/", t + "/real/f" },
    { t + "/gone/../alias", t + "/real" },
    { t + "/gone/../../" + t.substr(t.rfind('/') + 1) + "/down", t + "/real/deep" },
    { t + "/real/f/x/../y", t + "/real/f/y" },
    { t + "/loop/a", t + "/loop/a" },
    { t + "/a\\b", t + "/a\\b" },
    { "//" + t.substr(1) + "//alias", t + "/real" },
    { "/..", "/" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(SystemTools::GetPhysicalPath(c.Path), c.Physical) << c.Path;
  }
  // An existing path gives what the system's resolution gives.
  EXPECT_EQ(SystemTools::GetPhysicalPath(t + "/l/down/../up/alias"),
            SystemTools::GetRealPath((t + "/l/down/../up/alias").c_str()));
  // The second argument is the folder from which a relative path starts.
  EXPECT_EQ(SystemTools::GetPhysicalPath("alias/x", t), t + "/real/x");
  {
    sttest::CwdGuard cwd(t + "/down");
    ASSERT_TRUE(cwd.Ok);
    // The current directory was entered through a link, so ".." has to start from real/deep, the
    // folder behind it.
    EXPECT_EQ(SystemTools::GetPhysicalPath("../f"), t + "/real/f");
    EXPECT_EQ(SystemTools::GetPhysicalPath(""), t + "/real/deep");
  }
}

// The folders as the system finds them, the last name kept: a link there
// stays the link, and a last "." or ".." goes with its folder.
TEST(SystemToolsFile, PhysicalEntryPath)
{
  TempDir tmp;
  std::string t = SystemTools::GetRealPath(tmp.Path.c_str());
  ASSERT_EQ(mkdir((t + "/real").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((t + "/real/deep").c_str(), 0755), 0);
  ASSERT_EQ(symlink("real", (t + "/alias").c_str()), 0);
  ASSERT_EQ(symlink("real/deep", (t + "/down").c_str()), 0);
  struct Case
  {
    std::string Path;
    std::string Entry;
  };
  // The last name is kept even with "/" or "/." behind it, so alias stays alias, while an alias in
  // the middle becomes real. In down/../.. the first ".." leads from real/deep to real and the
  // second to the top folder.
  const Case cases[] = {
    { t + "/alias/deep", t + "/real/deep" },
    { t + "/alias", t + "/alias" },
    { t + "/alias/", t + "/alias" },
    { t + "/alias/.", t + "/alias" },
    { t + "/down/..", t + "/real" },
    { t + "/down/../..", t },
    { t + "/alias/gone/x", t + "/real/gone/x" },
    { "/", "/" },
    { "/..", "/" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(SystemTools::GetPhysicalEntryPath(c.Path), c.Entry) << c.Path;
  }
  EXPECT_EQ(SystemTools::GetPhysicalEntryPath("alias/deep", t),
            t + "/real/deep");
  sttest::CwdGuard cwd(t + "/down");
  ASSERT_TRUE(cwd.Ok);
  EXPECT_EQ(SystemTools::GetPhysicalEntryPath("x"), t + "/real/deep/x");
  EXPECT_EQ(SystemTools::GetPhysicalEntryPath("."), t + "/real/deep");
}

TEST(SystemToolsFile, PathRelations)
{
  struct Case
  {
    const char* Path;
    const char* Folder;
    SystemTools::PathRelation Textual;
  };
  // In the textual relation double slashes and "." drop out, but ".." counts as a name, so
  // "/a/../b" lies below "/a". A relative path is unrelated to an absolute one, and an empty
  // folder holds nothing, not even an empty path.
  const Case cases[] = {
    { "/a/b", "/a", SystemTools::PathBelowFolder },
    { "/a", "/a/", SystemTools::PathIsFolder },
    { "/a//b/.", "/a/./", SystemTools::PathBelowFolder },
    { "/ab", "/a", SystemTools::PathOutside },
    { "/a", "/a/b", SystemTools::PathOutside },
    { "/a", "/", SystemTools::PathBelowFolder },
    { "/", "/", SystemTools::PathIsFolder },
    { "/a/../b", "/a", SystemTools::PathBelowFolder },
    { "/a/..", "/", SystemTools::PathBelowFolder },
    { "a/b", "a", SystemTools::PathBelowFolder },
    { "../a", "..", SystemTools::PathBelowFolder },
    { "a", "/a", SystemTools::PathOutside },
    { "/a\\b", "/a", SystemTools::PathOutside },
    { "/a", "", SystemTools::PathOutside },
    { "", "", SystemTools::PathOutside },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(SystemTools::RelatePath(c.Path, c.Folder, SystemTools::Textual),
              c.Textual)
      << c.Path << " against " << c.Folder;
  }
  // A link in the middle, or a ".." after one, passes the text only.
  TempDir tmp;
  std::string t = SystemTools::GetRealPath(tmp.Path.c_str());
  ASSERT_EQ(mkdir((t + "/tree").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((t + "/outside").c_str(), 0755), 0);
  // The target is relative to the folder of the link, so tree/out leads to the folder outside next
  // to the tree.
  ASSERT_EQ(symlink("../outside", (t + "/tree/out").c_str()), 0);
  ASSERT_EQ(symlink(".", (t + "/tree/here").c_str()), 0);
  std::string tree = t + "/tree";
  EXPECT_TRUE(SystemTools::LiesInside(tree + "/out/x", tree,
                                      SystemTools::Textual));
  EXPECT_FALSE(SystemTools::LiesInside(tree + "/out/x", tree,
                                       SystemTools::Physical));
  // out leads to the outside folder and ".." from there to its parent, so x lies beside the tree,
  // although the text seems to stay in it.
  EXPECT_FALSE(SystemTools::LiesInside(tree + "/out/../x", tree,
                                       SystemTools::Physical));
  EXPECT_EQ(SystemTools::RelatePath(tree + "/here/here", tree,
                                    SystemTools::Physical),
            SystemTools::PathIsFolder);
  // The folder is resolved too: tree/out/ is the outside folder, and the new name lies below it.
  EXPECT_EQ(SystemTools::RelatePath(t + "/outside/new",
                                    tree + "/out/", SystemTools::Physical),
            SystemTools::PathBelowFolder);
}

TEST(SystemToolsFile, FolderAndName)
{
  // An empty folder adds no slash, as "/n" would be a name in the root.
  EXPECT_EQ(SystemTools::JoinFolderAndName("", "n"), "n");
  EXPECT_EQ(SystemTools::JoinFolderAndName("/", "n"), "/n");
  EXPECT_EQ(SystemTools::JoinFolderAndName("a/", "n"), "a/n");
  EXPECT_EQ(SystemTools::JoinFolderAndName("a", "n"), "a/n");
  // A backslash is part of the folder's name, so a slash is still added.
  EXPECT_EQ(SystemTools::JoinFolderAndName("a\\", "n"), "a\\/n");
  EXPECT_EQ(SystemTools::GetLiteralFilenamePath("n"), "");
  EXPECT_EQ(SystemTools::GetLiteralFilenamePath("/n"), "/");
  EXPECT_EQ(SystemTools::GetLiteralFilenamePath("a\\b/n"), "a\\b");
  // With a slash or "/." behind it the system would follow the link, so these endings are cut off
  // to name the link itself.
  for (const char* form : { "lnk", "lnk/", "lnk//", "lnk/.", "lnk/./", "lnk/./." }) {
    EXPECT_EQ(SystemTools::GetEntryPath(form), "lnk") << form;
  }
  EXPECT_EQ(SystemTools::GetEntryPath("/"), "/");
  EXPECT_EQ(SystemTools::GetEntryPath("/."), "/");
  EXPECT_EQ(SystemTools::GetEntryPath("./"), ".");
  // ".." leads to another folder, so unlike "." it cannot be cut off.
  EXPECT_EQ(SystemTools::GetEntryPath("lnk/.."), "lnk/..");
  EXPECT_EQ(SystemTools::GetEntryPath("a.b."), "a.b.");
}

TEST(SystemToolsFile, WorkingDirectoryAndMisc)
{
  TempDir tmp;
  std::string sub = tmp / "sub";
  ASSERT_TRUE(SystemTools::MakeDirectory(sub.c_str()));
  {
    sttest::CwdGuard cwd(tmp.Path);
    ASSERT_TRUE(cwd.Ok);
    EXPECT_EQ(SystemTools::ChangeDirectory("sub"), 0);
    // The folder is reported with its links resolved, so the expected side is resolved as well.
    EXPECT_EQ(SystemTools::GetCurrentWorkingDirectory(false),
              SystemTools::GetRealPath(sub.c_str()));
    EXPECT_EQ(SystemTools::ChangeDirectory("no-such-dir"), -1);
  }
  EXPECT_EQ(SystemTools::GetMaximumFilePathLength(), 1024u);
  // Set right before the call, because any system call in between could change errno.
  errno = ENOENT;
  EXPECT_EQ(SystemTools::GetLastSystemError(), strerror(ENOENT));
  std::string value = "kept";
  // Here the registry functions fail and leave the caller's value as it was.
  EXPECT_FALSE(SystemTools::ReadRegistryValue("HKEY_X;v", value));
  EXPECT_EQ(value, "kept");
  EXPECT_FALSE(SystemTools::WriteRegistryValue("HKEY_X;v", "1"));
  EXPECT_FALSE(SystemTools::DeleteRegistryValue(
    "HKEY_X;v", SystemTools::KeyWOW64_64));
}
