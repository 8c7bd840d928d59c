// The trial machinery without a trial build: the keyword scans and the
// form they decide, the scratch list file, the argument errors, the output
// search and the clean-up.  The test generator cannot build trial
// projects, so every trial here fails after its set-up.
#include "GeneratorTestTree.h"

#include "Commands/plCoreTryCompile.h"
#include "System/plVersion.h"

#include <unistd.h>

namespace {

// The using-declarations make the inherited trial steps and the state they leave public, so a test
// can run a step by itself and read the result. InitialPass merely succeeds; the tests call
// TryCompileCode directly.
class TryCompileProbe : public plCoreTryCompile
{
public:
  plCommand* Clone() override { return new TryCompileProbe; }
  const char* GetName() override { return "probe"; }
  bool InitialPass(std::vector<std::string> const&,
                   plExecutionStatus&) override
  {
    return true;
  }
  using plCoreTryCompile::BinaryDirectory;
  using plCoreTryCompile::CleanupFiles;
  using plCoreTryCompile::FindErrorMessage;
  using plCoreTryCompile::FindOutputFile;
  using plCoreTryCompile::OutputFile;
  using plCoreTryCompile::SrcFileSignature;
  using plCoreTryCompile::TryCompileCode;
};

// A configured C project with a probe attached to its top makefile. The probe lives for a whole
// test, so what one trial leaves in it is there when the next one starts.
class CoreTryCompileTest : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    this->WriteFile("src/PlimoLists.txt", "project(P C)\n");
    ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
    this->Probe.SetMakefile(this->Top());
    this->Bin = this->Binary + "/t";
    // Configuring may leave messages and error flags behind; both go, so that a test judges only
    // what its own trial reports.
    this->Messages.clear();
    plSystemTools::ResetErrorFlags();
  }
  // Takes the arguments after the result variable and the directory. The vector is passed by
  // value, so putting R and Bin in front leaves the caller's case untouched.
  int Try(std::vector<std::string> args)
  {
    args.insert(args.begin(), { "R", this->Bin });
    return this->Probe.TryCompileCode(args);
  }
  std::string Scratch() const
  {
    return this->Read("build/t/PlimoFiles/PlimoTmp/PlimoLists.txt");
  }

  TryCompileProbe Probe;
  std::string Bin;
};

TEST_F(CoreTryCompileTest, KeywordScansDecideTheForm)
{
  struct Case
  {
    std::vector<std::string> Args; // after the result and the directory
    bool SourceForm;
  };
  // What counts is how many arguments remain once the keywords and their values are taken out.
  // With R and the directory, "s.c" makes three, the source form; "dir" and "proj" make four, and
  // "tgt" five, the project form. The last case shows that a source-like name does not matter:
  // "s.c" with "extra" is four.
  std::vector<Case> const cases = {
    { { "s.c" }, true },
    { { "s.c", "PLIMO_FLAGS", "-DX=1", "COPY_FILE", "d" }, true },
    { { "s.c", "COMPILE_DEFINITIONS", "-DA", "OUTPUT_VARIABLE", "o",
        "PLIMO_FLAGS", "-DB=1", "-DC=2" },
      true },
    { { "s.c", "COPY_FILE", "d", "COMPILE_DEFINITIONS", "-DA", "-DB" },
      true },
    { { "dir", "proj" }, false },
    { { "dir", "proj", "tgt", "PLIMO_FLAGS", "-DX=1" }, false },
    { { "s.c", "extra" }, false },
  };
  for (Case const& c : cases) {
    this->Try(c.Args);
    EXPECT_EQ(this->Probe.SrcFileSignature, c.SourceForm) << c.Args[1];
    // A source trial works in a scratch directory below the one given, a project trial in the
    // given directory itself.
    EXPECT_EQ(this->Probe.BinaryDirectory,
              this->Bin + (c.SourceForm ? "/PlimoFiles/PlimoTmp" : ""));
  }
  // The failed trial wrote its result.
  EXPECT_STREQ(this->Top()->GetDefinition("R"), "FALSE");
}

