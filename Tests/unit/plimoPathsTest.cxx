// Program paths recorded from a fake installation, the companion programs
// found beside PLIMO_COMMAND, and a whole run that uses them.
#include "MakefileTestCommand.h"

#include "Driver/plCacheManager.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a small installation in a temporary directory and points plSystemTools at it, so the
// paths the driver records can be predicted exactly.
class PathsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char tmpl[] = "/tmp/plimo-paths-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The path is resolved because the driver records resolved paths; if /tmp were a link, the
    // comparisons with Dir would fail otherwise.
    this->Dir = plsys::SystemTools::GetRealPath(tmpl);
    const char* root = getenv("PLIMO_ROOT");
    this->HadRoot = root != nullptr;
    this->OldRoot = root ? root : "";
    // A PLIMO_ROOT inherited from the shell could win over the fake installation, so it is saved
    // and removed first.
    unsetenv("PLIMO_ROOT");
    this->Program("prefix/bin/plimo");
    this->Write("prefix/share/plimo-2.8/Modules/Plimo.plimo", "");
    plSystemTools::FindExecutableDirectory(
      (this->Dir + "/prefix/bin/plimo").c_str());
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&PathsTest::Collect, this);
  }
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
    // The executable directory is shared by the whole process. It is set back to the running test
    // program so that later tests do not look into the deleted tree.
    plSystemTools::FindExecutableDirectory("/proc/self/exe");
    if (this->HadRoot) {
      setenv("PLIMO_ROOT", this->OldRoot.c_str(), 1);
    } else {
      unsetenv("PLIMO_ROOT");
    }
    std::string cmd = "rm -rf '" + this->Dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  static void Collect(const char* m, const char*, bool&, void* data)
  {
    static_cast<PathsTest*>(data)->Messages.push_back(m);
  }
  void Write(std::string const& name, std::string const& text)
  {
    std::string path = this->Dir + "/" + name;
    // Parent directories are made on demand, so callers can name nested files such as
    // "a/Debug/kesto" directly.
    plsys::SystemTools::MakeDirectory(
      plsys::SystemTools::GetFilenamePath(path).c_str());
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before anything reads the file.
    std::ofstream(path.c_str()) << text;
  }
  void Program(std::string const& name)
  {
    this->Write(name, "#!/bin/sh\n");
    chmod((this->Dir + "/" + name).c_str(), 0755);
  }
  std::string Value(const char* key)
  {
    const char* v = this->Plimo.GetCacheDefinition(key);
    // The marker keeps a missing entry apart from one that holds an empty text.
    return v ? v : "<unset>";
  }

  plimo Plimo;
  std::string Dir;
  std::string OldRoot;
  bool HadRoot = false;
  std::vector<std::string> Messages;
};

TEST_F(PathsTest, InstalledLayoutIsRecorded)
{
  // Vardo and tplimo are installed but kesto is not, so its entry must stay unset without an error
  // being reported.
  this->Program("prefix/bin/vardo");
  this->Program("prefix/bin/tplimo");
  ASSERT_EQ(this->Plimo.AddPlimoPaths(), 1);
  std::string bin = this->Dir + "/prefix/bin";
  EXPECT_EQ(this->Value("PLIMO_COMMAND"), bin + "/plimo");
  EXPECT_EQ(this->Value("PLIMO_VARDO_COMMAND"), bin + "/vardo");
  EXPECT_EQ(this->Value("PLIMO_KESTO_COMMAND"), "<unset>");
  EXPECT_EQ(this->Value("PLIMO_EDIT_COMMAND"), bin + "/tplimo");
  EXPECT_EQ(this->Value("PLIMO_ROOT"), this->Dir + "/prefix/share/plimo-2.8");
  plCacheManager::CacheIterator it =
    this->Plimo.GetCacheManager()->GetCacheIterator("PLIMO_ROOT");
  EXPECT_EQ(it.GetType(), plCacheManager::INTERNAL);
  EXPECT_STREQ(it.GetProperty("HELPSTRING"), "Path to Plimo installation.");
  EXPECT_TRUE(this->Messages.empty());
}

