// Running the native build tool on a hand-written Makefile.
#include "GeneratorTestTree.h"

namespace {

// Runs real make processes in the directory "b" and compares status, transcript and messages.
// Build fills in the arguments that the tests seldom vary.
class GeneratorBuild : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    // As the driver does, so that an outer make passes nothing down.
    for (const char* var : { "MAKEFLAGS", "MFLAGS", "MAKELEVEL" }) {
      plSystemTools::UnsetEnv(var);
    }
    // The "@" keeps make from echoing the recipes, so the transcript holds just their output.
    // "all" comes first and is therefore make's default target, "err" prints an error text yet
    // succeeds, and "opts" shows a variable given on the command line.
    this->WriteFile("b/Makefile", "all:\n\t@echo building all\n"
                              "err:\n\t@echo '#error in a header'\n"
                              "two:\n\t@echo failing; exit 2\n"
                              "clean:\n\t@echo cleaning\n"
                              "opts:\n\t@echo $(OPT)\n");
    this->Make = plsys::SystemTools::FindProgram("make");
    this->Cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  }
  int Build(const char* target, std::string* out, bool clean = false,
            const char* make = nullptr,
            std::vector<std::string> const& native = {})
  {
    std::string dir = this->Dir + "/b";
    int rc = this->Generator->Build(nullptr, dir.c_str(), "P", target, out,
                                    make ? make : this->Make.c_str(), nullptr,
                                    clean, false, -1, false, nullptr, native);
    // The generator enters the build directory for the run and has to come back, on failure as
    // well as on success.
    EXPECT_EQ(plsys::SystemTools::GetCurrentWorkingDirectory(), this->Cwd);
    return rc;
  }
  // As a member it is constructed before SetUp unsets the variables and destroyed after the test
  // body has run.
  plSystemTools::SaveRestoreEnvironment Environment;
  std::string Make;
  std::string Cwd;
};

TEST_F(GeneratorBuild, StatusAndTranscript)
{
  std::string out;
  EXPECT_EQ(this->Build("all", &out), 0);
  EXPECT_EQ(this->Norm(out), "Change Dir: <DIR>/b\n\nRun Build Command:" +
                               this->Make + " all\nbuilding all\n");

  // "#error" with status 0 is a failure; only this call's text counts.
  out = "#error from before\n";
  // The old "#error" text is still in the string when this call is made, and the status is 0 all
  // the same.
  EXPECT_EQ(this->Build("all", &out), 0);
  EXPECT_EQ(this->Build("err", &out), 1);
  // The output is searched for errors even when the caller does not want it.
  EXPECT_EQ(this->Build("err", nullptr), 1);
  // The tool's own failing status is passed on and not reduced to 1.
  EXPECT_EQ(this->Build("two", &out), 2);

  // Clean first, and native options as further arguments.
  out.clear();
  // "OPT=x y" has to reach make as one argument, since splitting it at the blank would make "y" a
  // target. The recorded command line does not show native options.
  EXPECT_EQ(this->Build("opts", &out, true, nullptr, { "OPT=x y" }), 0);
  EXPECT_EQ(this->Norm(out),
            "Change Dir: <DIR>/b\n\nRun Clean Command:" + this->Make +
              " clean\ncleaning\n\nRun Build Command:" + this->Make +
              " opts\nx y\n");
  EXPECT_EQ(this->AllMessages(), "");
}

