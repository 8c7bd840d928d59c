// The files a generate writes beside the build files: test lists, install
// scripts (and what they do when run), rule hashes and summary files.
#include "GeneratorTestTree.h"

#include "Generators/plInstallDirectoryGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Generators/plInstallScriptGenerator.h"
#include "Generators/plTestGenerator.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"

#include <unistd.h>
#include <utime.h>

namespace {

typedef std::vector<std::string> Strings;

// Works in three steps: Configure reads the list files, the test then attaches tests, targets or
// install rules to the resulting makefiles, and Generate writes the files to be checked. Additions
// have to come between the two calls, since Generate is what turns them into text.
class GeneratorFiles : public GeneratorTree
{
protected:
  void SetUp() override
  {
    GeneratorTree::SetUp();
    // The subdirectory gives the top directory something to include, and tests reach it as
    // DirectoryAt(1).
    this->WriteFile("src/PlimoLists.txt",
                "plimo_minimum_required(VERSION 2.8)\nproject(P NONE)\n"
                "add_subdirectory(lib)\n");
    this->WriteFile("src/lib/PlimoLists.txt", "");
  }
  // An empty configs list makes the test apply to every configuration. With names in it, the
  // ADD_TEST line is wrapped in a condition.
  plTest* AddTest(plMakefile* mf, const char* name, Strings const& command,
                  bool oldStyle, Strings const& configs = Strings())
  {
    plTest* test = mf->CreateTest(name);
    test->SetCommand(command);
    test->SetOldStyle(oldStyle);
    mf->AddTestGenerator(new plTestGenerator(test, configs));
    return test;
  }
  // Ages a file so that a rewrite would show.
  void Age(std::string const& name)
  {
    // Access and modification time, in seconds. MTime must return the same 1000000 later if the
    // file was left alone.
    struct utimbuf old = { 1000000, 1000000 };
    ASSERT_EQ(utime((this->Dir + "/" + name).c_str(), &old), 0);
  }
  long MTime(std::string const& name)
  {
    return long(plsys::SystemTools::ModifiedTime((this->Dir + "/" + name).c_str()));
  }
  // Runs an install script of the build tree with the real program.
  int RunInstall(std::string const& dir, Strings const& defines,
                 std::string* output = nullptr)
  {
    Strings command = { PLIMO_TEST_BIN_DIR "/plimo" };
    for (std::string const& d : defines) {
      command.push_back("-D" + d);
    }
    command.push_back("-DPLIMO_INSTALL_PREFIX=" + this->Dir + "/inst");
    command.push_back("-P");
    // The name is relative, so the directory given to the run below decides which script is
    // executed: "build" for the whole tree, "build/lib" for that directory alone.
    command.push_back("plimo_install.plimo");
    std::string out;
    // Starts at a value other than 0, so that a program which never ran is not taken for a
    // success.
    int rc = -1;
    plSystemTools::RunSingleCommand(command, &out, &rc,
                                    (this->Dir + "/" + dir).c_str(), false);
    if (output) {
      *output = this->Norm(out);
    }
    return rc;
  }
};

// Compared byte for byte, including spelling and trailing blanks. <DIR> is what Norm puts in place
// of the test's own directory.
std::string const TestHeader = "# Plimo generated Testfile for \n"
                               "# Source directory: <DIR>/src\n"
                               "# Build directory: <DIR>/build\n"
                               "# \n"
                               "# This file includes the relevent testing "
                               "commands required for \n"
                               "# testing this directory and lists "
                               "subdirectories to be tested as well.\n";

TEST_F(GeneratorFiles, TestLists)
{
  this->WriteFile("src/PlimoLists.txt",
              "plimo_minimum_required(VERSION 2.8)\nenable_testing()\n"
              "add_subdirectory(lib)\nadd_subdirectory(ex EXCLUDE_FROM_ALL)\n"
              "add_subdirectory(off)\n");
  this->WriteFile("src/ex/PlimoLists.txt", "");
  this->WriteFile("src/off/PlimoLists.txt", "set(PLIMO_TESTING_ENABLED OFF)\n");
  // Put there before the generate, to show that a leftover list is deleted and not merely left
  // unwritten.
  this->WriteFile("build/off/VardoTestfile.plimo", "stale");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  // The excluded directory is listed like the others, and so is "off", although its own list no
  // longer exists.
  EXPECT_EQ(this->Norm(this->Read("build/VardoTestfile.plimo")),
            TestHeader + "SUBDIRS(lib)\nSUBDIRS(ex)\nSUBDIRS(off)\n");
  EXPECT_TRUE(this->Exists("build/lib/VardoTestfile.plimo"));
  // Testing off: a stale list is removed, the test driver skips the
  // directory.
  EXPECT_FALSE(this->Exists("build/off/VardoTestfile.plimo"));

  // Both styles of tests, configurations, properties and the include file.
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  plMakefile* mf = this->Top();
  // This build type is what "$<CONFIGURATION>" in the test "new" expands to.
  mf->AddDefinition("PLIMO_BUILD_TYPE", "Debug");
  mf->SetProperty("TEST_INCLUDE_FILE", "/s/more \"$x\".plimo");
  plTest* t =
    this->AddTest(mf, "old", { "C:\\bin\\run", "a \"b\"", "x\\" }, true);
  t->SetProperty("LABELS", "a;b");
  this->AddTest(mf, "new", { "tool", "$<CONFIGURATION>", "q\"" }, false);
  this->AddTest(mf, "rel", { "tool" }, false, { "Release" });
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  // Each letter is matched in both cases, so "release" and "RELEASE" also select the test.
  std::string const rel = "\"${VARDO_CONFIGURATION_TYPE}\" MATCHES "
                          "\"^([Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  EXPECT_EQ(this->Norm(this->Read("build/VardoTestfile.plimo")),
            TestHeader + "INCLUDE(\"/s/more \\\"\\$x\\\".plimo\")\n"
                         "ADD_TEST(old \"C:/bin/run\" \"a \\\"b\\\"\" "
                         "\"x\\\\\")\n"
                         "SET_TESTS_PROPERTIES(old PROPERTIES  LABELS "
                         "\"a;b\")\n"
                         "ADD_TEST(new \"tool\" \"Debug\" \"q\\\"\")\n"
                         "IF(" + rel + ")\n  ADD_TEST(rel \"tool\")\nENDIF(" +
              rel + ")\n"
                    "SUBDIRS(lib)\nSUBDIRS(ex)\nSUBDIRS(off)\n");
}