TEST_F(PathsTest, EnvironmentRootWinsOnlyWithModules)
{
  this->Write("custom/Modules/Plimo.plimo", "");
  setenv("PLIMO_ROOT", (this->Dir + "/custom").c_str(), 1);
  ASSERT_EQ(this->Plimo.AddPlimoPaths(), 1);
  EXPECT_EQ(this->Value("PLIMO_ROOT"), this->Dir + "/custom");

  // The prefix directory exists but has no Modules/Plimo.plimo directly below it, so the variable
  // is passed over and the installed share directory is recorded. The second call also has to
  // overwrite the root cached by the first.
  setenv("PLIMO_ROOT", (this->Dir + "/prefix").c_str(), 1);
  ASSERT_EQ(this->Plimo.AddPlimoPaths(), 1);
  EXPECT_EQ(this->Value("PLIMO_ROOT"), this->Dir + "/prefix/share/plimo-2.8");
}

TEST_F(PathsTest, ProgramReachedThroughALinkIsResolved)
{
  ASSERT_EQ(symlink((this->Dir + "/prefix/bin/plimo").c_str(),
                    (this->Dir + "/plimo").c_str()),
            0);
  // The link lies in Dir, outside prefix/bin. Recording its own place would lose the programs
  // installed beside the real file.
  plSystemTools::FindExecutableDirectory((this->Dir + "/plimo").c_str());
  ASSERT_EQ(this->Plimo.AddPlimoPaths(), 1);
  EXPECT_EQ(this->Value("PLIMO_COMMAND"), this->Dir + "/prefix/bin/plimo");
}

TEST_F(PathsTest, MissingProgramRecordsNothing)
{
  // The shell stands in as a program without plimo next to it; the test relies on that directory
  // not holding one.
  plSystemTools::FindExecutableDirectory("/bin/sh");
  EXPECT_EQ(this->Plimo.AddPlimoPaths(), 0);
  ASSERT_EQ(this->Messages.size(), 1u);
  // The message names the resolved directory, which matters where /bin is itself a link.
  std::string expected = "Plimo Error: Plimo executable cannot be found at " +
    plsys::SystemTools::GetRealPath(plSystemTools::GetExecutableDirectory()) +
    "/plimo";
  EXPECT_EQ(this->Messages[0], expected);
  EXPECT_EQ(this->Value("PLIMO_COMMAND"), "<unset>");
}

TEST_F(PathsTest, CachedEditorStaysUnlessAnEditorRuns)
{
  this->Program("prefix/bin/tplimo");
  // The entry is cached before the paths are added, and it must survive even though a tplimo is
  // found in the installation.
  this->Plimo.AddCacheEntry("PLIMO_EDIT_COMMAND", "/elsewhere/editor", "",
                            plCacheManager::INTERNAL);
  this->Plimo.AddPlimoPaths();
  EXPECT_EQ(this->Value("PLIMO_EDIT_COMMAND"), "/elsewhere/editor");

  this->Program("prefix/bin/myeditor");
  // Naming the running editor turns the rule round: its path now replaces the cached one.
  this->Plimo.SetPlimoEditCommand("myeditor");
  this->Plimo.AddPlimoPaths();
  EXPECT_EQ(this->Value("PLIMO_EDIT_COMMAND"),
            this->Dir + "/prefix/bin/myeditor");
}