TEST_F(CoreTryCompileTest, ScratchListFile)
{
  std::string src = this->WriteFile("src/s.c", "int main(void){return 0;}\n");
  // The values hold what needs escaping inside a quoted argument: a double quote, a backslash and
  // ${. The semicolon needs none and must come through as it is.
  this->Top()->AddDefinition("PLIMO_MODULE_PATH", "/m a;/m\"b");
  this->Top()->AddDefinition("PLIMO_C_FLAGS", "-DQ=\"x y\" -DV=${V} \\w");
  this->Top()->AddDefinition("PLIMO_USER_MAKE_RULES_OVERRIDE", "/r.plimo");
  this->Top()->AddDefinition("PLIMO_USER_MAKE_RULES_OVERRIDE_C", "/rc.plimo");
  this->Try({ src, "COMPILE_DEFINITIONS", "-DA=\"1 2\"", "-DB",
              "OUTPUT_VARIABLE", "out" });
  std::string scratch = this->Norm(this->Scratch());
  std::string version = "plimo_minimum_required(VERSION " +
    std::to_string(plVersion::GetMajorVersion()) + "." +
    std::to_string(plVersion::GetMinorVersion()) + "." +
    std::to_string(plVersion::GetPatchVersion()) + "." +
    std::to_string(plVersion::GetTweakVersion()) + ")\n";
  // The whole text is compared, so the order counts too: the module path and the override stand
  // before PROJECT. The user's ${V} is written as \${V} and stays literal, while
  // ${COMPILE_DEFINITIONS} is left unescaped, to be expanded when the trial reads the file. Of the
  // two overrides only the one for C appears.
  EXPECT_EQ(scratch,
            version +
              "SET(PLIMO_MODULE_PATH \"/m a;/m\\\"b\")\n"
              "SET(PLIMO_USER_MAKE_RULES_OVERRIDE_C \"/rc.plimo\")\n"
              "PROJECT(PLIMO_TRY_COMPILE C)\n"
              "SET(PLIMO_VERBOSE_MAKEFILE 1)\n"
              "SET(PLIMO_C_FLAGS \" -DQ=\\\"x y\\\" -DV=\\${V} \\\\w  "
              "${COMPILE_DEFINITIONS}\")\n"
              "INCLUDE_DIRECTORIES(${INCLUDE_DIRECTORIES})\n"
              "SET(PLIMO_SUPPRESS_REGENERATION 1)\n"
              "LINK_DIRECTORIES(${LINK_DIRECTORIES})\n"
              "ADD_DEFINITIONS( \"-DA=\\\"1 2\\\"\" \"-DB\" )\n"
              "SET(PLIMO_RUNTIME_OUTPUT_DIRECTORY "
              "\"<DIR>/build/t/PlimoFiles/PlimoTmp\")\n"
              "ADD_EXECUTABLE(plTryCompileExec \"<DIR>/src/s.c\")\n"
              "TARGET_LINK_LIBRARIES(plTryCompileExec ${LINK_LIBRARIES})\n");
  // The output variable holds what the failed trial said.
  EXPECT_NE(this->Top()->GetDefinition("out"), nullptr);

  // Plain values give plain lines; no override, no definitions.
  this->Top()->RemoveDefinition("PLIMO_MODULE_PATH");
  // The general override is still defined and now takes the place of the C one. The module path
  // does not vanish with its definition either: <DIR>/stubs shows through.
  this->Top()->RemoveDefinition("PLIMO_USER_MAKE_RULES_OVERRIDE_C");
  this->Top()->AddDefinition("PLIMO_C_FLAGS", "-O2 -g");
  this->Try({ src });
  scratch = this->Norm(this->Scratch());
  EXPECT_NE(scratch.find("SET(PLIMO_MODULE_PATH \"<DIR>/stubs\")\n"
                         "SET(PLIMO_USER_MAKE_RULES_OVERRIDE \"/r.plimo\")\n"
                         "PROJECT(PLIMO_TRY_COMPILE C)\n"),
            std::string::npos)
    << scratch;
  EXPECT_NE(scratch.find("SET(PLIMO_C_FLAGS \" -O2 -g  "
                         "${COMPILE_DEFINITIONS}\")\n"),
            std::string::npos);
  // Without definitions the line is left out, not written empty.
  EXPECT_EQ(scratch.find("ADD_DEFINITIONS"), std::string::npos);
}

