// file(RPATH_CHANGE), file(RPATH_REMOVE) and file(RPATH_CHECK).
#include "FileCommandTest.h"

#include <cstdlib>

#include <fcntl.h>
#include <utime.h>

namespace {

typedef std::vector<std::string> Args;

class FileRPathTest : public FileCommandTest
{
protected:
  void SetUp() override
  {
    FileCommandTest::SetUp();
    this->Write("x.c", "int f(void) { return 1; }\n");
    if (!this->Build("rpath.so",
                     "-Wl,--disable-new-dtags -Wl,-rpath,/build/lib:/opt/x") ||
        !this->Build("none.so", "")) {
      GTEST_SKIP() << "gcc cannot build shared libraries here";
    }
  }

  bool Build(const char* name, const char* flags)
  {
    std::string cmd = "gcc -shared -fPIC -o '" + this->Path(name) + "' '" +
      this->Path("x.c") + "' " + flags + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
  }

  static time_t MTime(std::string const& f)
  {
    struct stat st;
    return stat(f.c_str(), &st) == 0 ? st.st_mtime : 0;
  }
};

TEST_F(FileRPathTest, ChangeKeepsTheTimeAndReports)
{
  std::string f = this->Path("rpath.so");
  struct utimbuf old = { 1000000000, 1000000000 };
  utime(f.c_str(), &old);
  Args change = { "RPATH_CHANGE", "FILE",      f,         "OLD_RPATH",
                  "/build/lib",   "NEW_RPATH", "/usr/lib" };
  ASSERT_TRUE(this->Call(change)) << this->Error;
  EXPECT_TRUE(plSystemTools::CheckRPath(f, "/usr/lib:/opt/x"));
  EXPECT_FALSE(plSystemTools::CheckRPath(f, "/build/lib"));
  EXPECT_EQ(MTime(f), 1000000000);
  EXPECT_EQ(this->Status,
            (Args{ "Set runtime path of \"" + f + "\" to \"/usr/lib\"" }));

  // Already changed: no status line.  CHRPATH is the same handler.
  change[0] = "CHRPATH";
  ASSERT_TRUE(this->Call(change)) << this->Error;
  EXPECT_EQ(this->Status.size(), 1u);
}

// A rewrite gives the file back both its times, to the nanosecond, before
// the epoch too: the last nanosecond before it, a time in 1960.  A time
// past what nanoseconds since the epoch hold, in 2300, comes back as the
// last they do (2262-04-11), never as one before the epoch.
TEST_F(FileRPathTest, RewritesKeepTimesBeforeAndAfterTheEpoch)
{
  std::string pristine = Read(this->Path("rpath.so"));
  struct timespec const last = { 9223372036, 854775807 };
  struct
  {
    struct timespec Access;
    struct timespec Modified;
    struct timespec AccessAfter;
    struct timespec ModifiedAfter;
  } const times[] = {
    { { 1000000000, 250000000 }, { 1000000001, 123456789 },
      { 1000000000, 250000000 }, { 1000000001, 123456789 } },
    { { 0, 0 }, { -1, 999999999 }, { 0, 0 }, { -1, 999999999 } },
    { { -1, 999999999 }, { -315619200, 500000000 },
      { -1, 999999999 }, { -315619200, 500000000 } },
    { { 1000000000, 0 }, { 10413792000, 5 }, { 1000000000, 0 }, last },
  };
  Args const calls[] = {
    { "RPATH_CHANGE", "FILE", "", "OLD_RPATH", "/build/lib", "NEW_RPATH",
      "/usr/lib" },
    { "RPATH_REMOVE", "FILE", "" },
  };
  for (auto const& t : times) {
    for (Args call : calls) {
      std::string f = this->Path("times.so");
      this->Write("times.so", pristine);
      struct timespec set[2] = { t.Access, t.Modified };
      ASSERT_EQ(0, utimensat(AT_FDCWD, f.c_str(), set, 0));
      call[2] = f;
      ASSERT_TRUE(this->Call(call)) << this->Error;
      struct stat st;
      ASSERT_EQ(0, stat(f.c_str(), &st));
      EXPECT_EQ(t.AccessAfter.tv_sec, st.st_atim.tv_sec) << call[0];
      EXPECT_EQ(t.AccessAfter.tv_nsec, st.st_atim.tv_nsec) << call[0];
      EXPECT_EQ(t.ModifiedAfter.tv_sec, st.st_mtim.tv_sec) << call[0];
      EXPECT_EQ(t.ModifiedAfter.tv_nsec, st.st_mtim.tv_nsec) << call[0];
      // Reading it last, for its access time is the one kept.
      EXPECT_NE(Read(f), pristine) << call[0];
    }
  }
}

TEST_F(FileRPathTest, ChangeFailures)
{
  std::string f = this->Path("rpath.so");
  std::string before = Read(f);
  std::string longPath(200, 'x');
  EXPECT_FALSE(this->Call({ "RPATH_CHANGE",
                            "FILE",
                            f,
                            "OLD_RPATH",
                            "/build/lib",
                            "NEW_RPATH",
                            longPath }));
  EXPECT_EQ(
    this->Error.find("file RPATH_CHANGE could not write new RPATH:\n  " +
                     longPath + "\nto the file:\n  " + f + "\n"),
    0u)
    << this->Error;
  EXPECT_GT(this->Error.size(),
            std::string("file RPATH_CHANGE could not write new RPATH:\n  " +
                        longPath + "\nto the file:\n  " + f + "\n")
              .size());
  EXPECT_EQ(Read(f), before);

  // Empty paths on a file without a runtime path: nothing to do.
  std::string none = this->Path("none.so");
  EXPECT_TRUE(this->Call(
    { "RPATH_CHANGE", "FILE", none, "NEW_RPATH", "", "OLD_RPATH", "" }))
    << this->Error;
  EXPECT_TRUE(this->Status.empty());
}

TEST_F(FileRPathTest, RemoveReportsOnlyWhenSomethingWentAway)
{
  std::string none = this->Path("none.so");
  ASSERT_TRUE(this->Call({ "RPATH_REMOVE", "FILE", none }));
  EXPECT_TRUE(this->Status.empty());
  std::string f = this->Path("rpath.so");
  ASSERT_TRUE(this->Call({ "RPATH_REMOVE", "FILE", f })) << this->Error;
  EXPECT_TRUE(plSystemTools::CheckRPath(f, ""));
  EXPECT_EQ(this->Status, (Args{ "Removed runtime path from \"" + f + "\"" }));
}

TEST_F(FileRPathTest, CheckDeletesAFileWithTheWrongPath)
{
  std::string f = this->Path("rpath.so");
  ASSERT_TRUE(this->Call({ "RPATH_CHECK", "FILE", f, "RPATH", "/opt/x" }));
  EXPECT_TRUE(Exists(f));
  ASSERT_TRUE(this->Call({ "RPATH_CHECK", "FILE", f, "RPATH", "/opt" }));
  EXPECT_FALSE(Exists(f));
  ASSERT_TRUE(this->Call({ "RPATH_CHECK", "FILE", f, "RPATH", "/opt" }));
  std::string none = this->Path("none.so");
  ASSERT_TRUE(this->Call({ "RPATH_CHECK", "FILE", none, "RPATH", "" }));
  EXPECT_TRUE(Exists(none));
}

TEST_F(FileRPathTest, ArgumentErrors)
{
  this->MakeDir("dir");
  struct Case
  {
    Args Words;
    std::string Error;
  } cases[] = {
    { { "RPATH_CHANGE",
        "FILE",
        "f",
        "OLD_RPATH",
        "a",
        "NEW_RPATH",
        "b",
        "extra" },
      "file RPATH_CHANGE given unknown argument extra" },
    { { "CHRPATH", "FILE", "f", "NEW_RPATH", "b" },
      "file RPATH_CHANGE not given OLD_RPATH option." },
    { { "RPATH_CHANGE", "FILE", "OLD_RPATH", "a", "NEW_RPATH", "b" },
      "file RPATH_CHANGE not given FILE option." },
    { { "RPATH_CHANGE", "FILE", "f", "OLD_RPATH", "a" },
      "file RPATH_CHANGE not given NEW_RPATH option." },
    { { "RPATH_CHANGE", "FILE", "no", "OLD_RPATH", "a", "NEW_RPATH", "b" },
      "file RPATH_CHANGE given FILE \"no\" that does not exist." },
    { { "RPATH_REMOVE", "FILE", this->Path("dir") },
      "file RPATH_REMOVE given FILE \"" + this->Path("dir") +
        "\" that does not exist." },
    { { "RPATH_REMOVE", "x" }, "file RPATH_REMOVE given unknown argument x" },
    { { "RPATH_REMOVE", "FILE" }, "file RPATH_REMOVE not given FILE option." },
    { { "RPATH_CHECK", "FILE", "f" },
      "file RPATH_CHECK not given RPATH option." },
    { { "RPATH_CHECK", "RPATH", "r", "r2" },
      "file RPATH_CHECK given unknown argument r2" },
  };
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
}

} // namespace
