/*
 * Tests the process, environment, version and file-time helpers of plSystemTools against the real
 * system. ReadLines runs a shell script and turns its output into pairs of pipe and line, which
 * the tests compare with tables. The file tests work on small files in a temporary directory and
 * read the results back with stat. Some scripts sleep to fix the order or timing of output, so
 * these tests take seconds.
 */
#include "System/plSystemTools.h"

#include "ostra/Process.h"
#include "ostra/Terminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

typedef std::vector<std::string> Strings;
typedef std::vector<std::pair<int, std::string>> Lines;

// Every line WaitForLine gives for the output of a shell script, ending
// with the final pipe identifier and an empty line.
Lines ReadLines(const char* script, double timeout = 10)
{
  // The argument array must end with a null pointer, which marks its end for the process library.
  const char* argv[] = { "/bin/sh", "-c", script, nullptr };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv);
  plsysProcess_Execute(cp);
  // Both buffers live outside the loop, so whatever WaitForLine leaves in them is there for the
  // next call.
  std::vector<char> out;
  std::vector<char> err;
  Lines lines;
  for (;;) {
    std::string line;
    int pipe = plSystemTools::WaitForLine(cp, line, timeout, out, err);
    lines.emplace_back(pipe, line);
    // Either result ends the loop: None when the output is finished, Timeout when nothing came in
    // time. Both are recorded first, so a test can tell them apart.
    if (pipe == plsysProcess_Pipe_None || pipe == plsysProcess_Pipe_Timeout) {
      break;
    }
  }
  // After a timeout the script may still be running, as with "sleep 5", so it is ended before the
  // process object goes.
  plsysProcess_Kill(cp);
  plsysProcess_Delete(cp);
  return lines;
}

const int OUT = plsysProcess_Pipe_STDOUT;
const int ERR = plsysProcess_Pipe_STDERR;
const int NONE = plsysProcess_Pipe_None;

// Compares whole "NAME=value" entries, so the right name with another value does not count.
bool Has(const Strings& env, const std::string& entry)
{
  for (const std::string& e : env) {
    if (e == entry) {
      return true;
    }
  }
  return false;
}

} // namespace

TEST(plSystemToolsWaitForLine, Lines)
{
  // A newline or a zero byte ends a line, and a carriage return before the newline is dropped even
  // if the two arrive a second apart. A line that is nothing but a carriage return keeps it, so
  // "\r\n\n" gives "\r" and then "". Text left at the end counts as a line. The sleep between the
  // two pipes makes their order certain.
  const struct
  {
    const char* Script;
    Lines Expected;
  } cases[] = {
    { "printf 'a\\r\\nb'", { { OUT, "a" }, { OUT, "b" }, { NONE, "" } } },
    { "printf '\\r\\n\\n'", { { OUT, "\r" }, { OUT, "" }, { NONE, "" } } },
    { "printf 'x\\000y\\n'", { { OUT, "x" }, { OUT, "y" }, { NONE, "" } } },
    { "printf 'a\\r'; sleep 1; printf '\\nb\\n'",
      { { OUT, "a" }, { OUT, "b" }, { NONE, "" } } },
    { "printf 'e1\\ne2' >&2",
      { { ERR, "e1" }, { ERR, "e2" }, { NONE, "" } } },
    { "printf 'tail\\r'", { { OUT, "tail" }, { NONE, "" } } },
    { "printf 'o\\n'; sleep 1; printf 'e\\n' >&2",
      { { OUT, "o" }, { ERR, "e" }, { NONE, "" } } },
    { "true", { { NONE, "" } } },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_EQ(ReadLines(c.Script), c.Expected);
  }
}

TEST(plSystemToolsWaitForLine, Timeout)
{
  // The wait is half a second and the script sleeps for five, so x arrives and the next call times
  // out with an empty line.
  Lines lines = ReadLines("printf 'x\\n'; sleep 5", 0.5);
  EXPECT_EQ(lines, (Lines{ { OUT, "x" }, { plsysProcess_Pipe_Timeout, "" } }));
}

