#include "Driver/plimo.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsStep.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Language/plSetScriptReader.h"
#include "System/plFileTimeComparison.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One target "t" of one C source, its files written by hand, and the
// step run on it as "plimo -E plimo_depends" runs it, from the top of the
// build tree.
class DependsStep : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-step-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Dir = tmpl;
    this->Source = this->Dir + "/src";
    this->Build = this->Dir + "/build";
    this->Target = this->Build + "/PlimoFiles/t.dir";
    std::filesystem::create_directories(this->Source + "/inc");
    std::filesystem::create_directories(this->Target);
    Write(this->Source + "/a.c", "#include \"h.h\"\n#include <late.h>\n");
    Write(this->Source + "/inc/h.h", "#define H 1\n");
    Write(this->Build + "/PlimoFiles/PlimoDirectoryInformation.plimo",
          "SET(PLIMO_C_INCLUDE_PATH\n  \"" + this->Source + "/inc\"\n  )\n");
    Write(this->Target + "/DependInfo.plimo",
          "SET(PLIMO_DEPENDS_LANGUAGES\n  \"C\"\n  )\n"
          "SET(PLIMO_DEPENDS_CHECK_C\n  \"" +
            this->Source + "/a.c\" \"" + this->Target + "/a.c.o\"\n  )\n");
    Write(this->Target + "/flags.make", "C_FLAGS =\n");
    this->SetTime(this->Target + "/flags.make", 1000);
    // The folders where a.c looks in vain, beside it and along the path.
    this->SetTime(this->Source, 1000);
    this->SetTime(this->Source + "/inc", 1000);
    ASSERT_EQ(getcwd(this->Saved, sizeof(this->Saved)), this->Saved);
    ASSERT_EQ(chdir(this->Build.c_str()), 0);
  }
  void TearDown() override
  {
    EXPECT_EQ(chdir(this->Saved), 0);
    std::filesystem::remove_all(this->Dir);
  }

  static void Write(std::string const& path, std::string const& text)
  {
    std::ofstream(path) << text;
  }
  void SetTime(std::string const& path, time_t sec)
  {
    struct timespec ts[2] = { { sec, 0 }, { sec, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0);
  }
  std::string Object() const { return this->Target + "/a.c.o"; }

  // The step in a process of its own making: a driver, its generator and
  // one local generator, as the tool mode makes them.
  bool Run()
  {
    plimo cm;
    cm.SetHomeDirectory(this->Source.c_str());
    cm.SetHomeOutputDirectory(this->Build.c_str());
    cm.SetStartDirectory(this->Source.c_str());
    cm.SetStartOutputDirectory(this->Build.c_str());
    plGlobalGenerator* gg = cm.CreateGlobalGenerator("Unix Makefiles");
    cm.SetGlobalGenerator(gg);
    std::unique_ptr<plLocalGenerator> lg(gg->CreateLocalGenerator());
    plMakefile* mf = lg->GetMakefile();
    mf->SetStartDirectory(this->Source.c_str());
    mf->SetStartOutputDirectory(this->Build.c_str());
    std::string info = this->Target + "/DependInfo.plimo";
    plSetScriptReader reader;
    EXPECT_TRUE(reader.Read(info, mf));
    plFileTimeComparison ftc;
    plDependsStep step(static_cast<plLocalUnixMakefileGenerator3*>(lg.get()),
                       &ftc, false, false);
    return step.Run(info);
  }

  plDependsInternal::Block Block()
  {
    this->Internal.Read((this->Target + "/depend.internal").c_str());
    EXPECT_EQ(this->Internal.GetBlocks().size(), 1u);
    return this->Internal.GetBlocks().empty() ? plDependsInternal::Block()
                                              : this->Internal.GetBlocks()[0];
  }

  std::string Dir;
  std::string Source;
  std::string Build;
  std::string Target;
  char Saved[4096];
  plDependsInternal Internal;
};

TEST_F(DependsStep, AnObjectKeptDatesItsListFromItsOwnTime)
{
  // Made from texts older than the scan: a header moved in later with a
  // time between the two still counts as new.
  this->SetTime(this->Source + "/a.c", 2000);
  this->SetTime(this->Source + "/inc/h.h", 2000);
  Write(this->Object(), "o");
  this->SetTime(this->Object(), 3000);
  ASSERT_TRUE(this->Run());
  ASSERT_TRUE(std::filesystem::exists(this->Object()));
  plDependsInternal::Block b = this->Block();
  EXPECT_EQ(b.Since, 3000LL * 1000000000);
  EXPECT_GT(b.ScanTime, b.Since);
  EXPECT_EQ(b.Searched, "<late.h>");
  EXPECT_EQ(this->Internal.GetFolders().size(), 1u);
}

TEST_F(DependsStep, AnObjectItsListShowsOutOfDateGoesBeforeTheListIsDated)
{
  // A header, or the flags, newer than the object: make builds it again,
  // so the list counts from the scan, which saw every change before it.
  struct Case
  {
    const char* Why;
    time_t Header;
    time_t Flags;
  };
  Case const cases[] = {
    { "header", 4000, 1000 },
    { "flags", 2000, 4000 },
  };
  for (Case const& c : cases) {
    this->SetTime(this->Source + "/a.c", 2000);
    this->SetTime(this->Source + "/inc/h.h", c.Header);
    this->SetTime(this->Target + "/flags.make", c.Flags);
    Write(this->Object(), "o");
    this->SetTime(this->Object(), 3000);
    std::filesystem::remove(this->Target + "/depend.internal");
    ASSERT_TRUE(this->Run()) << c.Why;
    EXPECT_FALSE(std::filesystem::exists(this->Object())) << c.Why;
    plDependsInternal::Block b = this->Block();
    EXPECT_EQ(b.Since, b.ScanTime) << c.Why;
  }
}

} // namespace
