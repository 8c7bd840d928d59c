// The directory's compile and link settings.
#include "MakefileTestCommand.h"

#include "Model/plTarget.h"

namespace {

// Checks how a directory sorts compile flags into definitions and other flags, and how it keeps
// include and link directories and the libraries of its targets. Most tests feed in a series of
// values, duplicates and nulls among them, and then compare the whole stored list. Texts wrapped
// for display are passed through Flat, as is the expected text where it is long.
class MakefileSettingsTest : public MakefileTest
{
protected:
  std::string Definitions()
  {
    // Null becomes a visible word, so a property that is unset cannot be mistaken for an empty
    // one.
    const char* v = this->MF->GetProperty("COMPILE_DEFINITIONS");
    return v ? v : "<unset>";
  }
};

// One flag tried under one status of PLP0005, with the verdict and reports it must give.
struct DefineCase
{
  const char* Flag;
  plPolicies::PolicyStatus Status;
  bool IsDefinition;
  const char* Messages; // titles of the messages, joined
};

TEST_F(MakefileSettingsTest, WhichFlagsAreDefinitions)
{
  // The name has to be an identifier under any status tried here: 1X and foo-bar fail even with
  // NEW. The policy decides about values. A plain one such as 1.5_x passes under OLD, while a
  // quoted or empty one passes only under NEW.
  static const DefineCase cases[] = {
    { "-DFOO", plPolicies::OLD, true, "" },
    { "/DFOO", plPolicies::OLD, true, "" },
    { "-DBAR=1.5_x", plPolicies::OLD, true, "" },
    { "-D1X", plPolicies::NEW, false, "" },
    { "-Dfoo-bar", plPolicies::NEW, false, "" },
    { "-Wall", plPolicies::NEW, false, "" },
    { "-DQ=\"a b\"", plPolicies::OLD, false, "" },
    { "-DQ=\"a b\"", plPolicies::WARN, false, "Warning" },
    { "-DQ=\"a b\"", plPolicies::REQUIRED_IF_USED, false, "Error" },
    { "-DQ=\"a b\"", plPolicies::NEW, true, "" },
    { "-DFOO=", plPolicies::OLD, false, "" },
    { "-DFOO=", plPolicies::NEW, true, "" },
  };
  for (DefineCase const& c : cases) {
    this->Titles.clear();
    // The push and the pop at the end keep the status of one row from reaching the next.
    this->MF->PushPolicy();
    this->MF->SetPolicy(plPolicies::PLP0005, c.Status);
    // Cleared so that the check below sees only what this row adds.
    this->MF->SetProperty("COMPILE_DEFINITIONS", nullptr);
    EXPECT_EQ(this->MF->ParseDefineFlag(c.Flag, false), c.IsDefinition)
      << c.Flag << " " << c.Status;
    std::string titles;
    for (std::string const& t : this->Titles) {
      titles += t;
    }
    EXPECT_EQ(titles, c.Messages) << c.Flag;
    // Adding 2 skips "-D" or "/D", so "-DBAR=1.5_x" must be stored as "BAR=1.5_x". A refused flag
    // stores nothing.
    EXPECT_EQ(this->Definitions(),
              c.IsDefinition ? std::string(c.Flag + 2) : "<unset>");
    this->MF->PopPolicy();
  }
}

TEST_F(MakefileSettingsTest, AddAndRemoveDefinitionsAndFlags)
{
  this->MF->SetPolicy(plPolicies::PLP0005, plPolicies::OLD);
  this->MF->AddDefineFlag("-DFOO");
  this->MF->AddDefineFlag("-DBAR=1");
  this->MF->AddDefineFlag("-Wall");
  // The line feed inside the flag is turned into a blank.
  this->MF->AddDefineFlag("-Wallx\n-g");
  this->MF->AddDefineFlag("-DFOO");
  this->MF->AddDefineFlag(nullptr);
  EXPECT_EQ(this->Definitions(), "FOO;BAR=1;FOO");
  // Flags that became definitions are missing here; DEFINITIONS below lists both kinds in the
  // order they were added.
  EXPECT_STREQ(this->MF->GetDefineFlags(), "  -Wall -Wallx -g");
  EXPECT_STREQ(this->MF->GetProperty("DEFINITIONS"),
               " -DFOO -DBAR=1 -Wall -Wallx -g -DFOO");

  // Both copies of FOO go with this one call.
  this->MF->RemoveDefineFlag("-DFOO");
  this->MF->RemoveDefineFlag("-Wall");
  this->MF->RemoveDefineFlag("");
  EXPECT_EQ(this->Definitions(), "BAR=1");
  // Only whole words go; the blanks around them stay.
  EXPECT_STREQ(this->MF->GetDefineFlags(), "   -Wallx -g");
  // Taking -DFOO from both ends and -Wall from the middle leaves their blanks behind, hence the
  // double blanks and the one at the end.
  EXPECT_STREQ(this->MF->GetProperty("DEFINITIONS"), "  -DBAR=1  -Wallx -g ");
  this->MF->RemoveDefineFlag("-DBAR");
  // BAR=1 stays because the flag must match the whole definition, value included.
  EXPECT_EQ(this->Definitions(), "BAR=1");
}

TEST_F(MakefileSettingsTest, IncludeAndLinkDirectories)
{
  for (const char* d : { "A", "B", "A" }) {
    this->MF->AddIncludeDirectory(d);
  }
  // B is already in the list, and asking for the front moves it there: A;B becomes B;A, and C then
  // goes before both.
  this->MF->AddIncludeDirectory("B", true);
  this->MF->AddIncludeDirectory("C", true);
  this->MF->AddIncludeDirectory(nullptr);
  EXPECT_EQ(this->MF->GetIncludeDirectories(),
            (std::vector<std::string>{ "C", "B", "A" }));
  this->MF->AddSystemIncludeDirectory("/sys");
  EXPECT_TRUE(this->MF->IsSystemIncludeDirectory("/sys"));
  EXPECT_FALSE(this->MF->IsSystemIncludeDirectory("A"));
  // Marking /sys as a system directory does not add it to the include directories.
  EXPECT_EQ(this->MF->GetIncludeDirectories().size(), 3u);

  this->MF->AddLinkDirectory("/usr/lib/");
  // The final slash of the first call was stripped, so this one is a duplicate.
  this->MF->AddLinkDirectory("/usr/lib");
  this->MF->AddLinkDirectory(nullptr);
  EXPECT_EQ(this->MF->GetLinkDirectories(),
            std::vector<std::string>{ "/usr/lib" });
}

TEST_F(MakefileSettingsTest, LinkingToTargets)
{
  std::vector<std::string> none;
  plTarget* exe = this->MF->AddExecutable("exe", none);
  this->MF->AddExecutable("tool", none);
  this->MF->AddLibrary("mod", plTarget::MODULE_LIBRARY, none);
  this->MF->AddLibrary("lib", plTarget::SHARED_LIBRARY, none);
  this->MF->AddUtilityCommand("doc", false, nullptr, none,
                              plCustomCommandLines());

  this->MF->AddLinkLibraryForTarget("exe", "lib", plTarget::GENERAL);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  const std::string refused =
    " may not be linked into another target.  One may link only to STATIC "
    "or SHARED libraries, or to executables with the ENABLE_EXPORTS "
    "property set.";
  this->MF->AddLinkLibraryForTarget("exe", "tool", plTarget::GENERAL);
  // The link type makes no difference to the refusal; DEBUG is reported like GENERAL.
  this->MF->AddLinkLibraryForTarget("exe", "doc", plTarget::DEBUG);
  this->MF->AddLinkLibraryForTarget("exe", "mod", plTarget::GENERAL);
  ASSERT_EQ(this->Messages.size(), 3u);
  EXPECT_NE(Flat(this->Messages[0])
              .find(Flat("Target \"tool\" of type EXECUTABLE" + refused)),
            std::string::npos)
    << this->Messages[0];
  EXPECT_NE(Flat(this->Messages[1])
              .find(Flat("Target \"doc\" of type UTILITY" + refused)),
            std::string::npos);
  EXPECT_NE(Flat(this->Messages[2])
              .find("set PLIMO_BACKWARDS_COMPATIBILITY to 2.2 or lower to "
                    "allow linking to modules."),
            std::string::npos);
  // Reported and still recorded.
  EXPECT_EQ(exe->GetOriginalLinkLibraries().size(), 4u);

  // Backwards compatibility lets modules be linked silently.
  this->Messages.clear();
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.2");
  this->MF->AddLinkLibraryForTarget("exe", "mod", plTarget::GENERAL);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // An unknown target is reported, and the call has nothing to attach the library to.
  this->MF->AddLinkLibraryForTarget("nowhere", "lib", plTarget::GENERAL);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(Flat(this->Messages[0])
              .find("Attempt to add link library \"lib\" to target "
                    "\"nowhere\" which is not built in this directory."),
            std::string::npos);

  this->Messages.clear();
  this->MF->AddLinkDirectoryForTarget("exe", "/opt");
  EXPECT_EQ(exe->GetLinkDirectories(), std::vector<std::string>{ "/opt" });
  this->MF->AddLinkDirectoryForTarget("nowhere", "/opt");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Attempt to add link directories to non-existant "
            "target: nowhere for directory /opt");
}

} // namespace
