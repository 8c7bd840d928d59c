// Output directories, names and locations of targets, and the file names
// of libraries and executables.
#include "MakefileTestCommand.h"

#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "ostra/SystemTools.h"

namespace {

// Pins where a target's files are placed and what they are called, by setting makefile variables
// and target properties and comparing the strings that come back. The tests create their targets
// on the shared makefile, change one input at a time and read again, so a check often depends on
// the values left by the lines above it. Some tests repeat a read after a change, to show that no
// stale answer survives. The fixture supplies the build directory that the expected paths start
// with, a set of Linux naming variables, and a helper that joins a library's names into one
// string.
class TargetOutputTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first because the next line builds on Dir.
    MakefileTest::SetUp();
    this->Bin = this->Dir + "/build";
  }
  // The platform variables of a Linux system with the C compiler.
  void Linux()
  {
    // SetUp does not call this, so tests that skip it see bare names such as "exe". No import
    // library prefix or suffix is defined here, which is why many expected strings end in an empty
    // last field.
    this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_PREFIX", "lib");
    this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SUFFIX", ".so");
    this->MF->AddDefinition("PLIMO_SHARED_MODULE_PREFIX", "lib");
    this->MF->AddDefinition("PLIMO_SHARED_MODULE_SUFFIX", ".so");
    this->MF->AddDefinition("PLIMO_STATIC_LIBRARY_PREFIX", "lib");
    this->MF->AddDefinition("PLIMO_STATIC_LIBRARY_SUFFIX", ".a");
    this->MF->AddDefinition("PLIMO_EXECUTABLE_SUFFIX", "");
    // This flag is what lets VERSION and SOVERSION take part in library names.
    // VersionedSharedLibraries removes it to show the names falling back to the plain one.
    this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG",
                            "-Wl,-soname,");
  }
  plTarget* Add(plTarget::TargetType type, const char* name)
  {
    plTarget* t = this->MF->AddNewTarget(type, name);
    // The targets have no sources to take a language from, so the linker language is fixed here.
    // It also selects the variables that end in _C, such as the prefix used for "cbaz.so".
    t->SetProperty("LINKER_LANGUAGE", "C");
    return t;
  }
  // name|soname|realname|implib of a library.
  std::string Names(plTarget* t, const char* config = nullptr)
  {
    // The PDB name has to be received but is left out of the result. An empty import name still
    // leaves its bar, as in "libfoo.so|libfoo.so.1|libfoo.so.1.2.3|".
    std::string name, soName, realName, impName, pdbName;
    t->GetLibraryNames(name, soName, realName, impName, pdbName, config);
    return name + "|" + soName + "|" + realName + "|" + impName;
  }
  // The build directory, where output lands when no property or variable names another place.
  std::string Bin;
};

TEST_F(TargetOutputTest, OutputDirectories)
{
  plTarget* lib = this->Add(plTarget::SHARED_LIBRARY, "lib");
  // A relative directory is taken from the build directory, so "lib" becomes Bin + "/lib". The
  // per-configuration property set next wins for Debug and leaves Release on the general one.
  lib->SetProperty("LIBRARY_OUTPUT_DIRECTORY", "lib");
  EXPECT_EQ(lib->GetDirectory("Debug"), this->Bin + "/lib");
  lib->SetProperty("LIBRARY_OUTPUT_DIRECTORY_DEBUG", "/dbg");
  EXPECT_EQ(lib->GetDirectory("Debug"), "/dbg");
  EXPECT_EQ(lib->GetDirectory("Release"), this->Bin + "/lib");
  // The argument asks about the import library instead of the main file. Without a DLL platform a
  // shared library answers LIBRARY to both; a module, further down, answers ARCHIVE for its import
  // library.
  EXPECT_STREQ(lib->GetOutputTargetType(false), "LIBRARY");
  EXPECT_STREQ(lib->GetOutputTargetType(true), "LIBRARY");

  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  EXPECT_EQ(exe->GetDirectory(), this->Bin);
  // The path is made absolute and collapsed: "libs/../out" ends up as Bin + "/out". It applies to
  // the static library and leaves the executable's directory alone.
  this->MF->AddDefinition("LIBRARY_OUTPUT_PATH", "libs/../out");
  plTarget* st = this->Add(plTarget::STATIC_LIBRARY, "st");
  EXPECT_EQ(st->GetDirectory(), this->Bin + "/out");
  EXPECT_STREQ(st->GetOutputTargetType(true), "ARCHIVE");
  EXPECT_EQ(exe->GetDirectory(), this->Bin);

  plTarget* mod = this->Add(plTarget::MODULE_LIBRARY, "mod");
  EXPECT_STREQ(mod->GetOutputTargetType(false), "LIBRARY");
  EXPECT_STREQ(mod->GetOutputTargetType(true), "ARCHIVE");
  // A utility builds no file of its own, so its output kind is an empty string, not null.
  plTarget* util = this->MF->AddNewTarget(plTarget::UTILITY, "util");
  EXPECT_STREQ(util->GetOutputTargetType(false), "");
}