TEST_F(GeneratorBuild, ToolsThatCannotRun)
{
  std::string out;
  std::string missing = this->Dir + "/no/make";
  // A clean that cannot be run ends the call: the only message is the one about the clean, and
  // none about the build follows.
  EXPECT_EQ(this->Build("all", &out, true, missing.c_str()), 1);
  std::string text = this->Norm(out);
  std::string::size_type clean = text.find("Run Clean Command:");
  ASSERT_NE(clean, std::string::npos) << text;
  EXPECT_NE(text.find("\nGenerator: execution of make clean failed.\n"),
            std::string::npos)
    << text;
  EXPECT_EQ(this->AllMessages(),
            "Plimo Error: Generator: execution of make clean failed.\n");

  // A make program that starts for the clean but not for the build.
  this->WriteFile("b/mk", "#!/bin/sh\n[ \"$1\" = clean ] && exit 0\nkill -9 $$\n");
  // This script exits with 0 when asked to clean and otherwise kills itself, so the build ends
  // without an exit status. That counts as a tool that could not be executed.
  std::string mk = this->Dir + "/b/mk";
  ASSERT_EQ(system(("chmod +x '" + mk + "'").c_str()), 0);
  out.clear();
  this->Messages.clear();
  EXPECT_EQ(this->Build("all", &out, true, mk.c_str()), 1);
  text = this->Norm(out);
  clean = text.find("\nRun Clean Command:<DIR>/b/mk clean\n");
  std::string::size_type build = text.find("\nRun Build Command:<DIR>/b/mk all\n");
  std::string::size_type failed = text.find(
    "\nGenerator: execution of make failed. Make command was: <DIR>/b/mk all\n");
  EXPECT_NE(clean, std::string::npos) << text;
  // A text that is not found gives npos, the largest value, so this chain together with the check
  // of failed proves that the three lines are present and in order.
  EXPECT_LT(clean, build);
  EXPECT_LT(build, failed);
  EXPECT_NE(failed, std::string::npos) << text;
  EXPECT_EQ(this->Norm(this->AllMessages()),
            "Plimo Error: Generator: execution of make failed. Make command "
            "was: <DIR>/b/mk all\n");

  // A build directory that cannot be entered runs nothing.
  out.clear();
  this->Messages.clear();
  std::string nowhere = this->Dir + "/nowhere";
  EXPECT_EQ(this->Generator->Build(nullptr, nowhere.c_str(), "P", "all", &out,
                                   this->Make.c_str(), nullptr, false, false,
                                   0),
            1);
  std::string e = "Generator: cannot change to the build directory "
                  "\"<DIR>/nowhere\".";
  EXPECT_EQ(this->Norm(out), e + "\n");
  EXPECT_EQ(this->Norm(this->AllMessages()), "Plimo Error: " + e + "\n");
}

TEST_F(GeneratorBuild, TrialBuilds)
{
  // The running generator builds a trial project with the cached tool.
  this->Plimo->AddCacheEntry("PLIMO_MAKE_PROGRAM", this->Make.c_str(), "",
                             plCacheManager::FILEPATH);
  this->Plimo->AddCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS", "1", "",
                             plCacheManager::INTERNAL);
  ASSERT_EQ(this->Configure(), 0);
  this->Top()->AddDefinition("PLIMO_TRY_COMPILE_CONFIGURATION", "Debug");
  std::string dir = this->Dir + "/b";
  std::string out;
  // Drops what the configure above reported, so that the check below sees the trial build alone.
  this->ProgressText.clear();
  // The "err" recipe exits with 0, so the 1 comes from the "#error" in its output.
  EXPECT_EQ(this->Generator->TryCompile(dir.c_str(), dir.c_str(), "P", "err",
                                        false, &out, this->Top()),
            1);
  EXPECT_NE(out.find("#error in a header"), std::string::npos);
  // The cache knows the length of a configure: no progress.
  EXPECT_TRUE(this->ProgressText.empty());
  // No target: the default one, with the empty name after a blank.
  out.clear();
  EXPECT_EQ(this->Generator->TryCompile(dir.c_str(), dir.c_str(), "P", nullptr,
                                        false, &out, this->Top()),
            0);
  // The blank before the line break is what remains of the empty target name, and make then builds
  // "all" as its first target.
  EXPECT_NE(out.find("Run Build Command:" + this->Make + " \nbuilding all"),
            std::string::npos)
    << out;
}

} // namespace
