// One component of a project install: what a hand-written install script
// sees in its nested driver, the directories made for it, and the absolute
// destinations it reports.
#include "Kesto/plKestoGenerator.h"
#include "Kesto/plKestoLog.h"

#include "MakefileTestCommand.h"

#include <sstream>

namespace {

class ComponentInstaller : public plKestoGenerator
{
public:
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
    plSystemTools::FindExecutableDirectory((this->Dir + "/bin/plimo").c_str());
    // Set by InstallProject before the methods run.
    plsys::SystemTools::PutEnv("DESTDIR=");
    plsys::SystemTools::MakeDirectory((this->Dir + "/build").c_str());
    this->Script("file(APPEND \"" + this->Dir + "/seen\" "
                 "\"${PLIMO_INSTALL_PREFIX}|${BUILD_TYPE}|"
                 "${PLIMO_INSTALL_COMPONENT}|${PLIMO_INSTALL_DO_STRIP}|"
                 "$ENV{DESTDIR}\\n\")\n"
                 "if(NOT \"$ENV{DESTDIR}\" STREQUAL \"\")\n"
                 "  set(KESTO_ABSOLUTE_DESTINATION_FILES "
                 "\"/abs/${PLIMO_INSTALL_COMPONENT}\")\n"
                 "endif()\n");
  }

  void TearDown() override
  {
    plSystemTools::FindExecutableDirectory("/proc/self/exe");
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
    plsys::SystemTools::ReplaceString(text, this->Dir.c_str(), "T");
    plsys::SystemTools::RemoveFile((this->Dir + "/seen").c_str());
    return text;
  }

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

TEST_F(KestoProjectInstallTest, WithoutDestDirTheStagingDirectoryIsThePrefix)
{
  ASSERT_EQ(this->Install("libs", true, false, "Release"), 1);
  EXPECT_EQ(this->Seen(), "T/stage/libs/|Release|libs||\n");
  EXPECT_TRUE(this->IsDir("/stage/libs"));
  ASSERT_EQ(this->Install("ALL", false, false), 1);
  EXPECT_EQ(this->Seen(), "T/stage/||||\n");
  EXPECT_EQ(this->Absolute, "");
}

TEST_F(KestoProjectInstallTest, DestDirModeGathersAbsoluteDestinations)
{
  this->MF->AddDefinition("KESTO_SET_DESTDIR", "ON");
  ASSERT_EQ(this->Install("libs", true, true), 1);
  ASSERT_EQ(this->Install("ALL", false, true), 1);
  EXPECT_EQ(this->Absolute, "/abs/libs;/abs/");
}

// Outside DESTDIR mode the file would land in the real file system: the
// script stops at the rule, before it installs.
TEST_F(KestoProjectInstallTest, WithoutDestDirAnAbsoluteDestinationStops)
{
  std::string marker = this->Dir + "/installed";
  this->Script("set(KESTO_ABSOLUTE_DESTINATION_FILES /x)\n"
               "if(1)\n"
               "  list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES /abs/f;/abs/g)\n"
               "  file(WRITE \"" + marker + "\" \"\")\n"
               "endif()\n");
  EXPECT_EQ(this->Install("all", false, false), 0);
  plSystemTools::ResetErrorFlags();
  EXPECT_FALSE(plsys::SystemTools::FileExists(marker.c_str()));
  EXPECT_EQ(this->Err.str(),
            "Cannot stage /x: its absolute destination is outside the "
            "staging tree; set KESTO_SET_DESTDIR to ON to package it\n");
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
    EXPECT_EQ(this->Seen(), c.Strip ? "T/stage/|||1|\n" : "T/stage/||||\n")
      << (c.Value ? c.Value : "unset");
  }
}

TEST_F(KestoProjectInstallTest, ScriptFailures)
{
  this->Script("message(FATAL_ERROR \"broken\")\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(this->Install("all", false, false), 0);
  testing::internal::GetCapturedStderr();
  plSystemTools::ResetErrorFlags();
  plsys::SystemTools::RemoveFile((this->Dir + "/build/plimo_install.plimo")
                                   .c_str());
  EXPECT_EQ(this->Install("all", false, false), 0);
  EXPECT_EQ(this->Err.str(), "");
}

} // namespace