// The part that the scripts of all directories share. Its defaults apply only where nothing was
// given, so a value passed with -D wins. One trailing slash is cut from the prefix, and characters
// other than letters, digits and underscores are cut from the front of BUILD_TYPE, which turns
// ".Debug" into "Debug".
std::string const InstallFrame =
  "# Set the install prefix\n"
  "IF(NOT DEFINED PLIMO_INSTALL_PREFIX)\n"
  "  SET(PLIMO_INSTALL_PREFIX \"/usr/local\")\n"
  "ENDIF(NOT DEFINED PLIMO_INSTALL_PREFIX)\n"
  "STRING(REGEX REPLACE \"/$\" \"\" PLIMO_INSTALL_PREFIX "
  "\"${PLIMO_INSTALL_PREFIX}\")\n"
  "\n"
  "# Set the install configuration name.\n"
  "IF(NOT DEFINED PLIMO_INSTALL_CONFIG_NAME)\n"
  "  IF(BUILD_TYPE)\n"
  "    STRING(REGEX REPLACE \"^[^A-Za-z0-9_]+\" \"\"\n"
  "           PLIMO_INSTALL_CONFIG_NAME \"${BUILD_TYPE}\")\n"
  "  ELSE(BUILD_TYPE)\n"
  "    SET(PLIMO_INSTALL_CONFIG_NAME \"Release\")\n"
  "  ENDIF(BUILD_TYPE)\n"
  "  MESSAGE(STATUS \"Install configuration: "
  "\\\"${PLIMO_INSTALL_CONFIG_NAME}\\\"\")\n"
  "ENDIF(NOT DEFINED PLIMO_INSTALL_CONFIG_NAME)\n"
  "\n"
  "# Set the component getting installed.\n"
  "IF(NOT PLIMO_INSTALL_COMPONENT)\n"
  "  IF(COMPONENT)\n"
  "    MESSAGE(STATUS \"Install component: \\\"${COMPONENT}\\\"\")\n"
  "    SET(PLIMO_INSTALL_COMPONENT \"${COMPONENT}\")\n"
  "  ELSE(COMPONENT)\n"
  "    SET(PLIMO_INSTALL_COMPONENT)\n"
  "  ENDIF(COMPONENT)\n"
  "ENDIF(NOT PLIMO_INSTALL_COMPONENT)\n"
  "\n"
  "# Install shared libraries without execute permission?\n"
  "IF(NOT DEFINED PLIMO_INSTALL_SO_NO_EXE)\n"
  "  SET(PLIMO_INSTALL_SO_NO_EXE \"0\")\n"
  "ENDIF(NOT DEFINED PLIMO_INSTALL_SO_NO_EXE)\n"
  "\n";

