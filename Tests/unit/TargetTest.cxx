// The target record: kinds, binding to the directory, predicates and
// property checks.
#include "MakefileTestCommand.h"

#include "Driver/plPropertyDefinition.h"
#include "Model/plTarget.h"

namespace {

// Checks the target record apart from its file names: the defaults it takes from the directory,
// what each kind of target can do, and how its properties are set, checked, chained and copied.
// Most tests add a target, read an answer, change a property or variable and read again. That
// order matters, because answers such as the link interface may be kept between reads and must
// follow the change. Errors are collected in Messages, where the tests look at their number and
// text.
class TargetTest : public MakefileTest
{
protected:
  plTarget* Add(plTarget::TargetType type, const char* name)
  {
    return this->MF->AddNewTarget(type, name);
  }
};

TEST_F(TargetTest, LinkTypeOfConfigurations)
{
  plTarget* t = this->Add(plTarget::EXECUTABLE, "t");
  // No configuration, null or empty, counts as optimized. Names are compared without regard to
  // case.
  EXPECT_EQ(t->ComputeLinkType(nullptr), plTarget::OPTIMIZED);
  EXPECT_EQ(t->ComputeLinkType(""), plTarget::OPTIMIZED);
  EXPECT_EQ(t->ComputeLinkType("debug"), plTarget::DEBUG);
  EXPECT_EQ(t->ComputeLinkType("Debug"), plTarget::DEBUG);
  EXPECT_EQ(t->ComputeLinkType("Release"), plTarget::OPTIMIZED);
  // The list replaces the built-in debug configuration instead of adding to it: "debug" is now
  // optimized, and "test" matches the entry "Test".
  this->Plimo->SetProperty("DEBUG_CONFIGURATIONS", "Dev;Test");
  EXPECT_EQ(t->ComputeLinkType("debug"), plTarget::OPTIMIZED);
  EXPECT_EQ(t->ComputeLinkType("test"), plTarget::DEBUG);
}

TEST_F(TargetTest, BindingAppliesDefaults)
{
  // The variables and the policy are set before the targets are added, since a target takes its
  // defaults when it is bound to the directory.
  this->MF->AddDefinition("PLIMO_BUILD_TYPE", "Debug");
  this->MF->AddDefinition("PLIMO_DEBUG_POSTFIX", "_d");
  this->MF->AddDefinition("PLIMO_RUNTIME_OUTPUT_DIRECTORY_DEBUG", "/rt");
  this->MF->AddDefinition("PLIMO_SKIP_BUILD_RPATH", "ON");
  this->MF->SetPolicy(plPolicies::PLP0004, plPolicies::NEW);
  plTarget* exe = this->Add(plTarget::EXECUTABLE, "exe");
  plTarget* lib = this->Add(plTarget::STATIC_LIBRARY, "lib");

  // The postfix variable is a default for libraries and is not given to executables. An executable
  // can still have the property set by hand.
  EXPECT_EQ(exe->GetProperty("DEBUG_POSTFIX"), nullptr);
  EXPECT_STREQ(lib->GetProperty("DEBUG_POSTFIX"), "_d");
  EXPECT_STREQ(exe->GetProperty("RUNTIME_OUTPUT_DIRECTORY_DEBUG"), "/rt");
  EXPECT_STREQ(exe->GetProperty("SKIP_BUILD_RPATH"), "ON");
  // No variable was defined for these, so they get fixed defaults: OFF for the switches and an
  // empty string for the names. ARCHIVE_OUTPUT_DIRECTORY has no such default and stays null.
  EXPECT_STREQ(exe->GetProperty("INSTALL_RPATH_USE_LINK_PATH"), "OFF");
  EXPECT_STREQ(exe->GetProperty("BUILD_WITH_INSTALL_RPATH"), "OFF");
  EXPECT_STREQ(exe->GetProperty("INSTALL_NAME_DIR"), "");
  EXPECT_STREQ(exe->GetProperty("INSTALL_RPATH"), "");
  EXPECT_EQ(exe->GetProperty("ARCHIVE_OUTPUT_DIRECTORY"), nullptr);

  // The policy set above is recorded on the target, and one that nobody set reads as WARN.
  EXPECT_EQ(exe->GetPolicyStatusPLP0004(), plPolicies::NEW);
  EXPECT_EQ(exe->GetPolicyStatusPLP0003(), plPolicies::WARN);
  EXPECT_EQ(exe->GetSupportDirectory(),
            this->Dir + "/build/PlimoFiles/exe.dir");
  EXPECT_FALSE(exe->HasImportLibrary());
}

TEST_F(TargetTest, KindsAndPredicates)
{
  struct Case
  {
    plTarget::TargetType Type;
    const char* Name;
    // The expected answer before ENABLE_EXPORTS is set, which later changes it for the executable.
    bool Linkable;
    bool ImportLibraryOnWindows;
  };
  static const Case cases[] = {
    { plTarget::STATIC_LIBRARY, "STATIC_LIBRARY", true, false },
    { plTarget::SHARED_LIBRARY, "SHARED_LIBRARY", true, true },
    { plTarget::MODULE_LIBRARY, "MODULE_LIBRARY", true, false },
    { plTarget::UNKNOWN_LIBRARY, "UNKNOWN_LIBRARY", true, false },
    { plTarget::EXECUTABLE, "EXECUTABLE", false, false },
    { plTarget::UTILITY, "UTILITY", false, false },
    { plTarget::GLOBAL_TARGET, "GLOBAL_TARGET", false, false },
  };
  // Import libraries need a DLL platform, which MINGW provides. Without it the shared library row
  // would answer false.
  this->MF->AddDefinition("MINGW", "1");
  for (Case const& c : cases) {
    // The target is named after its kind, which lets the executable be found again by name after
    // the loop.
    plTarget* t = this->Add(c.Type, c.Name);
    EXPECT_EQ(t->IsLinkable(), c.Linkable) << c.Name;
    EXPECT_EQ(t->HasImportLibrary(), c.ImportLibraryOnWindows) << c.Name;
    EXPECT_STREQ(t->GetProperty("TYPE"), c.Name);
    EXPECT_STREQ(t->GetProperty("IMPORTED"), "FALSE");
  }
  plTarget* exe = this->MF->FindTarget("EXECUTABLE");
  // Exporting symbols makes an executable linkable and, on this platform, gives it an import
  // library.
  exe->SetProperty("ENABLE_EXPORTS", "ON");
  EXPECT_TRUE(exe->IsLinkable());
  EXPECT_TRUE(exe->IsExecutableWithExports());
  EXPECT_TRUE(exe->HasImportLibrary());
  EXPECT_FALSE(exe->IsAppBundleOnApple());
  // The bundle answer depends on the platform as well as on MACOSX_BUNDLE, so both are set.
  this->MF->AddDefinition("APPLE", "1");
  exe->SetProperty("MACOSX_BUNDLE", "1");
  EXPECT_TRUE(exe->IsAppBundleOnApple());
}

TEST_F(TargetTest, InstallKindsAreRefused)
{
  plTarget* t = this->Add(plTarget::UTILITY, "u");
  t->SetType(plTarget::INSTALL_FILES, "u2");
  // The refused kind leaves the old one in place, but the new name is still taken.
  EXPECT_EQ(t->GetType(), plTarget::UTILITY);
  EXPECT_STREQ(t->GetName(), "u2");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(Flat(this->Messages[0])
              .find("SetType called on plTarget for INSTALL_FILES, "
                    "INSTALL_PROGRAMS, or INSTALL_DIRECTORY"),
            std::string::npos)
    << this->Messages[0];
}

TEST_F(TargetTest, LinkInterfaceKeywordsAreReported)
{
  // This advice belongs to the LINK_INTERFACE_LIBRARIES messages alone; the message for an
  // IMPORTED property ends before it.
  const std::string tail =
    "  Alternatively, an IMPORTED library may be created, configured with a "
    "per-configuration location, and then named in the property value.  "
    "See the add_library command's IMPORTED mode for details.\n"
    "If you have a list of libraries that already contains the keyword, "
    "use the target_link_libraries command with its "
    "LINK_INTERFACE_LIBRARIES mode to set the property.  The command "
    "automatically recognizes link-type keywords and sets the "
    "LINK_INTERFACE_LIBRARIES and LINK_INTERFACE_LIBRARIES_DEBUG "
    "properties accordingly.";
  struct Case
  {
    const char* Property;
    const char* Value;
    const char* Keyword; // null: accepted
  };
  // A keyword counts when it is a whole list element, so "debugx" and "mydebug" pass. The
  // per-configuration and IMPORTED forms are checked too, while a property outside this family,
  // like OTHER, may hold any word.
  static const Case cases[] = {
    { "LINK_INTERFACE_LIBRARIES", "a;debug;b", "debug" },
    { "LINK_INTERFACE_LIBRARIES", "a;debugx;b", nullptr },
    { "LINK_INTERFACE_LIBRARIES", "mydebug", nullptr },
    { "LINK_INTERFACE_LIBRARIES", "general", "general" },
    { "LINK_INTERFACE_LIBRARIES_DEBUG", "x;optimized", "optimized" },
    { "IMPORTED_LINK_INTERFACE_LIBRARIES", "optimized;x", "optimized" },
    { "OTHER", "debug", nullptr },
  };
  plTarget* t = this->Add(plTarget::SHARED_LIBRARY, "t");
  for (Case const& c : cases) {
    // Drops the message of the row before, so that the count of one applies to this row.
    this->Messages.clear();
    t->SetProperty(c.Property, c.Value);
    t->CheckProperty(c.Property, this->MF);
    // The check reports and does not repair: the value stays as it was set, keyword included.
    EXPECT_STREQ(t->GetProperty(c.Property), c.Value);
    if (!c.Keyword) {
      EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
      continue;
    }
    ASSERT_EQ(this->Messages.size(), 1u) << c.Value;
    // The first letter is enough to tell the forms apart, as IMPORTED_ is the one prefix in the
    // table that starts with "I".
    bool imported = c.Property[0] == 'I';
    // The message opens with the full property name but then speaks of the base name.
    // LINK_INTERFACE_LIBRARIES_DEBUG is therefore described through LINK_INTERFACE_LIBRARIES and
    // its _<CONFIG> form.
    std::string base = imported ? "IMPORTED_LINK_INTERFACE_LIBRARIES"
                                : "LINK_INTERFACE_LIBRARIES";
    std::string expected = std::string("Property ") + c.Property +
      " may not contain link-type keyword \"" + c.Keyword + "\".  The " +
      base + " property has a per-configuration version called " + base +
      "_<CONFIG> which may be used to specify per-configuration rules.";
    if (!imported) {
      expected += tail;
    }
    EXPECT_NE(Flat(this->Messages[0]).find(Flat(expected)),
              std::string::npos)
      << this->Messages[0];
  }
}

TEST_F(TargetTest, PropertyChangesDropCachedAnswers)
{
  plTarget* t = this->Add(plTarget::SHARED_LIBRARY, "t");
  // With no interface property set, the libraries linked to the target serve as its link
  // interface.
  t->AddLinkLibrary(*this->MF, "t", "a", plTarget::GENERAL);
  plTarget::LinkInterface const* before = t->GetLinkInterface(nullptr);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Libraries, std::vector<std::string>{ "a" });
  // The property takes the place of the linked libraries, so "a" is gone. The interface is fetched
  // again after each change and the earlier pointer is not used any more.
  t->SetProperty("LINK_INTERFACE_LIBRARIES", "b");
  EXPECT_EQ(t->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "b" });
  // Appending must drop the kept interface just as setting does.
  t->AppendProperty("LINK_INTERFACE_LIBRARIES", "c");
  EXPECT_EQ(t->GetLinkInterface(nullptr)->Libraries,
            (std::vector<std::string>{ "b", "c" }));

  plTarget* imp = this->MF->AddImportedTarget("imp", plTarget::SHARED_LIBRARY);
  imp->SetProperty("IMPORTED_LOCATION", "/x/libimp.so");
  imp->SetProperty("IMPORTED_LINK_INTERFACE_LIBRARIES", "m");
  // This read comes before the next two changes, so that there is an answer which could go stale.
  EXPECT_EQ(imp->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "m" });
  // LINK_INTERFACE_ names do not reach an imported target's records...
  imp->SetProperty("LINK_INTERFACE_LIBRARIES", "z");
  EXPECT_EQ(imp->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "m" });
  // ...IMPORTED names do.
  imp->SetProperty("IMPORTED_LINK_INTERFACE_LIBRARIES", "n");
  EXPECT_EQ(imp->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "n" });
  EXPECT_STREQ(imp->GetProperty("IMPORTED"), "TRUE");
}

