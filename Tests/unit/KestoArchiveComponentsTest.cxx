// The archive generator's component modes: one archive of everything, one
// per component, one per group, one of all, with the fake project install
// of KestoStaging.h.
#include "Kesto/plKestoLog.h"
#include "Kesto/plKestoSTGZGenerator.h"
#include "Kesto/plKestoTGZGenerator.h"

#include "KestoStaging.h"
#include "LimitedBuffer.h"
#include "MakefileTestCommand.h"

#include <algorithm>
#include <sstream>

#include <sys/stat.h>

namespace {

// Packages components from a staged fake install and checks which archives come out, what they
// hold, and how a failed write is reported. A test sets KESTO_ variables on the makefile and calls
// Package, which runs a fresh generator and returns one line for each archive with its sorted
// entries. The variables have to be set before that call, since the generator is initialized from
// the makefile inside it. Messages go through Log into Out and Err, where tests search for them.
typedef Staging<plKestoTGZGenerator> StagingTGZ;

class KestoArchiveComponentsTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    // The base fixture's SetUp comes first, because MF and Dir are used right after it.
    MakefileTest::SetUp();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Define("PLIMO_ROOT", this->Dir.c_str());
    this->Define("KESTO_PACKAGE_FILE_NAME", "demo-1.0");
    this->Define("KESTO_PACKAGE_DIRECTORY", (this->Dir + "/pkg").c_str());
    this->Define("KESTO_PACKAGE_DESCRIPTION", "d");
    this->Define("KESTO_INSTALL_COMMANDS", "");
  }

  void Define(const char* name, const char* value)
  {
    this->MF->AddDefinition(name, value);
  }

  // Packages the components; the names of the final packages, each with
  // its sorted listing.
  std::string Package(std::vector<std::string> const& components)
  {
    StagingTGZ gen;
    gen.SetLogger(&this->Log);
    gen.Components = components;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(gen.Initialize("TGZ", this->MF), 1) << this->Err.str();
    EXPECT_EQ(gen.DoPackage(), 1) << this->Err.str();
    std::string result;
    for (std::string const& path : gen.GetPackageFilePaths()) {
      std::string name = plsys::SystemTools::GetFilenameName(path);
      // Takes only the file name from the generator and reads the copy in the package directory,
      // so a package that was never delivered there shows as unreadable.
      std::string final = this->Dir + "/pkg/" + name;
      result += name + ":" + Listing(final) + "\n";
    }
    return result;
  }

  static std::string Listing(std::string const& archive)
  {
    std::string output;
    // Starts as a failure, so a tar that cannot be run is not mistaken for an empty archive.
    int rc = 1;
    std::vector<std::string> cmd = { "tar", "-tzf", archive };
    plSystemTools::RunSingleCommand(cmd, &output, &rc, nullptr, false);
    std::istringstream lines(output);
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);) {
      entries.push_back(line);
    }
    // Sorting makes the expected text independent of the order in which entries were archived.
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (std::string const& e : entries) {
      text += " " + e;
    }
    return rc == 0 ? text : " (unreadable)";
  }

  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
};

TEST_F(KestoArchiveComponentsTest, WithoutComponentInstallOneArchive)
{
  // Without component install the component names stay in the paths, as directories below
  // demo-1.0.
  EXPECT_EQ(this->Package({ "libs", "docs" }),
            "demo-1.0.tar.gz: demo-1.0/docs/share/docs.txt "
            "demo-1.0/libs/share/libs.txt\n");
}

TEST_F(KestoArchiveComponentsTest, OneArchivePerComponentWithoutGroups)
{
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  // Archives come in name order, docs before libs, although the components were given the other
  // way round. Entries carry neither the package nor the component directory.
  EXPECT_EQ(this->Package({ "libs", "docs" }),
            "demo-1.0-docs.tar.gz: share/docs.txt\n"
            "demo-1.0-libs.tar.gz: share/libs.txt\n");
  EXPECT_NE(this->Err.str().find("Some Components defined but NO component "
                                 "group: one package per component."),
            std::string::npos);
}

TEST_F(KestoArchiveComponentsTest, OneArchivePerGroup)
{
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  // The variable holds the component name in upper case: libs is looked up as LIBS.
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  this->Define("KESTO_COMPONENT_HEADERS_GROUP", "dev");
  // loose has no group and ends up in no archive.
  EXPECT_EQ(this->Package({ "libs", "headers", "loose" }),
            "demo-1.0-dev.tar.gz: share/headers.txt share/libs.txt\n");
}

