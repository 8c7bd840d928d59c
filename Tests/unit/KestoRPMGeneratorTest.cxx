// The RPM generator's runs of its module script, whole or per component,
// with a stand-in script and the fake project install of KestoStaging.h.
#include "Kesto/plKestoLog.h"
#include "Kesto/plKestoRPMGenerator.h"

#include "KestoStaging.h"
#include "MakefileTestCommand.h"
#include "SystemToolsTestSupport.h"

#include <sstream>

namespace {

// Drives the RPM generator from initialization to the finished files, with two outside steps
// replaced: the project install and the module script. The fixture points the generator at a small
// script that appends its settings to a log file and creates the package it was asked for.
// Package() sets the components, initializes, packages and returns that log, so a test reads from
// it which runs took place, in which order and with which paths. Messages go through the logger
// into string streams, where the tests look for warnings and errors.
typedef Staging<plKestoRPMGenerator> StagingRPM;

class KestoRPMGeneratorTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Gen.SetLogger(&this->Log);
    this->Define("PLIMO_ROOT", this->Dir.c_str());
    this->Define("KESTO_PACKAGE_FILE_NAME", "demo-1.0");
    this->Define("KESTO_PACKAGE_DIRECTORY", (this->Dir + "/pkg").c_str());
    this->Define("KESTO_PACKAGE_DESCRIPTION", "d");
    plsys::SystemTools::MakeDirectory((this->Dir + "/mods").c_str());
    // The C++ code puts the scratch directory into the script now, while each ${...} is expanded
    // when the generator runs it. Appending gives one line per run, in run order. The script also
    // creates the package file, so that there is something to copy out afterwards.
    this->Write("mods/KestoRPM.plimo",
                "file(APPEND \"" + this->Dir + "/seen\" "
                "\"[${KESTO_RPM_PACKAGE_COMPONENT}] "
                "${KESTO_TEMPORARY_DIRECTORY} ${KESTO_OUTPUT_FILE_NAME} "
                "${KESTO_TEMPORARY_PACKAGE_FILE_NAME}\\n\")\n"
                "file(WRITE \"${KESTO_TEMPORARY_PACKAGE_FILE_NAME}\" x)\n"
                "set(RPMBUILD_EXECUTABLE /usr/bin/rpmbuild)\n");
    this->Define("PLIMO_MODULE_PATH", (this->Dir + "/mods").c_str());
  }

  void Define(const char* name, const char* value)
  {
    this->MF->AddDefinition(name, value);
  }

  // The stand-in's records, the temporary directory written as "T".
  std::string Package(std::vector<std::string> const& components, int want)
  {
    // The fake install reads this list during DoPackage, so it has to be filled first.
    this->Gen.Components = components;
    EXPECT_EQ(this->Gen.Initialize("RPM", this->MF), 1) << this->Err.str();
    EXPECT_EQ(this->Gen.DoPackage(), want) << this->Err.str();
    // When no run reached the script, the log was not written and the result is an empty text.
    std::string text = sttest::ReadFile(this->Dir + "/seen");
    plsys::SystemTools::ReplaceString(text, this->Dir.c_str(), "T");
    return text;
  }

  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
  // Declared last and so destroyed first, while the logger and the streams it was given still
  // exist.
  StagingRPM Gen;
};

TEST_F(KestoRPMGeneratorTest, OnePackagePerComponentWithGroups)
{
  this->Define("KESTO_RPM_COMPONENT_INSTALL", "ON");
  // One component has a group and the other has none, and the grouping asks for a single package;
  // neither changes the one run per component.
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  this->Define("KESTO_COMPONENTS_GROUPING", "ALL_COMPONENT_IN_ONE");
  const char* work = "T/pkg/_Kesto_Packages/RPM";
  std::string w = work;
  // Every component, grouped or not, in name order.
  EXPECT_EQ(this->Package({ "libs", "docs" }, 1),
            "[docs] " + w + "/demo-1.0/docs demo-1.0-docs.rpm " + w +
              "/demo-1.0-docs.rpm\n"
              "[libs] " + w + "/demo-1.0/libs demo-1.0-libs.rpm " + w +
              "/demo-1.0-libs.rpm\n");
  // The expected paths are real ones, so substr(2) drops the leading "T/" before the scratch
  // directory is put in front.
  EXPECT_EQ(this->Gen.GetPackageFilePaths(),
            (std::vector<std::string>{ this->Dir + "/" + w.substr(2) +
                                         "/demo-1.0-docs.rpm",
                                       this->Dir + "/" + w.substr(2) +
                                         "/demo-1.0-libs.rpm" }));
  // The script wrote only below _Kesto_Packages, so a file here shows that the generator copied
  // the package out.
  EXPECT_TRUE(plsys::SystemTools::FileExists(
    (this->Dir + "/pkg/demo-1.0-libs.rpm").c_str(), true));
  // The options keep the values of the last run, which is libs in name order.
  EXPECT_STREQ(this->Gen.GetOption("KESTO_TEMPORARY_DIRECTORY"),
               (this->Dir + "/" + w.substr(2) + "/demo-1.0/libs").c_str());
}

TEST_F(KestoRPMGeneratorTest, ComponentsWithoutGroupsOnePackageEach)
{
  this->Define("KESTO_RPM_COMPONENT_INSTALL", "ON");
  std::string w = "T/pkg/_Kesto_Packages/RPM";
  EXPECT_EQ(this->Package({ "libs", "docs" }, 1),
            "[docs] " + w + "/demo-1.0/docs demo-1.0-docs.rpm " + w +
              "/demo-1.0-docs.rpm\n"
              "[libs] " + w + "/demo-1.0/libs demo-1.0-libs.rpm " + w +
              "/demo-1.0-libs.rpm\n");
  // No package for the whole project is made beside the two.
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Dir + "/pkg/demo-1.0.rpm").c_str(), true));
  EXPECT_NE(this->Err.str().find("[RPM] Some Components defined but NO "
                                 "component group: one package per "
                                 "component.\n"),
            std::string::npos) << this->Err.str();
}

TEST_F(KestoRPMGeneratorTest, EveryFailedRunIsReported)
{
  // Replaces the path set in SetUp, so the module script is not found.
  this->Define("PLIMO_MODULE_PATH", (this->Dir + "/nowhere").c_str());
  this->Define("KESTO_RPM_COMPONENT_INSTALL", "ON");
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  EXPECT_EQ(this->Package({ "libs", "docs" }, 0), "");
  // Both paths are recorded although neither package was made.
  EXPECT_EQ(this->Gen.GetPackageFilePaths().size(), 2u);
  std::string err = this->Err.str();
  std::string::size_type first =
    err.find("Error while execution KestoRPM.plimo\n");
  ASSERT_NE(first, std::string::npos) << err;
  // Searching from first + 1 finds a second report, so the failure for docs did not stop the run
  // for libs.
  EXPECT_NE(err.find("Error while execution KestoRPM.plimo\n", first + 1),
            std::string::npos) << err;
  EXPECT_NE(err.find("Cannot find rpmbuild\n"), std::string::npos) << err;
}

} // namespace
