// One component of a project install: what a hand-written install script
// sees in its nested driver, the directories made for it, and the absolute
// destinations it reports.
#include "Kesto/plKestoGenerator.h"
#include "Kesto/plKestoLog.h"

#include "MakefileTestCommand.h"
#include "SystemToolsTestSupport.h"

#include <sstream>

namespace {

// Runs the install of one component through a nested script driver and checks what the script saw,
// which directories appeared and what was reported about absolute destinations. The subclass hands
// the base class's install step to the tests. A test sets definitions, may replace the install
// script, and calls Install; the default script appends a line to a file that Seen reads and
// deletes. DESTDIR and the executable directory belong to the whole process, so SetUp sets them
// and TearDown sets them again.
class ComponentInstaller : public plKestoGenerator
{
public:
  // Passes its arguments straight on. The last one is filled by the call and grows over several
  // calls, with ";" between the entries.
  int Install(const std::string& buildDir, const char* component,
              bool byComponent, bool destDirMode, const std::string& root,
              const char* config, std::string& absolute)
  {
    return this->InstallPlimoComponent(buildDir, component, byComponent,
                                       destDirMode, root, config, absolute);
  }
};

class KestoProjectInstallTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Gen.SetLogger(&this->Log);
    this->MF->AddDefinition("PLIMO_ROOT", this->Dir.c_str());
    // A fatal failure in SetUp keeps the test body from running, so no test works with an
    // uninitialized generator.
    ASSERT_EQ(this->Gen.Initialize("TGZ", this->MF), 1);
    this->Root = this->Dir + "/stage";
    // Staging never leaves the temporary install directory.
    this->MF->AddDefinition("KESTO_TEMPORARY_INSTALL_DIRECTORY",
                            this->Root.c_str());
    // The nested drivers look for plimo and the module directory beside
    // the running program.
    plsys::SystemTools::MakeDirectory((this->Dir + "/bin").c_str());
    plsys::SystemTools::MakeDirectory((this->Dir + "/Modules").c_str());
    this->Write("bin/plimo", "");
    this->Write("Modules/Plimo.plimo", "");
    // This changes the whole process, not just the fixture, so TearDown has to point it elsewhere.
    plSystemTools::FindExecutableDirectory((this->Dir + "/bin/plimo").c_str());
    // Set by InstallProject before the methods run.
    plsys::SystemTools::PutEnv("DESTDIR=");
    plsys::SystemTools::MakeDirectory((this->Dir + "/build").c_str());
    // The line reads prefix|configuration|component|strip|DESTDIR. The ${...} parts are left for
    // the nested driver to expand, while the path of the file is put in here. It appends, so two
    // installs without Seen between them would leave two lines.
    this->Script("file(APPEND \"" + this->Dir + "/seen\" "
                 "\"${PLIMO_INSTALL_PREFIX}|${BUILD_TYPE}|"
                 "${PLIMO_INSTALL_COMPONENT}|${PLIMO_INSTALL_DO_STRIP}|"
                 "$ENV{DESTDIR}\\n\")\n");
  }

  void TearDown() override
  {
    // On Linux this path is the running test program, so later tests do not depend on this test's
    // directory.
    plSystemTools::FindExecutableDirectory("/proc/self/exe");
    // Needed also because one test unsets the variable.
    plsys::SystemTools::PutEnv("DESTDIR=");
    MakefileTest::TearDown();
  }

  void Script(std::string const& text)
  {
    this->Write("build/plimo_install.plimo", text);
  }

  // What the script saw, with the temporary directory as "T".
  std::string Seen()
  {
    std::ifstream in(this->Dir + "/seen");
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    // The temporary directory is replaced by a fixed letter, so the expected lines can be written
    // as constants.
    plsys::SystemTools::ReplaceString(text, this->Dir.c_str(), "T");
    // Since the script appends, a file left behind would show up in the next result.
    plsys::SystemTools::RemoveFile((this->Dir + "/seen").c_str());
    return text;
  }

  // Without a configuration a null pointer is passed on, and the script then sees an empty
  // BUILD_TYPE.
  int Install(const char* component, bool byComponent, bool destDirMode,
              const char* config = nullptr)
  {
    return this->Gen.Install(this->Dir + "/build", component, byComponent,
                             destDirMode, this->Root, config, this->Absolute);
  }

  bool IsDir(std::string const& rel)
  {
    return plsys::SystemTools::FileIsDirectory((this->Dir + rel).c_str());
  }

  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
  ComponentInstaller Gen;
  std::string Root;
  std::string Absolute;
};

