#include "Driver/plimo.h"
#include "Generators/plDependsC.h"
#include "Generators/plDependsInternal.h"
#include "Generators/plDependsStep.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

  // The step in a process of its own making.
  bool Run()
  {
    return this->WithGenerator(
      [](plLocalUnixMakefileGenerator3* lg, std::string const& info) {
        plFileTimeComparison ftc;
        plDependsStep step(lg, &ftc, false, false);
        return step.Run(info);
      });
  }
  // f with a driver, its generator and one local generator, as the tool
  // mode makes them, and the information file's name.
  template <typename F>
  bool WithGenerator(F f)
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
    auto* unix = static_cast<plLocalUnixMakefileGenerator3*>(lg.get());
    EXPECT_TRUE(unix->ReadInformation(info));
    return f(unix, info);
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
  // A header, or the flags, newer than the object, or a folder where a
  // file was looked for in vain changed since: make builds it again, so
  // the list counts from the scan, which saw every change before it.  A
  // header or a folder of the object's tick counts as newer; make takes
  // flags of that tick for older.
  struct Case
  {
    const char* Why;
    time_t Header;
    time_t Flags;
    time_t Beside; // the folder of a.c, where "none.h" was looked for
    time_t Along;  // the include folder, where <late.h> was
    bool Removed;
  };
  Case const cases[] = {
    { "header", 4000, 1000, 1000, 1000, true },
    { "header of the object's tick", 3000, 1000, 1000, 1000, true },
    { "flags", 2000, 4000, 1000, 1000, true },
    { "flags of the object's tick", 2000, 3000, 1000, 1000, false },
    { "folder beside", 2000, 1000, 3000, 1000, true },
    { "folder along the path", 2000, 1000, 1000, 3000, true },
  };
  Write(this->Source + "/a.c",
        "#include \"h.h\"\n#include \"none.h\"\n#include <late.h>\n");
  for (Case const& c : cases) {
    this->SetTime(this->Source + "/a.c", 2000);
    this->SetTime(this->Source + "/inc/h.h", c.Header);
    this->SetTime(this->Target + "/flags.make", c.Flags);
    this->SetTime(this->Source, c.Beside);
    this->SetTime(this->Source + "/inc", c.Along);
    Write(this->Object(), "o");
    this->SetTime(this->Object(), 3000);
    std::filesystem::remove(this->Target + "/depend.internal");
    ASSERT_TRUE(this->Run()) << c.Why;
    EXPECT_EQ(!std::filesystem::exists(this->Object()), c.Removed) << c.Why;
    plDependsInternal::Block b = this->Block();
    EXPECT_EQ(b.Since, c.Removed ? b.ScanTime : 3000LL * 1000000000)
      << c.Why;
  }
}

TEST_F(DependsStep, AHeaderTheCheckFoundChangedIsReadAgainWhateverTheCache)
{
  // h.h, of the scan's tick, was given another text of its size within
  // that tick, before its object was made: the include cache's record of
  // it still matches its time and size.
  std::string const header = this->Source + "/inc/h.h";
  std::string const before = "#define H 1\n/* more tex */\n";
  std::string const after = "#include \"n.h\"\n#define H N\n";
  ASSERT_EQ(before.size(), after.size());
  Write(this->Source + "/a.c", "#include \"h.h\"\n");
  Write(this->Source + "/inc/n.h", "#define N 2\n");
  this->SetTime(this->Source + "/inc/n.h", 2000);
  this->SetTime(this->Source + "/a.c", 2000);
  Write(header, before);
  this->SetTime(header, 5000);
  ASSERT_TRUE(this->Run());
  Write(header, after);
  this->SetTime(header, 5000);
  Write(this->Target + "/depend.internal",
        this->Object() + "\n#scanned 5000.000000000\n " + this->Source +
          "/a.c\n " + header + "\n#size " + std::to_string(before.size()) +
          " " + plSystemTools::ComputeStringMD5(before) + "\n#end\n");
  this->SetTime(this->Target + "/DependInfo.plimo", 1000);
  this->SetTime(this->Build + "/PlimoFiles/PlimoDirectoryInformation.plimo",
                1000);
  Write(this->Object(), "o");
  this->SetTime(this->Object(), 6000);
  ASSERT_TRUE(this->Run());
  ASSERT_TRUE(std::filesystem::exists(this->Object()));
  plDependsInternal::Block b = this->Block();
  std::vector<std::string_view> names;
  for (std::size_t i = b.DependeesBegin; i < b.DependeesEnd; ++i) {
    names.push_back(this->Internal.GetDependee(i));
  }
  EXPECT_EQ(names, (std::vector<std::string_view>{
                     this->Source + "/a.c", header,
                     this->Source + "/inc/n.h" }));
}

