// Language enabling through modules of a fake language Zz (and Yy) found
// through PLIMO_MODULE_PATH: the read order on fresh and reused trees, the
// exported compiler, failing compiler tests and the language tables.
#include "GeneratorTestTree.h"

#include "Model/plSourceFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Configures small projects whose languages exist only as modules written by the fixture, and
// checks which modules are read and in which order. Every fake module reports a line when it is
// read, and Run() returns those lines, so a test compares whole read sequences. The modules hand
// results on through files in the build tree and through variables: the determine step writes a
// compiler file, which is read next and can be reused by a later run. Tests that configure twice
// depend on this kept state and on the cache version set between the runs. The others look at the
// generator's tables directly.
class LanguageEnablingTest : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    this->Mods = this->Dir + "/mods";
    // Determining the system leaves a file in the build tree that carries the result. A reused
    // tree reads only that file, which is why "determine system" is missing from the second
    // sequence.
    this->WriteFile("mods/PlimoDetermineSystem.plimo",
                    "message(STATUS \"determine system\")\n"
                    "file(WRITE \"${PLIMO_PLATFORM_ROOT_BIN}/PlimoSystem.plimo\""
                    " \"message(STATUS \\\"system file\\\")\n"
                    "set(PLIMO_SYSTEM Linux)\nset(PLIMO_SYSTEM_NAME Linux)\n"
                    "set(PLIMO_SYSTEM_LOADED 1)\n\")\n");
    this->WriteFile("mods/PlimoSystemSpecificInformation.plimo",
                    "message(STATUS \"system information\")\n"
                    "set(PLIMO_SYSTEM_SPECIFIC_INFORMATION_LOADED 1)\n");
    for (const char* lang : { "Zz", "Yy" }) {
      this->FakeLanguage(lang);
    }
  }

  // Modules that say when they are read; ZZ_COMPILER and ZZ_WORKS steer
  // what they find.
  void FakeLanguage(std::string const& l)
  {
    // ${ZZ_COMPILER} is expanded while the compiler file is being written, so the file holds the
    // path itself and a later run does not depend on the variable. Both languages take their
    // compiler from the same variable. The extension list starts here with the language name.
    this->WriteFile(
      "mods/PlimoDetermine" + l + "Compiler.plimo",
      "message(STATUS \"determine " + l + "\")\n"
      "set(PLIMO_" + l + "_COMPILER \"${ZZ_COMPILER}\")\n"
      "set(PLIMO_" + l + "_COMPILER_ENV_VAR \"${ZZ_ENV}\")\n"
      "file(WRITE \"${PLIMO_PLATFORM_ROOT_BIN}/Plimo" + l + "Compiler.plimo\" "
      "\"message(STATUS \\\"compiler file " + l + "\\\")\n"
      "set(PLIMO_" + l + "_COMPILER_LOADED 1)\n"
      "set(PLIMO_" + l + "_COMPILER \\\"${ZZ_COMPILER}\\\")\n"
      "set(PLIMO_" + l + "_SOURCE_FILE_EXTENSIONS " + l + ")\n\")\n");
    // Appends to the extension list begun by the compiler file: for Zz it becomes "Zz;Zz2". The
    // tables therefore have to pick up extensions from both modules.
    this->WriteFile("mods/Plimo" + l + "Information.plimo",
                    "message(STATUS \"information " + l + "\")\n"
                    "set(PLIMO_" + l + "_INFORMATION_LOADED 1)\n"
                    "set(PLIMO_" + l + "_OUTPUT_EXTENSION .zo)\n"
                    "set(PLIMO_" + l + "_LINKER_PREFERENCE 15)\n"
                    "set(PLIMO_" + l + "_IGNORE_EXTENSIONS zh)\n"
                    "list(APPEND PLIMO_" + l + "_SOURCE_FILE_EXTENSIONS " +
                      l + "2)\n");
    this->WriteFile("mods/PlimoTest" + l + "Compiler.plimo",
                    "message(STATUS \"test " + l + "\")\n"
                    "set(PLIMO_" + l + "_COMPILER_WORKS ${ZZ_WORKS})\n");
  }

  // Configures a tree that enables the languages with the given settings;
  // returns the module reports in order.
  std::vector<std::string> Run(std::string const& langs,
                               std::string const& settings =
                                 "set(ZZ_COMPILER /bin/zzc)\nset(ZZ_ENV ZZC)\n"
                                 "set(ZZ_WORKS 1)\n")
  {
    // The settings stand before project(), because enabling the languages there already reads the
    // modules that use them.
    this->WriteFile("src/PlimoLists.txt",
                    "set(PLIMO_MODULE_PATH \"" + this->Mods + "\")\n" +
                      settings + "project(P " + langs + ")\n");
    this->Reports.clear();
    this->Configure();
    std::vector<std::string> reads;
    for (std::string const& r : this->Reports) {
      // The generator's own progress reports are left out, so only the lines of the fake modules
      // are compared.
      if (r.find("Configuring") == std::string::npos) {
        reads.push_back(r);
      }
    }
    return reads;
  }
  bool CompilerFile(const char* lang) const
  {
    return this->Exists(std::string("build/PlimoFiles/Plimo") + lang +
                        "Compiler.plimo");
  }

  std::string Mods;
};