// DESTDIR names the scratch tree of the absolute destinations while the
// script runs, and is as it was again afterwards: empty, or unset.
TEST_F(KestoProjectInstallTest, WithoutDestDirTheStagingDirectoryIsThePrefix)
{
  // Installing by component adds the component name to the staging directory and fills the
  // component field.
  ASSERT_EQ(this->Install("libs", true, false, "Release"), 1);
  EXPECT_EQ(this->Seen(),
            "T/stage/libs/|Release|libs||T/stage/.kesto-absolute\n");
  EXPECT_TRUE(this->IsDir("/stage/libs"));
  ASSERT_EQ(this->Install("ALL", false, false), 1);
  // For ALL the component field is empty and the prefix is the staging directory itself.
  EXPECT_EQ(this->Seen(), "T/stage/||||T/stage/.kesto-absolute\n");
  EXPECT_EQ(this->Absolute, "");
  EXPECT_FALSE(this->IsDir("/stage/.kesto-absolute"));
  EXPECT_STREQ(plsys::SystemTools::GetEnv("DESTDIR"), "");
  plSystemTools::UnsetEnv("DESTDIR");
  ASSERT_EQ(this->Install("libs", true, false), 1);
  EXPECT_EQ(this->Seen(), "T/stage/libs/||libs||T/stage/.kesto-absolute\n");
  EXPECT_EQ(plsys::SystemTools::GetEnv("DESTDIR"), nullptr);
}

TEST_F(KestoProjectInstallTest, DestDirModeGathersAbsoluteDestinations)
{
  // A script reports absolute destinations by setting this variable. With ALL the component is
  // empty, so the second entry is just "/abs/".
  this->Script("set(KESTO_ABSOLUTE_DESTINATION_FILES "
               "\"/abs/${PLIMO_INSTALL_COMPONENT}\")\n");
  this->MF->AddDefinition("KESTO_SET_DESTDIR", "ON");
  ASSERT_EQ(this->Install("libs", true, true), 1);
  ASSERT_EQ(this->Install("ALL", false, true), 1);
  EXPECT_EQ(this->Absolute, "/abs/libs;/abs/");
  EXPECT_EQ(this->Err.str(), "");
}

// Outside DESTDIR mode a file below the build tree's install prefix is
// staged at its place below the staging directory, also when written
// through DESTDIR as the edits of installed targets are; one outside the
// prefix lands in the scratch tree, which goes, and is named once.
// Nothing is written outside the staging tree.
TEST_F(KestoProjectInstallTest, WithoutDestDirAbsoluteDestinations)
{
  struct Case
  {
    // An empty string makes the test's directory itself the prefix, and that directory contains
    // the staging directory.
    const char* Prefix; // of the cache, below the test's directory
    const char* Staged;
    const char* Warning;
  };
  const Case cases[] = {
    { "/prefix", "/stage/lib/x.pc",
      "Leaving T/outside/y.conf out of the package: its absolute destination "
      "lies outside the install prefix T/prefix; set KESTO_SET_DESTDIR to ON "
      "to package it\n" },
    // A prefix that holds the staging directory cannot lead there.
    { "", nullptr,
      "Leaving T/prefix/lib/x.pc out of the package: its absolute "
      "destination lies outside the staging tree; set KESTO_SET_DESTDIR to "
      "ON to package it\n"
      "Leaving T/outside/y.conf out of the package: its absolute destination "
      "lies outside the staging tree; set KESTO_SET_DESTDIR to ON to package "
      "it\n" },
  };
  this->Write("src.txt", "x\n");
  std::string src = this->Dir + "/src.txt";
  // The first file is installed with "x" and then overwritten through DESTDIR with "edited", so
  // the staged copy shows whether the later write reached the same place.
  this->Script("set(KESTO_ABSOLUTE_DESTINATION_FILES)\n"
               "list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES \"" +
               this->Dir + "/prefix/lib/x.pc\")\n"
               "file(INSTALL DESTINATION \"" + this->Dir +
               "/prefix/lib\" TYPE FILE RENAME x.pc FILES \"" + src + "\")\n"
               "file(WRITE \"$ENV{DESTDIR}" + this->Dir +
               "/prefix/lib/x.pc\" \"edited\")\n"
               "list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES \"" +
               this->Dir + "/outside/y.conf\")\n"
               "file(INSTALL DESTINATION \"" + this->Dir +
               "/outside\" TYPE FILE RENAME y.conf FILES \"" + src + "\")\n");
  for (Case const& c : cases) {
    // The install prefix is taken from the cache in the build directory, so each case writes its
    // own.
    this->Write("build/PlimoCache.txt",
                "PLIMO_INSTALL_PREFIX:PATH=" + this->Dir + c.Prefix + "\n");
    // Install adds to this list, so the entries of the previous case have to go.
    this->Absolute.clear();
    this->Err.str("");
    ASSERT_EQ(this->Install("all", false, false), 1) << this->Err.str();
    std::string err = this->Err.str();
    plsys::SystemTools::ReplaceString(err, this->Dir.c_str(), "T");
    EXPECT_EQ(err, c.Warning);
    // Both destinations are reported, also those left out of the package.
    EXPECT_EQ(this->Absolute,
              this->Dir + "/prefix/lib/x.pc;" + this->Dir + "/outside/y.conf");
    if (c.Staged) {
      EXPECT_EQ(sttest::ReadFile(this->Dir + c.Staged), "edited");
    }
    for (const char* absent : { "/prefix", "/outside", "/stage/outside",
                                "/stage/.kesto-absolute" }) {
      EXPECT_FALSE(plsys::SystemTools::FileExists((this->Dir + absent).c_str()))
        << absent;
    }
    // The file staged by the first case must not be there when the second runs.
    plsys::SystemTools::RemoveADirectory(this->Root.c_str());
  }
}

