// export() in a configured tree: its argument and target errors, the
// output path and its guard, the import file written during the call, a
// failed export that keeps the old file, and the package registry entry.
#include "ProjectTest.h"
#include "SystemToolsTestSupport.h"

#include "System/plSystemTools.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Each test writes a small project into a scratch tree, configures it and compares the resulting
// error text or files. HOME is pointed into the same tree, so what export(PACKAGE) writes under it
// can be inspected there and stays out of the real home directory.
class ExportCommandTest : public ProjectTest
{
protected:
  // The registry lies in the scratch tree; the final slash must not
  // show in the entry's path.
  void SetUp() override
  {
    // The base SetUp runs before Dir is read to build Home.
    ProjectTest::SetUp();
    this->Home = this->Dir + "/home";
    std::string home = this->Home + "/";
    this->HomeGuard.reset(new sttest::EnvGuard("HOME", home.c_str()));
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the hold on HOME is given up before the base fixture is torn down.
    this->HomeGuard.reset();
    ProjectTest::TearDown();
  }

  // The errors of a configure run of the body, flattened, one a line.
  std::string Run(std::string const& body)
  {
    // The fixed targets serve the error cases. Target a links to b, so exporting a alone misses a
    // requirement; custom is neither an executable nor a library. The body comes last because its
    // export() calls name these targets.
    this->Write("PlimoLists.txt",
                "plimo_minimum_required(VERSION 2.8)\n"
                "project(P NONE)\n"
                "add_library(a STATIC a.c)\n"
                "add_library(b SHARED b.c)\n"
                "target_link_libraries(a b)\n"
                "add_executable(main main.c)\n"
                "add_custom_target(custom)\n" +
                  body);
    this->Configure();
    std::string all;
    // Messages is read from its start and is not emptied here, so a test that calls Run again has
    // to call ClearMessages first or it gets the earlier errors back.
    for (std::size_t i = 0; i < this->Messages.size(); ++i) {
      std::string const& m = this->Messages[i];
      // Only the text after the first ":\n" is kept, which drops the heading with the place of the
      // error. A message without that mark adds nothing to the result.
      std::string::size_type body = m.find(":\n");
      if (body != std::string::npos) {
        std::string flat = FlatMessage(m.substr(body + 2));
        if (!flat.empty() && flat.back() == ' ') {
          flat.pop_back();
        }
        all += flat + "\n";
      }
    }
    // The scratch directory is replaced by a fixed mark, so the expected texts can be written as
    // constants.
    plsys::SystemTools::ReplaceString(all, this->Dir.c_str(), "<DIR>");
    return all;
  }

