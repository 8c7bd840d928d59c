// Run paths, install names, manifests and the small queries of targets.
#include "MakefileTestCommand.h"

#include "Model/plTarget.h"

namespace {

// Checks what targets report for installation and for the build rules around it: relinking,
// install names, export macros, versions and the manifest of output files. Platform features are
// switched on and off through definitions in this->MF, and the target's own wishes through its
// properties. The steps of a test mostly work on the same target and build on the state left by
// the steps before, so moving one can change the expected answers after it.
class TargetInstallTest : public MakefileTest
{
protected:
  plTarget* Installed(plTarget::TargetType type, const char* name)
  {
    plTarget* t = this->MF->AddNewTarget(type, name);
    // The targets have no sources to derive a language from, and the run path flags are looked up
    // per language, as in PLIMO_SHARED_LIBRARY_RUNTIME_C_FLAG.
    t->SetProperty("LINKER_LANGUAGE", "C");
    t->SetHaveInstallRule(true);
    return t;
  }
};

TEST_F(TargetInstallTest, RelinkOrEditInPlace)
{
  // The flag tells that the platform supports run paths. What remains is whether the target needs
  // one, and without link libraries it does not.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_RUNTIME_C_FLAG", "-Wl,-rpath,");
  plTarget* lib = this->Installed(plTarget::SHARED_LIBRARY, "lib");
  EXPECT_FALSE(lib->HaveBuildTreeRPATH());
  EXPECT_FALSE(lib->NeedRelinkBeforeInstall(nullptr));
  // One linked library is enough for a run path in the build tree. The built file then differs
  // from the one to install, so it has to be linked again.
  lib->AddLinkLibrary(*this->MF, "lib", "m", plTarget::GENERAL);
  EXPECT_TRUE(lib->HaveBuildTreeRPATH());
  EXPECT_TRUE(lib->NeedRelinkBeforeInstall(nullptr));

  // On ELF with a separator the installed file is edited instead.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_RUNTIME_C_FLAG_SEP", ":");
  this->MF->AddDefinition("PLIMO_EXECUTABLE_FORMAT", "ELF");
  EXPECT_TRUE(lib->IsChrpathUsed(nullptr));
  EXPECT_FALSE(lib->NeedRelinkBeforeInstall(nullptr));
  // The separator and the ELF format stay defined, so the return to relinking comes from this
  // switch alone.
  this->MF->AddDefinition("PLIMO_NO_BUILTIN_CHRPATH", "ON");
  EXPECT_FALSE(lib->IsChrpathUsed(nullptr));
  EXPECT_TRUE(lib->NeedRelinkBeforeInstall(nullptr));
  this->MF->RemoveDefinition("PLIMO_NO_BUILTIN_CHRPATH");

  // Without an install rule there is no installed file to prepare, so neither way is chosen.
  lib->SetHaveInstallRule(false);
  EXPECT_FALSE(lib->IsChrpathUsed(nullptr));
  EXPECT_FALSE(lib->NeedRelinkBeforeInstall(nullptr));

  plTarget* exe = this->Installed(plTarget::EXECUTABLE, "exe");
  // This executable links nothing, so INSTALL_RPATH is its only source of a run path, and an empty
  // value counts as none.
  exe->SetProperty("INSTALL_RPATH", "");
  EXPECT_FALSE(exe->HaveInstallTreeRPATH());
  // Editing in place is ruled out here so that the following answers depend on the run paths
  // alone; otherwise it would take the place of the relink expected below.
  this->MF->AddDefinition("PLIMO_NO_BUILTIN_CHRPATH", "ON");
  EXPECT_FALSE(exe->NeedRelinkBeforeInstall(nullptr));
  exe->SetProperty("INSTALL_RPATH", "/opt/lib");
  EXPECT_TRUE(exe->NeedRelinkBeforeInstall(nullptr));
  // The file is linked with the install run path from the start, so nothing is left to change on
  // installation.
  exe->SetProperty("BUILD_WITH_INSTALL_RPATH", "ON");
  EXPECT_FALSE(exe->NeedRelinkBeforeInstall(nullptr));
  // Turned off again so that the next negative answer comes from PLIMO_SKIP_RPATH.
  exe->SetProperty("BUILD_WITH_INSTALL_RPATH", "OFF");
  this->MF->AddDefinition("PLIMO_SKIP_RPATH", "ON");
  EXPECT_FALSE(exe->NeedRelinkBeforeInstall(nullptr));
  this->MF->RemoveDefinition("PLIMO_SKIP_RPATH");
  // A platform without run-path support never relinks.
  this->MF->RemoveDefinition("PLIMO_SHARED_LIBRARY_RUNTIME_C_FLAG");
  EXPECT_FALSE(exe->NeedRelinkBeforeInstall(nullptr));

  plTarget* st = this->Installed(plTarget::STATIC_LIBRARY, "st");
  st->SetProperty("INSTALL_RPATH", "/x");
  EXPECT_FALSE(st->NeedRelinkBeforeInstall(nullptr));
  EXPECT_FALSE(st->IsChrpathUsed(nullptr));
}

TEST_F(TargetInstallTest, InstallNames)
{
  plTarget* fw = this->Installed(plTarget::SHARED_LIBRARY, "fw");
  fw->SetProperty("INSTALL_NAME_DIR", "/usr/lib");
  // INSTALL_NAME_DIR has no effect until the platform is said to have install names.
  EXPECT_EQ(fw->GetInstallNameDirForInstallTree(nullptr), "");
  EXPECT_EQ(fw->GetInstallNameDirForBuildTree(nullptr), "");
  this->MF->AddDefinition("PLIMO_PLATFORM_HAS_INSTALLNAME", "1");
  // A slash is added to the directory. The build tree does not use the property and gives the
  // output directory.
  EXPECT_EQ(fw->GetInstallNameDirForInstallTree(nullptr), "/usr/lib/");
  EXPECT_EQ(fw->GetInstallNameDirForBuildTree(nullptr),
            this->Dir + "/build/");
  // With APPLE and FRAMEWORK both set, the path inside the bundle is added to the directory. The
  // directory is empty here, so only that part remains, with version A as the default.
  this->MF->AddDefinition("APPLE", "1");
  fw->SetProperty("FRAMEWORK", "1");
  fw->SetProperty("INSTALL_NAME_DIR", "");
  EXPECT_EQ(fw->GetInstallNameDirForInstallTree(nullptr),
            "fw.framework/Versions/A/");
  // The last argument asks for the directory without the framework part, which leaves nothing.
  EXPECT_EQ(fw->GetInstallNameDirForInstallTree(nullptr, true), "");
  // VERSION replaces the default A, and FRAMEWORK_VERSION, set next, takes precedence over
  // VERSION.
  fw->SetProperty("VERSION", "2");
  EXPECT_EQ(fw->GetFrameworkVersion(), "2");
  fw->SetProperty("FRAMEWORK_VERSION", "B");
  EXPECT_EQ(fw->GetInstallNameDirForBuildTree(nullptr),
            this->Dir + "/build/fw.framework/Versions/B/");
  fw->SetProperty("INSTALL_NAME_DIR", "/L");
  // Skipping run paths discards the directory "/L" but keeps the framework part for the install
  // tree. The build tree gets an empty string.
  this->MF->AddDefinition("PLIMO_SKIP_RPATH", "1");
  EXPECT_EQ(fw->GetInstallNameDirForInstallTree(nullptr),
            "fw.framework/Versions/B/");
  EXPECT_EQ(fw->GetInstallNameDirForBuildTree(nullptr), "");
  // The build tree now gives the same answer as the install tree, even while run paths are
  // skipped.
  fw->SetProperty("BUILD_WITH_INSTALL_RPATH", "1");
  EXPECT_EQ(fw->GetInstallNameDirForBuildTree(nullptr),
            "fw.framework/Versions/B/");
}

TEST_F(TargetInstallTest, ExportMacros)
{
  struct Case
  {
    const char* Name;
    plTarget::TargetType Type;
    const char* Macro;
  };
  // The macro is the target name plus _EXPORTS, turned into a valid C identifier: the dash and dot
  // of foo-bar.1 become underscores, and 2d gets one in front because of its digit. Types that
  // export nothing by default give null.
  static const Case cases[] = {
    { "foo-bar.1", plTarget::SHARED_LIBRARY, "foo_bar_1_EXPORTS" },
    { "2d", plTarget::MODULE_LIBRARY, "_2d_EXPORTS" },
    { "st", plTarget::STATIC_LIBRARY, nullptr },
    { "exe", plTarget::EXECUTABLE, nullptr },
  };
  for (Case const& c : cases) {
    plTarget* t = this->MF->AddNewTarget(c.Type, c.Name);
    // EXPECT_STREQ accepts null and finds it equal only to null, so the rows without a macro need
    // no branch.
    EXPECT_STREQ(t->GetExportMacro(), c.Macro) << c.Name;
  }
  plTarget* exe = this->MF->FindTarget("exe");
  exe->SetProperty("ENABLE_EXPORTS", "1");
  EXPECT_STREQ(exe->GetExportMacro(), "exe_EXPORTS");
  // DEFINE_SYMBOL is used as it stands, without the _EXPORTS suffix.
  exe->SetProperty("DEFINE_SYMBOL", "MINE");
  EXPECT_STREQ(exe->GetExportMacro(), "MINE");
}

TEST_F(TargetInstallTest, VersionsAndArchitectures)
{
  plTarget* t = this->MF->AddNewTarget(plTarget::SHARED_LIBRARY, "t");
  struct Case
  {
    const char* Version;
    int Major, Minor, Patch;
  };
  // Up to three numbers are read. Missing ones are 0, a fourth is ignored, and text without a
  // number gives 0.0.0.
  static const Case cases[] = {
    { "3", 3, 0, 0 },
    { "1.2.3.4", 1, 2, 3 },
    { "abc", 0, 0, 0 },
    { "4.5", 4, 5, 0 },
    { nullptr, 0, 0, 0 },
  };
  for (Case const& c : cases) {
    // The rows share one target, so the null row must lead back to 0 and not keep the 4.5 before
    // it.
    t->SetProperty("SOVERSION", c.Version);
    // No row expects -1, so an output that is left unwritten shows up as a failure.
    int major = -1, minor = -1, patch = -1;
    t->GetTargetVersion(true, major, minor, patch);
    EXPECT_EQ(major, c.Major) << (c.Version ? c.Version : "(unset)");
    EXPECT_EQ(minor, c.Minor);
    EXPECT_EQ(patch, c.Patch);
  }
  t->SetProperty("VERSION", "7.8.9");
  int major, minor;
  // This overload reads VERSION, while the call with true above reads SOVERSION. From 7.8.9 it
  // gives 7 and 8, hence 78.
  t->GetTargetVersion(major, minor);
  EXPECT_EQ(major * 10 + minor, 78);

  std::vector<std::string> archs;
  t->GetAppleArchs("Debug", archs);
  EXPECT_TRUE(archs.empty());
  t->SetProperty("OSX_ARCHITECTURES", "i386;ppc");
  t->SetProperty("OSX_ARCHITECTURES_DEBUG", "x86_64");
  // The results are appended to archs, which is not cleared between the calls. Release has no list
  // of its own and adds the plain i386 and ppc; Debug adds only its own x86_64.
  t->GetAppleArchs("Release", archs);
  t->GetAppleArchs("Debug", archs);
  EXPECT_EQ(archs, (std::vector<std::string>{ "i386", "ppc", "x86_64" }));
}

TEST_F(TargetInstallTest, Manifest)
{
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_PREFIX", "lib");
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SUFFIX", ".so");
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG", "-h");
  plTarget* lib = this->Installed(plTarget::SHARED_LIBRARY, "foo");
  lib->SetProperty("VERSION", "1.2");
  lib->SetProperty("SOVERSION", "1");
  lib->GenerateTargetManifest(nullptr);
  // A utility has no output files and must not add an entry for Debug; the single entry expected
  // below depends on that.
  this->MF->AddNewTarget(plTarget::UTILITY, "u")->GenerateTargetManifest(
    "Debug");
  std::string b = this->Dir + "/build/";
  plTargetManifest const& m = this->GG->GetTargetManifest();
  ASSERT_EQ(m.size(), 1u);
  // A null configuration is stored under the empty name.
  EXPECT_EQ(m.begin()->first, "");
  // The names come from the properties, without a build: the program database, the plain link
  // name, the soname from SOVERSION 1 and the real file from VERSION 1.2.
  EXPECT_EQ(m.begin()->second,
            (plTargetSet{ b + "libfoo.pdb", b + "libfoo.so",
                          b + "libfoo.so.1", b + "libfoo.so.1.2" }));
}

} // namespace