TEST(plSystemToolsEnvironment, AppendAndRestore)
{
  Strings before = plSystemTools::GetEnvironmentVariables();
  // A null list changes nothing and still returns the current environment.
  EXPECT_EQ(plSystemTools::AppendEnv(nullptr), before);
  EXPECT_EQ(plSystemTools::GetEnvironmentVariables(), before);

  setenv("PLIMO_TEST_CHANGED", "old", 1);
  setenv("PLIMO_TEST_REMOVED", "kept", 1);
  unsetenv("PLIMO_TEST_ADDED");
  {
    // The closing brace of this block destroys the guard and restores the environment. The three
    // variables cover a changed, a removed and an added entry.
    plSystemTools::SaveRestoreEnvironment guard;
    Strings added = { "PLIMO_TEST_ADDED=new", "PLIMO_TEST_CHANGED=new" };
    // AppendEnv returns the environment from before the change, hence the old value in prior.
    Strings prior = plSystemTools::AppendEnv(&added);
    EXPECT_TRUE(Has(prior, "PLIMO_TEST_CHANGED=old"));
    EXPECT_STREQ(getenv("PLIMO_TEST_ADDED"), "new");
    EXPECT_STREQ(getenv("PLIMO_TEST_CHANGED"), "new");
    unsetenv("PLIMO_TEST_REMOVED");
  }
  EXPECT_EQ(getenv("PLIMO_TEST_ADDED"), nullptr);
  EXPECT_STREQ(getenv("PLIMO_TEST_CHANGED"), "old");
  EXPECT_STREQ(getenv("PLIMO_TEST_REMOVED"), "kept");
  // The environment belongs to the whole process, so the variables must not reach later tests.
  unsetenv("PLIMO_TEST_CHANGED");
  unsetenv("PLIMO_TEST_REMOVED");
}

TEST(plSystemToolsProcess, VersionCompare)
{
  typedef plSystemTools P;
  const struct
  {
    P::CompareOp Op;
    const char* Left;
    const char* Right;
    bool Result;
  } cases[] = {
    { P::LessThan, "2.6", "2.6.1", true },
    { P::GreaterThan, "2.6", "2.6.1", false },
    { P::EqualTo, "2.6", "2.6.1", false },
    { P::EqualTo, "2.8", "2.8.0.0", true },
    { P::LessThan, "2.8", "2.8.0.0", false },
    { P::GreaterThan, "10.0", "9.9", true },
    { P::LessThan, "10.0", "9.9", false },
    { P::EqualTo, "1.2.3.4.5", "1.2.3.4.9", true },
    { P::EqualTo, "1.x", "1", true },
    { P::LessThan, "", "0.0.0.1", true },
    { P::EqualTo, "4294967295", "4294967295.0", true },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Left) + " ? " + c.Right);
    EXPECT_EQ(plSystemTools::VersionCompare(c.Op, c.Left, c.Right), c.Result);
  }
}

TEST(plSystemToolsProcess, IsPathToFramework)
{
  // The path must be absolute and end in ".framework". A framework inside another one is refused
  // too.
  EXPECT_TRUE(plSystemTools::IsPathToFramework("/L/Foo.framework"));
  EXPECT_FALSE(plSystemTools::IsPathToFramework("L/Foo.framework"));
  EXPECT_FALSE(plSystemTools::IsPathToFramework("/L/Foo.framework/Foo"));
  EXPECT_FALSE(
    plSystemTools::IsPathToFramework("/L/A.framework/B.framework"));
  EXPECT_FALSE(plSystemTools::IsPathToFramework("/L/Foo"));
}

TEST(plSystemToolsProcess, MakefileColorEchoToPlainStream)
{
  // The third argument asks for a newline and the fourth for colour. "plain" has no newline, so
  // "line" follows it directly.
  testing::internal::CaptureStdout();
  plSystemTools::MakefileColorEcho(plsysTerminal_Ink_Red, "plain", false,
                                   false);
  plSystemTools::MakefileColorEcho(plsysTerminal_Ink_Red, "line", true,
                                   false);
  // Standard output is not a terminal here, so no colour either way.
  plSystemTools::MakefileColorEcho(plsysTerminal_Ink_Red, "on", true, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "plainline\non\n");
}

TEST(plSystemToolsProcess, ExecutableDirectory)
{
  std::string before = plSystemTools::GetExecutableDirectory();
  plSystemTools::FindExecutableDirectory("/no/such/program-plimo");
  // A failed search must leave the directory found earlier in place.
  EXPECT_EQ(plSystemTools::GetExecutableDirectory(), before);

  plSystemTools::FindExecutableDirectory("/bin/sh");
  // /bin/sh is a symbolic link on many systems, so the expected directory is that of the resolved
  // file.
  EXPECT_EQ(plSystemTools::GetExecutableDirectory(),
            plsys::SystemTools::GetFilenamePath(
              plsys::SystemTools::GetRealPath("/bin/sh")));
}