TEST_F(TargetTest, PropertySetAndAppend)
{
  plTarget* t = this->Add(plTarget::UTILITY, "u");
  t->SetProperty("P", "1");
  // Appending an empty or null value changes nothing; in particular it leaves no stray separator,
  // so "1" does not become "1;".
  t->AppendProperty("P", "");
  t->AppendProperty("P", nullptr);
  EXPECT_STREQ(t->GetProperty("P"), "1");
  t->AppendProperty("P", "2");
  EXPECT_STREQ(t->GetProperty("P"), "1;2");
  // Setting null removes the property, which then reads as null and, as a boolean, as false.
  t->SetProperty("P", nullptr);
  EXPECT_EQ(t->GetProperty("P"), nullptr);
  EXPECT_FALSE(t->GetPropertyAsBool("P"));
  // A null property name is ignored when set and gives null when read.
  t->SetProperty(nullptr, "x");
  EXPECT_EQ(t->GetProperty(nullptr), nullptr);
}

TEST_F(TargetTest, CopiesKeepSourceEntriesOnly)
{
  plTarget* t = this->Add(plTarget::STATIC_LIBRARY, "t");
  t->AddSource("a.c");
  t->SetProperty("LINK_INTERFACE_MULTIPLICITY", "2");
  // The interface is read before the copy is made, so a kept answer exists that the copy must not
  // go on using.
  EXPECT_EQ(t->GetLinkInterface(nullptr)->Multiplicity, 2u);
  plTarget copy(*t);
  EXPECT_STREQ(copy.GetName(), "t");
  ASSERT_EQ(copy.GetSourceFiles().size(), 1u);
  // The copy has its own working source entries: a source from its list leads to a dependency
  // record.
  EXPECT_NE(copy.GetSourceDepends(copy.GetSourceFiles()[0]), nullptr);
  copy.SetProperty("LINK_INTERFACE_MULTIPLICITY", "3");
  // The change reaches the copy and not the original, which still answers 2.
  EXPECT_EQ(copy.GetLinkInterface(nullptr)->Multiplicity, 3u);
  EXPECT_EQ(t->GetLinkInterface(nullptr)->Multiplicity, 2u);
}

