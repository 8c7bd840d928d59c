#include "ostra/DynamicLoader.h"

#include <gtest/gtest.h>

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
    if (std::system("g++ --version >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "g++ is not available";
    }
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
  EXPECT_NE(nullptr,
            plsys::DynamicLoader::GetSymbolAddress(lib,
                                                   "plimo_dl_calls_missing"));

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
  EXPECT_NE(std::string::npos, std::string(err).find("libmissing.so"));

  // Not a library at all.
  EXPECT_EQ(nullptr,
            plsys::DynamicLoader::OpenLibrary(this->Source.c_str()));
  EXPECT_NE(nullptr, plsys::DynamicLoader::LastError());

  EXPECT_EQ(0, plsys::DynamicLoader::CloseLibrary(nullptr));
  EXPECT_EQ(nullptr,
            plsys::DynamicLoader::GetSymbolAddress(nullptr, "malloc"));
}

} // namespace