TEST_F(GeneratorFiles, InstallScripts)
{
  // Supplies the "0" that the last block of the frame writes.
  this->Plimo->AddCacheEntry("PLIMO_INSTALL_SO_NO_EXE", "0", "",
                             plCacheManager::INTERNAL);
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  // The top script has two parts more than the others: the includes for the subdirectories, which
  // a local-only run skips, and the manifest, which is written last so that it also lists what the
  // included scripts installed.
  EXPECT_EQ(this->Norm(this->Read("build/plimo_install.plimo")),
            "# Install script for directory: <DIR>/src\n\n" + InstallFrame +
              "IF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n"
              "  # Include the install script for each subdirectory.\n"
              "  INCLUDE(\"<DIR>/build/lib/plimo_install.plimo\")\n"
              "\n"
              "ENDIF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n"
              "\n"
              "IF(PLIMO_INSTALL_COMPONENT)\n"
              "  SET(PLIMO_INSTALL_MANIFEST "
              "\"install_manifest_${PLIMO_INSTALL_COMPONENT}.txt\")\n"
              "ELSE(PLIMO_INSTALL_COMPONENT)\n"
              "  SET(PLIMO_INSTALL_MANIFEST \"install_manifest.txt\")\n"
              "ENDIF(PLIMO_INSTALL_COMPONENT)\n"
              "\n"
              "FILE(WRITE \"<DIR>/build/${PLIMO_INSTALL_MANIFEST}\" \"\")\n"
              "FOREACH(file ${PLIMO_INSTALL_MANIFEST_FILES})\n"
              "  FILE(APPEND \"<DIR>/build/${PLIMO_INSTALL_MANIFEST}\" "
              "\"${file}\\n\")\n"
              "ENDFOREACH(file)\n");
  EXPECT_EQ(this->Norm(this->Read("build/lib/plimo_install.plimo")),
            "# Install script for directory: <DIR>/src/lib\n\n" +
              InstallFrame);

  // An unchanged tree leaves both scripts alone.
  this->Age("build/plimo_install.plimo");
  // Both files get an old time, so that rewriting either one with the same content would still be
  // noticed.
  this->Age("build/lib/plimo_install.plimo");
  ASSERT_EQ(this->Configure(), 0);
  ASSERT_EQ(this->Generate(), 0);
  EXPECT_EQ(this->MTime("build/plimo_install.plimo"), 1000000);
  EXPECT_EQ(this->MTime("build/lib/plimo_install.plimo"), 1000000);
}