namespace {

class plSystemToolsFileTimes : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/plSystemToolsFileTimes.XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Dir = dir;
    A = Dir + "/a";
    B = Dir + "/b";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads its times.
    std::ofstream(A.c_str()) << "a";
    std::ofstream(B.c_str()) << "b";
  }
  void TearDown() override
  {
    plsys::SystemTools::RemoveADirectory(Dir.c_str());
  }
  // On failure returns false and leaves both outputs as they were.
  static bool Times(const std::string& path, time_t& at, time_t& mt)
  {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      return false;
    }
    at = st.st_atime;
    mt = st.st_mtime;
    return true;
  }
  std::string Dir;
  std::string A;
  std::string B;
};

} // namespace

TEST_F(plSystemToolsFileTimes, CopyGetSet)
{
  // Access time comes first, then modification time. The two differ, so a swap would show, and
  // both lie far from the creation time of the files.
  struct utimbuf old = { 1000000000, 1100000000 };
  ASSERT_EQ(utime(A.c_str(), &old), 0);
  EXPECT_TRUE(plSystemTools::CopyFileTime(A.c_str(), B.c_str()));
  time_t at = 0;
  time_t mt = 0;
  ASSERT_TRUE(Times(B, at, mt));
  EXPECT_EQ(at, 1000000000);
  EXPECT_EQ(mt, 1100000000);

  // The test owns this object until FileTimeDelete. Each successful FileTimeGet replaces the times
  // in it.
  plSystemToolsFileTime* t = plSystemTools::FileTimeNew();
  EXPECT_TRUE(plSystemTools::FileTimeGet(B.c_str(), t));
  // Writing moves the modification time to now, so finding the old value afterwards proves that
  // FileTimeSet put it back.
  std::ofstream(A.c_str()) << "changed";
  EXPECT_TRUE(plSystemTools::FileTimeSet(A.c_str(), t));
  ASSERT_TRUE(Times(A, at, mt));
  EXPECT_EQ(mt, 1100000000);

  // The times come back to the nanosecond.
  struct timespec fine[2] = { { 1000000000, 123456789 },
                              { 1100000000, 987654321 } };
  // utime takes whole seconds only, so the finer times need utimensat. The file system under /tmp
  // must store nanoseconds for the checks to hold.
  ASSERT_EQ(utimensat(AT_FDCWD, A.c_str(), fine, 0), 0);
  EXPECT_TRUE(plSystemTools::FileTimeGet(A.c_str(), t));
  EXPECT_TRUE(plSystemTools::FileTimeSet(B.c_str(), t));
  struct stat st;
  ASSERT_EQ(stat(B.c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
  EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);

  // A missing file must fail as source and as target alike.
  std::string missing = Dir + "/missing";
  EXPECT_FALSE(plSystemTools::FileTimeGet(missing.c_str(), t));
  EXPECT_FALSE(plSystemTools::FileTimeSet(missing.c_str(), t));
  EXPECT_FALSE(plSystemTools::CopyFileTime(missing.c_str(), A.c_str()));
  EXPECT_FALSE(plSystemTools::CopyFileTime(A.c_str(), missing.c_str()));
  plSystemTools::FileTimeDelete(t);
}

TEST_F(plSystemToolsFileTimes, RepeatedRemoveDirectory)
{
  std::string tree = Dir + "/tree";
  ASSERT_EQ(mkdir(tree.c_str(), 0700), 0);
  // A file inside means the removal has to be recursive, as rmdir refuses a directory that is not
  // empty.
  std::ofstream((tree + "/f").c_str()) << "f";
  EXPECT_TRUE(plSystemTools::RepeatedRemoveDirectory(tree.c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists(tree.c_str()));
  // A file is no tree: ten failed attempts, about a second.
  std::ofstream(tree.c_str()) << "f";
  EXPECT_FALSE(plSystemTools::RepeatedRemoveDirectory(tree.c_str()));
  EXPECT_TRUE(plsys::SystemTools::FileExists(tree.c_str()));
}
