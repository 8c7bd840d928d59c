/*
 * Runs complete dashboard scripts against throwaway source and build trees and checks the result
 * code, the commands that ran and what is left on disk. Dashboard writes a script from the
 * required settings plus the test's own and hands it to the script handler; Tool makes the shell
 * scripts used as configure, test, update and checkout commands. Those scripts append to one
 * shared calls.txt, so its lines give the order, working directory and arguments of the runs.
 * Backup adds old trees and a checkout command to that setup.
 */
#include "Vardo/plVardoScriptHandler.h"

#include "VardoTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A classic dashboard: a script that sets the variables, run in process;
// the commands are shell scripts of the fixture.
class Classic : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    // GTEST_SKIP returns from this method only, so Handler stays null; a derived SetUp has to look
    // at it before going on.
    if (!this->FindPrograms()) {
      GTEST_SKIP() << "vardo is not built";
    }
    this->Handler =
      static_cast<plVardoScriptHandler*>(this->Vardo->GetHandler("script"));
    std::filesystem::create_directories(this->Path("src"));
    this->Write("src/PlimoLists.txt", "project(P)\n");
  }
  // A shell script that appends its name, directory and arguments to
  // calls.txt, then runs body.
  std::string Tool(const std::string& name, const std::string& body = "")
  {
    std::string path = this->Path(name);
    // The shell fills in $(pwd) and $* when the tool runs; with no arguments the logged line ends
    // in a blank, which the expected texts include. The body comes last, so its exit status
    // becomes the tool's.
    this->Write(name, "#!/bin/sh\necho \"" + name +
                  " $(pwd) $*\" >>" + this->Path("calls.txt") + "\n" + body +
                  "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  // The script's lines after the three required settings.
  int Dashboard(const std::string& settings,
                const std::string& command = "")
  {
    std::string cmd = command.empty() ? this->Tool("test.sh") : command;
    // The command is quoted so that a list such as "t1;t2" stays one value. The extra settings
    // follow and may override the first three.
    this->Write("dash.plimo", "set(VARDO_SOURCE_DIRECTORY " +
                  this->Path("src") + ")\nset(VARDO_BINARY_DIRECTORY " +
                  this->Path("bin") + ")\nset(VARDO_COMMAND \"" + cmd +
                  "\")\n" + settings);
    return this->Handler->RunConfigurationScript(this->Path("dash.plimo"),
                                                 true);
  }
  std::string Calls() { return Read(this->Path("calls.txt")); }

  plVardoScriptHandler* Handler = nullptr;
};

TEST_F(Classic, MissingSettings)
{
  this->Write("only.plimo", "set(VARDO_SOURCE_DIRECTORY /s)\n");
  EXPECT_EQ(this->Handler->RunConfigurationScript(this->Path("only.plimo"),
                                                  true),
            4);
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_EQ(this->Messages.back(),
            "Plimo Error: Some required settings in the configuration file "
            "were missing:\nVARDO_SOURCE_DIRECTORY = /s\n"
            "VARDO_BINARY_DIRECTORY = (Null)\nVARDO_COMMAND = (Null)");
}

TEST_F(Classic, SettingsThatContradictEachOther)
{
  EXPECT_EQ(this->Dashboard("set(VARDO_EXTRA_UPDATES_9 \"a;b\")\n"), 12);
  EXPECT_EQ(this->Messages.back(),
            "Plimo Error: VARDO_EXTRA_UPDATES_9 specified without "
            "specifying VARDO_CVS_COMMAND.");
  // Number 10 lies outside the numbers that are looked at, so the value that failed as number 9
  // goes unnoticed.
  EXPECT_EQ(this->Dashboard("set(VARDO_EXTRA_UPDATES_10 \"a;b\")\n"), 0);
  EXPECT_EQ(this->Dashboard("set(VARDO_BACKUP_AND_RESTORE ON)\n"), 3);
  // Source and binary directory are the same here, so emptying the binary directory would take the
  // sources with it; the run is refused with 8.
  this->Write("dash2.plimo",
              "set(VARDO_SOURCE_DIRECTORY " + this->Path("src") +
                ")\nset(VARDO_BINARY_DIRECTORY " + this->Path("src") +
                ")\nset(VARDO_COMMAND true)\n"
                "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY ON)\n");
  EXPECT_EQ(this->Handler->RunConfigurationScript(this->Path("dash2.plimo"),
                                                  true),
            8);
}

TEST_F(Classic, ExitValuesOfTheTestCommands)
{
  // Exit 8 counts as success. The other nonzero values come back times 100, and 12 is not reduced
  // to its 4: it gives 1200, not 400.
  struct
  {
    int Exit;
    int Result;
  } cases[] = { { 0, 0 }, { 8, 0 }, { 4, 400 }, { 12, 1200 } };
  for (const auto& c : cases) {
    std::string tool =
      this->Tool("t" + std::to_string(c.Exit), "exit " +
                   std::to_string(c.Exit));
    EXPECT_EQ(this->Dashboard("", tool), c.Result) << c.Exit;
  }
  // A command that cannot be started has a code of its own, apart from the multiples of 100.
  EXPECT_EQ(this->Dashboard("", "/no/such/vardo"), 11);
  EXPECT_TRUE(std::filesystem::is_directory(this->Path("bin")));
}

TEST_F(Classic, ConfigureThenTests)
{
  std::string plimo = this->Tool("plimo.sh", "echo configured");
  std::string t1 = this->Tool("t1.sh");
  std::string t2 = this->Tool("t2.sh");
  EXPECT_EQ(this->Dashboard("set(VARDO_PLIMO_COMMAND " + plimo +
                              ")\nset(VARDO_PLIMO_OUTPUT_FILE_NAME out.txt)\n"
                              "set(VARDO_INITIAL_CACHE \"A:BOOL=ON\")\n",
                            t1 + ";" + t2),
            0);
  // The configure command gets the source directory as its argument and, like the tests, runs in
  // the binary directory.
  EXPECT_EQ(this->Calls(), "plimo.sh " + this->Path("bin") + " " +
              this->Path("src") + "\nt1.sh " + this->Path("bin") +
              " \nt2.sh " + this->Path("bin") + " \n");
  // A relative output name is taken from the binary directory.
  EXPECT_EQ(Read(this->Path("bin/out.txt")), "configured\n");
  // The cache text is written as given, with no newline added.
  EXPECT_EQ(Read(this->Path("bin/PlimoCache.txt")), "A:BOOL=ON");
}

TEST_F(Classic, AFailedConfigureStopsAfterTheFirstTestLine)
{
  std::string plimo = this->Tool("plimo.sh", "echo broken; exit 1");
  std::string t1 = this->Tool("t1.sh");
  std::string t2 = this->Tool("t2.sh");
  EXPECT_EQ(this->Dashboard("set(VARDO_PLIMO_COMMAND " + plimo +
                              ")\nset(VARDO_PLIMO_OUTPUT_FILE_NAME " +
                              this->Path("out.txt") + ")\n",
                            t1 + ";" + t2),
            10);
  // The first test command still runs after the failed configure, yet the result is the
  // configure's 10 and not the test's 0.
  std::string calls = this->Calls();
  EXPECT_NE(calls.find("t1.sh"), std::string::npos);
  EXPECT_EQ(calls.find("t2.sh"), std::string::npos);
  EXPECT_EQ(Read(this->Path("out.txt")), "broken\n");
  EXPECT_NE(this->Err.str().find("Unable to run plimo:\nbroken\n\n"),
            std::string::npos);
}

TEST_F(Classic, EnvironmentOfTheChildren)
{
  // $A and $B are written to the tool unexpanded and filled in by its own shell, so the file shows
  // the child's environment.
  std::string t = this->Tool("t.sh", "echo \"$A $B\" >" + this->Path("env"));
  EXPECT_EQ(this->Dashboard("set(VARDO_ENVIRONMENT \"A=1;B=2\")\n", t), 0);
  EXPECT_EQ(Read(this->Path("env")), "1 2\n");
  // The settings must not outlive the run in this process.
  EXPECT_EQ(getenv("A"), nullptr);
}

TEST_F(Classic, ExtraUpdates)
{
  std::string cvs = this->Tool("cvs.sh");
  std::filesystem::create_directories(this->Path("other"));
  EXPECT_EQ(this->Dashboard("set(VARDO_CVS_COMMAND " + cvs +
                            ")\nset(VARDO_EXTRA_UPDATES_2 \"" +
                            this->Path("other") + ";-dP\")\n"
                            "set(VARDO_EXTRA_UPDATES_1 \"one\")\n"
                            "set(VARDO_EXTRA_UPDATES_3 \"a;b;c\")\n"),
            0);
  // Value 2 holds a directory and the arguments, so "update -dP" runs in other. Position 0 shows
  // that the one-element value 1 made no call before it.
  EXPECT_EQ(this->Calls().find("cvs.sh " + this->Path("other") +
                               " update -dP\n"),
            0u);
}

TEST_F(Classic, EmptyingTheBuildTree)
{
  this->Write("bin/old.o", "");
  // Without a PlimoCache.txt in it the directory is not emptied, and the run still goes on and
  // returns 0.
  EXPECT_EQ(this->Dashboard(
              "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY ON)\n"),
            0);
  EXPECT_TRUE(std::filesystem::exists(this->Path("bin/old.o")));
  this->Write("bin/PlimoCache.txt", "");
  EXPECT_EQ(this->Dashboard(
              "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY ON)\n"),
            0);
  EXPECT_FALSE(std::filesystem::exists(this->Path("bin/old.o")));
  EXPECT_TRUE(std::filesystem::is_directory(this->Path("bin")));
  // Once, without continuous mode, empties nothing.
  this->Write("bin/PlimoCache.txt", "");
  EXPECT_EQ(this->Dashboard(
              "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY_ONCE ON)\n"),
            0);
  EXPECT_TRUE(std::filesystem::exists(this->Path("bin/PlimoCache.txt")));
}

// The checkout copies a pristine tree into place.
class Backup : public Classic
{
protected:
  void SetUp() override
  {
    Classic::SetUp();
    if (!this->Handler) {
      return;
    }
    this->Write("pristine/PlimoLists.txt", "project(Fresh)\n");
    // cp -R puts the copy at src only when src does not exist; otherwise it would land in
    // src/pristine. The old tree must therefore have been moved away before the checkout runs.
    this->Checkout = this->Tool("checkout.sh", "cp -R " +
                                  this->Path("pristine") + " " +
                                  this->Path("src"));
    // These two files tell the old trees from the ones a run makes.
    this->Write("src/old.txt", "old source");
    this->Write("bin/old.o", "old build");
  }
  std::string Settings()
  {
    return "set(VARDO_BACKUP_AND_RESTORE ON)\nset(VARDO_CVS_CHECKOUT " +
      this->Checkout + ")\n";
  }
  std::string Checkout;
};

TEST_F(Backup, SuccessRemovesTheBackups)
{
  EXPECT_EQ(this->Dashboard(this->Settings()), 0);
  EXPECT_TRUE(std::filesystem::exists(this->Path("src/PlimoLists.txt")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("src/old.txt")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("bin/old.o")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("src_PlimoBackup")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("bin_PlimoBackup")));
  // The checkout runs in the directory that holds the source tree.
  EXPECT_EQ(this->Calls().find("checkout.sh " + this->Dir + " \n"), 0u);
}

TEST_F(Backup, AFailureRestoresBothTrees)
{
  std::string plimo = this->Tool("plimo.sh", "exit 1");
  EXPECT_EQ(this->Dashboard(this->Settings() + "set(VARDO_PLIMO_COMMAND " +
                            plimo + ")\n"),
            10);
  EXPECT_EQ(Read(this->Path("src/old.txt")), "old source");
  EXPECT_EQ(Read(this->Path("bin/old.o")), "old build");
  EXPECT_FALSE(std::filesystem::exists(this->Path("src_PlimoBackup")));
  EXPECT_FALSE(std::filesystem::exists(this->Path("bin_PlimoBackup")));
}

TEST_F(Backup, ARestoreLeavesATreeWithoutBackup)
{
  // With no bin there is nothing to back up. The failing test then brings back the old src, while
  // the bin made by the run stays.
  std::filesystem::remove_all(this->Path("bin"));
  std::string t = this->Tool("t.sh", "exit 4");
  EXPECT_EQ(this->Dashboard(this->Settings(), t), 400);
  EXPECT_EQ(Read(this->Path("src/old.txt")), "old source");
  EXPECT_TRUE(std::filesystem::is_directory(this->Path("bin")));
}

TEST_F(Backup, AFailedMoveChangesNothing)
{
  // A file where the backup should go cannot be replaced by a directory.
  this->Write("bin_PlimoBackup", "in the way");
  EXPECT_EQ(this->Dashboard(this->Settings()), 13);
  EXPECT_EQ(this->Messages.back(), "Plimo Error: Cannot move " +
              this->Path("bin") + " to " + this->Path("bin_PlimoBackup"));
  // Both trees are in their places, and calls.txt was never written: the run ended before any
  // command.
  EXPECT_EQ(Read(this->Path("src/old.txt")), "old source");
  EXPECT_EQ(Read(this->Path("bin/old.o")), "old build");
  EXPECT_FALSE(std::filesystem::exists(this->Path("src_PlimoBackup")));
  EXPECT_EQ(Read(this->Path("calls.txt")), "");
}

TEST_F(Classic, ContinuousMode)
{
  // Two runs of three seconds' duration with a three-second interval: the
  // first sleeps two whole seconds, the second ends the loop.
  std::string t = this->Tool("t.sh", "ls " + this->Path("bin") + " >>" +
                                       this->Path("listing") + "; touch " +
                                       this->Path("bin/marker"));
  // The cache file lets the first run empty bin; that run then writes the initial cache anew.
  this->Write("bin/PlimoCache.txt", "");
  // Both times are in minutes: 0.05 * 60 = 3 seconds.
  EXPECT_EQ(this->Dashboard(
              "set(VARDO_CONTINUOUS_DURATION 0.05)\n"
              "set(VARDO_CONTINUOUS_MINIMUM_INTERVAL 0.05)\n"
              "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY ON)\n"
              "set(VARDO_START_WITH_EMPTY_BINARY_DIRECTORY_ONCE ON)\n"
              "set(VARDO_INITIAL_CACHE x)\n",
              t),
            0);
  // Each run adds one line to calls.txt. The tool lists bin before it touches the marker, so the
  // marker can show up only in the second listing, and only if bin was not emptied in between.
  std::string calls = this->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2) << calls;
  // Only the first run started empty; the second found the cache.
  EXPECT_EQ(Read(this->Path("listing")),
            "PlimoCache.txt\nPlimoCache.txt\nmarker\n");
}

} // namespace