TEST_F(PathsTest, CompanionProgramsBesidePlimoCommand)
{
  this->Program("a/vardo");
  // Kesto exists only in the Debug subdirectory, so the search has to go on past the directory of
  // PLIMO_COMMAND itself.
  this->Program("a/Debug/kesto");
  this->Plimo.SetGlobalGenerator(new plGlobalGenerator);
  plGlobalGenerator* gg = this->Plimo.GetGlobalGenerator();
  gg->AddLocalGenerator(gg->CreateLocalGenerator());

  // The file a/plimo is never created; the directory part of the entry is what the search uses.
  this->Plimo.AddCacheEntry("PLIMO_COMMAND", (this->Dir + "/a/plimo").c_str(),
                            "", plCacheManager::INTERNAL);
  EXPECT_EQ(this->Plimo.FindPlimoProgram("vardo"), this->Dir + "/a/vardo");
  EXPECT_EQ(this->Plimo.FindPlimoProgram("kesto"),
            this->Dir + "/a/Debug/kesto");
  EXPECT_EQ(this->Plimo.FindPlimoProgram(""), "");
  EXPECT_STREQ(this->Plimo.GetVardoCommand(), (this->Dir + "/a/vardo").c_str());

  // Quotes come off for the first candidate only, so the others, built
  // from the quoted text, name no file; the last one is the answer.
  this->Program("q/kesto");
  this->Program("q/Debug/vardo");
  std::string quoted = "\"" + this->Dir + "/q/plimo\"";
  this->Plimo.AddCacheEntry("PLIMO_COMMAND", quoted.c_str(), "",
                            plCacheManager::INTERNAL);
  EXPECT_EQ(this->Plimo.FindPlimoProgram("kesto"), this->Dir + "/q/kesto");
  EXPECT_EQ(this->Plimo.FindPlimoProgram("vardo"),
            "\"" + this->Dir + "/q/Release/vardo");
}

struct BuildReports
{
  std::vector<std::string> Lines;
  static void Record(const char* m, float prog, void* data)
  {
    // A negative value marks a status text, while other values are progress fractions. Keeping
    // just the first kind gives a short list that can be compared exactly.
    if (prog < 0) {
      static_cast<BuildReports*>(data)->Lines.push_back(m);
    }
  }
};

TEST_F(PathsTest, RunConfiguresGeneratesAndReportsTheBuildTree)
{
  this->Write("src/PlimoLists.txt", "");
  this->Write("src/PreLoad.plimo", "set(FROM_PRELOAD 1 CACHE STRING \"\")\n");
  std::string build = this->Dir + "/build";
  plsys::SystemTools::MakeDirectory(build.c_str());
  BuildReports reports;
  this->Plimo.SetProgressCallback(&BuildReports::Record, &reports);
  this->Plimo.AddCommand(new TestCommand(
    "project", [](TestCommand&, auto const&, auto&) { return true; }));
  this->Plimo.SetGlobalGenerator(new plGlobalGenerator);
  // A value such as -j8 must not leak into make processes started by the run; afterwards the
  // variable is expected to be empty, not removed.
  setenv("MAKEFLAGS", "-j8", 1);

  // The source and build directories are joined to -H and -B without a space, each pair forming
  // one argument.
  std::vector<std::string> args = { "plimo", "-H" + this->Dir + "/src",
                                    "-B" + build, "-DFROM_CLI:STRING=x" };
  EXPECT_EQ(this->Plimo.Run(args), 0);
  std::vector<std::string> expected = {
    "Configuring done", "Generating done",
    "Build files have been written to: " + build
  };
  EXPECT_EQ(reports.Lines, expected);
  EXPECT_STREQ(getenv("MAKEFLAGS"), "");
  // The source's PlimoLists.txt is empty, so this value can come only from PreLoad.plimo and
  // proves that the script ran.
  EXPECT_EQ(this->Value("FROM_PRELOAD"), "1");
  EXPECT_EQ(this->Value("PLIMO_COMMAND"), this->Dir + "/prefix/bin/plimo");
  EXPECT_TRUE(
    plsys::SystemTools::FileExists((build + "/PlimoCache.txt").c_str()));
  // -D entries that nothing used are reported after generation.
  ASSERT_FALSE(this->Messages.empty());
  // Other messages may come earlier, so just the last is compared; the ASSERT above keeps back()
  // off an empty vector.
  EXPECT_EQ(this->Messages.back(),
            "Plimo Warning: The variable, 'FROM_CLI', specified manually, "
            "was not used during the generation.");
  unsetenv("MAKEFLAGS");

  // -N stops after the pre-load scripts, before configuring.
  plimo viewOnly;
  BuildReports none;
  viewOnly.SetProgressCallback(&BuildReports::Record, &none);
  // The second driver gets the same arguments, with true for the view-only mode. It succeeds
  // without any status text and without ever creating a generator.
  EXPECT_EQ(viewOnly.Run(args, true), 0);
  EXPECT_TRUE(none.Lines.empty());
  EXPECT_EQ(viewOnly.GetGlobalGenerator(), nullptr);
}

} // namespace
