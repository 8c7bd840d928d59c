// The NSIS generator with components: sections, groups, installation
// types, descriptions, dependency macros and downloaded components.  The
// project install is a fake that stages each component into its own
// directory; makensis is a fake first on PATH, or the real one.
#include "Kesto/plKestoLog.h"
#include "Kesto/plKestoNSISGenerator.h"

#include "MakefileTestCommand.h"
#include "SystemToolsTestSupport.h"
#include "ostra/SHA256.h"

#include <sstream>

#include <sys/stat.h>

namespace {

// Drives the NSIS generator from settings on a makefile to a finished package, then compares the
// definitions, script, logs and archives it leaves. A test fills the component list of the
// subclass and defines options, then calls Package, which initializes the generator and runs
// DoPackage. The overridden install step registers the names with the generator and writes the
// files to be packaged. Results are read back through Option, from the returned script or from
// files below pkg. Options must be defined before Package runs, and the fake makensis stays on
// PATH until TearDown.
class StagingNSIS : public plKestoNSISGenerator
{
public:
  // Component name and the files it installs with their sizes.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>
    Components;
  // Registered in this order, and NSIS numbers the types from 1 in the order of their InstType
  // lines.
  std::vector<std::string> InstallTypes;
  // Groups registered by name although no component here names them as its group.
  std::vector<std::string> ExtraGroups;

  // Takes the place of the project install, and root is the directory the staged files go under.
  // The Get calls are made for their effect of registering a name, so what they return is dropped.
  // The result is 1 whatever happens here, so an expected failure of DoPackage has to come from
  // another step.
  int InstallProjectViaInstallPlimoProjects(bool,
                                            const std::string& root) override
  {
    for (std::string const& type : this->InstallTypes) {
      this->GetInstallationType("demo", type.c_str());
    }
    for (std::string const& group : this->ExtraGroups) {
      this->GetComponentGroup("demo", group.c_str());
    }
    for (auto const& component : this->Components) {
      // Registered before the file loop, so a component with an empty file list is known to the
      // generator although no directory is made for it.
      this->GetComponent("demo", component.first.c_str());
      for (auto const& file : component.second) {
        // The component name is the first directory below root: runtime with bin/app.exe lands in
        // root/runtime/bin/app.exe. File names go in unchanged, line breaks and quotes included.
        std::string path = root + "/" + component.first + "/" + file.first;
        plsys::SystemTools::MakeDirectory(
          plsys::SystemTools::GetFilenamePath(path).c_str());
        // The content is just as many letters as the size asks for, since the download test
        // depends on exact byte counts. The temporary stream closes at the end of the statement,
        // so the file is complete before the next step.
        std::ofstream(path) << std::string(file.second, 'x');
      }
    }
    return 1;
  }
};

class KestoNSISGeneratorTest : public MakefileTest
{
protected:
  // The base SetUp has to run first, because MF and Dir, used from here on, are inherited from it.
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Gen.SetLogger(&this->Log);
    this->Define("PLIMO_ROOT", (std::string(PLIMO_TEST_SOURCE_DIR) + "/..").c_str());
    // This name comes back in the results: the installer is demo-1.0.exe, and the archive of a
    // component small without a file name of its own is demo-1.0-small.zip.
    this->Define("KESTO_PACKAGE_FILE_NAME", "demo-1.0");
    // The working files, the uploads and the installer are all looked for below this directory.
    this->Define("KESTO_PACKAGE_DIRECTORY", (this->Dir + "/pkg").c_str());
    this->Define("KESTO_PACKAGE_NAME", "demo");
    this->Define("KESTO_PACKAGE_VERSION", "1.0");
    this->Define("KESTO_PACKAGE_DESCRIPTION", "d");
    plsys::SystemTools::MakeDirectory((this->Dir + "/fake").c_str());
    // The fake answers -VERSION with v3.08 and stops. Otherwise its first argument is the script:
    // sed takes the path between the quotes of the OutFile line, and the two letters MZ are
    // written there, so the run leaves an output file without compiling anything.
    this->Write("fake/makensis",
                "#!/bin/sh\n"
                "[ \"$1\" = -VERSION ] && { echo v3.08; exit 0; }\n"
                "out=$(sed -n 's/^ *OutFile \"\\(.*\\)\"$/\\1/p' \"$1\")\n"
                "printf MZ >\"$out\"\n");
    // Finding the program on PATH and running it both need the execute bit.
    chmod((this->Dir + "/fake/makensis").c_str(), 0755);
    // The old value stays behind the fake's directory, so sh scripts still find sed and the like,
    // while the fake wins over an installed makensis.
    std::string path = this->Dir + "/fake:" + std::string(getenv("PATH"));
    this->Path.reset(new sttest::EnvGuard("PATH", path.c_str()));
  }