typedef std::vector<std::string> Reads;

TEST_F(LanguageEnablingTest, ReadOrderFreshAndReused)
{
  // Clears a value left by the environment or another test, so the later check can only see what
  // this run exported.
  unsetenv("ZZC");
  EXPECT_EQ(this->Run("Zz"),
            (Reads{ "determine system", "system file", "determine Zz",
                    "compiler file Zz", "system information", "information Zz",
                    "test Zz" }))
    << this->AllMessages();
  EXPECT_EQ(this->AllMessages(), "");
  // The compiler is exported for child processes.
  ASSERT_NE(getenv("ZZC"), nullptr);
  EXPECT_STREQ(getenv("ZZC"), "/bin/zzc");
  EXPECT_TRUE(this->CompilerFile("Zz"));

  // As a second run reads the saved cache.
  this->Plimo->GetCacheManager()->SetCacheVersion(2, 8);
  // The files for the system and the compiler are still in the build tree, so neither the two
  // determine steps nor the compiler test is repeated.
  EXPECT_EQ(this->Run("Zz"),
            (Reads{ "system file", "compiler file Zz", "system information",
                    "information Zz" }))
    << this->AllMessages();

  // A cache of another version determines and tests again.
  this->Plimo->GetCacheManager()->SetCacheVersion(2, 6);
  Reads again = this->Run("Zz");
  // Only the repeated test is looked for; the rest of the sequence is left open here.
  EXPECT_NE(std::find(again.begin(), again.end(), "test Zz"), again.end());
}

TEST_F(LanguageEnablingTest, LanguagesAreDeterminedBeforeInformation)
{
  // Every compiler is determined before the system information is read; then each language gets
  // its information and its test in turn. The unquoted list reaches project() as three arguments.
  EXPECT_EQ(this->Run("NONE;Zz;Yy"),
            (Reads{ "determine system", "system file", "determine Zz",
                    "compiler file Zz", "determine Yy", "compiler file Yy",
                    "system information", "information Zz", "test Zz",
                    "information Yy", "test Yy" }));
  std::vector<std::string> langs;
  this->Generator->GetEnabledLanguages(langs);
  // The names come back sorted, not in the order of enabling, and NONE counts as a language.
  EXPECT_EQ(langs, (std::vector<std::string>{ "NONE", "Yy", "Zz" }));

  // Tables: extensions known before and after the information module, the
  // ignored and output extensions and the preference.
  EXPECT_STREQ(this->Generator->GetLanguageFromExtension(".Zz"), "Zz");
  EXPECT_STREQ(this->Generator->GetLanguageFromExtension("Zz2"), "Zz");
  EXPECT_EQ(this->Generator->GetLanguageFromExtension("zq"), nullptr);
  EXPECT_TRUE(this->Generator->IgnoreFile("zh"));
  EXPECT_FALSE(this->Generator->IgnoreFile("Zz"));
  EXPECT_EQ(this->Generator->GetLinkerPreference("Zz"), 15);
  // An unknown language has preference 0, the same as one that asks for none.
  EXPECT_EQ(this->Generator->GetLinkerPreference("Qq"), 0);

  // A second call in the same scope reads nothing of the languages again.
  this->Reports.clear();
  this->Top()->EnableLanguage({ "Zz", "Yy" });
  EXPECT_EQ(this->Reports, Reads{});
}

TEST_F(LanguageEnablingTest, FailingOrMissingCompilerIsDeterminedAgain)
{
  // The compiler is found but its test fails, so its file is removed from the build tree.
  this->Run("Zz", "set(ZZ_COMPILER /bin/zzc)\nset(ZZ_ENV ZZC)\n"
                  "set(ZZ_WORKS 0)\n");
  EXPECT_FALSE(this->CompilerFile("Zz"));
  this->Plimo->GetCacheManager()->SetCacheVersion(2, 8);
  // Even with a matching cache version, the absent compiler file makes Zz go through determination
  // and test again, while the system file is reused.
  Reads reads = this->Run("Zz");
  EXPECT_EQ(reads, (Reads{ "system file", "determine Zz", "compiler file Zz",
                          "system information", "information Zz",
                          "test Zz" }));
  EXPECT_TRUE(this->CompilerFile("Zz"));

  // A compiler not set: no test, and the file goes.
  unsetenv("ZZC");
  this->WriteFile("build/x", "");
  // Without this the file from the successful run would be reused and the new setting would not be
  // seen.
  plsys::SystemTools::RemoveFile(
    (this->Binary + "/PlimoFiles/PlimoZzCompiler.plimo").c_str());
  reads = this->Run("Zz", "set(ZZ_COMPILER ZZ-NOTFOUND)\nset(ZZ_ENV \"\")\n"
                          "set(ZZ_WORKS 1)\n");
  // Ending with the information module shows that no compiler test followed.
  EXPECT_EQ(reads.back(), "information Zz");
  EXPECT_FALSE(this->CompilerFile("Zz"));
  // An empty variable name exports nothing.
  EXPECT_EQ(getenv("ZZC"), nullptr);
  EXPECT_EQ(this->AllMessages(), "");
}

