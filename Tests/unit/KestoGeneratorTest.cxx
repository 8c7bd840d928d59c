// The package generator base: options, initialisation, components and the
// grouping options; and the generator factory.
#include "Kesto/plKestoGenerator.h"
#include "Kesto/plKestoGeneratorFactory.h"
#include "Kesto/plKestoLog.h"

#include "MakefileTestCommand.h"

#include <sstream>

namespace {

// Gives each test a generator whose messages land in Out and Err, on top of the makefile and the
// directory of the base fixture. SetUp does not initialise the generator, so a test can set
// options first or let it fail.
class KestoGeneratorTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Log.SetStreams(&this->Out, &this->Err);
    this->Log.SetWarningPrefix("W: ");
    this->Log.SetErrorPrefix("E: ");
    this->Gen.SetLogger(&this->Log);
  }

  void Define(const char* name, const char* value)
  {
    this->MF->AddDefinition(name, value);
  }

  // Defines PLIMO_ROOT, without which the generator does not initialise. The result is 1 on
  // success and 0 on failure.
  int Initialize()
  {
    this->Define("PLIMO_ROOT", this->Dir.c_str());
    return this->Gen.Initialize("TEST", this->MF);
  }

  // Declared before Gen, which is handed its address, so it is destroyed after it.
  plKestoLog Log;
  std::ostringstream Out;
  std::ostringstream Err;
  plKestoGenerator Gen;
};

TEST_F(KestoGeneratorTest, OptionOperations)
{
  ASSERT_EQ(this->Initialize(), 1);
  this->Define("EMPTY", "");
  this->Define("ZERO", "0");
  this->Define("OFF", "OFF");
  // Only an empty or undefined option is replaced. "0" and "OFF" are values someone chose and
  // stay.
  this->Gen.SetOptionIfNotSet("EMPTY", "new");
  this->Gen.SetOptionIfNotSet("ZERO", "new");
  this->Gen.SetOptionIfNotSet("OFF", "new");
  this->Gen.SetOptionIfNotSet("UNSET", "new");
  EXPECT_STREQ(this->Gen.GetOption("EMPTY"), "new");
  EXPECT_STREQ(this->Gen.GetOption("ZERO"), "0");
  EXPECT_STREQ(this->Gen.GetOption("OFF"), "OFF");
  EXPECT_STREQ(this->Gen.GetOption("UNSET"), "new");

  // A value ending in -NOTFOUND counts as not set, although the option is defined. IsSet asks for
  // a usable value and IsOn for a true one, so OFF is set but not on.
  this->Define("NF", "x-NOTFOUND");
  EXPECT_TRUE(this->Gen.IsSet("OFF"));
  EXPECT_FALSE(this->Gen.IsOn("OFF"));
  EXPECT_FALSE(this->Gen.IsSet("NF"));
  // Emptied once more, since SetOptionIfNotSet gave it a value above.
  this->Define("EMPTY", "");
  EXPECT_FALSE(this->Gen.IsSet("EMPTY"));
  EXPECT_FALSE(this->Gen.IsOn("MISSING"));
  this->Define("Y", "y");
  EXPECT_TRUE(this->Gen.IsOn("Y"));

  // Null removes the option, so reading it gives null and not an empty string.
  this->Gen.SetOption("ZERO", nullptr);
  EXPECT_EQ(this->Gen.GetOption("ZERO"), nullptr);
  EXPECT_STREQ(this->Gen.GetInstallPath(), "/usr/local/");
  // Asked twice, because the second answer must be the same as the first.
  EXPECT_STREQ(this->Gen.GetInstallPath(), "/usr/local/");
}