  void TearDown() override
  {
    // Ends the PATH change first, in the reverse order of SetUp.
    this->Path.reset();
    MakefileTest::TearDown();
  }

  void Define(const char* name, const char* value)
  {
    this->MF->AddDefinition(name, value);
  }

  std::string Option(const char* name)
  {
    // The generator sets its results as definitions on the same makefile that holds the options,
    // so this is used after Package to see what a run produced.
    return this->MF->GetSafeDefinition(name);
  }

  // The script of a run; empty when the run fails.
  std::string Package()
  {
    // This check does not stop the function, so DoPackage is tried even after a failed Initialize,
    // and the log text explains the failure.
    EXPECT_EQ(this->Gen.Initialize("NSIS", this->MF), 1) << this->Err.str();
    // Success is exactly 1. Tests of refused input compare the empty string, and the others assert
    // that it is not empty before they go on.
    if (this->Gen.DoPackage() != 1) {
      return std::string();
    }
    return sttest::ReadFile(this->Dir + "/pkg/_Kesto_Packages/NSIS/project.nsi");
  }

  // runtime (no group, types Minimal and Full, a two-line description);
  // docs (required, in the expanded bold group documentation, depends on
  // runtime); extras (hidden, off by default, in the group nested below
  // documentation, depends on docs); empty (a description, no files); the
  // group lonely has no members.
  void ComponentSetup()
  {
    this->Gen.InstallTypes = { "Full", "Minimal" };
    this->Gen.ExtraGroups = { "lonely" };
    // The file sizes are of no account here, since no component of this setup is downloaded.
    this->Gen.Components = { { "runtime", { { "bin/app.exe", 10 } } },
                             { "docs", { { "doc/manual.txt", 5 } } },
                             { "extras", { { "share/extra/one.txt", 3 } } },
                             { "empty", {} } };
    // docs and extras get no display name, and their plain names appear as the section titles
    // instead.
    this->Define("KESTO_COMPONENT_RUNTIME_DISPLAY_NAME", "The Runtime");
    // The section keeps the order of this list, not that of registration: Full is type 1 and
    // Minimal type 2, so the line becomes "SectionIn 2 1".
    this->Define("KESTO_COMPONENT_RUNTIME_INSTALL_TYPES", "Minimal;Full");
    this->Define("KESTO_COMPONENT_RUNTIME_DESCRIPTION",
                 "The program.\nTwo lines.");
    this->Define("KESTO_COMPONENT_DOCS_REQUIRED", "ON");
    // Has no visible effect in the section, because a required component gets "SectionIn RO" and
    // no type numbers.
    this->Define("KESTO_COMPONENT_DOCS_INSTALL_TYPES", "Full");
    this->Define("KESTO_COMPONENT_DOCS_GROUP", "documentation");
    this->Define("KESTO_COMPONENT_DOCS_DEPENDS", "runtime");
    this->Define("KESTO_COMPONENT_EXTRAS_HIDDEN", "ON");
    this->Define("KESTO_COMPONENT_EXTRAS_DISABLED", "ON");
    this->Define("KESTO_COMPONENT_EXTRAS_GROUP", "nested");
    this->Define("KESTO_COMPONENT_EXTRAS_DEPENDS", "docs");
    // Set to show that it is dropped: a component without files gets no section, no variables and
    // no description, even when it has a text and a group.
    this->Define("KESTO_COMPONENT_EMPTY_DESCRIPTION", "nothing");
    this->Define("KESTO_COMPONENT_EMPTY_GROUP", "documentation");
    this->Define("KESTO_COMPONENT_GROUP_DOCUMENTATION_DISPLAY_NAME",
                 "Documentation");
    this->Define("KESTO_COMPONENT_GROUP_DOCUMENTATION_EXPANDED", "ON");
    this->Define("KESTO_COMPONENT_GROUP_DOCUMENTATION_BOLD_TITLE", "ON");
    // Gives nested its place inside documentation. It has no display name, so its title is its own
    // name.
    this->Define("KESTO_COMPONENT_GROUP_NESTED_PARENT_GROUP", "documentation");
    this->Define("KESTO_COMPONENT_GROUP_NESTED_DESCRIPTION", "Nested group");
    // A value from before the run, so that an empty result shows that the generator replaced it
    // and not merely that nobody set it.
    this->Define("KESTO_NSIS_DEFINES", "!define FROM_CONFIG");
  }

