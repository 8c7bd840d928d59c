// The compatibility version, the definitions a command line can carry and
// the Info.plist files of bundles and frameworks.
#include "MakefileTestCommand.h"

#include "Language/plPolicies.h"
#include "Model/plTarget.h"

namespace {

// Checks the answers plLocalGenerator gives on the compatibility version, on whether a definition
// fits on a command line, and on the Info.plist files it writes. The fixture adds nothing to
// MakefileTest and uses its makefile MF, generator LG, captured Messages and temporary directory.
// Tests set variables, policies or target properties first and then query the generator, because
// the answers depend on that state. One of them also depends on whether Configure() has already
// run.
class LocalGeneratorCompatibility : public MakefileTest
{
};

TEST_F(LocalGeneratorCompatibility, EncodedVersions)
{
  struct Case
  {
    const char* Value;
    unsigned int Encoded;
  };
  // The parts are packed as major * 65536 + minor * 256 + patch, so "2.4" gives 131072 + 1024 =
  // 132096 and "1.2.3" gives 65536 + 512 + 3 = 66051. Missing parts count as zero, as do an unset
  // variable and text that is no version.
  Case const cases[] = {
    { nullptr, 0 }, { "2.4", 132096 }, { "1.2.3", 66051 }, { "3", 196608 },
    { "abc", 0 },
  };
  for (Case const& c : cases) {
    if (c.Value) {
      this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", c.Value);
    } else {
      this->MF->RemoveDefinition("PLIMO_BACKWARDS_COMPATIBILITY");
    }
    EXPECT_EQ(this->LG->GetBackwardsCompatibility(), c.Encoded)
      << (c.Value ? c.Value : "<unset>");
  }
}

TEST_F(LocalGeneratorCompatibility, QuestionsFollowPLP0001)
{
  // With no compatibility value set, nothing is needed.
  EXPECT_FALSE(this->LG->NeedBackwardsCompatibility(2, 4, 0));
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.4");
  struct Case
  {
    plPolicies::PolicyStatus Status;
    unsigned int Major, Minor;
    bool Needed;
  };
  // Under OLD and WARN the answer is true when the version asked about is at least the value 2.4:
  // 2.4 and 3.0 qualify, 2.2 does not. NEW turns it off whatever the version.
  Case const cases[] = {
    { plPolicies::OLD, 2, 4, true },   { plPolicies::WARN, 2, 2, false },
    { plPolicies::WARN, 3, 0, true },  { plPolicies::NEW, 2, 4, false },
    { plPolicies::NEW, 3, 0, false },
  };
  for (Case const& c : cases) {
    this->MF->SetPolicy(plPolicies::PLP0001, c.Status);
    EXPECT_EQ(this->LG->NeedBackwardsCompatibility(c.Major, c.Minor, 0),
              c.Needed)
      << c.Status << " " << c.Major << "." << c.Minor;
  }
}

TEST_F(LocalGeneratorCompatibility, ValueIsFixedOnceConfigured)
{
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.4");
  EXPECT_EQ(this->LG->GetBackwardsCompatibility(), 132096u);
  // Still configuring: a later value counts.
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.2");
  EXPECT_EQ(this->LG->GetBackwardsCompatibility(), 131584u);
  // Configure() reads this list file. An empty one is enough, since only the change of state
  // matters here.
  this->Write("PlimoLists.txt", "");
  this->LG->Configure();
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "2.6");
  // The value is fixed by the first query after configuring, not by Configure() itself: 2.6, set
  // in between, still counts (131072 + 1536 = 132608), while the later 1.4 is ignored.
  EXPECT_EQ(this->LG->GetBackwardsCompatibility(), 132608u);
  this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", "1.4");
  EXPECT_EQ(this->LG->GetBackwardsCompatibility(), 132608u);
}