TEST_F(GeneratorFiles, InstallScriptValues)
{
  struct Case
  {
    // Lines added to the end of the top list file.
    const char* Lists;
    // Text that must occur somewhere in the top install script.
    const char* Expected;
  };
  // An unset build type gives "Release", while one set to the empty string stays empty. For the
  // quoted prefix the list file yields the value /o "$p", and the script has to escape both the
  // quotes and the dollar sign so that reading it gives that value back.
  Case const cases[] = {
    { "", "SET(PLIMO_INSTALL_CONFIG_NAME \"Release\")" },
    { "set(PLIMO_BUILD_TYPE \"\")", "SET(PLIMO_INSTALL_CONFIG_NAME \"\")" },
    { "set(PLIMO_BUILD_TYPE Debug)", "SET(PLIMO_INSTALL_CONFIG_NAME \"Debug\")" },
    { "set(PLIMO_INSTALL_PREFIX \"\")", "SET(PLIMO_INSTALL_PREFIX \"\")" },
    { "set(PLIMO_INSTALL_PREFIX \"/o \\\"$p\\\"\")",
      "SET(PLIMO_INSTALL_PREFIX \"/o \\\"\\$p\\\"\")" },
    { "set(PLIMO_INSTALL_SO_NO_EXE 1)",
      "IF(NOT DEFINED PLIMO_INSTALL_SO_NO_EXE)\n"
      "  SET(PLIMO_INSTALL_SO_NO_EXE \"1\")" },
    { "add_subdirectory(ex EXCLUDE_FROM_ALL)",
      "IF(NOT PLIMO_INSTALL_LOCAL_ONLY)\n"
      "  # Include the install script for each subdirectory.\n"
      "  INCLUDE(\"<DIR>/build/lib/plimo_install.plimo\")\n\n"
      "ENDIF(NOT PLIMO_INSTALL_LOCAL_ONLY)" },
  };
  // Needed by the last case alone. There the include of "lib" is followed directly by the end of
  // the block, which shows that the excluded directory is not installed.
  this->WriteFile("src/ex/PlimoLists.txt", "");
  for (Case const& c : cases) {
    this->WriteFile("src/PlimoLists.txt",
                std::string("plimo_minimum_required(VERSION 2.8)\n"
                            "project(P NONE)\nadd_subdirectory(lib)\n") +
                  c.Lists + "\n");
    ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
    ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
    std::string script = this->Norm(this->Read("build/plimo_install.plimo"));
    EXPECT_NE(script.find(c.Expected), std::string::npos)
      << c.Lists << "\n" << script;
  }
}

TEST_F(GeneratorFiles, OldStyleTargetInstallRules)
{
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  plMakefile* mf = this->Top();
  plTarget* u = mf->AddNewTarget(plTarget::UTILITY, "u");
  // A utility target has no file to install, so only the two scripts are left to appear in the
  // output.
  u->SetInstallPath("/bin");
  u->SetProperty("PRE_INSTALL_SCRIPT", "/s/pre.plimo");
  u->SetProperty("POST_INSTALL_SCRIPT", "/s/post.plimo");
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  // The rules belong to a component with an empty name. They run when no component was chosen.
  std::string const guard = "NOT PLIMO_INSTALL_COMPONENT OR "
                            "\"${PLIMO_INSTALL_COMPONENT}\" STREQUAL \"\"";
  std::string script = this->Read("build/plimo_install.plimo");
  // One string holds both blocks, so the search also fixes their order: the script for before the
  // install comes first.
  EXPECT_NE(script.find("IF(" + guard + ")\n  INCLUDE(\"/s/pre.plimo\")\n"
                        "ENDIF(" + guard + ")\n\n"
                        "IF(" + guard + ")\n  INCLUDE(\"/s/post.plimo\")\n"
                        "ENDIF(" + guard + ")\n\n"),
            std::string::npos)
    << script;
}