  // The compiler run on the script is the real one when there is one.
  bool UseRealMakensis()
  {
    const char* makensis = "/usr/bin/makensis";
    // Defined before the file is looked for, so it stays defined when the result is false. Two
    // callers then skip the test, and the other two go on and leave out the look at the installer.
    this->Define("KESTO_INSTALLER_PROGRAM", makensis);
    return plsys::SystemTools::FileExists(makensis, true);
  }

  std::string RunLog()
  {
    // Used in the messages of assertions, which evaluate the streamed text on failure alone, so
    // the log need not exist after a good run.
    return sttest::ReadFile(this->Dir +
                            "/pkg/_Kesto_Packages/NSIS/NSISOutput.log");
  }

  // Gen is given the address of this log, so it is declared before Gen and destroyed after it.
  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
  StagingNSIS Gen;
  std::unique_ptr<sttest::EnvGuard> Path;
};

TEST_F(KestoNSISGeneratorTest, ComponentScriptText)
{
  this->ComponentSetup();
  std::string script = this->Package();
  ASSERT_FALSE(script.empty()) << this->Err.str();
  EXPECT_EQ(this->Option("KESTO_NSIS_INSTALLATION_TYPES"),
            "InstType \"Full\"\nInstType \"Minimal\"\n");
  // Within a group the subgroups come first, then the members; ungrouped sections follow, and the
  // macros come last in section order. Expanded gives /e, bold "!", disabled /o and hidden "-".
  // Dependencies are followed all the way: selecting extras turns on docs and then runtime, while
  // deselecting runtime turns off docs and then extras. Plain RMDir removes a directory only when
  // it is empty, so files go first and share\extra goes before share.
  EXPECT_EQ(this->Option("KESTO_NSIS_COMPONENT_SECTIONS"),
            "SectionGroup /e \"!Documentation\" documentation\n"
            "SectionGroup \"nested\" nested\n"
            "Section /o \"-extras\" extras\n"
            "  SetOutPath \"$INSTDIR\"\n"
            "  IntCmp $extras_was_installed ${SF_SELECTED} noinstall_extras\n"
            "  File /r \"${INST_DIR}\\extras\\*.*\"\n"
            "  noinstall_extras:\n"
            "SectionEnd\n"
            "SectionGroupEnd\n"
            "Section \"docs\" docs\n"
            "  SectionIn RO\n"
            "  SetOutPath \"$INSTDIR\"\n"
            "  IntCmp $docs_was_installed ${SF_SELECTED} noinstall_docs\n"
            "  File /r \"${INST_DIR}\\docs\\*.*\"\n"
            "  noinstall_docs:\n"
            "SectionEnd\n"
            "SectionGroupEnd\n"
            "Section \"The Runtime\" runtime\n"
            "  SectionIn 2 1\n"
            "  SetOutPath \"$INSTDIR\"\n"
            "  IntCmp $runtime_was_installed ${SF_SELECTED} noinstall_runtime\n"
            "  File /r \"${INST_DIR}\\runtime\\*.*\"\n"
            "  noinstall_runtime:\n"
            "SectionEnd\n"
            "!macro Remove_${extras}\n"
            "  IntCmp $extras_was_installed 0 noremove_extras\n"
            "  Delete \"$INSTDIR\\share\\extra\\one.txt\"\n"
            "  RMDir \"$INSTDIR\\share\\extra\"\n"
            "  RMDir \"$INSTDIR\\share\"\n"
            "  noremove_extras:\n"
            "!macroend\n"
            "!macro Select_extras_depends\n"
            "  SectionGetFlags ${docs} $0\n"
            "  IntOp $0 $0 | ${SF_SELECTED}\n"
            "  SectionSetFlags ${docs} $0\n"
            "  IntOp $docs_selected 0 + ${SF_SELECTED}\n"
            "  SectionGetFlags ${runtime} $0\n"
            "  IntOp $0 $0 | ${SF_SELECTED}\n"
            "  SectionSetFlags ${runtime} $0\n"
            "  IntOp $runtime_selected 0 + ${SF_SELECTED}\n"
            "!macroend\n"
            "!macro Deselect_required_by_extras\n"
            "!macroend\n"
            "!macro Remove_${docs}\n"
            "  IntCmp $docs_was_installed 0 noremove_docs\n"
            "  Delete \"$INSTDIR\\doc\\manual.txt\"\n"
            "  RMDir \"$INSTDIR\\doc\"\n"
            "  noremove_docs:\n"
            "!macroend\n"
            "!macro Select_docs_depends\n"
            "  SectionGetFlags ${runtime} $0\n"
            "  IntOp $0 $0 | ${SF_SELECTED}\n"
            "  SectionSetFlags ${runtime} $0\n"
            "  IntOp $runtime_selected 0 + ${SF_SELECTED}\n"
            "!macroend\n"
            "!macro Deselect_required_by_docs\n"
            "  SectionGetFlags ${extras} $0\n"
            "  IntOp $1 ${SF_SELECTED} ~\n"
            "  IntOp $0 $0 & $1\n"
            "  SectionSetFlags ${extras} $0\n"
            "  IntOp $extras_selected 0 + 0\n"
            "!macroend\n"
            "!macro Remove_${runtime}\n"
            "  IntCmp $runtime_was_installed 0 noremove_runtime\n"
            "  Delete \"$INSTDIR\\bin\\app.exe\"\n"
            "  RMDir \"$INSTDIR\\bin\"\n"
            "  noremove_runtime:\n"
            "!macroend\n"
            "!macro Select_runtime_depends\n"
            "!macroend\n"
            "!macro Deselect_required_by_runtime\n"
            "  SectionGetFlags ${docs} $0\n"
            "  IntOp $1 ${SF_SELECTED} ~\n"
            "  IntOp $0 $0 & $1\n"
            "  SectionSetFlags ${docs} $0\n"
            "  IntOp $docs_selected 0 + 0\n"
            "  SectionGetFlags ${extras} $0\n"
            "  IntOp $1 ${SF_SELECTED} ~\n"
            "  IntOp $0 $0 & $1\n"
            "  SectionSetFlags ${extras} $0\n"
            "  IntOp $extras_selected 0 + 0\n"
            "!macroend\n");
  // Listed by name, unlike the sections above, where the groups decide the order. The component
  // empty does not appear.
  EXPECT_EQ(this->Option("KESTO_NSIS_COMPONENT_SECTION_LIST"),
            "  !insertmacro \"${MacroName}\" \"docs\"\n"
            "  !insertmacro \"${MacroName}\" \"extras\"\n"
            "  !insertmacro \"${MacroName}\" \"runtime\"\n");
  // Each component with files has two variables: the macros set the selected one, and the IntCmp
  // lines of the sections and Remove macros test the other.
  EXPECT_EQ(this->Option("KESTO_NSIS_SECTION_SELECTED_VARS"),
            "Var docs_selected\nVar docs_was_installed\n"
            "Var extras_selected\nVar extras_was_installed\n"
            "Var runtime_selected\nVar runtime_was_installed\n");
  // Components come before groups, and docs, extras and documentation are missing because they
  // have no description. The line break in the runtime text becomes $\r$\n, since a raw one would
  // end the quoted string.
  EXPECT_EQ(this->Option("KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC"),
            "!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN\n"
            "  !insertmacro MUI_DESCRIPTION_TEXT ${runtime} "
            "\"The program.$\\r$\\nTwo lines.\"\n"
            "  !insertmacro MUI_DESCRIPTION_TEXT ${nested} \"Nested group\"\n"
            "!insertmacro MUI_FUNCTION_DESCRIPTION_END\n");
  EXPECT_EQ(this->Option("KESTO_NSIS_PAGE_COMPONENTS"),
            "!insertmacro MUI_PAGE_COMPONENTS");
  EXPECT_EQ(this->Option("KESTO_NSIS_FULL_INSTALL"), "");
  // Replaced, although no component is downloaded.
  EXPECT_EQ(this->Option("KESTO_NSIS_DEFINES"), "");

  // The uninstall lists drop the component directories' names; the
  // component directories themselves are removed whole.
  for (const char* line :
       { "  Delete \"$INSTDIR\\bin\\app.exe\"\n",
         "  RMDir \"$INSTDIR\\share\\extra\"\n", "  RMDir \"$INSTDIR\\extras\"\n",
         "  RMDir \"$INSTDIR\\share\"\n" }) {
    EXPECT_NE(script.find(line), std::string::npos) << line;
  }
  // The File line legitimately names runtime followed by *.*, so the search includes bin, which
  // would follow runtime only in a line that kept the component's directory.
  EXPECT_EQ(script.find("runtime\\bin"), std::string::npos);
}