TEST_F(KestoProjectInstallTest, DestDirModePrefixes)
{
  struct Case
  {
    const char* SetDestDir;
    const char* InstallPrefix;   // null: unset
    const char* PackagingPrefix; // null: the default "/"
    const char* Seen;
    const char* Made;
  };
  // With ON the script gets KESTO_INSTALL_PREFIX, be it absolute, relative or unset; with I_ON it
  // gets the packaging prefix, so /usr wins over /opt/p. DESTDIR is the component's staging
  // directory, and the prefix is created below it: rel gives /stage/libs/rel.
  const Case cases[] = {
    { "ON", "/opt/p", nullptr, "/opt/p||||T/stage/libs\n",
      "/stage/libs/opt/p" },
    { "ON", "rel", nullptr, "rel||||T/stage/libs\n", "/stage/libs/rel" },
    { "ON", nullptr, nullptr, "||||T/stage/libs\n", "/stage/libs" },
    { "I_ON", "/opt/p", "/usr", "/usr||||T/stage/libs\n",
      "/stage/libs/usr" },
  };
  for (Case const& c : cases) {
    this->MF->AddDefinition("KESTO_SET_DESTDIR", c.SetDestDir);
    if (c.InstallPrefix) {
      this->MF->AddDefinition("KESTO_INSTALL_PREFIX", c.InstallPrefix);
    } else {
      // Definitions outlast a case, so an unset prefix has to be removed or the value of the case
      // before would be used.
      this->MF->RemoveDefinition("KESTO_INSTALL_PREFIX");
    }
    this->MF->AddDefinition("KESTO_PACKAGING_INSTALL_PREFIX",
                            c.PackagingPrefix ? c.PackagingPrefix : "/");
    ASSERT_EQ(this->Install("libs", true, true), 1) << c.Made;
    // The component name goes into PLIMO_INSTALL_COMPONENT, not the path.
    std::string seen = this->Seen();
    plsys::SystemTools::ReplaceString(seen, "|libs|", "||");
    EXPECT_EQ(seen, c.Seen) << c.Made;
    EXPECT_TRUE(this->IsDir(c.Made)) << c.Made;
  }
}

TEST_F(KestoProjectInstallTest, StripFiles)
{
  struct Case
  {
    const char* Value; // null: unset
    bool Strip;
  };
  // Unset, empty and false values leave the strip field empty. Any other value turns stripping on,
  // even the list "a;b", and the script sees 1 and not the value itself.
  const Case cases[] = { { nullptr, false }, { "FALSE", false },
                         { "0", false },     { "", false },
                         { "TRUE", true },   { "1", true },
                         { "a;b", true } };
  for (Case const& c : cases) {
    if (c.Value) {
      this->MF->AddDefinition("KESTO_STRIP_FILES", c.Value);
    } else {
      this->MF->RemoveDefinition("KESTO_STRIP_FILES");
    }
    ASSERT_EQ(this->Install("all", false, false), 1);
    // The component field is empty here too, so "all" in lower case is treated like "ALL".
    EXPECT_EQ(this->Seen(),
              std::string(c.Strip ? "T/stage/|||1|" : "T/stage/||||") +
                "T/stage/.kesto-absolute\n")
      << (c.Value ? c.Value : "unset");
  }
}

TEST_F(KestoProjectInstallTest, ScriptFailures)
{
  this->Script("message(FATAL_ERROR \"broken\")\n");
  // The broken script's message goes to the process's error stream, so it is caught to keep it out
  // of the test output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(this->Install("all", false, false), 0);
  testing::internal::GetCapturedStderr();
  // The fatal message leaves a process-wide error flag, which could otherwise be the cause of the
  // next failure instead of the missing script.
  plSystemTools::ResetErrorFlags();
  plsys::SystemTools::RemoveFile((this->Dir + "/build/plimo_install.plimo")
                                   .c_str());
  EXPECT_EQ(this->Install("all", false, false), 0);
  // Both failures show in the return value alone, and the generator logs nothing for them.
  EXPECT_EQ(this->Err.str(), "");
}

} // namespace