TEST_F(TargetOutputTest, DllPlatformsPlaceSharedLibrariesAsRuntime)
{
  // CYGWIN turns on the DLL rules: the library itself goes to the runtime directory and its import
  // library to the archive directory. The LIBRARY directory is set as well, to show that it is not
  // used.
  this->MF->AddDefinition("CYGWIN", "1");
  plTarget* lib = this->Add(plTarget::SHARED_LIBRARY, "lib");
  lib->SetProperty("RUNTIME_OUTPUT_DIRECTORY", "/bin");
  lib->SetProperty("ARCHIVE_OUTPUT_DIRECTORY", "/implib");
  lib->SetProperty("LIBRARY_OUTPUT_DIRECTORY", "/lib");
  EXPECT_EQ(lib->GetDirectory(nullptr, false), "/bin");
  EXPECT_EQ(lib->GetDirectory(nullptr, true), "/implib");
}

// Names are added from the weakest to the strongest, so each check shows the new one winning. For
// Debug the order from the top is RUNTIME_OUTPUT_NAME_DEBUG, RUNTIME_OUTPUT_NAME,
// OUTPUT_NAME_DEBUG, DEBUG_OUTPUT_NAME, OUTPUT_NAME and last the target's own name.
TEST_F(TargetOutputTest, OutputNames)
{
  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  EXPECT_EQ(exe->GetOutputName("Debug", false), "exe");
  exe->SetProperty("OUTPUT_NAME", "alpha");
  exe->SetProperty("DEBUG_OUTPUT_NAME", "beta");
  EXPECT_EQ(exe->GetOutputName("Debug", false), "beta");
  exe->SetProperty("OUTPUT_NAME_DEBUG", "gamma");
  EXPECT_EQ(exe->GetOutputName("Debug", false), "gamma");
  EXPECT_EQ(exe->GetOutputName("Release", false), "alpha");
  EXPECT_EQ(exe->GetOutputName(nullptr, false), "alpha");
  exe->SetProperty("RUNTIME_OUTPUT_NAME", "delta");
  // The kind counts for more than the configuration: RUNTIME_OUTPUT_NAME has no configuration in
  // it and still beats OUTPUT_NAME_DEBUG, so "delta" replaces "gamma".
  EXPECT_EQ(exe->GetOutputName("Debug", false), "delta");
  EXPECT_EQ(exe->GetOutputName("Release", false), "delta");
  exe->SetProperty("RUNTIME_OUTPUT_NAME_DEBUG", "eps");
  EXPECT_EQ(exe->GetOutputName("Debug", false), "eps");
  // The import library of an executable is an archive.
  EXPECT_EQ(exe->GetOutputName("Debug", true), "gamma");
  // An empty value counts as set. The result is an empty name and not a fall back to "exe".
  exe->SetProperty("OUTPUT_NAME", "");
  EXPECT_EQ(exe->GetOutputName(nullptr, true), "");
}