TEST_F(KestoNSISGeneratorTest, ComponentInstallerCompiles)
{
  if (!this->UseRealMakensis()) {
    GTEST_SKIP() << "no makensis";
  }
  this->ComponentSetup();
  ASSERT_FALSE(this->Package().empty()) << this->Err.str() << this->RunLog();
  // A Windows executable begins with the letters MZ. The fake writes the same two, so this says
  // something about compiling only because the test was skipped without the real program.
  EXPECT_EQ(sttest::ReadFile(this->Dir + "/pkg/demo-1.0.exe").substr(0, 2),
            "MZ");
}

TEST_F(KestoNSISGeneratorTest, ComponentInstallerWithoutDescriptionsCompiles)
{
  if (!this->UseRealMakensis()) {
    GTEST_SKIP() << "no makensis";
  }
  // ComponentSetup is not called, so neither a component nor a group has a description, and the
  // define that hides the description area takes the place of the description block.
  this->Gen.Components = { { "runtime", { { "bin/app.exe", 10 } } } };
  ASSERT_FALSE(this->Package().empty()) << this->Err.str() << this->RunLog();
  EXPECT_EQ(this->Option("KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC"),
            "!define MUI_COMPONENTSPAGE_NODESC");
}

// Staged names that would end a string and a line and add a statement
// (one that stops the compiler) are written inside their strings; a "$"
// in a name is no variable.
TEST_F(KestoNSISGeneratorTest, ComponentFileNamesStayInTheirStrings)
{
  // Kept for later instead of skipping, because the text checks hold with the fake compiler too.
  bool real = this->UseRealMakensis();
  // The slash inside the first name splits it: the directory is d"\n!error "dir"\n and the file is
  // x"\r\n!error "file"\n. Both parts carry a quote and line breaks, so both the Delete and the
  // RMDir lines are put to the test.
  this->Gen.Components = {
    { "runtime",
      { { "d\"\n!error \"dir\"\n/x\"\r\n!error \"file\"\n", 1 },
        { "Foo$1.class", 1 } } }
  };
  ASSERT_FALSE(this->Package().empty()) << this->Err.str() << this->RunLog();
  std::string sections = this->Option("KESTO_NSIS_COMPONENT_SECTIONS");
  // A quote becomes $\", a line feed $\n and a carriage return $\r, each on its own, and the slash
  // turns into a backslash. A dollar sign is doubled, so Foo$1.class is written Foo$$1.class and
  // NSIS does not put in the value of its register $1.
  for (const char* line :
       { "  Delete \"$INSTDIR\\d$\\\"$\\n!error $\\\"dir$\\\"$\\n\\"
         "x$\\\"$\\r$\\n!error $\\\"file$\\\"$\\n\"\n",
         "  Delete \"$INSTDIR\\Foo$$1.class\"\n",
         "  RMDir \"$INSTDIR\\d$\\\"$\\n!error $\\\"dir$\\\"$\\n\"\n" }) {
    EXPECT_NE(sections.find(line), std::string::npos) << line << sections;
  }
  // An unescaped !error statement would have stopped the compiler, so a finished installer
  // confirms the quoting.
  if (real) {
    EXPECT_EQ(sttest::ReadFile(this->Dir + "/pkg/demo-1.0.exe").substr(0, 2),
              "MZ");
  }
}

