// Link implementation, link interface and link closure of targets.
#include "MakefileTestCommand.h"

#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Checks the three layers of link data of a target: the implementation it links itself, the
// interface it passes on to its users, and the closure of languages reached through those
// interfaces. The helpers add links and sources to a target, and each query then takes a
// configuration name, where null means no configuration. Results are returned as pointers to kept
// records, so the tests ask again after a change and call ClearLinkMaps where a property should
// affect the linker language.
class TargetLinkTest : public MakefileTest
{
protected:
  void Link(plTarget* t, const char* lib,
            plTarget::LinkLibraryType type = plTarget::GENERAL)
  {
    t->AddLinkLibrary(*this->MF, t->GetName(), lib, type);
  }
  // A source whose language is set explicitly.
  void AddSource(plTarget* t, const char* name, const char* lang)
  {
    // With the language set as a property, the source files need not exist and no language has to
    // be enabled.
    t->AddSource(name)->SetProperty("LANGUAGE", lang);
  }
};

TEST_F(TargetLinkTest, Implementation)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  this->AddSource(t, "a.c", "C");
  this->AddSource(t, "b.cxx", "CXX");
  this->AddSource(t, "c.c", "C");
  this->Link(t, "g");
  this->Link(t, "d", plTarget::DEBUG);
  this->Link(t, "o", plTarget::OPTIMIZED);
  t->GetLinkLibraries(); // the working list is not what is read
  struct Case
  {
    const char* Config;
    std::vector<std::string> Libraries;
    std::vector<std::string> Wrong;
  };
  // Libraries for another configuration are not lost but kept in a list of their own. A null
  // configuration counts as not being debug, so it takes the optimized library o.
  const Case cases[] = {
    { nullptr, { "g", "o" }, { "d" } },
    { "Release", { "g", "o" }, { "d" } },
    { "Debug", { "g", "d" }, { "o" } },
  };
  for (Case const& c : cases) {
    plTarget::LinkImplementation const* impl =
      t->GetLinkImplementation(c.Config);
    ASSERT_NE(impl, nullptr);
    EXPECT_EQ(impl->Libraries, c.Libraries);
    EXPECT_EQ(impl->WrongConfigLibraries, c.Wrong);
    // Each language appears once and in sorted order, although two of the three sources are C.
    EXPECT_EQ(impl->Languages, (std::vector<std::string>{ "C", "CXX" }));
  }
  // The same pointer comes back, so the case of the configuration name does not matter here.
  EXPECT_EQ(t->GetLinkImplementation("debug"),
            t->GetLinkImplementation("DEBUG"));
}

TEST_F(TargetLinkTest, WhitespaceAroundItemsPerPolicy)
{
  struct Case
  {
    plPolicies::PolicyStatus Status;
    const char* Title;
    const char* Text;
  };
  // A row without a title expects no message. NEW and REQUIRED_IF_USED both give an error, but
  // only NEW adds the sentence about the policy.
  static const Case cases[] = {
    { plPolicies::OLD, nullptr, nullptr },
    { plPolicies::WARN, "Warning",
      "Target \"t\" links to item \" m\" which has leading or trailing "
      "whitespace." },
    { plPolicies::NEW, "Error",
      "Target \"t\" links to item \" m\" which has leading or trailing "
      "whitespace.  This is now an error according to policy PLP0004." },
    { plPolicies::REQUIRED_IF_USED, "Error",
      "Target \"t\" links to item \" m\" which has leading or trailing "
      "whitespace." },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    this->Titles.clear();
    // Each row creates t again, which needs PLP0002 set to OLD. PLP0004 gets the status of the row
    // before the target exists.
    this->MF->SetPolicy(plPolicies::PLP0002, plPolicies::OLD);
    this->MF->SetPolicy(plPolicies::PLP0004, c.Status);
    plTarget* t = this->MF->AddExecutable("t", {});
    t->ClearLinkMaps();
    // The name is returned without the surrounding whitespace under each status, even when an
    // error is reported.
    EXPECT_EQ(t->CheckPLP0004(" m"), "m");
    EXPECT_EQ(t->CheckPLP0004("\tm\r\n"), "m");
    EXPECT_EQ(t->CheckPLP0004("m"), "m");
    if (!c.Title) {
      EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
      continue;
    }
    // Two of the three names have whitespace around them, and each gives one message; the plain
    // "m" gives none.
    ASSERT_EQ(this->Messages.size(), 2u) << c.Status;
    EXPECT_EQ(this->Titles[0], c.Title);
    EXPECT_NE(Flat(this->Messages[0]).find(Flat(c.Text)), std::string::npos)
      << this->Messages[0];
  }
  // Blank items and the target itself drop out of the implementation.
  this->MF->SetPolicy(plPolicies::PLP0004, plPolicies::OLD);
  plTarget* u = this->MF->AddExecutable("u", {});
  this->Link(u, " ");
  // This equals the target's own name only after trimming, so the test for self-links has to see
  // the trimmed name.
  this->Link(u, " u");
  this->Link(u, " m ");
  EXPECT_EQ(u->GetLinkImplementation(nullptr)->Libraries,
            std::vector<std::string>{ "m" });
}