TEST_F(KestoGeneratorTest, InitializeSetsItsOptions)
{
  // The project's list gives way to the name handed to Initialize, so that each generator sees
  // only itself in KESTO_GENERATOR.
  this->Define("KESTO_GENERATOR", "TGZ;ZIP");
  ASSERT_EQ(this->Initialize(), 1);
  EXPECT_STREQ(this->Gen.GetOption("KESTO_GENERATOR"), "TEST");
  EXPECT_STREQ(this->Gen.GetOption("KESTO_PACKAGING_INSTALL_PREFIX"), "/");
  EXPECT_TRUE(this->Gen.IsA("plObject"));
  EXPECT_FALSE(this->Gen.IsA("plKestoLog"));
  EXPECT_EQ(this->Gen.PackageFiles(), 0);
}

TEST_F(KestoGeneratorTest, InitializeFailures)
{
  // Calls the generator directly, because the fixture's Initialize would define PLIMO_ROOT. The
  // log sets its prefix once per message and not per line: the first message runs over four lines,
  // the second is the general one.
  EXPECT_EQ(this->Gen.Initialize("TEST", this->MF), 0);
  EXPECT_EQ(this->Err.str(), "E: Could not find PLIMO_ROOT !!!\n"
                             "Plimo has most likely not been installed "
                             "correctly.\n"
                             "Modules directory not found in\n"
                             "E: Cannot initialize the generator\n");
}

TEST_F(KestoGeneratorTest, ProjectConfigFileWithAnErrorFailsInitialize)
{
  std::string config = this->Write("project.plimo", "fail()\n");
  this->Define("KESTO_PROJECT_CONFIG_FILE", config.c_str());
  EXPECT_EQ(this->Initialize(), 0);
  // A successful Initialize sets this prefix to "/"; the error in the project's file stops it
  // before that.
  EXPECT_EQ(this->Gen.GetOption("KESTO_PACKAGING_INSTALL_PREFIX"), nullptr);
}

TEST_F(KestoGeneratorTest, FindTemplatePrefersTheModulePath)
{
  ASSERT_EQ(this->Initialize(), 1);
  // The message about the template is a debug message and would not reach Out otherwise. It is
  // written even when nothing was found, with an empty path.
  this->Log.SetDebug(true);
  EXPECT_EQ(this->Gen.FindTemplate("None.in"), "");
  EXPECT_NE(this->Out.str().find("Found template: \n"), std::string::npos);

  plsys::SystemTools::MakeDirectory((this->Dir + "/Modules").c_str());
  plsys::SystemTools::MakeDirectory((this->Dir + "/mine").c_str());
  this->Write("Modules/T.in", "root");
  // PLIMO_MODULE_PATH is not defined yet, so the Modules directory under PLIMO_ROOT is used.
  // Further down the name exists in both places and the module path wins.
  EXPECT_EQ(this->Gen.FindTemplate("T.in"), this->Dir + "/Modules/T.in");
  this->Write("mine/T.in", "mine");
  this->Define("PLIMO_MODULE_PATH", (this->Dir + "/mine").c_str());
  EXPECT_EQ(this->Gen.FindTemplate("T.in"), this->Dir + "/mine/T.in");
}