// Display names and descriptions of the same kind stay inside their
// strings too; a "$" in them is left for NSIS.
TEST_F(KestoNSISGeneratorTest, ComponentTextsStayInTheirStrings)
{
  bool real = this->UseRealMakensis();
  // One text with a quote, a line break, a statement and a variable, used below in five places
  // that each write it into a quoted string.
  const char* text = "t\"\n!error \"x\" $0";
  this->Gen.InstallTypes = { "Full" };
  this->Gen.Components = { { "runtime", { { "bin/app.exe", 1 } } } };
  this->Define("KESTO_INSTALL_TYPE_FULL_DISPLAY_NAME", text);
  this->Define("KESTO_COMPONENT_RUNTIME_DISPLAY_NAME", text);
  this->Define("KESTO_COMPONENT_RUNTIME_DESCRIPTION", text);
  // The group is there so that its title and description carry the text as well.
  this->Define("KESTO_COMPONENT_RUNTIME_GROUP", "base");
  this->Define("KESTO_COMPONENT_GROUP_BASE_DISPLAY_NAME", text);
  this->Define("KESTO_COMPONENT_GROUP_BASE_DESCRIPTION", text);
  ASSERT_FALSE(this->Package().empty()) << this->Err.str() << this->RunLog();
  // In titles a line break becomes $\n, and $0 stays as it is, unlike a dollar sign in a file
  // name.
  std::string quoted = "t$\\\"$\\n!error $\\\"x$\\\" $0";
  // Descriptions differ from titles in the line break alone, which becomes $\r$\n.
  std::string described = "t$\\\"$\\r$\\n!error $\\\"x$\\\" $0";
  EXPECT_EQ(this->Option("KESTO_NSIS_INSTALLATION_TYPES"),
            "InstType \"" + quoted + "\"\n");
  std::string sections = this->Option("KESTO_NSIS_COMPONENT_SECTIONS");
  for (std::string const& line :
       { "SectionGroup \"" + quoted + "\" base\n",
         "Section \"" + quoted + "\" runtime\n" }) {
    EXPECT_NE(sections.find(line), std::string::npos) << line << sections;
  }
  std::string descriptions =
    this->Option("KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC");
  for (std::string const& line :
       { "${runtime} \"" + described + "\"\n",
         "${base} \"" + described + "\"\n" }) {
    EXPECT_NE(descriptions.find(line), std::string::npos) << line
                                                          << descriptions;
  }
  if (real) {
    EXPECT_EQ(sttest::ReadFile(this->Dir + "/pkg/demo-1.0.exe").substr(0, 2),
              "MZ");
  }
}