TEST_F(TargetTest, PropertyDefinitions)
{
  plimo* cm = this->Plimo.get();
  // A chained property is looked up further out when the target lacks it. LOCATION is not chained,
  // as it is worked out for each target.
  EXPECT_TRUE(cm->IsPropertyChained("RULE_LAUNCH_LINK", plProperty::TARGET));
  EXPECT_FALSE(cm->IsPropertyChained("LOCATION", plProperty::TARGET));
  plPropertyDefinition* def =
    cm->GetPropertyDefinition("HAS_CXX", plProperty::TARGET);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetShortDescription(),
            std::string("Link the target using the C++ linker tool "
                        "(obsolete)."));
  // A target falls back to its directory, the directory to the driver.
  plTarget* t = this->Add(plTarget::EXECUTABLE, "t");
  // The values are set from the outermost scope inwards, and each nearer one hides those behind
  // it: "global", then "dir", then "own".
  cm->SetProperty("RULE_LAUNCH_LINK", "global");
  EXPECT_STREQ(t->GetProperty("RULE_LAUNCH_LINK"), "global");
  this->MF->SetProperty("RULE_LAUNCH_LINK", "dir");
  EXPECT_STREQ(t->GetProperty("RULE_LAUNCH_LINK"), "dir");
  t->SetProperty("RULE_LAUNCH_LINK", "own");
  EXPECT_STREQ(t->GetProperty("RULE_LAUNCH_LINK"), "own");
}

} // namespace