TEST_F(KestoArchiveComponentsTest, AllInOne)
{
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  this->Define("KESTO_COMPONENTS_ALL_IN_ONE_PACKAGE", "");
  // Groups do not matter in this mode: loose is packed although only libs has one.
  EXPECT_EQ(this->Package({ "libs", "loose" }),
            "demo-1.0-ALL.tar.gz: share/libs.txt share/loose.txt\n");
}

TEST_F(KestoArchiveComponentsTest, AllGroupsInOne)
{
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  this->Define("KESTO_COMPONENT_DOCS_GROUP", "doc");
  this->Define("KESTO_COMPONENTS_GROUPING", "ALL_GROUP_IN_ONE");
  // The two groups share one archive, but loose, having no group, is left out, unlike in the mode
  // that packs all components.
  EXPECT_EQ(this->Package({ "libs", "docs", "loose" }),
            "demo-1.0-ALL.tar.gz: share/docs.txt share/libs.txt\n");
}

TEST_F(KestoArchiveComponentsTest, AllGroupsInOneWithoutGroupsPerComponent)
{
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  this->Define("KESTO_COMPONENTS_ALL_GROUPS_IN_ONE_PACKAGE", "1");
  // With no group defined there is nothing to merge, so the result falls back to one archive per
  // component and no ALL archive.
  EXPECT_EQ(this->Package({ "b", "a" }),
            "demo-1.0-a.tar.gz: share/a.txt\n"
            "demo-1.0-b.tar.gz: share/b.txt\n");
}

// A generator whose archive file takes no byte: a small archive reaches it
// only as the writer is closed.
class FullTGZ : public StagingTGZ
{
public:
  int GenerateHeader(std::ostream* os) override
  {
    // The stream writes to this buffer from here on, so it is a member and lives as long as the
    // generator. Returning 1 reports the header as done and leaves the failure to the later
    // writes.
    os->rdbuf(&this->Full);
    return 1;
  }
  LimitedBuffer Full{ 0 };
};

TEST_F(KestoArchiveComponentsTest, AFailedCloseFailsThePackage)
{
  // Covers both the single archive and the per-component one, whose name gains "-libs".
  for (bool byComponent : { false, true }) {
    this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", byComponent ? "ON" : "OFF");
    FullTGZ gen;
    gen.SetLogger(&this->Log);
    gen.Components = { "libs" };
    ASSERT_EQ(gen.Initialize("TGZ", this->MF), 1) << this->Err.str();
    EXPECT_EQ(gen.DoPackage(), 0);
    std::string archive = this->Dir + "/pkg/_Kesto_Packages/TGZ/demo-1.0" +
      (byComponent ? "-libs" : "") + ".tar.gz";
    EXPECT_NE(this->Err.str().find("Problem to close archive <" +
                                   archive +
                                   ">. ERROR =cannot write the archive: No "
                                   "space left on device\n"),
              std::string::npos)
      << this->Err.str();
    // A partly written archive must not stay behind under the package's name.
    EXPECT_FALSE(plsys::SystemTools::FileExists(archive.c_str())) << archive;
    // The error flags are global and Err collects text, so both are cleared; otherwise the second
    // pass would start with the first one's errors.
    plSystemTools::ResetErrorFlags();
    this->Err.str("");
  }
}

TEST_F(KestoArchiveComponentsTest, EverySelfExtractingFileIsExecutable)
{
  // PLIMO_ROOT is the test directory, so the header template is provided in its Modules directory
  // before the generator runs.
  plsys::SystemTools::MakeDirectory((this->Dir + "/Modules").c_str());
  this->Write("Modules/Kesto.STGZ_Header.sh.in", "#!/bin/sh\nexit 0\n");
  this->Define("KESTO_ARCHIVE_COMPONENT_INSTALL", "ON");
  Staging<plKestoSTGZGenerator> gen;
  gen.SetLogger(&this->Log);
  gen.Components = { "a", "b" };
  ASSERT_EQ(gen.Initialize("STGZ", this->MF), 1) << this->Err.str();
  ASSERT_EQ(gen.DoPackage(), 1) << this->Err.str();
  // Fixes the count first, so the loop cannot pass by visiting fewer files.
  ASSERT_EQ(gen.GetPackageFilePaths().size(), 2u);
  for (std::string const& path : gen.GetPackageFilePaths()) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 07777, 0755u) << path;
  }
}

} // namespace