// Component and group names become section names and parts of variable
// names: one that NSIS cannot take there is refused before any script.
class KestoNSISSectionNameTest
  : public KestoNSISGeneratorTest
  , public ::testing::WithParamInterface<std::vector<const char*>>
{
};

TEST_P(KestoNSISSectionNameTest, IsRefused)
{
  // A parameter holds three strings: the component name, its group or an empty string for none,
  // and the words by which the message names the culprit.
  const char* component = GetParam()[0];
  const char* group = GetParam()[1];
  this->Gen.Components = { { component, { { "bin/app.exe", 1 } } } };
  if (*group) {
    // The definition is tied to RUNTIME, so a case with a group has to use the component name
    // runtime.
    this->Define("KESTO_COMPONENT_RUNTIME_GROUP", group);
  }
  EXPECT_EQ(this->Package(), "");
  EXPECT_NE(this->Err.str().find(std::string("Cannot name the installer "
                                             "section of ") +
                                 GetParam()[2] +
                                 ": NSIS takes only letters, digits and "
                                 "\"_\" in it"),
            std::string::npos)
    << this->Err.str();
  // Package returns an empty string for any failed run, so the missing file is checked separately
  // to show that the refusal came before the script was written.
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Dir + "/pkg/_Kesto_Packages/NSIS/project.nsi").c_str()));
}

// The line feed is shown as \x0A in the message, while the hyphen and the quote appear as they
// are. In the last case the component name is valid, so the refusal can come from the group alone.
INSTANTIATE_TEST_SUITE_P(
  Names, KestoNSISSectionNameTest,
  ::testing::Values(
    std::vector<const char*>{ "run\ntime", "", "component \"run\\x0Atime\"" },
    std::vector<const char*>{ "run-time", "", "component \"run-time\"" },
    std::vector<const char*>{ "runtime", "ba\"se",
                              "component group \"ba\"se\"" }));

