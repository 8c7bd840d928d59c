// Link-library lines, target link flags, real dependencies, comments, the
// target manifest and the compile and link steps as custom commands, on a
// configured C tree with the module set (compilers taken as working).
#include "GeneratorTestTree.h"

#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

#include <sstream>

namespace {

// Checks the link lines, flags, dependencies, manifest and custom commands that plLocalGenerator
// derives from a configured C project. SetUp writes a small source tree with a static, a shared
// and a module library, an executable and a custom target, configures it, and keeps the generator
// and makefile of the top directory. The tests query those two directly. Paths are compared after
// Norm has replaced the temporary directory, so the expected texts do not depend on where the tree
// lies.
class LocalGeneratorLinkTest : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    // The files can be empty because nothing is compiled; they only have to exist for the targets.
    for (const char* f : { "st.c", "sh.c", "app.c", "h.h" }) {
      this->WriteFile(std::string("src/") + f, "");
    }
    this->WriteFile("src/PlimoLists.txt",
                    "project(P C)\n"
                    "add_library(st STATIC st.c)\n"
                    "add_library(sh SHARED sh.c)\n"
                    "add_library(mod MODULE sh.c)\n"
                    "add_executable(app app.c h.h)\n"
                    "target_link_libraries(app st sh m -lfoo)\n"
                    "add_custom_target(util)\n");
    ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
    this->LG = this->Generator->GetLocalGenerators()[0].get();
    this->MF = this->LG->GetMakefile();
    // Drops whatever configuring reported, so that a test sees only messages from its own calls.
    this->Messages.clear();
  }
  // Returns the text OutputLinkLibraries writes for a target. With relink set, it is the line for
  // linking into the install tree.
  std::string LinkLine(const char* target, bool relink = false)
  {
    std::ostringstream os;
    this->LG->OutputLinkLibraries(os, *this->Target(target), relink);
    return this->Norm(os.str());
  }

  // Both pointers refer to objects held by the generator. A test that configures again must fetch
  // them anew, as StepsAsCustomCommands does.
  plLocalGenerator* LG = nullptr;
  plMakefile* MF = nullptr;
};

TEST_F(LocalGeneratorLinkTest, LinkLibraries)
{
  std::string app = this->LinkLine("app");
  EXPECT_EQ(app.find("-rdynamic "), 0u) << app;
  // The blanks around each part make it match whole words only. The plain name "m" becomes "-lm",
  // while "-lfoo" is passed through as written.
  for (const char* part : { " libst.a ", " libsh.so ",
                            " -lm ", " -lfoo ",
                            " -Wl,-rpath,<DIR>/build " }) {
    EXPECT_NE(app.find(part), std::string::npos) << part << " in " << app;
  }
  EXPECT_EQ(app.back(), ' ');
  // No runtime path when linking for the install tree, none set there.
  EXPECT_EQ(this->LinkLine("app", true).find("-Wl,-rpath,"),
            std::string::npos);
  // A library's line starts with its search paths and items.
  std::string sh = this->LinkLine("sh");
  EXPECT_NE(sh.find("-rdynamic"), 0u);
  // A static library is archived, not linked, so it has no link line even though others link to
  // it.
  EXPECT_EQ(this->LinkLine("st"), "");
}

