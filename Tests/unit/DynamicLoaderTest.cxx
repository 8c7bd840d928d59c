/*
 * Compiles a tiny shared library with g++ and takes it through the loader wrapper: open, look up
 * symbols, read the pending error, close. The fixture owns the temporary directory and the two
 * files in it, so the tests built on it share nothing but the loader's own error state. Two
 * further tests need no library: they hand error texts to IsOutOfMemory, first in the normal
 * process and then in a forked child with a small address-space limit.
 */
#include "ostra/DynamicLoader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Builds a small shared library in a fresh directory under /tmp.
class DynamicLoaderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // GTEST_SKIP returns from SetUp at once and the test body does not run. Dir is still empty
    // then, which is what TearDown looks at.
    if (std::system("g++ --version >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "g++ is not available";
    }
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/plimo-dl-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    this->Dir = tmpl;
    this->Source = this->Dir + "/lib.cxx";
    this->Library = this->Dir + "/libplimodltest.so";
    std::ofstream(this->Source)
      << "extern \"C\" int plimo_dl_answer() { return 42; }\n"
         "extern \"C\" int plimo_dl_never_defined();\n"
         "extern \"C\" int plimo_dl_calls_missing()\n"
         "{ return plimo_dl_never_defined(); }\n";
    // Lazy binding is what lets a library with an unresolved function open.
    std::string cmd = "g++ -shared -fPIC -Wl,-z,lazy -o " + this->Library +
      " " + this->Source + " 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
  }
  void TearDown() override
  {
    // TearDown also runs after a skipped SetUp, where there is nothing to remove. rmdir takes away
    // empty directories alone, so both files have to go first.
    if (!this->Dir.empty()) {
      unlink(this->Library.c_str());
      unlink(this->Source.c_str());
      rmdir(this->Dir.c_str());
    }
  }
  std::string Dir;
  std::string Source;
  std::string Library;
};

TEST_F(DynamicLoaderTest, OpensFindsAndCloses)
{
  plsys::DynamicLoader::LibraryHandle lib =
    plsys::DynamicLoader::OpenLibrary(this->Library.c_str());
  ASSERT_NE(nullptr, lib) << plsys::DynamicLoader::LastError();

  typedef int (*AnswerFn)();
  auto answer = reinterpret_cast<AnswerFn>(
    plsys::DynamicLoader::GetSymbolAddress(lib, "plimo_dl_answer"));
  ASSERT_NE(nullptr, answer);
  EXPECT_EQ(42, answer());
  // The function is looked up but must not be called: it would need plimo_dl_never_defined, which
  // has no definition anywhere.
  EXPECT_NE(nullptr,
            plsys::DynamicLoader::GetSymbolAddress(lib,
                                                   "plimo_dl_calls_missing"));

  // Drops an error left by an earlier call, so the text read after the failed lookup can come from
  // that lookup alone. Reading also clears: the second LastError in a row returns null.
  plsys::DynamicLoader::LastError();
  EXPECT_EQ(nullptr, plsys::DynamicLoader::GetSymbolAddress(lib, "nope"));
  EXPECT_NE(nullptr, plsys::DynamicLoader::LastError());
  EXPECT_EQ(nullptr, plsys::DynamicLoader::LastError());

  EXPECT_EQ(1, plsys::DynamicLoader::CloseLibrary(lib));
}

TEST_F(DynamicLoaderTest, FailuresAreReported)
{
  plsys::DynamicLoader::LastError();
  std::string missing = this->Dir + "/libmissing.so";
  EXPECT_EQ(nullptr, plsys::DynamicLoader::OpenLibrary(missing.c_str()));
  const char* err = plsys::DynamicLoader::LastError();
  ASSERT_NE(nullptr, err);
  // The text is copied into a std::string before the next loader call, after which err may no
  // longer be valid.
  EXPECT_NE(std::string::npos, std::string(err).find("libmissing.so"));

  // Not a library at all.
  EXPECT_EQ(nullptr,
            plsys::DynamicLoader::OpenLibrary(this->Source.c_str()));
  EXPECT_NE(nullptr, plsys::DynamicLoader::LastError());

  // A null handle is refused by both calls. "malloc" makes this a real check, since glibc's dlsym
  // treats a null handle as a search through the whole process and would find it.
  EXPECT_EQ(0, plsys::DynamicLoader::CloseLibrary(nullptr));
  EXPECT_EQ(nullptr,
            plsys::DynamicLoader::GetSymbolAddress(nullptr, "malloc"));
}

// What the loader says, and whether it tells of memory running out.  A
// refused mapping counts only while memory is short, which it is not here.
TEST(DynamicLoaderMemory, TellsShortageFromOtherFailures)
{
  struct
  {
    const char* Error;
    bool OutOfMemory;
  } const cases[] = {
    { nullptr, false },
    { "libx.so.1: cannot open shared object file: No such file or directory",
      false },
    { "libx.so.1: file too short", false },
    { "libx.so.1: undefined symbol: f", false },
    { "libx.so.1: cannot create shared object descriptor: Cannot allocate "
      "memory",
      true },
    { "out of memory", true },
    { "libx.so.1: libicu.so.72: failed to map segment from shared object",
      false },
    { "libx.so.1: cannot map zero-fill pages", false },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(c.OutOfMemory, plsys::DynamicLoader::IsOutOfMemory(c.Error))
      << (c.Error ? c.Error : "(null)");
  }
}

// Under a limit that leaves no room, a refused mapping is a shortage.
TEST(DynamicLoaderMemory, RefusedMappingUnderALimitIsAShortage)
{
  // The limit is set in a child process, so it cannot starve the tests that run afterwards.
  pid_t pid = fork();
  ASSERT_NE(-1, pid);
  if (pid == 0) {
    // The soft limit is 16 << 20 = 16777216 bytes of address space.
    struct rlimit none = { 16 << 20, RLIM_INFINITY };
    setrlimit(RLIMIT_AS, &none);
    // Status 0 needs both texts to count as a shortage; the table above expects false for the same
    // wording without a limit. _exit skips the exit handlers and stream buffers inherited from the
    // parent, which would otherwise run or be flushed twice.
    _exit(plsys::DynamicLoader::IsOutOfMemory(
            "libx.so.1: failed to map segment from shared object") &&
              plsys::DynamicLoader::IsOutOfMemory(
                "libx.so.1: cannot map zero-fill pages")
            ? 0
            : 1);
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  // A child killed by a signal fails here too, because WIFEXITED is then false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