TEST_F(KestoGeneratorTest, ComponentsReadTheirOptionsOnce)
{
  ASSERT_EQ(this->Initialize(), 1);
  // For HIDDEN it counts that the option has a value, not which: "OFF" still hides the component,
  // while the empty REQUIRED leaves it optional.
  this->Define("KESTO_COMPONENT_LIBS_HIDDEN", "OFF");
  this->Define("KESTO_COMPONENT_LIBS_REQUIRED", "");
  this->Define("KESTO_COMPONENT_LIBS_GROUP", "dev");
  this->Define("KESTO_COMPONENT_LIBS_DEPENDS", "core");
  this->Define("KESTO_COMPONENT_LIBS_INSTALL_TYPES", "full;minimal");
  this->Define("KESTO_COMPONENT_CORE_INSTALL_TYPES", "minimal;extra");
  this->Define("KESTO_COMPONENT_GROUP_DEV_PARENT_GROUP", "all");
  this->Define("KESTO_DOWNLOAD_ALL", "ON");

  // The name is put in upper case to find the options, so "libs" reads KESTO_COMPONENT_LIBS_GROUP
  // and the rest. Looking it up also creates what it refers to: the group, the parent group, the
  // dependency and the install types.
  plKestoComponent* libs = this->Gen.GetComponent("p", "libs");
  EXPECT_EQ(libs->DisplayName, "libs");
  EXPECT_TRUE(libs->Hidden);
  EXPECT_FALSE(libs->Required);
  // Comes from KESTO_DOWNLOAD_ALL, as the component has no download option of its own here.
  EXPECT_TRUE(libs->Downloaded);
  ASSERT_NE(libs->Group, nullptr);
  EXPECT_EQ(libs->Group->DisplayName, "dev");
  EXPECT_EQ(libs->Group->Members, std::vector<plKestoComponent*>{ libs });
  ASSERT_NE(libs->Group->ParentGroup, nullptr);
  EXPECT_EQ(libs->Group->ParentGroup->Name, "all");
  EXPECT_EQ(libs->Group->ParentGroup->SubGroups.size(), 1u);

  // Already created as a dependency of libs, so this returns the same object, and the links run
  // both ways.
  plKestoComponent* core = this->Gen.GetComponent("p", "core");
  EXPECT_EQ(libs->Depends, std::vector<plKestoComponent*>{ core });
  EXPECT_EQ(core->DependedOnBy, std::vector<plKestoComponent*>{ libs });
  ASSERT_EQ(libs->InstallTypes.size(), 2u);
  // Install types are numbered from 1 as they first appear: full 1, minimal 2, extra 3. The types
  // of libs are read before its dependencies; the other way round, minimal would be 1.
  EXPECT_EQ(libs->InstallTypes[0]->Ordinal, 1u);
  EXPECT_EQ(libs->InstallTypes[1]->Ordinal, 2u);
  ASSERT_EQ(core->InstallTypes.size(), 2u);
  // Both components share one object for minimal instead of each having its own.
  EXPECT_EQ(core->InstallTypes[0], libs->InstallTypes[1]);
  EXPECT_EQ(core->InstallTypes[1]->Ordinal, 3u);

  // Options changed after the first lookup no longer count.
  this->Define("KESTO_COMPONENT_LIBS_DISPLAY_NAME", "Libraries");
  EXPECT_EQ(this->Gen.GetComponent("p", "libs"), libs);
  EXPECT_EQ(libs->DisplayName, "libs");
}

// Each component names the other. Reading b must find the a that is still being set up, for a
// second one would start the same round again; comparing the pointers proves that there is only
// one.
TEST_F(KestoGeneratorTest, DependencyCycleEnds)
{
  ASSERT_EQ(this->Initialize(), 1);
  this->Define("KESTO_COMPONENT_A_DEPENDS", "b");
  this->Define("KESTO_COMPONENT_B_DEPENDS", "a");
  plKestoComponent* a = this->Gen.GetComponent("p", "a");
  ASSERT_EQ(a->Depends.size(), 1u);
  plKestoComponent* b = a->Depends[0];
  EXPECT_EQ(b->Depends, std::vector<plKestoComponent*>{ a });
  EXPECT_EQ(a->DependedOnBy, std::vector<plKestoComponent*>{ b });
}

// Exposes the grouping flags.
class GroupingGenerator : public plKestoGenerator
{
public:
  // One letter for each flag and "-" where it is off: "G-I" means all groups in one package with
  // the groups ignored.
  std::string Flags() const
  {
    return std::string(this->AllGroupsInOnePackage ? "G" : "-") +
      (this->AllComponentsInOnePackage ? "C" : "-") +
      (this->IgnoreComponentGroups ? "I" : "-");
  }
};

