#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plsys::SystemTools;
using sttest::EnvGuard;
using sttest::TempDir;
using sttest::WriteFile;

namespace {

typedef std::vector<std::string> Strings;

// A temporary tree with directories p1, p2, p3 to search.
class SystemToolsFind : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (const char* d : { "p1", "p2", "p3", "cwd" }) {
      ASSERT_TRUE(SystemTools::MakeDirectory((this->Tmp / d).c_str()));
    }
  }
  std::string Dir(const char* name) const { return this->Tmp / name; }
  TempDir Tmp;
};

} // namespace

TEST_F(SystemToolsFind, FindProgram)
{
  ASSERT_TRUE(SystemTools::MakeDirectory((Dir("p1") + "/tool").c_str()));
  WriteFile(Dir("p2") + "/tool", "#!/bin/sh\n");
  WriteFile(Dir("p3") + "/tool", "#!/bin/sh\n");
  WriteFile(Dir("p3") + "/extra", "");
  EnvGuard path("PATH", (Dir("p1") + ":" + Dir("p2") + "/").c_str());

  // A directory named like the program is skipped.
  EXPECT_EQ(SystemTools::FindProgram("tool"), Dir("p2") + "/tool");
  EXPECT_EQ(SystemTools::FindProgram("tool", Strings{ Dir("p3") }, true),
            Dir("p3") + "/tool");
  EXPECT_EQ(SystemTools::FindProgram("extra", Strings{ Dir("p3") }),
            Dir("p3") + "/extra");
  EXPECT_EQ(SystemTools::FindProgram("extra"), "");
  EXPECT_EQ(SystemTools::FindProgram(""), "");
  EXPECT_EQ(SystemTools::FindProgram(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(SystemTools::FindProgram((Dir("p3") + "/./extra").c_str()),
            Dir("p3") + "/extra");

  EXPECT_EQ(SystemTools::FindProgram(Strings{ "none", "extra", "tool" },
                                     Strings{ Dir("p3") }),
            Dir("p3") + "/extra");
  EXPECT_EQ(SystemTools::FindProgram(Strings{ "none" }), "");

  // The name as given comes before the search path.
  WriteFile(Dir("cwd") + "/tool", "");
  sttest::CwdGuard cwd(Dir("cwd"));
  ASSERT_TRUE(cwd.Ok);
  EXPECT_EQ(SystemTools::FindProgram("tool"),
            SystemTools::GetRealPath(Dir("cwd").c_str()) + "/tool");
}

TEST_F(SystemToolsFind, FindFileAndDirectory)
{
  ASSERT_TRUE(SystemTools::MakeDirectory((Dir("p1") + "/thing").c_str()));
  WriteFile(Dir("p2") + "/thing", "");
  WriteFile(Dir("p2") + "/onlyfile", "");
  WriteFile(Dir("p3") + "/onlyfile", "");
  ASSERT_TRUE(SystemTools::MakeDirectory((Dir("p3") + "/sub").c_str()));
  EnvGuard filePath("PLIMO_FILE_PATH", Dir("p1").c_str());
  EnvGuard path("PATH", Dir("p2").c_str());

  // The first candidate decides, also when it is of the wrong kind.
  EXPECT_EQ(SystemTools::FindFile("thing"), "");
  EXPECT_EQ(SystemTools::FindDirectory("thing"), Dir("p1") + "/thing");
  EXPECT_EQ(SystemTools::FindDirectory("thing", Strings(), true), "");
  EXPECT_EQ(SystemTools::FindFile("onlyfile", Strings{ Dir("p3") }),
            Dir("p2") + "/onlyfile");
  EXPECT_EQ(SystemTools::FindFile("onlyfile", Strings{ Dir("p3") }, true),
            Dir("p3") + "/onlyfile");
  EXPECT_EQ(SystemTools::FindDirectory("sub", Strings{ Dir("p3") + "/" }),
            Dir("p3") + "/sub");
  EXPECT_EQ(SystemTools::FindFile("sub", Strings{ Dir("p3") }), "");
  EXPECT_EQ(SystemTools::FindFile("missing", Strings{ Dir("p3") }), "");
  EXPECT_EQ(SystemTools::FindFile(nullptr), "");
}

TEST_F(SystemToolsFind, EmptyPathElementMeansRoot)
{
  EnvGuard filePath("PLIMO_FILE_PATH", nullptr);
  EnvGuard path("PATH", (Dir("p1") + "::").c_str());
  EXPECT_EQ(SystemTools::FindDirectory("etc"), "/etc");
}

TEST_F(SystemToolsFind, FindLibrary)
{
  WriteFile(Dir("p2") + "/libm.a", "");
  WriteFile(Dir("p2") + "/libm.so", "");
  WriteFile(Dir("p3") + "/libz.a", "");
  WriteFile(Dir("p2") + "/libz.dll", "");
  WriteFile(Dir("p1") + "/libq.dylib", "");
  EnvGuard path("PATH", Dir("p1").c_str());

  Strings dirs = { Dir("p2"), Dir("p3") };
  EXPECT_EQ(SystemTools::FindLibrary("m", dirs), Dir("p2") + "/libm.so");
  EXPECT_EQ(SystemTools::FindLibrary("z", dirs), Dir("p2") + "/libz.dll");
  EXPECT_EQ(SystemTools::FindLibrary("q", dirs), Dir("p1") + "/libq.dylib");
  EXPECT_EQ(SystemTools::FindLibrary("none", dirs), "");
  std::string full = Dir("p3") + "/libz.a";
  EXPECT_EQ(SystemTools::FindLibrary(full.c_str(), Strings()), full);
}

TEST_F(SystemToolsFind, SplitProgramPath)
{
  WriteFile(Dir("p1") + "/cc", "");
  struct Case
  {
    std::string in;
    bool ok;
    std::string dir;
    std::string file;
  };
  const Case cases[] = {
    { Dir("p1") + "/cc", true, Dir("p1"), "cc" },
    { "cc", true, "", "cc" },
    { Dir("p1"), true, Dir("p1"), "" },
    { Dir("p1") + "/", true, Dir("p1"), "" },
    { "/no/such/dir/cc", false, "/no/such/dir/cc", "cc" },
    { "/cc", true, "/", "cc" },
  };
  for (const Case& c : cases) {
    std::string dir = "junk";
    std::string file = "junk";
    EXPECT_EQ(SystemTools::SplitProgramPath(c.in.c_str(), dir, file), c.ok)
      << c.in;
    EXPECT_EQ(dir, c.dir) << c.in;
    EXPECT_EQ(file, c.file) << c.in;
  }
  EXPECT_EQ(SystemTools::GetProgramPath((Dir("p1") + "/cc").c_str()),
            Dir("p1"));
  std::string shortPath;
  EXPECT_TRUE(SystemTools::GetShortPath("/a b/c", shortPath));
  EXPECT_EQ(shortPath, "/a b/c");
  EXPECT_STREQ(SystemTools::GetExecutableExtension(), "");
}

TEST_F(SystemToolsFind, FindProgramPath)
{
  EnvGuard path("PATH", Dir("p1").c_str());
  std::string out = "untouched";
  std::string msg;
  EXPECT_FALSE(SystemTools::FindProgramPath(nullptr, out, msg));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(msg, "Can not find the command line program \n"
                 "  Attempted paths:\n"
                 "    \"\"\n"
                 "    \"\"\n");

  EXPECT_FALSE(SystemTools::FindProgramPath("prog", out, msg, "plimo",
                                            Dir("build").c_str(),
                                            Dir("inst").c_str()));
  EXPECT_EQ(msg, "Can not find the command line program plimo\n"
                 "  argv[0] = \"prog\"\n"
                 "  Attempted paths:\n"
                 "    \"prog\"\n"
                 "    \"" + Dir("build") + "/bin/./plimo\"\n"
                 "    \"" + Dir("inst") + "/bin/plimo\"\n");

  WriteFile(Dir("p1") + "/prog", "");
  EXPECT_TRUE(SystemTools::FindProgramPath("prog", out, msg, "plimo"));
  EXPECT_EQ(out, Dir("p1") + "/prog");

  ASSERT_TRUE(SystemTools::MakeDirectory((Dir("build") + "/bin").c_str()));
  WriteFile(Dir("build") + "/bin/plimo", "");
  EXPECT_TRUE(SystemTools::FindProgramPath("nothere", out, msg, "plimo",
                                           Dir("build").c_str()));
  EXPECT_EQ(out, Dir("build") + "/bin/./plimo");

  ASSERT_TRUE(SystemTools::MakeDirectory((Dir("inst") + "/bin").c_str()));
  WriteFile(Dir("inst") + "/bin/plimo", "");
  EXPECT_TRUE(SystemTools::FindProgramPath("nothere", out, msg, "plimo",
                                           nullptr, Dir("inst").c_str()));
  EXPECT_EQ(out, Dir("inst") + "/bin/plimo");
}

TEST_F(SystemToolsFind, SplitProgramFromArgs)
{
  std::string tools = Dir("p1") + "/my tools";
  ASSERT_TRUE(SystemTools::MakeDirectory(tools.c_str()));
  WriteFile(tools + "/run", "");
  WriteFile(Dir("p2") + "/onpath", "");
  EnvGuard path("PATH", Dir("p2").c_str());

  struct Case
  {
    std::string command;
    std::string program;
    std::string args;
  };
  const Case cases[] = {
    { tools + "/run -a -b", tools + "/run", " -a -b" },
    { tools + "/run", tools + "/run", "" },
    { "onpath", Dir("p2") + "/onpath", "" },
    { "onpath x  y", Dir("p2") + "/onpath", " x  y" },
    { tools + "/run  -a", tools + "/run", "  -a" },
    { "nothing here", "", "" },
  };
  for (const Case& c : cases) {
    std::string program = "junk";
    std::string args = "junk";
    SystemTools::SplitProgramFromArgs(c.command.c_str(), program, args);
    EXPECT_EQ(program, c.program) << c.command;
    EXPECT_EQ(args, c.args) << c.command;
  }
}