TEST_F(LocalGeneratorLinkTest, TargetFlags)
{
  plTarget* app = this->Target("app");
  app->SetProperty("LINK_FLAGS_DEBUG", "-dbg");
  // The starting text shows how linkFlags is treated: for executables and static libraries the
  // call appends to it, for shared libraries and modules it replaces it.
  std::string libs, flags, linkFlags = "kept ";
  this->MF->AddDefinition("PLIMO_BUILD_TYPE", "Debug");
  this->LG->GetTargetFlags(libs, flags, linkFlags, *app);
  EXPECT_EQ(flags, " -fPIC ");
  // LINK_FLAGS_<CONFIG> counts only beside LINK_FLAGS.
  EXPECT_EQ(linkFlags, "kept    ");
  EXPECT_EQ(this->Norm(libs), this->LinkLine("app"));
  app->SetProperty("LINK_FLAGS", "-z");
  linkFlags.clear();
  this->LG->GetTargetFlags(libs, flags, linkFlags, *app);
  // The debug flags set earlier show up now that LINK_FLAGS is set as well. The three leading
  // blanks are the same ones that followed "kept " before.
  EXPECT_EQ(linkFlags, "   -z -dbg ");

  plTarget* sh = this->Target("sh");
  this->MF->AddDefinition("PLIMO_SHARED_LINKER_FLAGS", "-sh");
  this->MF->AddDefinition("PLIMO_SHARED_LINKER_FLAGS_DEBUG", "-shd");
  this->MF->AddDefinition("PLIMO_MODULE_LINKER_FLAGS", "-mod");
  linkFlags = "replaced";
  this->LG->GetTargetFlags(libs, flags, linkFlags, *sh);
  EXPECT_EQ(linkFlags, "-sh -shd ");
  this->LG->GetTargetFlags(libs, flags, linkFlags, *this->Target("mod"));
  // Modules take their own flag variable, not the shared one. No debug variant is defined for
  // them, so only its separating blank remains.
  EXPECT_EQ(linkFlags, "-mod  ");

  plTarget* st = this->Target("st");
  st->SetProperty("STATIC_LIBRARY_FLAGS", "-T");
  linkFlags = "a ";
  libs = "untouched";
  this->LG->GetTargetFlags(libs, flags, linkFlags, *st);
  EXPECT_EQ(linkFlags, "a -T ");
  // For a static library the call leaves libs alone, so a caller reusing the string would still
  // hold the previous target's text.
  EXPECT_EQ(libs, "untouched");
}

TEST_F(LocalGeneratorLinkTest, RealDependencies)
{
  std::string dep;
  std::string appPath = this->Target("app")->GetLocation(nullptr);
  struct Case
  {
    std::string Name;
    bool Result;
    std::string Expected;
  };
  // A bare target name, with or without ".exe", gives the target's file. A full path does so only
  // if it lies in the target's output directory; elsewhere/app stays as given. Names that are no
  // target are taken relative to the source directory. A custom target builds no file, so the
  // result is false.
  std::vector<Case> const cases = {
    { "app", true, appPath },
    { "app.exe", true, appPath },
    { this->Dir + "/elsewhere/app", true, this->Dir + "/elsewhere/app" },
    { this->Dir + "/build/app", true, appPath },
    { "util", false, "unchanged" },
    { "data.txt", true, this->Source + "/data.txt" },
    { "st.c", true, this->Source + "/st.c" },
    { "/abs/file", true, "/abs/file" },
  };
  for (Case const& c : cases) {
    // Reset for each case, so that "util" also proves the output string is left untouched when the
    // call returns false.
    dep = "unchanged";
    EXPECT_EQ(this->LG->GetRealDependency(c.Name.c_str(), nullptr, dep),
              c.Result)
      << c.Name;
    EXPECT_EQ(dep, c.Expected) << c.Name;
  }
}

TEST_F(LocalGeneratorLinkTest, Comments)
{
  plCustomCommandLines none;
  std::string bin = this->Binary;
  // An empty comment is still a comment and wins over the fallback. Only a null one makes the
  // generator build a text from the outputs, and only without outputs is the fallback used.
  plCustomCommand given(this->MF, { bin + "/a.h" }, {}, none, "", nullptr);
  EXPECT_EQ(this->LG->ConstructComment(given, "fallback"), "");
  plCustomCommand outputs(this->MF, { bin + "/a.h", bin + "/b.h" }, {}, none,
                          nullptr, nullptr);
  EXPECT_EQ(this->LG->ConstructComment(outputs), "Generating a.h, b.h");
  plCustomCommand bare(this->MF, {}, {}, none, nullptr, nullptr);
  EXPECT_EQ(this->LG->ConstructComment(bare, "fallback"), "fallback");
}