TEST_F(KestoGeneratorTest, PrepareGroupingKind)
{
  struct Case
  {
    const char* Grouping; // null: undefined
    const char* Defined;  // an option defined as "0", or null
    bool Component;
    bool Group;
    const char* Flags;
    const char* Warning;
  };
  // An option defined as "0" still switches its flag on, since only its having a value counts.
  // Grouping names are case sensitive, and an unknown one warns and changes nothing. A component
  // without any group turns on "I" with a warning, but the warning is dropped when all components
  // go into one package, as in "-CI".
  const Case cases[] = {
    { nullptr, nullptr, false, false, "---", "" },
    { "ALL_GROUP_IN_ONE", "KESTO_COMPONENTS_IGNORE_GROUPS", false, false,
      "G-I", "" },
    { "ALL_COMPONENT_IN_ONE", nullptr, false, false, "-C-", "" },
    { nullptr, "KESTO_COMPONENTS_ALL_IN_ONE_PACKAGE", false, false, "-C-",
      "" },
    { "all_group_in_one", nullptr, false, false, "---",
      "W: [TEST] requested component grouping type <all_group_in_one> "
      "UNKNOWN not in (ALL_GROUP_IN_ONE,ALL_COMPONENT_IN_ONE,IGNORE)\n" },
    { nullptr, nullptr, true, false, "--I",
      "W: [TEST] Some Components defined but NO component group: one "
      "package per component.\n" },
    { nullptr, "KESTO_COMPONENTS_ALL_IN_ONE_PACKAGE", true, false, "-CI", "" },
    { nullptr, nullptr, true, true, "---", "" },
  };
  for (Case const& c : cases) {
    // Each row has a new generator and its own copy of the makefile, so that its definitions do
    // not reach the next row.
    GroupingGenerator gen;
    gen.SetLogger(&this->Log);
    plMakefile store(*this->MF);
    store.AddDefinition("PLIMO_ROOT", this->Dir.c_str());
    ASSERT_EQ(gen.Initialize("TEST", &store), 1);
    if (c.Grouping) {
      store.AddDefinition("KESTO_COMPONENTS_GROUPING", c.Grouping);
    }
    if (c.Defined) {
      store.AddDefinition(c.Defined, "0");
    }
    // Must come before GetComponent, which reads the options of a component only at its first
    // lookup.
    if (c.Group) {
      store.AddDefinition("KESTO_COMPONENT_X_GROUP", "g");
    }
    if (c.Component) {
      gen.GetComponent("p", "x");
    }
    // Drops what the rows before and Initialize have written, so that only the warning of
    // PrepareGroupingKind is compared.
    this->Err.str("");
    // The result is 1 even for an unknown grouping: that is worth a warning but does not stop the
    // packaging.
    EXPECT_EQ(gen.PrepareGroupingKind(), 1);
    EXPECT_EQ(gen.Flags(), c.Flags) << (c.Grouping ? c.Grouping : "-");
    EXPECT_EQ(this->Err.str(), c.Warning);
  }
}

TEST(KestoGeneratorFactory, CreatesAndOwnsGenerators)
{
  plKestoLog log;
  plKestoGeneratorFactory factory;
  factory.SetLogger(&log);
  std::string names;
  for (auto const& entry : factory.GetGeneratorsList()) {
    names += entry.first + ";";
  }
  EXPECT_EQ(names, "DEB;NSIS;RPM;STGZ;TBZ2;TGZ;TZ;ZIP;");
  // Each call makes a new object, also for the same name. The test deletes none of them, as they
  // belong to the factory.
  plKestoGenerator* a = factory.NewGenerator("TGZ");
  plKestoGenerator* b = factory.NewGenerator("TGZ");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_STREQ(a->GetNameOfClass(), "plKestoTGZGenerator");
  EXPECT_TRUE(a->IsA("plKestoArchiveGenerator"));
  EXPECT_STREQ(factory.NewGenerator("STGZ")->GetNameOfClass(),
               "plKestoSTGZGenerator");
  // Names must match in case; an unknown, empty or null name gives null.
  EXPECT_EQ(factory.NewGenerator("tgz"), nullptr);
  EXPECT_EQ(factory.NewGenerator(""), nullptr);
  EXPECT_EQ(factory.NewGenerator(nullptr), nullptr);
}

} // namespace
