// Languages of sources and the linker language of targets, with languages
// enabled as their modules would.
#include "MakefileTestCommand.h"

#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Derives the language of sources from their extensions, and the linker language of targets from
// those sources and from linked libraries. SetUp enables C and Fortran with the same preference
// and CXX with a higher one, which gives the tests both a clear winner and a tie. Executable
// writes the source files before it creates the target. Computed closures are kept, so the tests
// call ClearLinkMaps after changing a property or definition that should count.
class TargetLanguageTest : public MakefileTest
{
protected:
  // Enable works on this->MF and this->GG, so the base class has to set up first.
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Enable("C", "20", "c");
    this->Enable("CXX", "30", "cxx;cpp");
    this->Enable("Fortran", "20", "f;f90");
  }
  // For CXX this defines PLIMO_CXX_LINKER_PREFERENCE as 30 and the extension list as "cxx;cpp".
  // Both come before SetLanguageEnabled, so the values are there when the language is enabled.
  void Enable(const char* lang, const char* preference, const char* exts)
  {
    std::string prefix = std::string("PLIMO_") + lang;
    this->MF->AddDefinition((prefix + "_LINKER_PREFERENCE").c_str(),
                            preference);
    this->MF->AddDefinition((prefix + "_SOURCE_FILE_EXTENSIONS").c_str(),
                            exts);
    this->GG->SetLanguageEnabled(lang, this->MF);
  }
  plTarget* Executable(const char* name, std::vector<std::string> srcs)
  {
    for (std::string const& s : srcs) {
      this->Write(s, "");
    }
    return this->MF->AddExecutable(name, srcs);
  }
};

TEST_F(TargetLanguageTest, LanguagesOfSources)
{
  this->Write("hello.cxx", "");
  // The name has no extension, so the language can come only from the file found on disk, which is
  // why it is written first.
  plSourceFile* hello = this->MF->GetOrCreateSource("hello");
  EXPECT_STREQ(hello->GetLanguage(), "CXX");
  EXPECT_EQ(hello->GetExtension(), "cxx");
  // A known extension tells the language without a search.
  plSourceFile* later = this->MF->GetOrCreateSource("later.f90");
  EXPECT_STREQ(later->GetLanguage(), "Fortran");
  // The const overload does not search, so the path is still empty after the language is known.
  EXPECT_EQ(static_cast<const plSourceFile*>(later)->GetFullPath(), "");
  plSourceFile* text = this->MF->GetOrCreateSource("/nowhere/notes.txt");
  // The path is absolute, so there is no directory to search for, and the unknown extension gives
  // no language and no message.
  EXPECT_EQ(text->GetLanguage(), nullptr);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  // Neither the extension nor the directory is known: the file is looked
  // for, and a missing one reported.
  EXPECT_EQ(this->MF->GetOrCreateSource("notes.txt")->GetLanguage(), nullptr);
  EXPECT_EQ(this->Messages.size(), 1u);
}

TEST_F(TargetLanguageTest, LinkerLanguageByPreference)
{
  // CXX wins with 30 against 20 for C.
  plTarget* t = this->Executable("t", { "main.c", "util.cxx" });
  EXPECT_STREQ(t->GetLinkerLanguage("Debug"), "CXX");
  EXPECT_EQ(t->GetLinkClosure("Debug")->Languages,
            (std::vector<std::string>{ "C", "CXX" }));
  t->SetProperty("LINKER_LANGUAGE", "C");
  t->ClearLinkMaps();
  EXPECT_STREQ(t->GetLinkerLanguage("Debug"), "C");
  // HAS_CXX counts by being set, whatever its value: even OFF selects CXX, and it overrules
  // LINKER_LANGUAGE.
  t->SetProperty("HAS_CXX", "OFF");
  t->ClearLinkMaps();
  EXPECT_STREQ(t->GetLinkerLanguage("Debug"), "CXX");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(TargetLanguageTest, EqualPreferencesConflict)
{
  // Both languages have preference 20. The conflict is reported, yet a language is still returned:
  // C, although the Fortran source comes first.
  plTarget* t = this->Executable("mixed", { "a.f", "b.c" });
  EXPECT_STREQ(t->GetLinkerLanguage(nullptr), "C");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(Flat(this->Messages[0])
              .find("Target mixed contains multiple languages with the "
                    "highest linker preference (20): C Fortran Set the "
                    "LINKER_LANGUAGE property for this target."),
            std::string::npos)
    << this->Messages[0];
}

TEST_F(TargetLanguageTest, InterfaceLanguagesPropagateOnlyWhenAsked)
{
  // The library starts without sources and gets its CXX source afterwards, so CXX can reach app
  // only by way of the link.
  this->MF->AddLibrary("lib", plTarget::STATIC_LIBRARY, {});
  this->Write("lib.cxx", "");
  plTarget* st = this->MF->FindTarget("lib");
  st->AddSource("lib.cxx");
  plTarget* app = this->Executable("app", { "main.c" });
  EXPECT_STREQ(app->GetLinkerLanguage(nullptr), "C");
  app->AddLinkLibrary(*this->MF, "app", "lib", plTarget::GENERAL);
  // The new link library is seen at the next request.
  EXPECT_EQ(app->GetLinkClosure(nullptr)->Languages,
            (std::vector<std::string>{ "C", "CXX" }));
  // CXX is in the closure with the higher preference, but a language that comes from a library
  // does not choose the linker unless its PROPAGATES variable is set.
  EXPECT_STREQ(app->GetLinkerLanguage(nullptr), "C");
  this->MF->AddDefinition("PLIMO_CXX_LINKER_PREFERENCE_PROPAGATES", "1");
  app->ClearLinkMaps();
  EXPECT_STREQ(app->GetLinkerLanguage(nullptr), "CXX");
}

TEST_F(TargetLanguageTest, LinkInformationPerNameAsGiven)
{
  plTarget* t = this->Executable("t", { "main.c" });
  plComputeLinkInformation* debug = t->GetLinkInformation("Debug");
  ASSERT_NE(debug, nullptr) << this->AllMessages();
  // The result is kept under the exact name, so Debug and DEBUG have separate objects.
  EXPECT_EQ(t->GetLinkInformation("Debug"), debug);
  EXPECT_NE(t->GetLinkInformation("DEBUG"), debug);
  // The interface treats both names alike.
  t->SetProperty("ENABLE_EXPORTS", "1");
  // An executable has a link interface only with both properties; without them the comparison
  // would just match two nulls.
  t->SetProperty("LINK_INTERFACE_LIBRARIES", "");
  EXPECT_EQ(t->GetLinkInterface("Debug"), t->GetLinkInterface("DEBUG"));
}

} // namespace