TEST_F(LocalGeneratorCompatibility, Definitions)
{
  struct Case
  {
    const char* Define;
    const char* Problem; // null: passes
  };
  // Parentheses matter only in the name, before any "=", so "NAME=value(1)" passes. A "#" is
  // refused on either side.
  Case const cases[] = {
    { "NAME", nullptr },
    { "NAME=value(1)", nullptr },
    { "NAME(x)=1", "Function-style preprocessor definitions" },
    { "NAME(x)", "Function-style preprocessor definitions" },
    { "NAME=a#b", "Preprocessor definitions containing '#'" },
    { "#NAME", "Preprocessor definitions containing '#'" },
  };
  for (Case const& c : cases) {
    // Messages are cleared for each case, so the count of one below belongs to this definition
    // alone.
    this->Messages.clear();
    EXPECT_EQ(this->LG->CheckDefinition(c.Define), c.Problem == nullptr)
      << c.Define;
    if (!c.Problem) {
      EXPECT_TRUE(this->Messages.empty());
      continue;
    }
    ASSERT_EQ(this->Messages.size(), 1u);
    EXPECT_EQ(this->Messages[0],
              std::string("WARNING: ") + c.Problem +
                " may not be passed on the compiler command line because "
                "many compilers do not support it.\nPlimo is dropping a "
                "preprocessor definition: " +
                c.Define +
                "\nConsider defining the macro in a (configured) header "
                "file.\n");
    EXPECT_EQ(this->Titles[0], "");
  }
}

TEST_F(LocalGeneratorCompatibility, InfoPLists)
{
  plTarget* app = this->MF->AddNewTarget(plTarget::EXECUTABLE, "app");
  // The template uses both the ${} and the @@ form. The values come from three sources: the name
  // passed to the call, a target property and a directory variable. The bar marks where the
  // template ends, which shows that the output gains a line break.
  std::string tmpl = this->Write("tmpl.in", "${MACOSX_BUNDLE_EXECUTABLE_NAME} "
                                            "@MACOSX_BUNDLE_ICON_FILE@ "
                                            "${MACOSX_BUNDLE_COPYRIGHT}|");
  app->SetProperty("MACOSX_BUNDLE_INFO_PLIST", tmpl.c_str());
  app->SetProperty("MACOSX_BUNDLE_ICON_FILE", "icon.icns");
  this->MF->AddDefinition("MACOSX_BUNDLE_COPYRIGHT", "dir value");
  std::string out = this->Dir + "/Info.plist";
  this->LG->GenerateAppleInfoPList(app, "App", out.c_str());
  std::ifstream in(out.c_str());
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "App icon.icns dir value|\n");
  // The target's values do not leak into the directory.
  EXPECT_EQ(this->MF->GetDefinition("MACOSX_BUNDLE_ICON_FILE"), nullptr);
  // The call must remove its temporary variables again, or the next target of the directory would
  // see this one's values.
  EXPECT_EQ(this->MF->GetDefinition("MACOSX_BUNDLE_EXECUTABLE_NAME"), nullptr);

  // An empty property takes the module directory's template.
  std::string root = PLIMO_TEST_SOURCE_DIR;
  // PLIMO_ROOT is set to the parent of the test sources, where the module directory with the
  // default template is looked up.
  this->MF->AddDefinition("PLIMO_ROOT",
                          plsys::SystemTools::GetFilenamePath(root).c_str());
  plTarget* fw = this->MF->AddNewTarget(plTarget::SHARED_LIBRARY, "fw");
  fw->SetProperty("MACOSX_FRAMEWORK_INFO_PLIST", "");
  fw->SetProperty("MACOSX_FRAMEWORK_IDENTIFIER", "org.example.fw");
  std::string fwOut = this->Dir + "/fw.plist";
  this->LG->GenerateFrameworkInfoPList(fw, "Fw", fwOut.c_str());
  std::ifstream fin(fwOut.c_str());
  std::string fwText((std::istreambuf_iterator<char>(fin)),
                     std::istreambuf_iterator<char>());
  EXPECT_NE(fwText.find("<string>Fw</string>"), std::string::npos) << fwText;
  EXPECT_NE(fwText.find("<string>org.example.fw</string>"), std::string::npos);
  // No reference may remain unexpanded, including those for properties this target never set.
  EXPECT_EQ(fwText.find("${"), std::string::npos);

  // A missing template is reported and nothing written.
  this->Messages.clear();
  app->SetProperty("MACOSX_BUNDLE_INFO_PLIST", "no-such.plist.in");
  std::string none = this->Dir + "/none.plist";
  this->LG->GenerateAppleInfoPList(app, "App", none.c_str());
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Error: Target app Info.plist template "
                               "\"no-such.plist.in\" could not be found.");
  EXPECT_FALSE(plsys::SystemTools::FileExists(none.c_str()));
}

} // namespace