TEST_F(CoreTryCompileTest, ArgumentErrors)
{
  struct Case
  {
    std::vector<std::string> Args;
    const char* Message;
  };
  // A keyword straight after another does not serve as its value, so COPY_FILE OUTPUT_VARIABLE o
  // lacks a file name. The two s.zz cases make the same call and look for two parts of its report.
  std::vector<Case> const cases = {
    { { "s.c", "OUTPUT_VARIABLE" },
      "OUTPUT_VARIABLE specified but there is no variable" },
    { { "s.c", "COPY_FILE", "OUTPUT_VARIABLE", "o" },
      "COPY_FILE specified but there is no variable" },
    { { "dir", "p", "COMPILE_DEFINITIONS", "-DA" },
      "COMPILE_FLAGS specified on a srcdir type TRY_COMPILE" },
    { { "dir", "p", "COPY_FILE", "x" },
      "COPY_FILE specified on a srcdir type TRY_COMPILE" },
    { { "s.zz" }, "Unknown extension \".zz\" for file" },
    { { "s.zz" }, "Currently these are:" },
  };
  for (Case const& c : cases) {
    this->Messages.clear();
    EXPECT_EQ(this->Try(c.Args), -1) << c.Message;
    EXPECT_NE(this->AllMessages().find(c.Message), std::string::npos)
      << this->AllMessages();
  }
  // Nothing was written for them.
  EXPECT_EQ(this->Top()->GetDefinition("R"), nullptr);

  // The top build directory, however spelt, is refused.
  this->Bin = this->Binary + "/.";
  this->Messages.clear();
  // Binary with /. added differs from Binary as a string, so the check has to compare resolved
  // paths.
  EXPECT_EQ(this->Try({ "dir", "p" }), -1);
  EXPECT_NE(this->AllMessages().find(
              "Attempt at a recursive or nested TRY_COMPILE in directory"),
            std::string::npos);
}

TEST_F(CoreTryCompileTest, FindOutputFile)
{
  this->Probe.BinaryDirectory = this->Dir + "/o";
  this->Top()->AddDefinition("PLIMO_TRY_COMPILE_CONFIGURATION", "Release");
  this->Probe.FindOutputFile("exe");
  EXPECT_EQ(this->Probe.OutputFile, "");
  EXPECT_EQ(this->Norm(this->Probe.FindErrorMessage),
            "Unable to find the executable at any of:\n"
            "  <DIR>/o/exe\n  <DIR>/o/Release/exe\n  <DIR>/o/Debug/exe\n"
            "  <DIR>/o/Development/exe\n");
  // Debug comes third in the search, after the directory itself and the configuration asked for,
  // so two misses must not end it. Success must also clear the message of the failed call.
  this->WriteFile("o/Debug/exe", "");
  this->Probe.FindOutputFile("exe");
  EXPECT_EQ(this->Probe.OutputFile, this->Dir + "/o/Debug/exe");
  EXPECT_EQ(this->Probe.FindErrorMessage, "");
}

TEST_F(CoreTryCompileTest, CleanupFiles)
{
  std::string scratch = this->Dir + "/b/PlimoFiles/PlimoTmp";
  this->WriteFile("b/PlimoFiles/PlimoTmp/a.txt", "a");
  this->WriteFile("b/PlimoFiles/PlimoTmp/sub/b.txt", "b");
  this->WriteFile("keep/k.txt", "k");
  // A link to a directory outside the scratch one: following it would delete keep/k.txt.
  ASSERT_EQ(symlink((this->Dir + "/keep").c_str(),
                    (scratch + "/link").c_str()),
            0);
  // The trailing /. still resolves to PlimoTmp, so this spelling is accepted.
  this->Probe.CleanupFiles((scratch + "/.").c_str());
  EXPECT_EQ(this->AllMessages(), "");
  EXPECT_FALSE(this->Exists("b/PlimoFiles/PlimoTmp/a.txt"));
  EXPECT_FALSE(this->Exists("b/PlimoFiles/PlimoTmp/sub/b.txt"));
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory((scratch + "/sub").c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileIsSymlink((scratch + "/link").c_str()));
  // The link went, never what it pointed to.
  EXPECT_TRUE(this->Exists("keep/k.txt"));

  // Any other directory is refused, also one that only names PlimoTmp.
  for (const char* dir : { "/keep", "/keep/PlimoTmp", "/b/PlimoFiles/PlimoTmpX",
                           "/b/PlimoFiles/PlimoTmp/../.." }) {
    this->Messages.clear();
    // PlimoTmpX has the name as a mere prefix, and PlimoTmp/../.. resolves to b, so a search for
    // the text PlimoTmp in the path would let both through.
    this->Probe.CleanupFiles((this->Dir + dir).c_str());
    EXPECT_NE(this->AllMessages().find(
                "TRY_COMPILE attempt to remove -rf directory that does not "
                "contain PlimoTmp:"),
              std::string::npos)
      << dir;
  }
  EXPECT_TRUE(this->Exists("keep/k.txt"));
}

} // namespace