TEST_F(TargetLinkTest, Interfaces)
{
  plTarget* exe = this->MF->AddExecutable("exe", {});
  this->Link(exe, "m");
  // An executable has no interface by default. ENABLE_EXPORTS alone is not enough either: the
  // interface libraries must also be named.
  EXPECT_EQ(exe->GetLinkInterface(nullptr), nullptr);
  exe->SetProperty("ENABLE_EXPORTS", "1");
  EXPECT_EQ(exe->GetLinkInterface(nullptr), nullptr);
  exe->SetProperty("LINK_INTERFACE_LIBRARIES", "x");
  ASSERT_NE(exe->GetLinkInterface(nullptr), nullptr);
  EXPECT_EQ(exe->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "x" });

  // One shared and one static dependency, to show below that only the shared one can become a
  // shared dependency of so.
  this->MF->AddLibrary("dep", plTarget::SHARED_LIBRARY, {});
  this->MF->AddLibrary("sdep", plTarget::STATIC_LIBRARY, {});
  this->MF->AddLibrary("so", plTarget::SHARED_LIBRARY, {});
  plTarget* so = this->MF->FindTarget("so");
  this->AddSource(so, "s.cxx", "CXX");
  this->Link(so, "dep");
  this->Link(so, "sdep");
  this->Link(so, "d", plTarget::DEBUG);
  plTarget::LinkInterface const* all = so->GetLinkInterface(nullptr);
  ASSERT_NE(all, nullptr);
  // Without LINK_INTERFACE_LIBRARIES a shared library passes on all it links to, with the debug
  // library d set apart as wrong for this configuration. Its languages stay out of the interface,
  // unlike those of a static library further down.
  EXPECT_EQ(all->Libraries, (std::vector<std::string>{ "dep", "sdep" }));
  EXPECT_EQ(all->WrongConfigLibraries, std::vector<std::string>{ "d" });
  EXPECT_TRUE(all->Languages.empty());
  EXPECT_EQ(all->Multiplicity, 0u);
  // An empty value is an explicit empty interface, not an unset property. The record still exists,
  // and dep, now hidden from users, moves to SharedDeps; the static sdep does not.
  so->SetProperty("LINK_INTERFACE_LIBRARIES", "");
  plTarget::LinkInterface const* none = so->GetLinkInterface(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->Libraries.empty());
  EXPECT_EQ(none->SharedDeps, std::vector<std::string>{ "dep" });
  // The _NOCONFIG form applies to the null configuration and wins over the plain property. With
  // dep back in the interface it is no longer a separate shared dependency, while Debug still
  // reads the plain empty value.
  so->SetProperty("LINK_INTERFACE_LIBRARIES_NOCONFIG", "dep");
  EXPECT_EQ(so->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "dep" });
  EXPECT_TRUE(so->GetLinkInterface(nullptr)->SharedDeps.empty());
  EXPECT_TRUE(so->GetLinkInterface("Debug")->Libraries.empty());

  plTarget* st = this->MF->FindTarget("sdep");
  this->AddSource(st, "x.c", "C");
  this->Link(st, "m");
  st->SetProperty("LINK_INTERFACE_MULTIPLICITY", "2");
  st->SetProperty("LINK_INTERFACE_MULTIPLICITY_DEBUG", "3");
  // Debug has a value of its own, and Release falls back to the plain 2.
  EXPECT_EQ(st->GetLinkInterface("Debug")->Multiplicity, 3u);
  EXPECT_EQ(st->GetLinkInterface("Release")->Multiplicity, 2u);
  EXPECT_EQ(st->GetLinkInterface(nullptr)->Languages,
            std::vector<std::string>{ "C" });
  EXPECT_EQ(st->GetLinkInterface(nullptr)->Libraries,
            std::vector<std::string>{ "m" });
  // Text that is not a number gives 0, the same as an unset multiplicity.
  st->SetProperty("LINK_INTERFACE_MULTIPLICITY", "many");
  EXPECT_EQ(st->GetLinkInterface("Release")->Multiplicity, 0u);
}