TEST_F(KestoNSISGeneratorTest, DownloadedComponents)
{
  // 1535 bytes count as one kibibyte, 1536 as two.
  this->Gen.Components = { { "small", { { "a.txt", 1000 }, { "b/c.txt", 535 } } },
                           { "big", { { "big.txt", 1536 } } } };
  // Makes both components downloaded without a setting for either. File sizes are added up before
  // rounding, so small counts as 1000 + 535 = 1535 bytes and gets AddSize 1, while big with 1536
  // gets AddSize 2.
  this->Define("KESTO_DOWNLOAD_ALL", "ON");
  this->Define("KESTO_ADD_REMOVE", "ON");
  // Names the archive of big, while small shows the name made from the package and the component.
  this->Define("KESTO_COMPONENT_BIG_ARCHIVE_FILE", "large.zip");
  this->Define("ZIP_EXECUTABLE", "/usr/bin/zip");
  // The two words in angle brackets are placeholders that the generator fills in. zip packs the
  // current directory recursively but takes only names matching the list file given with -i@.
  this->Define("KESTO_ZIP_COMMAND",
               "\"/usr/bin/zip\" -r \"<ARCHIVE>\" . -i@<FILELIST>");
  std::string script = this->Package();
  ASSERT_FALSE(script.empty()) << this->Err.str();
  std::string uploads = this->Dir + "/pkg/KestoUploads/";
  std::string smallHash;
  std::string bigHash;
  // The hashes are computed from the archives of this run, because a zip file stores file times
  // and so differs from run to run.
  ASSERT_TRUE(plsys::SHA256::FileHex(uploads + "demo-1.0-small.zip", smallHash));
  ASSERT_TRUE(plsys::SHA256::FileHex(uploads + "large.zip", bigHash));
  // Calls that fetch and unpack the archive replace the File line. The NSIS stack returns the last
  // value first, so DownloadFile finds the archive name on top and the hash below it. "+2" jumps
  // over the message box when unpacking reported success.
  std::string block = "  SetOutPath \"$INSTDIR\"\n"
                      "  IntCmp $small_was_installed ${SF_SELECTED} "
                      "noinstall_small\n"
                      "  AddSize 1\n"
                      "  Push \"" + smallHash + "\"\n"
                      "  Push \"demo-1.0-small.zip\"\n"
                      "  Call DownloadFile\n"
                      "  ZipDLL::extractall \"$INSTDIR\\demo-1.0-small.zip\" "
                      "\"$INSTDIR\"\n"
                      "  Pop $2 ; error message\n"
                      "  StrCmp $2 \"success\" +2 0\n"
                      "  MessageBox MB_OK \"Failed to unzip $2\"\n"
                      "  Delete $INSTDIR\\$0\n"
                      "  noinstall_small:\n";
  EXPECT_NE(script.find(block), std::string::npos) << script;
  // Searched as one piece, so that size, hash and archive name are shown to belong to the same
  // component.
  EXPECT_NE(script.find("  AddSize 2\n  Push \"" + bigHash + "\"\n"
                        "  Push \"large.zip\"\n"),
            std::string::npos);
  EXPECT_EQ(this->Option("KESTO_NSIS_DEFINES"),
            "!define KESTO_USES_DOWNLOAD\n!define KESTO_NSIS_ADD_REMOVE\n");
  EXPECT_NE(this->Out.str().find("-   Building downloaded component archive: " +
                                 uploads + "large.zip"),
            std::string::npos);

  // The archive holds the component's files below its own directory.
  std::string output;
  // Starts as a failure, so a command that never ran cannot pass the check.
  int rc = 1;
  // With -Z1 unzip prints bare entry names, one on a line, which is why the names below are
  // searched with their line end.
  plSystemTools::RunSingleCommand({ "unzip", "-Z1", uploads + "demo-1.0-small.zip" },
                                  &output, &rc, nullptr, false);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(output.find("a.txt\n"), std::string::npos) << output;
  EXPECT_NE(output.find("b/c.txt\n"), std::string::npos) << output;
}

TEST_F(KestoNSISGeneratorTest, ZipFailures)
{
  this->Gen.Components = { { "runtime", { { "a.txt", 1 } } } };
  this->Define("KESTO_COMPONENT_RUNTIME_DOWNLOADED", "ON");
  // The program alone is not enough: KESTO_ZIP_COMMAND is left undefined here, and the run fails
  // with the message that no ZIP program was found.
  this->Define("ZIP_EXECUTABLE", "/usr/bin/zip");
  EXPECT_EQ(this->Package(), "");
  EXPECT_NE(this->Err.str().find("Unable to find ZIP program\n"),
            std::string::npos) << this->Err.str();
  // The space at the end keeps SectionGroup and SectionEnd from matching.
  EXPECT_EQ(this->Option("KESTO_NSIS_COMPONENT_SECTIONS").find("Section "),
            std::string::npos);
}

