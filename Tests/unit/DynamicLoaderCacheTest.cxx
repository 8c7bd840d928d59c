#include "Driver/plDynamicLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

typedef plsys::DynamicLoader::LibraryHandle Handle;

// Builds libraries that append "load <tag>" and "unload <tag>" to a log file
// when they are mapped in and out.
class DynamicLoaderCacheTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (std::system("g++ --version >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "g++ is not available";
    }
    char tmpl[] = "/tmp/plimo-dlcache-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    this->Dir = tmpl;
    this->Log = this->Dir + "/log";
    this->Source = this->Dir + "/lib.cxx";
    std::ofstream(this->Source)
      << "#include <cstdio>\n"
         "static void note(const char* what)\n"
         "{\n"
         "  FILE* f = std::fopen(LOG, \"a\");\n"
         "  if (f) { std::fprintf(f, \"%s %s\\n\", what, TAG); "
         "std::fclose(f); }\n"
         "}\n"
         "__attribute__((constructor)) static void up() { note(\"load\"); }\n"
         "__attribute__((destructor)) static void down() { note(\"unload\"); }\n";
  }
  void TearDown() override
  {
    // Leave no cache behind for the next test.
    plDynamicLoader::FlushCache();
    if (!this->Dir.empty()) {
      std::system(("rm -rf '" + this->Dir + "'").c_str());
    }
  }
  // The path of a new library logging with the tag.
  std::string Build(const std::string& tag)
  {
    std::string lib = this->Dir + "/lib" + tag + ".so";
    std::string cmd = "g++ -shared -fPIC -DTAG='\"" + tag + "\"' -DLOG='\"" +
      this->Log + "\"' -o " + lib + " " + this->Source + " 2>&1";
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    return lib;
  }
  std::string ReadLog()
  {
    std::ifstream in(this->Log);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Dir;
  std::string Log;
  std::string Source;
};

TEST_F(DynamicLoaderCacheTest, SameNameOpensOnce)
{
  std::string lib = this->Build("a");
  Handle first = plDynamicLoader::OpenLibrary(lib.c_str());
  ASSERT_NE(nullptr, first) << plsys::DynamicLoader::LastError();
  EXPECT_EQ(first, plDynamicLoader::OpenLibrary(lib.c_str()));
  // One close unloads it: the library was opened only once.
  EXPECT_TRUE(plDynamicLoaderCache::GetInstance()->FlushCache(lib.c_str()));
  EXPECT_EQ("load a\nunload a\n", this->ReadLog());
  EXPECT_FALSE(plDynamicLoaderCache::GetInstance()->FlushCache(lib.c_str()));
}

TEST_F(DynamicLoaderCacheTest, TwoSpellingsAreTwoEntries)
{
  std::string lib = this->Build("a");
  std::string other = this->Dir + "/../" +
    this->Dir.substr(this->Dir.rfind('/') + 1) + "/liba.so";
  ASSERT_NE(nullptr, plDynamicLoader::OpenLibrary(lib.c_str()));
  ASSERT_NE(nullptr, plDynamicLoader::OpenLibrary(other.c_str()));
  plDynamicLoaderCache* cache = plDynamicLoaderCache::GetInstance();
  EXPECT_TRUE(cache->FlushCache(lib.c_str()));
  EXPECT_EQ("load a\n", this->ReadLog());
  EXPECT_TRUE(cache->FlushCache(other.c_str()));
  EXPECT_EQ("load a\nunload a\n", this->ReadLog());
}

TEST_F(DynamicLoaderCacheTest, FailedOpenIsRemembered)
{
  std::string lib = this->Dir + "/liblate.so";
  EXPECT_EQ(nullptr, plDynamicLoader::OpenLibrary(lib.c_str()));
  Handle h = reinterpret_cast<Handle>(1);
  EXPECT_TRUE(plDynamicLoaderCache::GetInstance()->GetCacheFile(lib.c_str(), h));
  EXPECT_EQ(nullptr, h);
  // Now the file exists, but the cached failure still answers.
  std::rename(this->Build("late").c_str(), lib.c_str());
  EXPECT_EQ(nullptr, plDynamicLoader::OpenLibrary(lib.c_str()));
  EXPECT_EQ("", this->ReadLog());
  // After a flush the name is tried again.
  plDynamicLoader::FlushCache();
  EXPECT_NE(nullptr, plDynamicLoader::OpenLibrary(lib.c_str()));
  EXPECT_EQ("load late\n", this->ReadLog());
}

TEST_F(DynamicLoaderCacheTest, FlushClosesInNameOrderAndDropsTheInstance)
{
  std::string b = this->Build("b");
  std::string a = this->Build("a");
  std::string c = this->Build("c");
  ASSERT_NE(nullptr, plDynamicLoader::OpenLibrary(b.c_str()));
  ASSERT_NE(nullptr, plDynamicLoader::OpenLibrary(c.c_str()));
  ASSERT_NE(nullptr, plDynamicLoader::OpenLibrary(a.c_str()));
  plDynamicLoader::FlushCache();
  EXPECT_EQ("load b\nload c\nload a\nunload a\nunload b\nunload c\n",
            this->ReadLog());
  Handle h = nullptr;
  EXPECT_FALSE(plDynamicLoaderCache::GetInstance()->GetCacheFile(a.c_str(), h));
  EXPECT_EQ(nullptr, h);
}

TEST_F(DynamicLoaderCacheTest, RecachingClosesTheOldHandle)
{
  std::string a = this->Build("a");
  std::string b = this->Build("b");
  plDynamicLoaderCache* cache = plDynamicLoaderCache::GetInstance();
  cache->CacheFile("plugin", plsys::DynamicLoader::OpenLibrary(a.c_str()));
  Handle hb = plsys::DynamicLoader::OpenLibrary(b.c_str());
  cache->CacheFile("plugin", hb);
  EXPECT_EQ("load a\nload b\nunload a\n", this->ReadLog());
  Handle got = nullptr;
  EXPECT_TRUE(cache->GetCacheFile("plugin", got));
  EXPECT_EQ(hb, got);
  EXPECT_EQ(hb, plDynamicLoader::OpenLibrary("plugin"));
}

} // namespace