TEST_F(TargetOutputTest, Locations)
{
  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  exe->SetProperty("DEBUG_POSTFIX", "_d");
  // The value is a placeholder for the build tool and is put into the path just for a null
  // configuration. An empty string means "no configuration" and gets neither the placeholder nor a
  // postfix, while "Debug" gets the postfix "_d".
  this->MF->AddDefinition("PLIMO_CFG_INTDIR", "$(Cfg)");
  EXPECT_STREQ(exe->GetLocation(nullptr), (this->Bin + "/$(Cfg)/exe").c_str());
  EXPECT_STREQ(exe->GetLocation(""), (this->Bin + "/exe").c_str());
  EXPECT_STREQ(exe->GetLocation("Debug"), (this->Bin + "/exe_d").c_str());
  // A "." adds no directory level, so LOCATION is Bin + "/exe" and not Bin + "/./exe".
  this->MF->AddDefinition("PLIMO_CFG_INTDIR", ".");
  EXPECT_STREQ(exe->GetProperty("LOCATION"), (this->Bin + "/exe").c_str());
  EXPECT_STREQ(exe->GetProperty("LOCATION_Debug"),
               (this->Bin + "/exe_d").c_str());
  // Both spellings, LOCATION_<CONFIG> and <CONFIG>_LOCATION, give the same path.
  EXPECT_STREQ(exe->GetProperty("Debug_LOCATION"),
               (this->Bin + "/exe_d").c_str());
  // The name ends in _LOCATION, yet "IMPORTED" must not be taken for a configuration.
  EXPECT_EQ(exe->GetProperty("IMPORTED_LOCATION"), nullptr);
  // The read stores the values under their names, over a project's value.
  exe->SetProperty("Release_LOCATION", "mine");
  // This looks into the stored properties directly, without the computing that GetProperty does,
  // so it sees what the earlier LOCATION_Debug read left behind.
  EXPECT_STREQ(exe->GetProperties().GetPropertyValue("LOCATION_Debug"),
               (this->Bin + "/exe_d").c_str());
  // The value "mine" set above is replaced by the computed path. Release has no postfix, so the
  // file is plain "exe".
  EXPECT_STREQ(exe->GetProperty("Release_LOCATION"),
               (this->Bin + "/exe").c_str());

  plTarget* imp = this->MF->AddImportedTarget("imp", plTarget::EXECUTABLE);
  // With no location given, the path and the full name carry the -NOTFOUND mark, while the
  // directory is empty.
  EXPECT_STREQ(imp->GetLocation("Debug"), "imp-NOTFOUND");
  EXPECT_EQ(imp->GetDirectory("Debug"), "");
  EXPECT_EQ(imp->GetFullName("Debug"), "imp-NOTFOUND");
  imp->SetProperty("IMPORTED_LOCATION", "/usr/bin/imp");
  EXPECT_STREQ(imp->GetProperty("LOCATION"), "/usr/bin/imp");
  // For an imported target the directory is the path part of its location, not a place in the
  // build tree.
  EXPECT_EQ(imp->GetDirectory(), "/usr/bin");

  plTarget* unknown =
    this->MF->AddImportedTarget("unk", plTarget::UNKNOWN_LIBRARY);
  EXPECT_STREQ(unknown->GetProperty("TYPE"), "UNKNOWN_LIBRARY");
  // An imported target has no output information, because this project does not build its file.
  EXPECT_EQ(unknown->GetOutputInfo(nullptr), nullptr);
}

TEST_F(TargetOutputTest, SourcesProperty)
{
  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  exe->AddSource("main.c");
  exe->AddSource("sub/util.c");
  std::string full = this->Dir + "/x.c";
  exe->AddSource(full.c_str());
  // Names are joined with semicolons in the order they were added and as they were given: relative
  // ones stay relative and the absolute one stays absolute.
  EXPECT_STREQ(exe->GetProperty("SOURCES"),
               ("main.c;sub/util.c;" + full).c_str());
}

// The output directories follow later changes of their properties and of
// the variables read before the final pass.
TEST_F(TargetOutputTest, OutputDirectoriesAreNotFrozenByAnEarlyRead)
{
  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  // This read comes before the changes on purpose: if it froze the directory, the checks below
  // would still see Bin.
  EXPECT_EQ(exe->GetDirectory(), this->Bin);
  exe->SetProperty("RUNTIME_OUTPUT_DIRECTORY", "/rt");
  EXPECT_STREQ(exe->GetProperty("LOCATION"), "/rt/exe");
  // A null value removes the property, so the default directory is back.
  exe->SetProperty("RUNTIME_OUTPUT_DIRECTORY", nullptr);
  EXPECT_STREQ(exe->GetProperty("LOCATION"), (this->Bin + "/exe").c_str());
  this->MF->AddDefinition("EXECUTABLE_OUTPUT_PATH", "/late");
  // The variable was defined after the target was created. Finishing the configuration makes the
  // target take it up, and with no property left to override it the location moves to "/late".
  exe->FinishConfigure();
  EXPECT_STREQ(exe->GetProperty("LOCATION"), "/late/exe");
}