TEST_F(LanguageEnablingTest, MissingModules)
{
  // SetUp writes modules for the system, Zz and Yy but none for Ww, so the missing module is one
  // of the language.
  this->Run("Ww", "");
  std::string e = this->AllMessages();
  EXPECT_NE(e.find("Could not find plimo module file:"), std::string::npos);
  EXPECT_NE(e.find("Plimo Error: Could not find plimo module file:"
                   "PlimoWwInformation.plimo"),
            std::string::npos)
    << e;
}

TEST_F(LanguageEnablingTest, TrialProjectUsesOnlyLoadedLanguages)
{
  this->Run("Zz");
  plimo nested;
  nested.SetIsInTryCompile(true);
  TestMakefileGenerator* trial = new TestMakefileGenerator;
  nested.SetGlobalGenerator(trial);
  // The trial generator takes over the extension tables, the directory of configured files and the
  // make program from the finished project, without reading a language module itself.
  trial->EnableLanguagesFromGenerator(this->Generator, this->Top());
  EXPECT_EQ(trial->GetConfiguredFilesDir(), this->Binary + "/PlimoFiles");
  EXPECT_STREQ(trial->GetLanguageFromExtension("Zz"), "Zz");
  EXPECT_STREQ(nested.GetCacheDefinition("PLIMO_MAKE_PROGRAM"),
               this->Plimo->GetCacheDefinition("PLIMO_MAKE_PROGRAM"));

  this->Messages.clear();
  // Clears what the first configure may have left, so the flag checked below belongs to the next
  // call.
  plSystemTools::ResetErrorFlags();
  std::unique_ptr<plLocalGenerator> lg(trial->CreateLocalGenerator());
  // Yy has modules on disk, but the outer project enabled only Zz. A trial project does not
  // determine a language on its own, so this is a fatal error.
  trial->EnableLanguage({ "NONE", "Yy", "Zz" }, lg->GetMakefile(), false);
  EXPECT_NE(this->AllMessages().find(
              "The test project needs language Yy which is not enabled."),
            std::string::npos)
    << this->AllMessages();
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
  EXPECT_TRUE(trial->GetLanguageEnabled("NONE"));
}

TEST_F(LanguageEnablingTest, LinkerPreferenceAndOutputExtensions)
{
  struct Case
  {
    const char* Lang;
    const char* Value;
    int Expected;
  };
  // Words map to fixed values: "Preferred" to 100 and "None" to 0. Numbers are read from the
  // front, so " 3" gives 3 and "7abc" gives 7. A negative number becomes 0.
  Case const cases[] = {
    { "A", "10", 10 },  { "B", "Preferred", 100 }, { "D", "None", 0 },
    { "E", "-5", 0 },   { "F", "7abc", 7 },       { "G", " 3", 3 },
  };
  this->Run("NONE");
  plMakefile* mf = this->Top();
  this->Messages.clear();
  for (Case const& c : cases) {
    std::string var = std::string("PLIMO_") + c.Lang + "_LINKER_PREFERENCE";
    mf->AddDefinition(var.c_str(), c.Value);
    // Fills the tables from the variables alone, so these made-up languages need no modules.
    this->Generator->SetLanguageEnabledMaps(c.Lang, mf);
    EXPECT_EQ(this->Generator->GetLinkerPreference(c.Lang), c.Expected)
      << c.Value;
  }
  // Only the negative value is reported; "7abc" passes without a message.
  EXPECT_EQ(this->AllMessages(),
            "PLIMO_E_LINKER_PREFERENCE is negative, adjusting it to 0\n");

  mf->AddDefinition("PLIMO_O_OUTPUT_EXTENSION", ".o");
  this->Generator->SetLanguageEnabledMaps("O", mf);
  plSourceFile* obj = mf->GetOrCreateSource("/x/ready.o", true);
  obj->GetFullPath();
  // The variable holds ".o" but the table keeps the extension without its dot.
  EXPECT_STREQ(this->Generator->GetLanguageOutputExtension(*obj), "o");
  plSourceFile* other = mf->GetOrCreateSource("/x/ready.obj", true);
  other->GetFullPath();
  // An extension that is not in the table gives an empty string, not null.
  EXPECT_STREQ(this->Generator->GetLanguageOutputExtension(*other), "");
}

} // namespace