TEST_F(DependsStep, AHeaderOfTheScansTickIsKnownByItsTextThoughCached)
{
  // The include cache holds h.h as it is; a scan in h.h's tick reads it
  // all the same, for the digest a later check knows it by.
  std::string const header = this->Source + "/inc/h.h";
  this->SetTime(header, 5000);
  ASSERT_TRUE(this->Run());
  Write(this->Object(), "o");
  std::ostringstream internal;
  ASSERT_TRUE(this->WithGenerator(
    [&](plLocalUnixMakefileGenerator3* lg, std::string const&) {
      EXPECT_TRUE(lg->ReadDirectoryInformation());
      plFileTimeComparison ftc;
      plDependsC scanner(lg, this->Target.c_str(), "C");
      scanner.SetFileTimeComparer(&ftc);
      scanner.SetScanTime(5000LL * 1000000000);
      std::ostringstream make;
      return scanner.WriteObject((this->Source + "/a.c").c_str(),
                                 this->Object().c_str(), make, internal);
    }));
  plDependsInternal in;
  in.Parse(internal.str() + "#end\n");
  ASSERT_EQ(in.GetBlocks().size(), 1u);
  plDependsInternal::Block const& b = in.GetBlocks()[0];
  std::size_t i = b.DependeesBegin;
  while (i < b.DependeesEnd && in.GetDependee(i) != header) {
    ++i;
  }
  long long size = 0;
  std::string_view digest;
  ASSERT_TRUE(in.GetDependeeText(i, size, digest)) << internal.str();
  EXPECT_EQ(size, 12);
  EXPECT_EQ(digest, plSystemTools::ComputeStringMD5("#define H 1\n"));
}

TEST_F(DependsStep, AnObjectWithoutABlockIsScanned)
{
  // The information files older than depend.internal, which holds no
  // block: nothing out of date, yet the object has no list.
  this->SetTime(this->Target + "/DependInfo.plimo", 1000);
  this->SetTime(this->Build + "/PlimoFiles/PlimoDirectoryInformation.plimo",
                1000);
  Write(this->Target + "/depend.internal", "# no blocks\n");
  ASSERT_TRUE(this->Run());
  EXPECT_EQ(this->Block().Object, this->Object());
}

TEST_F(DependsStep, AnInformationFileOfTheStepsTickIsNewerUnlessTheStepReadIt)
{
  // Read by the step that wrote depend.internal, in the step's own tick
  // (an hour ahead, so that the step's clock is not later): the "#info"
  // marks tell whether the file of depend.internal's tick is that one.
  time_t const tick = time(nullptr) + 3600;
  struct Case
  {
    const char* Why;
    bool Directory; // PlimoDirectoryInformation.plimo, else DependInfo
    time_t Info;
    const char* Tail; // its last line afterwards, its time kept
    time_t Internal;
    bool Scanned;
  };
  Case const cases[] = {
    { "read by the step", false, tick, "#0\n", tick, false },
    { "newer", false, tick + 1, "#0\n", tick, true },
    { "of the tick, another time", false, tick + 1, "#0\n", tick + 1, true },
    { "of the tick, another size", false, tick, "#00\n", tick, true },
    { "of the tick, another text", false, tick, "#1\n", tick, true },
    { "directory: read by the step", true, tick, "#0\n", tick, false },
    { "directory: newer", true, tick + 1, "#0\n", tick, true },
    { "directory: of the tick, another time", true, tick + 1, "#0\n",
      tick + 1, true },
    { "directory: of the tick, another size", true, tick, "#00\n", tick,
      true },
    { "directory: of the tick, another text", true, tick, "#1\n", tick,
      true },
  };
  std::string const internal = this->Target + "/depend.internal";
  std::string const infos[] = {
    this->Target + "/DependInfo.plimo",
    this->Build + "/PlimoFiles/PlimoDirectoryInformation.plimo",
  };
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    std::ifstream in(infos[i]);
    texts[i].assign(std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>());
  }
  this->SetTime(this->Source + "/a.c", 2000);
  this->SetTime(this->Source + "/inc/h.h", 2000);
  for (Case const& c : cases) {
    for (int i = 0; i < 2; ++i) {
      std::ofstream(infos[i], std::ios::trunc) << texts[i] << "#0\n";
      this->SetTime(infos[i], tick);
    }
    std::filesystem::remove(internal);
    ASSERT_TRUE(this->Run()) << c.Why;
    Write(this->Object(), "o");
    int const i = c.Directory ? 1 : 0;
    std::ofstream(infos[i], std::ios::trunc) << texts[i] << c.Tail;
    this->SetTime(infos[i], c.Info);
    this->SetTime(internal, c.Internal);
    ASSERT_TRUE(this->Run()) << c.Why;
    struct stat st;
    ASSERT_EQ(stat(internal.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime != c.Internal, c.Scanned) << c.Why;
  }
}

} // namespace