  static bool Exists(std::string const& path)
  {
    return plsys::SystemTools::FileExists(path.c_str());
  }

  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  static std::string Read(std::string const& path)
  {
    std::ifstream in(path.c_str());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string Home;
  // Held by pointer so that the override can start in SetUp and end in TearDown, inside the
  // lifetime of the fixture object.
  std::unique_ptr<sttest::EnvGuard> HomeGuard;
};

TEST_F(ExportCommandTest, ArgumentAndTargetErrors)
{
  struct Case
  {
    // May hold several commands: the IMPORTED case first adds the target that it then tries to
    // export.
    const char* Call;
    const char* Error; // after "export "
  };
  // The relative "../src/t.plimo" is judged by where it leads from the binary directory, yet the
  // message quotes the name as it was given. The same refusal for the absolute path shows that
  // both spellings reach the source tree check.
  const Case cases[] = {
    { "export(TARGETS)", "called with too few arguments" },
    { "export(PACKAGE)", "called with too few arguments" },
    { "export(FILE t.plimo TARGETS a)", "Unknown arguments." },
    { "export(TARGETS a APPEND b FILE t.plimo)", "Unknown arguments." },
    { "export(TARGETS a FILE t.plimo FILE u.plimo)", "Unknown arguments." },
    { "export(NAMESPACE n FILE t.plimo)", "Unknown arguments." },
    { "export(TARGETS a NAMESPACE n)", "FILE <filename> option missing." },
    { "export(TARGETS a FILE t.PLIMO)",
      "FILE option given filename \"t.PLIMO\" which does not have an "
      "extension of \".plimo\"." },
    { "export(TARGETS a FILE ${PLIMO_SOURCE_DIR}/t.plimo)",
      "FILE option given filename \"<DIR>/src/t.plimo\" which is in the "
      "source tree." },
    { "export(TARGETS a FILE ../src/t.plimo)",
      "FILE option given filename \"../src/t.plimo\" which is in the source "
      "tree." },
    { "export(TARGETS nothere FILE t.plimo)",
      "given target \"nothere\" which is not built by this project." },
    { "add_library(imp STATIC IMPORTED)\n"
      "export(TARGETS imp FILE t.plimo)",
      "given target \"imp\" which is not built by this project." },
    { "export(TARGETS custom FILE t.plimo)",
      "given target \"custom\" which is not an executable or library." },
    { "export(TARGETS main main FILE t.plimo)",
      "given target \"main\" more than once." },
    { "export(TARGETS a FILE t.plimo)",
      "called with target \"a\" which requires target \"b\" that is not in "
      "the export list. If the required target is not easy to reference in "
      "this call, consider using the APPEND option with multiple separate "
      "calls." },
    { "export(PACKAGE P extra)", "PACKAGE given unknown argumsnt: extra" },
    { "export(PACKAGE \"\")", "PACKAGE must be given a package name." },
    { "export(PACKAGE \"a b\")",
      "PACKAGE given invalid package name \"a b\". Package names must match "
      "\"^[A-Za-z0-9_.-]+$\"." },
    { "export(PACKAGE ..)",
      "PACKAGE given invalid package name \"..\". Package names must match "
      "\"^[A-Za-z0-9_.-]+$\"." },
  };
  for (Case const& c : cases) {
    this->ClearMessages();
    // These flags are static, so they outlive a single configure run; they are reset to keep one
    // case's error from reaching the next.
    plSystemTools::ResetErrorFlags();
    std::string call = std::string(c.Call) + "\n";
    // The variable is set ahead of the call for the two cases that expect a refusal to write into
    // the source tree. Comparing the whole text also proves that a case reports one error and no
    // more.
    EXPECT_EQ(this->Run("set(PLIMO_DISABLE_SOURCE_CHANGES ON)\n" + call),
              "export " + std::string(c.Error) + "\n")
      << c.Call;
  }
  // The failing calls may leave nothing behind, neither an import file in the source tree nor a
  // registry directory under HOME.
  EXPECT_FALSE(this->Exists(this->Source + "/t.plimo"));
  EXPECT_FALSE(this->Exists(this->Home + "/.plimo"));
}

TEST_F(ExportCommandTest, WritesTheImportFileDuringTheCall)
{
  std::string kept = this->Binary + "/kept.plimo";
  // Paths given to Write start at the source directory, so "../build" is the binary directory. The
  // old content must be there before the run for the last check to mean anything.
  this->Write("../build/kept.plimo", "old\n");
  // Run configures but does not generate, so files found afterwards were written by the calls
  // themselves. The first call names both a and b, which meets the requirement of a, and uses
  // APPEND on a file that does not exist yet. The third repeats a and must fail before it touches
  // the kept file.
  EXPECT_EQ(this->Run("export(TARGETS a b NAMESPACE ns_ APPEND\n"
                      "       FILE sub/../t.plimo)\n"
                      "export(TARGETS FILE empty.plimo)\n"
                      "export(TARGETS a b a FILE " +
                      kept + ")\n"),
            "export given target \"a\" more than once.\n");
  // A relative name lies in the binary directory, written at once.
  std::string t = this->Read(this->Binary + "/t.plimo");
  EXPECT_NE(t.find("ADD_LIBRARY(ns_a STATIC IMPORTED)"), std::string::npos)
    << t;
  EXPECT_NE(t.find("ADD_LIBRARY(ns_b SHARED IMPORTED)"), std::string::npos)
    << t;
  std::string empty = this->Read(this->Binary + "/empty.plimo");
  // An empty target list is accepted: the file is written with some content but declares no
  // imported target.
  EXPECT_FALSE(empty.empty());
  EXPECT_EQ(empty.find("IMPORTED)"), std::string::npos) << empty;
  EXPECT_EQ(this->Read(kept), "old\n");
}

TEST_F(ExportCommandTest, PackageRegistryEntry)
{
  this->Write("sub/PlimoLists.txt", "export(PACKAGE Foo-1.2_x)\n");
  std::string sub = this->Binary + "/sub";
  // The entry is named by the MD5 sum of the binary directory of the calling PlimoLists.txt, here
  // build/sub, and its content is that directory and a newline.
  std::string hash = plSystemTools::ComputeStringMD5(sub.c_str());
  std::string entry = this->Home + "/.plimo/packages/Foo-1.2_x/" + hash;
  EXPECT_EQ(this->Run("add_subdirectory(sub)\n"), "");
  EXPECT_EQ(this->Read(entry), sub + "\n");

  // An entry that is there already is never rewritten.
  this->Write("../home/.plimo/packages/Foo-1.2_x/" + hash, "edited\n");
  this->ClearMessages();
  EXPECT_EQ(this->Run("add_subdirectory(sub)\n"), "");
  EXPECT_EQ(this->Read(entry), "edited\n");

  // Without HOME nothing is written; an entry that cannot be created gives
  // a warning only.
  unsetenv("HOME");
  // A new package name is needed here, since the entry for Foo-1.2_x exists already and could not
  // show that nothing was written.
  this->Write("sub/PlimoLists.txt", "export(PACKAGE Bar)\n");
  this->ClearMessages();
  EXPECT_EQ(this->Run("add_subdirectory(sub)\n"), "");
  EXPECT_FALSE(this->Exists(this->Home + "/.plimo/packages/Bar"));
  setenv("HOME", this->Home.c_str(), 1);
  // A file where the package's directory should be.
  this->Write("../home/.plimo/packages/Bar", "");
  this->ClearMessages();
  std::string messages = this->Run("add_subdirectory(sub)\n");
  // Only the start of the message is compared, so whatever follows the path is left open. The hash
  // is unchanged because the calling directory is still build/sub.
  EXPECT_EQ(messages.find("Cannot create package registry file: "
                          "<DIR>/home/.plimo/packages/Bar/" +
                          hash),
            0u)
    << messages;
}

} // namespace