TEST_F(KestoNSISGeneratorTest, FailingZipCommand)
{
  this->Gen.Components = { { "runtime", { { "a.txt", 1 } } } };
  this->Define("KESTO_COMPONENT_RUNTIME_DOWNLOADED", "ON");
  this->Define("ZIP_EXECUTABLE", "/bin/sh");
  // A shell plays the zip program: it prints one word and ends with status 4. The archive path
  // becomes the shell's $0 and is not used.
  this->Define("KESTO_ZIP_COMMAND", "/bin/sh -c \"echo nope; exit 4\" <ARCHIVE>");
  EXPECT_EQ(this->Package(), "");
  std::string top = this->Dir + "/pkg/_Kesto_Packages/NSIS";
  std::string cmd = "/bin/sh -c \"echo nope; exit 4\" " + this->Dir +
    "/pkg/KestoUploads/demo-1.0-runtime.zip";
  EXPECT_NE(this->Err.str().find("Problem running zip command: " + cmd +
                                 "\nPlease check " + top +
                                 "/CompressZip.log for errors"),
            std::string::npos) << this->Err.str();
  // The log holds the command with its placeholder filled in, then the output, whose own line end
  // is followed by one more.
  EXPECT_EQ(sttest::ReadFile(top + "/CompressZip.log"),
            "# Run command: " + cmd + "\n# Output:\nnope\n\n");
  // The list is written before the command runs, so it is there despite the failure. Its names are
  // relative to the component's directory.
  EXPECT_EQ(sttest::ReadFile(top + "/demo-1.0/winZip.filelist"), "a.txt\n");
}

TEST_F(KestoNSISGeneratorTest, DependencyWalksEndInCycles)
{
  plKestoComponent a;
  plKestoComponent b;
  a.Name = "A";
  b.Name = "B";
  // A and B depend on each other, but only B records who depends on it, so the two walks below
  // find different things from the same start.
  a.Depends = { &b };
  b.Depends = { &a };
  b.DependedOnBy = { &a };
  std::set<plKestoComponent*> visited;
  // From A the walk writes B, follows B back and writes A, then stops because A was visited
  // already. The starting component therefore appears once in its own text.
  EXPECT_EQ(this->Gen.CreateSelectionDependenciesDescription(&a, visited),
            "  SectionGetFlags ${B} $0\n"
            "  IntOp $0 $0 | ${SF_SELECTED}\n"
            "  SectionSetFlags ${B} $0\n"
            "  IntOp $B_selected 0 + ${SF_SELECTED}\n"
            "  SectionGetFlags ${A} $0\n"
            "  IntOp $0 $0 | ${SF_SELECTED}\n"
            "  SectionSetFlags ${A} $0\n"
            "  IntOp $A_selected 0 + ${SF_SELECTED}\n");
  // With the visits of the first walk still in the set, an empty result below would prove nothing.
  visited.clear();
  EXPECT_EQ(this->Gen.CreateDeselectionDependenciesDescription(&a, visited),
            "");
  // Every line break is replaced, the one at the end of the text included.
  EXPECT_EQ(plKestoNSISGenerator::TranslateNewlines("a\nb\n"),
            "a$\\r$\\nb$\\r$\\n");

  // A group whose members all lack files still has its block.
  plKestoComponentGroup group;
  group.Name = "g";
  group.DisplayName = "G";
  group.Members = { &a };
  std::ostringstream macros;
  EXPECT_EQ(this->Gen.CreateComponentGroupDescription(&group, macros),
            "SectionGroup \"G\" g\nSectionGroupEnd\n");
  // Having no members differs from having members without files: here even the empty block is
  // gone.
  group.Members.clear();
  EXPECT_EQ(this->Gen.CreateComponentGroupDescription(&group, macros), "");
  // Neither call had a section to describe, so no macro was added to the stream.
  EXPECT_EQ(macros.str(), "");
}

} // namespace