TEST_F(GeneratorFiles, InstallRulesRun)
{
  this->WriteFile("src/PlimoLists.txt",
              "plimo_minimum_required(VERSION 2.8)\nproject(P NONE)\n"
              "add_subdirectory(lib)\nadd_subdirectory(ex EXCLUDE_FROM_ALL)\n");
  this->WriteFile("src/ex/PlimoLists.txt", "");
  this->WriteFile("src/a.h", "a");
  // Written as an ordinary file. The check for execute permission on the installed copy below
  // depends on the rule for programs.
  this->WriteFile("src/tool", "#!/bin/sh\n");
  this->WriteFile("src/data/x.txt", "x");
  this->WriteFile("src/data/y.dat", "y");
  this->WriteFile("src/lib/l.h", "l");
  this->WriteFile("src/ex/e.h", "e");
  this->WriteFile("src/post.plimo", "file(WRITE \"${PLIMO_INSTALL_PREFIX}/post.txt\" "
                                "\"${PLIMO_INSTALL_CONFIG_NAME}\")\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  std::string src = this->Source;
  plMakefile* top = this->Top();
  // The arguments used here are the files, the destination, whether they are programs, the
  // configurations, the component and a new name. An empty configuration list means all of them,
  // and an empty name keeps the file's own.
  top->AddInstallGenerator(new plInstallFilesGenerator(
    { src + "/a.h" }, "include", false, "", {}, "dev", ""));
  top->AddInstallGenerator(new plInstallFilesGenerator(
    { src + "/tool" }, "bin", true, "", {}, "run", "tool2"));
  // Limited to Debug, so the default Release install must skip it and the later run with ".Debug"
  // must include it.
  top->AddInstallGenerator(new plInstallFilesGenerator(
    { src + "/a.h" }, "dbg", false, "", { "Debug" }, "dev", ""));
  top->AddInstallGenerator(new plInstallDirectoryGenerator(
    { src + "/data" }, "share", "", "", {}, "dev",
    " FILES_MATCHING PATTERN \"*.txt\""));
  // The flag tells whether the first argument is the code itself, as in the next rule, or the path
  // of a script to include.
  top->AddInstallGenerator(
    new plInstallScriptGenerator((src + "/post.plimo").c_str(), false, "run"));
  top->AddInstallGenerator(new plInstallScriptGenerator(
    "file(WRITE \"${PLIMO_INSTALL_PREFIX}/code.txt\" \"c\")", true, "run"));
  this->DirectoryAt(1)->AddInstallGenerator(new plInstallFilesGenerator(
    { src + "/lib/l.h" }, "include", false, "", {}, "dev", ""));
  // DirectoryAt(2) is the excluded directory "ex", whose header must not be installed from the
  // top.
  this->DirectoryAt(2)->AddInstallGenerator(new plInstallFilesGenerator(
    { src + "/ex/e.h" }, "include", false, "", {}, "dev", ""));
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();

  std::string out;
  ASSERT_EQ(this->RunInstall("build", {}, &out), 0) << out;
  EXPECT_EQ(this->Read("inst/include/a.h"), "a");
  EXPECT_TRUE(this->Exists("inst/bin/tool2"));
  EXPECT_EQ(access((this->Dir + "/inst/bin/tool2").c_str(), X_OK), 0);
  EXPECT_FALSE(this->Exists("inst/dbg/a.h"));
  EXPECT_TRUE(this->Exists("inst/share/data/x.txt"));
  EXPECT_FALSE(this->Exists("inst/share/data/y.dat"));
  // The script wrote the configuration name it saw, which proves that the name is set before the
  // rules run.
  EXPECT_EQ(this->Read("inst/post.txt"), "Release");
  EXPECT_EQ(this->Read("inst/code.txt"), "c");
  EXPECT_TRUE(this->Exists("inst/include/l.h"));
  EXPECT_FALSE(this->Exists("inst/include/e.h"));
  std::string manifest = this->Norm(this->Read("build/install_manifest.txt"));
  // The order is that of the rules, with the subdirectory last. The files that the two scripts
  // wrote themselves are not listed, because the manifest records just what the install rules put
  // in place.
  EXPECT_EQ(manifest, "<DIR>/inst/include/a.h\n<DIR>/inst/bin/tool2\n"
                      "<DIR>/inst/share/data/x.txt\n<DIR>/inst/include/l.h\n");
  EXPECT_NE(out.find("-- Install configuration: \"Release\""),
            std::string::npos)
    << out;

  // One component, and the configuration chosen by BUILD_TYPE.
  std::string cmd = "rm -rf '" + this->Dir + "/inst'";
  // Clears the first install, so that the files found below can only come from the next run.
  ASSERT_EQ(system(cmd.c_str()), 0);
  ASSERT_EQ(this->RunInstall("build", { "COMPONENT=dev", "BUILD_TYPE=.Debug" },
                             &out),
            0)
    << out;
  // The manifest carries the component's name, so it does not overwrite the full one. It now has
  // dbg/a.h, since the configuration is Debug, and lacks bin/tool2, which belongs to "run".
  EXPECT_EQ(this->Norm(this->Read("build/install_manifest_dev.txt")),
            "<DIR>/inst/include/a.h\n<DIR>/inst/dbg/a.h\n"
            "<DIR>/inst/share/data/x.txt\n<DIR>/inst/include/l.h\n");
  EXPECT_FALSE(this->Exists("inst/bin/tool2"));
  EXPECT_NE(out.find("-- Install component: \"dev\""), std::string::npos);

  // The local directory only; a subdirectory's script writes no manifest.
  ASSERT_EQ(system(cmd.c_str()), 0);
  ASSERT_EQ(this->RunInstall("build", { "PLIMO_INSTALL_LOCAL_ONLY=1" }), 0);
  EXPECT_TRUE(this->Exists("inst/include/a.h"));
  EXPECT_FALSE(this->Exists("inst/include/l.h"));
  // Running the subdirectory's script by itself installs the header that the local run above left
  // out.
  ASSERT_EQ(this->RunInstall("build/lib", {}), 0);
  EXPECT_TRUE(this->Exists("inst/include/l.h"));
  EXPECT_FALSE(this->Exists("build/lib/install_manifest.txt"));
}

TEST_F(GeneratorFiles, RuleHashes)
{
  std::string out1 = this->Binary + "/gen/one.c";
  std::string out2 = this->Binary + "/two.c";
  // The outputs have to exist before the generate, because a line is kept only as long as its
  // output is on disk.
  this->WriteFile("build/gen/one.c", "");
  this->WriteFile("build/two.c", "");
  ASSERT_EQ(this->Configure(), 0);
  // Only the first output stands for the rule, so "/ignored" never shows up in the file.
  this->Generator->AddRuleHash({ out1, "/ignored" }, "cmd one");
  this->Generator->AddRuleHash({ out2 }, "first");
  // A second hash for the same output replaces the first.
  this->Generator->AddRuleHash({ out2 }, "cmd two");
  // A rule without outputs has no name to be recorded under and is skipped.
  this->Generator->AddRuleHash({}, "nothing");
  ASSERT_EQ(this->Generate(), 0);
  std::string const one = plSystemTools::ComputeStringMD5("cmd one");
  std::string const two = plSystemTools::ComputeStringMD5("cmd two");
  // Outputs inside the build tree are written relative to it.
  EXPECT_EQ(this->Read("build/PlimoFiles/PlimoRuleHashes.txt"),
            "# Hashes of file build rules.\n" + one + " gen/one.c\n" + two +
              " two.c\n");

  // The rule of two.c changed: its output goes.  The rule of one.c is
  // gone while its output lives: the line stays.  Short and comment lines
  // are skipped.
  std::string text = this->Read("build/PlimoFiles/PlimoRuleHashes.txt");
  // The first added line would be a valid entry for gen/one.c but for its "#". The second has a
  // hash of the right length and a blank but no file name. Neither may come back in the rewritten
  // file.
  this->WriteFile("build/PlimoFiles/PlimoRuleHashes.txt",
              text + "#" + one + " gen/one.c\n" + std::string(32, 'a') +
                " \n");
  ASSERT_EQ(this->Configure(), 0);
  // Hashes are recorded anew after each configure, and leaving out one.c here plays the part of a
  // rule that was removed.
  this->Generator->AddRuleHash({ out2 }, "cmd two changed");
  ASSERT_EQ(this->Generate(), 0);
  EXPECT_FALSE(this->Exists("build/two.c"));
  EXPECT_TRUE(this->Exists("build/gen/one.c"));
  std::string const changed = plSystemTools::ComputeStringMD5("cmd two changed");
  EXPECT_EQ(this->Read("build/PlimoFiles/PlimoRuleHashes.txt"),
            "# Hashes of file build rules.\n" + one + " gen/one.c\n" +
              changed + " two.c\n");

  // Unchanged rules keep their outputs; a removed output drops its line.
  this->WriteFile("build/two.c", "");
  plsys::SystemTools::RemoveFile(out1.c_str());
  ASSERT_EQ(this->Configure(), 0);
  // The same command as in the previous generate gives the same hash, so two.c must survive this
  // time.
  this->Generator->AddRuleHash({ out2 }, "cmd two changed");
  ASSERT_EQ(this->Generate(), 0);
  EXPECT_TRUE(this->Exists("build/two.c"));
  EXPECT_EQ(this->Read("build/PlimoFiles/PlimoRuleHashes.txt"),
            "# Hashes of file build rules.\n" + changed + " two.c\n");

  // Nothing recorded and no output left: no file.
  plsys::SystemTools::RemoveFile(out2.c_str());
  ASSERT_EQ(this->Configure(), 0);
  ASSERT_EQ(this->Generate(), 0);
  EXPECT_FALSE(this->Exists("build/PlimoFiles/PlimoRuleHashes.txt"));
}

TEST_F(GeneratorFiles, SummaryFiles)
{
  this->WriteFile("src/a.c", "");
  this->WriteFile("src/b.c", "");
  ASSERT_EQ(this->Configure(), 0);
  plMakefile* mf = this->Top();
  mf->AddExecutable("app", { "a.c", "b.c" });
  // The empty element between the two semicolons must not become a blank label line.
  mf->GetOrCreateSource("b.c")->SetProperty("LABELS", "fast;;io");
  mf->FindTarget("app")->SetProperty("LABELS", "x;y");
  plTarget* none = this->DirectoryAt(1)->AddNewTarget(plTarget::UTILITY, "none");
  // The property is set but holds only empty labels. The file is still written, without the
  // section for target labels.
  none->SetProperty("LABELS", ";");
  this->DirectoryAt(1)->AddNewTarget(plTarget::UTILITY, "plain");
  // This target has no labels at all, so a label file left over from an earlier run has to be
  // removed.
  this->WriteFile("build/lib/PlimoFiles/plain.dir/Labels.txt", "stale");
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  EXPECT_EQ(this->Norm(this->Read("build/PlimoFiles/TargetDirectories.txt")),
            "<DIR>/build/PlimoFiles/app.dir\n"
            "<DIR>/build/lib/PlimoFiles/none.dir\n"
            "<DIR>/build/lib/PlimoFiles/plain.dir\n");
  // A source without labels, such as a.c, is listed all the same.
  EXPECT_EQ(this->Norm(this->Read("build/PlimoFiles/app.dir/Labels.txt")),
            "# Target labels\n x\n y\n# Source files and their labels\n"
            "<DIR>/src/a.c\n<DIR>/src/b.c\n fast\n io\n");
  EXPECT_EQ(this->Read("build/lib/PlimoFiles/none.dir/Labels.txt"),
            "# Source files and their labels\n");
  EXPECT_FALSE(this->Exists("build/lib/PlimoFiles/plain.dir/Labels.txt"));
}

TEST_F(GeneratorFiles, ManifestAndDirectoryContent)
{
  ASSERT_EQ(this->Configure(), 0);
  this->WriteFile("build/on-disk.txt", "");
  // The first argument is the configuration, and the manifest keeps a separate set of full paths
  // for each one.
  this->Generator->AddToManifest("", this->Binary + "/app");
  this->Generator->AddToManifest("Debug", this->Binary + "/libd.a");
  EXPECT_EQ(this->Generator->GetTargetManifest().at("").count(this->Binary + "/app"),
            1u);
  // Merges the file names of all configurations. With false the disk is not consulted, so
  // on-disk.txt is absent.
  EXPECT_EQ(this->Generator->GetDirectoryContent(this->Binary, false),
            (std::set<std::string>{ "app", "libd.a" }));
  std::set<std::string> content =
    this->Generator->GetDirectoryContent(this->Binary, true);
  EXPECT_EQ(content.count("on-disk.txt"), 1u);
  EXPECT_EQ(content.count("."), 0u);
  // A listing is read once per configure.
  this->WriteFile("build/later.txt", "");
  // The listing of this directory was read by the call above, so a file made since then does not
  // show.
  EXPECT_EQ(this->Generator->GetDirectoryContent(this->Binary).count("later.txt"),
            0u);
  std::string missing = this->Dir + "/missing";
  this->Generator->AddToManifest("", missing + "/x");
  // A directory that does not exist is no error: the result is just what the manifest says will be
  // there.
  EXPECT_EQ(this->Generator->GetDirectoryContent(missing),
            std::set<std::string>{ "x" });
}

} // namespace