TEST_F(LocalGeneratorLinkTest, TargetManifest)
{
  // No build type: each target once without a configuration.
  this->LG->GenerateTargetManifest();
  // This is a reference, so it also shows what the second call adds under "Debug" further down.
  plTargetManifest const& manifest = this->Generator->GetTargetManifest();
  ASSERT_EQ(manifest.size(), 1u);
  plTargetSet const& files = manifest.at("");
  for (const char* f : { "/app", "/libst.a", "/libsh.so", "/libmod.so" }) {
    EXPECT_EQ(files.count(this->Binary + f), 1u) << f;
  }
  for (std::string const& f : files) {
    EXPECT_EQ(f.find("util"), std::string::npos) << f; // builds no file
  }

  this->MF->AddDefinition("PLIMO_BUILD_TYPE", "Debug");
  this->LG->GenerateTargetManifest();
  ASSERT_EQ(manifest.count("Debug"), 1u);
  EXPECT_EQ(manifest.at("Debug").count(this->Binary + "/app"), 1u);
}

TEST_F(LocalGeneratorLinkTest, StepsAsCustomCommands)
{
  // Only an executable: the module set has no rule that creates a static
  // library in one step.
  this->WriteFile("src/main.c", "");
  // Replaces the list file written by SetUp, so the second Configure() below sees only the target
  // "tool".
  this->WriteFile("src/PlimoLists.txt",
                  "plimo_minimum_required(VERSION 2.8)\nproject(P C)\n"
                  "add_definitions(-DX=1 -DY)\n"
                  "add_executable(tool main.c h.h)\n"
                  "set_source_files_properties(h.h PROPERTIES "
                  "HEADER_FILE_ONLY 1)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  this->LG = this->Generator->GetLocalGenerators()[0].get();
  this->MF = this->LG->GetMakefile();
  this->Messages.clear();

  // The set names the languages to leave out. "tool" links as C, so the first call creates
  // nothing, while the second, which leaves out only CXX, creates its rules.
  this->LG->CreateCustomTargetsAndCommands({ "C" });
  EXPECT_EQ(this->MF->GetSource((this->Binary + "/tool").c_str()), nullptr);

  this->LG->CreateCustomTargetsAndCommands({ "CXX" });
  EXPECT_EQ(this->AllMessages(), "");
  // The target lists the output; the rule lives in a rule file beside it.
  ASSERT_NE(this->MF->GetSource((this->Binary + "/tool").c_str()), nullptr);
  plSourceFile* link =
    this->MF->GetSource((this->Binary + "/tool.rule").c_str());
  ASSERT_NE(link, nullptr);
  plCustomCommand const* cc = link->GetCustomCommand();
  ASSERT_NE(cc, nullptr);
  EXPECT_STREQ(cc->GetComment(), "Linking C target tool");
  ASSERT_EQ(cc->GetDepends().size(), 1u); // the header has no object
  EXPECT_EQ(this->Norm(cc->GetDepends()[0]), "<DIR>/build/main.c.o");
  std::string words;
  // Joining the words with bars keeps their boundaries visible, so a flag and its argument merged
  // into one word would not match.
  for (std::string const& w : cc->GetCommandLines().at(0)) {
    words += w + "|";
  }
  // The objects text ends with a blank, so an empty word follows it.
  EXPECT_NE(this->Norm(words).find("|main.c.o|-o|tool|"),
            std::string::npos)
    << words;

  // The object rule is attached to its source.
  plSourceFile* obj =
    this->MF->GetSource((this->Source + "/main.c").c_str());
  ASSERT_NE(obj, nullptr);
  ASSERT_NE(obj->GetCustomCommand(), nullptr);
  EXPECT_STREQ(obj->GetCustomCommand()->GetComment(),
               "Building C object main.c.o");
  words.clear();
  for (std::string const& w : obj->GetCustomCommand()->GetCommandLines()[0]) {
    words += w + "|";
  }
  // Both definitions have to arrive as separate words. The object is named relative to the build
  // directory, the source by its full path.
  EXPECT_NE(this->Norm(words).find("|-DX=1|-DY|-o|main.c.o|-c|<DIR>/src/main.c|"),
            std::string::npos)
    << words;
}

} // namespace