TEST_F(TargetOutputTest, KindsWithoutFilesHaveNoOutputInformation)
{
  plTarget* util = this->MF->AddNewTarget(plTarget::UTILITY, "util");
  EXPECT_EQ(util->GetOutputInfo("Debug"), nullptr);
  // Asking a utility for output information is reported as an internal error as well as answered
  // with null. The count is taken before the two milder queries below, which simply give an empty
  // directory and the bare target name.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(Flat(this->Messages[0])
              .find("plTarget::GetOutputInfo called for util which has type "
                    "UTILITY"),
            std::string::npos)
    << this->Messages[0];
  EXPECT_NE(this->Messages[0].find("Internal Error"), std::string::npos);
  EXPECT_EQ(util->GetDirectory("Debug"), "");
  EXPECT_EQ(util->GetFullName(), "util");
}

// File names --------------------------------------------------------------------

TEST_F(TargetOutputTest, VersionedSharedLibraries)
{
  this->Linux();
  struct Case
  {
    // A null version means the property is not set.
    const char* Version;
    const char* SOVersion;
    const char* Names;
  };
  // The soname takes SOVERSION and the real name takes VERSION. When one is missing the other
  // stands in for both, so "1.2" alone gives libfoo.so.1.2 twice; when both are missing all three
  // names are the same.
  static const Case cases[] = {
    { "1.2.3", "1", "libfoo.so|libfoo.so.1|libfoo.so.1.2.3|" },
    { "1.2", nullptr, "libfoo.so|libfoo.so.1.2|libfoo.so.1.2|" },
    { nullptr, "1", "libfoo.so|libfoo.so.1|libfoo.so.1|" },
    { nullptr, nullptr, "libfoo.so|libfoo.so|libfoo.so|" },
  };
  plTarget* foo = this->Add(plTarget::SHARED_LIBRARY, "foo");
  // One target serves all rows. This works because setting a null value removes what the row
  // before had set.
  for (Case const& c : cases) {
    foo->SetProperty("VERSION", c.Version);
    foo->SetProperty("SOVERSION", c.SOVersion);
    EXPECT_EQ(this->Names(foo), c.Names);
  }
  // The last row left both versions unset, so they are set again for the checks that follow.
  foo->SetProperty("VERSION", "1.2.3");
  foo->SetProperty("SOVERSION", "1");
  EXPECT_EQ(foo->GetSOName(nullptr), "libfoo.so.1");
  // The arguments are configuration, import library and real name, so this is the path of the
  // fully versioned file.
  EXPECT_EQ(foo->GetFullPath(nullptr, false, true),
            this->Bin + "/libfoo.so.1.2.3");
  EXPECT_EQ(foo->GetPDBName(), "libfoo.pdb");

  // On Apple the version goes before the suffix: libfoo.1.2.3.dylib, where Linux has
  // libfoo.so.1.2.3.
  this->MF->AddDefinition("APPLE", "1");
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SUFFIX", ".dylib");
  EXPECT_EQ(this->Names(foo),
            "libfoo.dylib|libfoo.1.dylib|libfoo.1.2.3.dylib|");
  // The Linux values are put back because the checks below depend on them.
  this->MF->RemoveDefinition("APPLE");
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SUFFIX", ".so");

  // Without a soname flag the versions are ignored.
  this->MF->RemoveDefinition("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG");
  EXPECT_EQ(this->Names(foo), "libfoo.so|libfoo.so|libfoo.so|");
  // The module below needs a soname flag again for its version to count. A static library ignores
  // VERSION even with the flag, and a module uses it like a shared library.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SONAME_C_FLAG", "-h");

  plTarget* st = this->Add(plTarget::STATIC_LIBRARY, "st");
  st->SetProperty("VERSION", "3");
  EXPECT_EQ(this->Names(st), "libst.a|libst.a|libst.a|");
  plTarget* mod = this->Add(plTarget::MODULE_LIBRARY, "mod");
  mod->SetProperty("VERSION", "3");
  EXPECT_EQ(this->Names(mod), "libmod.so|libmod.so.3|libmod.so.3|");
}