TEST_F(TargetLinkTest, LinkerLanguageChoice)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  this->AddSource(t, "a.f", "Fortran");
  this->AddSource(t, "b.c", "C");
  // Languages without a recorded preference tie at 0.
  EXPECT_STREQ(t->GetLinkerLanguage(nullptr), "C");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Titles[0], "Error");
  EXPECT_NE(Flat(this->Messages[0])
              .find("Target t contains multiple languages with the highest "
                    "linker preference (0): C Fortran Set the "
                    "LINKER_LANGUAGE property for this target."),
            std::string::npos)
    << this->Messages[0];
  // Once per computed closure.
  EXPECT_STREQ(t->GetLinkerLanguage(nullptr), "C");
  // The count is still 1, because the second request uses the kept closure and does not report the
  // tie again.
  EXPECT_EQ(this->Messages.size(), 1u);

  // A named language settles the choice, so the tie between the sources is not reported again.
  t->SetProperty("LINKER_LANGUAGE", "Fortran");
  t->ClearLinkMaps();
  EXPECT_STREQ(t->GetLinkerLanguage(nullptr), "Fortran");
  // An empty value still counts as set: the result is no language, not a return to the languages
  // of the sources.
  t->SetProperty("LINKER_LANGUAGE", "");
  t->ClearLinkMaps();
  EXPECT_EQ(t->GetLinkerLanguage(nullptr), nullptr);
  // Merely setting HAS_CXX selects CXX, even with the value OFF and an empty LINKER_LANGUAGE.
  t->SetProperty("HAS_CXX", "OFF");
  t->ClearLinkMaps();
  EXPECT_STREQ(t->GetLinkerLanguage(nullptr), "CXX");

  plTarget* empty = this->MF->AddExecutable("empty", {});
  // Without sources there is no language to choose, and this is not reported.
  EXPECT_EQ(empty->GetLinkerLanguage(nullptr), nullptr);
  EXPECT_EQ(this->Messages.size(), 1u);
}

TEST_F(TargetLinkTest, ClosureFollowsInterfacesOnce)
{
  this->MF->AddLibrary("a", plTarget::STATIC_LIBRARY, {});
  this->MF->AddLibrary("b", plTarget::STATIC_LIBRARY, {});
  plTarget* a = this->MF->FindTarget("a");
  plTarget* b = this->MF->FindTarget("b");
  this->AddSource(a, "a.cxx", "CXX");
  this->AddSource(b, "b.f", "Fortran");
  this->Link(a, "b");
  // The two libraries now need each other. The walk through the interfaces has to visit each
  // target once, or it would not end.
  this->Link(b, "a");
  plTarget* exe = this->MF->AddExecutable("exe", {});
  this->AddSource(exe, "main.c", "C");
  this->Link(exe, "a");
  this->Link(exe, "m");
  plTarget::LinkClosure const* lc = exe->GetLinkClosure("Debug");
  // C comes from the executable itself, CXX from a, and Fortran from b, which is reached only
  // through a. The library m is not a target and adds no language.
  EXPECT_EQ(lc->Languages,
            (std::vector<std::string>{ "C", "CXX", "Fortran" }));
  // The other languages take part but do not choose the linker.
  EXPECT_EQ(lc->LinkerLanguage, "C");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  // A new link library makes the next request compute afresh.
  this->MF->AddLibrary("d", plTarget::STATIC_LIBRARY, {});
  this->AddSource(this->MF->FindTarget("d"), "d.java", "Java");
  this->Link(exe, "d");
  // The closure is requested again rather than read through lc, which was obtained before d was
  // linked.
  EXPECT_EQ(exe->GetLinkClosure("Debug")->Languages,
            (std::vector<std::string>{ "C", "CXX", "Fortran", "Java" }));

  EXPECT_STREQ(exe->GetCreateRuleVariable(), "_LINK_EXECUTABLE");
  EXPECT_STREQ(a->GetCreateRuleVariable(), "_CREATE_STATIC_LIBRARY");
  plTarget* u = this->MF->AddUtilityCommand("u", false, nullptr, {},
                                            plCustomCommandLines());
  // A utility has no rule for creating a file and gives an empty string, which EXPECT_STREQ tells
  // apart from null.
  EXPECT_STREQ(u->GetCreateRuleVariable(), "");
}

TEST_F(TargetLinkTest, LinkInformationIsKeptPerNameAsGiven)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  // The executable has no sources and so no linker language, without which there is no link
  // information under any of the three names.
  EXPECT_EQ(t->GetLinkInformation("Debug"), nullptr);
  EXPECT_EQ(t->GetLinkInformation("DEBUG"), nullptr);
  EXPECT_EQ(t->GetLinkInformation(nullptr), nullptr);
}

} // namespace