TEST_F(TargetOutputTest, PrefixesSuffixesAndPostfixes)
{
  this->Linux();
  this->MF->AddDefinition("PLIMO_IMPORT_LIBRARY_PREFIX", "lib");
  this->MF->AddDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX", ".dll.a");
  // This setting puts the version into the base name. The base is built in order from "bar", the
  // postfix "d" and "-2", giving "bard-2". The import library keeps the postfix but not the
  // version.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_NAME_WITH_VERSION", "ON");
  plTarget* bar = this->Add(plTarget::SHARED_LIBRARY, "bar");
  bar->SetProperty("SOVERSION", "2");
  bar->SetProperty("DEBUG_POSTFIX", "d");
  std::string prefix, base, suffix;
  bar->GetFullNameComponents(prefix, base, suffix, "Debug");
  EXPECT_EQ(prefix + "|" + base + "|" + suffix, "lib|bard-2|.so");
  bar->GetFullNameComponents(prefix, base, suffix, "Debug", true);
  EXPECT_EQ(prefix + "|" + base + "|" + suffix, "lib|bard|.dll.a");

  plTarget* baz = this->Add(plTarget::SHARED_LIBRARY, "baz");
  // The prefix for the linker language beats the general "lib". It is defined after the target was
  // created and still counts, as the name is worked out when asked for.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_PREFIX_C", "c");
  EXPECT_EQ(baz->GetFullName(), "cbaz.so");
  // An empty PREFIX is a real value and removes the prefix, where an unset one would leave "c".
  baz->SetProperty("PREFIX", "");
  baz->SetProperty("SUFFIX", ".plugin");
  EXPECT_EQ(baz->GetFullName(), "baz.plugin");

  plTarget* util = this->MF->AddNewTarget(plTarget::UTILITY, "util");
  EXPECT_EQ(util->GetFullName("Debug"), "util");
}

// A finished target keeps its file names per configuration and import
// flag until one of its properties changes.
TEST_F(TargetOutputTest, FileNamesOfAFinishedTarget)
{
  this->Linux();
  this->MF->AddDefinition("PLIMO_IMPORT_LIBRARY_PREFIX", "lib");
  this->MF->AddDefinition("PLIMO_IMPORT_LIBRARY_SUFFIX", ".dll.a");
  plTarget* bar = this->Add(plTarget::SHARED_LIBRARY, "bar");
  bar->SetProperty("VERSION", "2.1");
  bar->SetProperty("SOVERSION", "2");
  bar->SetProperty("DEBUG_POSTFIX", "d");
  // From here on the names may be kept, so the checks below test both the kept values and the
  // moments at which they must be dropped.
  bar->FinishConfigure();
  // Collects every kind of name and path for five configurations in one string, so that a single
  // comparison shows any entry that was mixed up or left stale.
  auto all = [this, bar]() {
    // "Debug" and "debug" must agree, and the empty, Release and null configurations all lack a
    // postfix. Mixing the two groups would expose an answer kept under the wrong configuration.
    static const char* const configs[] = { "Debug", "", "debug", "Release",
                                           nullptr };
    std::string text;
    for (const char* config : configs) {
      text += this->Names(bar, config) + " ";
      for (bool implib : { false, true }) {
        // An import library has no versioned real name, so both passes with implib set give the
        // same path.
        for (bool realname : { false, true }) {
          text += bar->GetFullPath(config, implib, realname) + " ";
        }
      }
      text += bar->GetSOName(config) + "\n";
    }
    return text;
  };
  std::string b = this->Bin;
  std::string debug = "libbard.so|libbard.so.2|libbard.so.2.1|libbard.dll.a " +
    b + "/libbard.so " + b + "/libbard.so.2.1 " + b + "/libbard.dll.a " + b +
    "/libbard.dll.a libbard.so.2\n";
  std::string plain = "libbar.so|libbar.so.2|libbar.so.2.1|libbar.dll.a " +
    b + "/libbar.so " + b + "/libbar.so.2.1 " + b + "/libbar.dll.a " + b +
    "/libbar.dll.a libbar.so.2\n";
  std::string expected = debug + plain + debug + plain + plain;
  EXPECT_EQ(all(), expected);
  // The first call fills the kept names and this one reads them back; both must match.
  EXPECT_EQ(all(), expected);

  bar->SetProperty("OUTPUT_NAME", "baz");
  plsys::SystemTools::ReplaceString(expected, "bar", "baz");
  EXPECT_EQ(all(), expected);
  bar->SetProperty("SOVERSION", "3");
  // The soname occurs at the end of a line and before a bar, so two replacements are needed. The
  // character after ".so.2" keeps the real name "libbaz.so.2.1" out of both.
  plsys::SystemTools::ReplaceString(expected, ".so.2\n", ".so.3\n");
  plsys::SystemTools::ReplaceString(expected, ".so.2|", ".so.3|");
  EXPECT_EQ(all(), expected);
  // A second finish takes the variables as they are then.
  this->MF->AddDefinition("PLIMO_SHARED_LIBRARY_SUFFIX", ".dylib");
  // A changed variable is no property change, so it takes another finish to renew the names. APPLE
  // is not set, so the version stays behind the new suffix, as in libbaz.dylib.3.
  bar->FinishConfigure();
  plsys::SystemTools::ReplaceString(expected, ".so", ".dylib");
  EXPECT_EQ(all(), expected);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(TargetOutputTest, ExecutableNames)
{
  this->Linux();
  plTarget* hello = this->Add(plTarget::EXECUTABLE, "hello");
  hello->SetProperty("VERSION", "2.0");
  std::string name, realName, impName, pdbName;
  hello->GetExecutableNames(name, realName, impName, pdbName, nullptr);
  // The versioned real name uses a dash, "hello-2.0", and the import field is empty.
  EXPECT_EQ(name + "|" + realName + "|" + impName + "|" + pdbName,
            "hello|hello-2.0||hello.pdb");
  // With XCODE set the real name drops the version and equals the plain name.
  this->MF->AddDefinition("XCODE", "1");
  hello->GetExecutableNames(name, realName, impName, pdbName, nullptr);
  EXPECT_EQ(realName, "hello");
  // No import libraries on this platform, for any kind.
  plTarget* lib = this->Add(plTarget::SHARED_LIBRARY, "lib");
  EXPECT_EQ(hello->GetFullName(nullptr, true), "");
  EXPECT_EQ(lib->GetFullName(nullptr, true), "");
}

TEST_F(TargetOutputTest, ImportedLibraryNames)
{
  plTarget* imp = this->MF->AddImportedTarget("imp", plTarget::SHARED_LIBRARY);
  imp->SetProperty("IMPORTED_LOCATION", "/opt/lib/libimp.so.4");
  imp->SetProperty("IMPORTED_SONAME", "libimp.so.4");
  // The full name of an imported library is the file name of its location, with no prefix, suffix
  // or version added.
  EXPECT_EQ(imp->GetFullName(), "libimp.so.4");
  EXPECT_EQ(imp->GetSOName(nullptr), "libimp.so.4");
  EXPECT_FALSE(imp->IsImportedSharedLibWithoutSOName(nullptr));
  imp->SetProperty("IMPORTED_NO_SONAME", "1");
  // The file name and the given soname are the same text here, so this check cannot tell them
  // apart. The next location can: with IMPORTED_NO_SONAME set, the answer is its file name,
  // "libplain.so".
  EXPECT_EQ(imp->GetSOName(nullptr), "libimp.so.4");
  imp->SetProperty("IMPORTED_LOCATION", "/opt/lib/libplain.so");
  EXPECT_EQ(imp->GetSOName(nullptr), "libplain.so");
  EXPECT_TRUE(imp->IsImportedSharedLibWithoutSOName(nullptr));

  std::string a, b, c, d, e;
  imp->GetLibraryNames(a, b, c, d, e, nullptr);
  // The count also shows that the imported queries above reported nothing.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find(
              "GetLibraryNames called on imported target: imp"),
            std::string::npos);
  EXPECT_EQ(a, "");
}

} // namespace
