// add_subdirectory(), subdirs(), the directory settings (include and link
// directories, definitions, link libraries, the include expressions), the
// source listing and grouping commands, and the small directory commands
// enable_testing(), subdir_depends() and include_external_msproject().
#include "CommandsTest.h"

#include "Commands/plSourceGroupCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plSourceGroup.h"
#include "Model/plTarget.h"

#include <algorithm>

namespace {

// Each test runs a piece of list-file text through Run and then looks at three things: what
// record() calls were made and in what order, what state the makefile holds, and what was
// reported. The directories made in SetUp have list files that record their own relative path, so
// configuring lib shows up as "[lib]".
class DirectoryCommandsTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    // The base class comes first: Dir, MF and Write, used below, are not set in this class.
    CommandsTest::SetUp();
    for (const char* d : { "lib", "lib/src", "a", "b", "c" }) {
      plsys::SystemTools::MakeDirectory((this->Dir + "/" + d).c_str());
      this->Write(std::string(d) + "/PlimoLists.txt",
                  std::string("record(") + d + ")\n");
    }
    // A source directory outside the tree.
    char tmpl[] = "/tmp/plimo-other-XXXXXX";
    // mkdtemp writes the final name over the X's, so tmpl has to be a writable array and not a
    // pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    this->Other = tmpl;
    std::ofstream(this->Other + "/PlimoLists.txt") << "record(other)\n";
    // The temporary names are known only at run time; list-file text reaches them as ${DIR} and
    // ${OTHER}.
    this->MF->AddDefinition("DIR", this->Dir.c_str());
    this->MF->AddDefinition("OTHER", this->Other.c_str());
  }

  void TearDown() override
  {
    // The directory outside the tree is this class's own to remove, so it needs a step beside the
    // base class's cleanup.
    CommandsTest::TearDown();
    std::string cmd = "rm -rf '" + this->Other + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  std::string Bin(std::string const& rel) const
  {
    return this->Dir + "/build/" + rel;
  }

  // The children of the top directory: source and binary directory, and
  // EXCLUDE_FROM_ALL when set.
  std::string Children() const
  {
    std::string all;
    for (plLocalGenerator* lg : this->LG->GetChildren()) {
      plMakefile* mf = lg->GetMakefile();
      all += std::string("[") + mf->GetStartDirectory() + " " +
        mf->GetStartOutputDirectory();
      // The test is for a non-null property, not a true one: a property set to OFF would also
      // print " excluded".
      if (mf->GetProperty("EXCLUDE_FROM_ALL")) {
        all += " excluded";
      }
      all += "]";
    }
    // The random temporary names are replaced by fixed marks so that the expected strings can be
    // written out in full.
    plsys::SystemTools::ReplaceString(all, this->Other.c_str(), "<OTHER>");
    plsys::SystemTools::ReplaceString(all, this->Dir.c_str(), "<DIR>");
    return all;
  }

  std::string Other;
};

// "[lib]" before "[after]" shows that the subdirectory's list file runs inside the call, before
// the next command of the calling file. Compare SubdirsWaitsForTheListFile.
TEST_F(DirectoryCommandsTest, AddSubdirectoryConfiguresAtOnce)
{
  EXPECT_EQ(this->Run("add_subdirectory(lib)\nrecord(after)\n"),
            "[lib][after]");
  EXPECT_EQ(this->Children(), "[<DIR>/lib <DIR>/build/lib]");
  EXPECT_TRUE(plsys::SystemTools::FileIsDirectory(this->Bin("lib").c_str()));
  EXPECT_EQ(this->Reported(), "");
}

// EXCLUDE_FROM_ALL may stand before the binary directory. A relative binary directory is taken
// below the build directory, an absolute one as given. With none given, a source inside the tree
// keeps its relative path, so ${DIR}/lib/src goes to build/lib/src. The path lib/../a is collapsed
// to a.
TEST_F(DirectoryCommandsTest, AddSubdirectoryPaths)
{
  this->Run("add_subdirectory(lib EXCLUDE_FROM_ALL bin)\n"
            "add_subdirectory(${OTHER} other_bin)\n"
            "add_subdirectory(${DIR}/lib/src)\n"
            "add_subdirectory(lib/../a ${DIR}/abs)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/lib <DIR>/build/bin excluded]"
                              "[<OTHER> <DIR>/build/other_bin]"
                              "[<DIR>/lib/src <DIR>/build/lib/src]"
                              "[<DIR>/a <DIR>/abs]");
  EXPECT_EQ(this->Reported(), "");
}

TEST_F(DirectoryCommandsTest, AddSubdirectoryErrors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "add_subdirectory()",
      "add_subdirectory called with incorrect number of arguments" },
    { "add_subdirectory(lib a b)",
      "add_subdirectory called with incorrect number of arguments" },
    { "add_subdirectory(missing)",
      "add_subdirectory given source \"missing\" which is not an existing "
      "directory." },
    { "add_subdirectory(${OTHER})",
      "add_subdirectory not given a binary directory but the given source "
      "directory \"<OTHER>\" is not a subdirectory of \"<DIR>\". When "
      "specifying an out-of-tree source a binary directory must be "
      "explicitly specified." },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\nrecord(next)\n");
    std::string reported = Flat(this->Reported());
    // The expected text also holds <DIR>, yet only <OTHER> is put in here: the helpers called
    // above have already replaced the test directory.
    plsys::SystemTools::ReplaceString(reported, this->Other.c_str(),
                                      "<OTHER>");
    EXPECT_NE(reported.find(c.Error), std::string::npos)
      << c.Call << "\n" << reported;
    // The command after the failing one was still run, so these errors do not end the list file.
    EXPECT_EQ(this->Recorded.back(), "[next]");
  }
  // A rejected call must leave no child behind, not even one without a binary directory.
  EXPECT_TRUE(this->LG->GetChildren().empty());
}

// EXCLUDE_FROM_ALL covers the names after it, so b and c are excluded and a is not. For
// ${DIR}/lib/src the binary directory is build/src, the last path component alone, where
// add_subdirectory gives build/lib/src.
TEST_F(DirectoryCommandsTest, SubdirsWaitsForTheListFile)
{
  this->Run("subdirs(a EXCLUDE_FROM_ALL b c)\nsubdirs(${DIR}/lib/src)\n"
            "record(after)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/a <DIR>/build/a]"
                              "[<DIR>/b <DIR>/build/b excluded]"
                              "[<DIR>/c <DIR>/build/c excluded]"
                              "[<DIR>/lib/src <DIR>/build/src]");
  EXPECT_EQ(this->Reported(), "");
  // Run has registered the four children without reading their list files; this call configures
  // them. That makes five records: "[after]" from Run, then one for each child, lib/src last as it
  // was added last.
  this->LG->Configure();
  ASSERT_EQ(this->Recorded.size(), 5u);
  EXPECT_EQ(this->Recorded[0], "[after]");
  EXPECT_EQ(this->Recorded[4], "[lib/src]");
}

// A missing directory does not keep the others from being added. Of several missing names the
// report holds the last one: "gone" is there and "missing" is not.
TEST_F(DirectoryCommandsTest, SubdirsAddsWhatExists)
{
  this->Run("subdirs(missing a gone)\nrecord(next)\n");
  EXPECT_EQ(this->Children(), "[<DIR>/a <DIR>/build/a]");
  std::string reported = Flat(this->Reported());
  EXPECT_NE(reported.find("subdirs Incorrect SUBDIRS command. Directory: "
                          "gone does not exists."),
            std::string::npos)
    << reported;
  EXPECT_EQ(reported.find("missing"), std::string::npos) << reported;
  this->Run("subdirs()\n");
  EXPECT_NE(Flat(this->Reported())
              .find("subdirs called with incorrect number of arguments"),
            std::string::npos);
}

// The argument of enable_testing and those of subdir_depends are accepted without a message.
// include_external_msproject takes two arguments quietly and reports an error for one.
TEST_F(DirectoryCommandsTest, SmallDirectoryCommands)
{
  EXPECT_EQ(this->Run("enable_testing(anything)\nsubdir_depends(a b c)\n"
                      "include_external_msproject(p loc)\nrecord(ok)\n"),
            "[ok]");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_TESTING_ENABLED"), "1");
  EXPECT_EQ(this->Reported(), "");
  this->Run("include_external_msproject(p)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("include_external_msproject INCLUDE_EXTERNAL_MSPROJECT "
                    "called with incorrect number of arguments"),
            std::string::npos);
}

// The list joined with "|", the directory written <DIR>.
std::string Joined(std::vector<std::string> const& list, std::string const& dir)
{
  // The bar follows every item, the last one too, so an empty list gives "" while a list of one
  // empty string gives "|".
  std::string all;
  for (std::string const& item : list) {
    all += item + "|";
  }
  plsys::SystemTools::ReplaceString(all, dir.c_str(), "<DIR>");
  return all;
}

// Only the first word is read as BEFORE or AFTER, so in "BEFORE AFTER x" the word AFTER becomes a
// directory. Names go to the front one at a time and end up reversed: x, then AFTER, then first. A
// newline inside an argument splits it in two, outer blanks are trimmed and a blank argument is
// dropped. A repeated SYSTEM adds no directory, and lib-NOTFOUND and OFF are not made absolute.
TEST_F(DirectoryCommandsTest, IncludeDirectories)
{
  this->Run("include_directories(first)\n"
            "include_directories(BEFORE AFTER x)\n"
            "include_directories(AFTER last a\\\\b//c/)\n"
            "include_directories(SYSTEM s y SYSTEM z)\n"
            "include_directories(\"l1\nl2\" \"  pad \r\" \"  \" "
            "lib-NOTFOUND OFF)\n"
            "include_directories()\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_EQ(Joined(this->MF->GetIncludeDirectories(), this->Dir),
            "<DIR>/x|<DIR>/AFTER|<DIR>/first|<DIR>/last|<DIR>/a/b/c|"
            "<DIR>/s|<DIR>/y|<DIR>/z|<DIR>/l1|<DIR>/l2|<DIR>/pad|"
            "lib-NOTFOUND|OFF|");
  EXPECT_TRUE(this->MF->IsSystemIncludeDirectory((this->Dir + "/s").c_str()));
  EXPECT_TRUE(this->MF->IsSystemIncludeDirectory((this->Dir + "/z").c_str()));
  EXPECT_FALSE(
    this->MF->IsSystemIncludeDirectory((this->Dir + "/last").c_str()));

  // With this variable on, a call without a keyword adds at the front, while an explicit AFTER
  // still adds at the end.
  this->MF->AddDefinition("PLIMO_INCLUDE_DIRECTORIES_BEFORE", "ON");
  this->Run("include_directories(front)\ninclude_directories(AFTER back)\n"
            "include_directories(ok \"\" never)\nrecord(next)\n");
  std::vector<std::string> const& dirs = this->MF->GetIncludeDirectories();
  // In the last call "ok" was added before the empty string was met, and it stays although the
  // call failed; "never", coming after, is not added. An empty string is an error here, unlike the
  // blank one above.
  EXPECT_EQ(dirs.front(), this->Dir + "/ok");
  EXPECT_EQ(dirs[1], this->Dir + "/front");
  EXPECT_EQ(dirs.back(), this->Dir + "/back");
  EXPECT_NE(Flat(this->Reported())
              .find("include_directories given empty-string as include "
                    "directory."),
            std::string::npos);
  EXPECT_EQ(std::find(dirs.begin(), dirs.end(), this->Dir + "/never"),
            dirs.end());
}

// One argument sets the include expression and leaves the complain expression alone; two set both.
// Calls with no argument or with three are errors and change neither, so ^y and ^z remain.
TEST_F(DirectoryCommandsTest, IncludeRegularExpression)
{
  EXPECT_STREQ(this->MF->GetComplainRegularExpression(), "^$");
  this->Run("include_regular_expression(^x)\n");
  EXPECT_STREQ(this->MF->GetIncludeRegularExpression(), "^x");
  EXPECT_STREQ(this->MF->GetComplainRegularExpression(), "^$");
  this->Run("include_regular_expression(^y ^z)\n"
            "include_regular_expression()\ninclude_regular_expression(a b c)\n");
  EXPECT_STREQ(this->MF->GetIncludeRegularExpression(), "^y");
  EXPECT_STREQ(this->MF->GetComplainRegularExpression(), "^z");
  std::string e = Flat(this->Reported());
  EXPECT_NE(e.find("include_regular_expression called with incorrect number "
                   "of arguments"),
            std::string::npos);
}

// The policy decides what becomes of a relative path: OLD and WARN keep "lib" as written, NEW and
// REQUIRED_ALWAYS put the directory before it. WARN and REQUIRED_ALWAYS also give a message. The
// absolute /abs//x/ is tidied to /abs/x under all four.
TEST_F(DirectoryCommandsTest, LinkDirectoriesByPolicy)
{
  struct Case
  {
    plPolicies::PolicyStatus Status;
    const char* Added;
    const char* Message; // a part of the message; "" for none
  };
  Case const cases[] = {
    { plPolicies::OLD, "lib", "" },
    { plPolicies::WARN, "lib",
      "This command specifies the relative path lib as a link directory." },
    { plPolicies::NEW, "<DIR>/lib", "" },
    { plPolicies::REQUIRED_ALWAYS, "<DIR>/lib",
      "This command specifies the relative path lib as a link directory." },
  };
  for (Case const& c : cases) {
    // Link directories pile up in the makefile, so every case gets a fresh fixture. The first pass
    // tears down the one the framework set up, and the framework tears down the last one.
    this->TearDown();
    this->SetUp();
    this->MF->SetPolicy(plPolicies::PLP0015, c.Status);
    this->Run("link_directories(lib /abs//x/)\nlink_directories()\n");
    EXPECT_EQ(Joined(this->MF->GetLinkDirectories(), this->Dir),
              std::string(c.Added) + "|/abs/x|");
    std::string e = Flat(this->Reported());
    // An empty Message demands an empty report, not just a report without the text.
    if (*c.Message) {
      EXPECT_NE(e.find(c.Message), std::string::npos) << e;
    } else {
      EXPECT_EQ(e, "");
    }
  }
}

TEST_F(DirectoryCommandsTest, DefinitionsAndLinkLibraries)
{
  this->Run("add_definitions(-DA -DB=1 -Wall)\nremove_definitions(-DA)\n"
            "remove_definitions()\n"
            "link_libraries(a debug b optimized c)\n"
            "link_libraries(debug optimized)\n"
            "link_libraries()\n");
  EXPECT_EQ(this->Reported(), "");
  // A -D argument is kept as a definition in this property, without its -D, and -DA is gone again
  // through remove_definitions. What does not have that form, such as -Wall, stays in the flags.
  EXPECT_STREQ(this->MF->GetProperty("COMPILE_DEFINITIONS"), "B=1");
  std::string flags = this->MF->GetDefineFlags();
  EXPECT_NE(flags.find("-Wall"), std::string::npos);
  EXPECT_EQ(flags.find("-D"), std::string::npos);
  std::string libs;
  for (auto const& lib : this->MF->GetLinkLibraries()) {
    libs += lib.first + ":" + std::to_string(lib.second) + " ";
  }
  // The number is the library's type: 0 for a plain name, 1 after debug, 2 after optimized. A
  // keyword takes the next word as a library whatever it is, so "debug optimized" links a library
  // called optimized for debug.
  EXPECT_EQ(libs, "a:0 b:1 c:2 optimized:1 ");
  this->Run("link_libraries(x debug)\nlink_libraries(optimized)\n");
  std::string e = Flat(this->Reported());
  EXPECT_NE(e.find("link_libraries The \"debug\" argument must be followed "
                   "by a library"),
            std::string::npos);
  EXPECT_NE(e.find("link_libraries The \"optimized\" argument must be "
                   "followed by a library"),
            std::string::npos);
  // x was added before the dangling "debug" was found, and the failed call does not take it back.
  EXPECT_EQ(this->MF->GetLinkLibraries().back().first, "x");
}

TEST_F(DirectoryCommandsTest, AuxSourceDirectory)
{
  for (const char* f : { "a.c", "b.h", "c.cxx", "d.CPP", ".hidden.c", ".c",
                         "noext" }) {
    this->Write(std::string("lib/") + f, "\n");
  }
  this->Run("aux_source_directory(lib S)\n"
            "set(T x.c)\naux_source_directory(${DIR}/lib T)\n"
            "aux_source_directory(missing U)\n");
  EXPECT_EQ(this->Reported(), "");
  // The listing order is the system's: compare as sets.
  std::vector<std::string> s;
  plSystemTools::ExpandListArgument(this->MF->GetDefinition("S"), s);
  std::sort(s.begin(), s.end());
  // Left out are b.h, noext, d.CPP, as the extension's case counts, and .c, which has no name
  // before its extension. The directory prefix is the argument as written, so these entries are
  // relative.
  EXPECT_EQ(Joined(s, this->Dir), "lib/.hidden.c|lib/a.c|lib/c.cxx|");
  std::string t = this->MF->GetDefinition("T");
  // The files are appended to what T held. As their order is not fixed, the check stops at the
  // first character after the semicolon, the leading slash of an absolute path.
  EXPECT_EQ(t.substr(0, 5), "x.c;" + this->Dir.substr(0, 1));
  // A directory that does not exist still defines the variable, as an empty string: EXPECT_STREQ
  // would fail on a null pointer.
  EXPECT_STREQ(this->MF->GetDefinition("U"), "");
  EXPECT_EQ(Joined(this->MF->GetAuxSourceDirectories(), this->Dir),
            "lib|<DIR>/lib|missing|");
  // The command also makes a source file entry for what it finds, with ABSTRACT set to "0".
  plSourceFile* sf = this->MF->GetSource("lib/a.c");
  ASSERT_NE(sf, nullptr);
  EXPECT_STREQ(sf->GetProperty("ABSTRACT"), "0");
  this->Run("aux_source_directory(lib)\n");
  EXPECT_NE(Flat(this->Reported())
              .find("aux_source_directory called with incorrect number of "
                    "arguments"),
            std::string::npos);
}

TEST_F(DirectoryCommandsTest, SourceGroups)
{
  this->Run("source_group(Headers)\n"
            "source_group(Old \\\\.h$)\n"
            "source_group(Long FILES)\n"
            "source_group(G REGULAR_EXPRESSION r1 REGULAR_EXPRESSION r2 "
            "FILES sub/../a.c ${DIR}/b.c)\n"
            "source_group(\"\\\\outer\\\\\\\\inner\\\\\" FILES in.c)\n"
            "set(SOURCE_GROUP_DELIMITER \"/|\")\n"
            "source_group(a//b/ FILES ab.c)\nsource_group(a/b|c)\n");
  EXPECT_EQ(this->Reported(), "");
  plSourceGroup* old = this->MF->GetSourceGroup({ "Old" });
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->MatchesRegex("y.h"));
  EXPECT_FALSE(old->MatchesRegex("y.c"));
  plSourceGroup* g = this->MF->GetSourceGroup({ "G" });
  ASSERT_NE(g, nullptr);
  // A second REGULAR_EXPRESSION replaces the first instead of adding to it.
  EXPECT_TRUE(g->MatchesRegex("r2"));
  EXPECT_FALSE(g->MatchesRegex("r1"));
  EXPECT_TRUE(g->MatchesFiles((this->Dir + "/a.c").c_str()));
  EXPECT_TRUE(g->MatchesFiles((this->Dir + "/b.c").c_str()));
  plSourceGroup* inner = this->MF->GetSourceGroup({ "outer", "inner" });
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->MatchesFiles((this->Dir + "/in.c").c_str()));
  // Every character of SOURCE_GROUP_DELIMITER separates on its own: a//b/ gives a and b, and a/b|c
  // gives a, b and c.
  ASSERT_NE(this->MF->GetSourceGroup({ "a", "b" }), nullptr);
  EXPECT_TRUE(this->MF->GetSourceGroup({ "a", "b" })
                ->MatchesFiles((this->Dir + "/ab.c").c_str()));
  EXPECT_NE(this->MF->GetSourceGroup({ "a", "b", "c" }), nullptr);
  EXPECT_NE(this->MF->GetSourceGroup({ "Long" }), nullptr);
}

TEST_F(DirectoryCommandsTest, SourceGroupErrorsAndTokens)
{
  this->Run("source_group()\n"
            "source_group(H a.c b.c)\n"
            // Two arguments, but the second is a keyword, not the older
            // form's expression.
            "source_group(R REGULAR_EXPRESSION)\n"
            "source_group(F FILES a.c REGULAR_EXPRESSION r b.c)\n");
  // All four calls are checked in one report, as a failing source_group does not stop the ones
  // after it.
  std::string e = Flat(this->Reported());
  for (const char* text :
       { "source_group called with incorrect number of arguments",
         "source_group Unknown argument \"a.c\". Perhaps the FILES keyword "
         "is missing.",
         "source_group REGULAR_EXPRESSION argument given without a regex.",
         "source_group Unknown argument \"b.c\"." }) {
    EXPECT_NE(e.find(text), std::string::npos) << text << "\n" << e;
  }
  // F exists with a.c even though the call failed.
  EXPECT_TRUE(this->MF->GetSourceGroup({ "F" })->MatchesFiles(
    (this->Dir + "/a.c").c_str()));

  typedef std::vector<std::string> V;
  // The parentheses around the expected value keep the preprocessor from taking the comma inside
  // the braces for a separator of macro arguments.
  EXPECT_EQ(tokenize("outer\\inner", "\\"), (V{ "outer", "inner" }));
  // Leading, trailing and doubled separators make no empty tokens.
  EXPECT_EQ(tokenize("\\outer\\\\inner\\", "\\"), (V{ "outer", "inner" }));
  EXPECT_EQ(tokenize("a//b/", "/"), (V{ "a", "b" }));
  EXPECT_EQ(tokenize("a/b|c", "/|"), (V{ "a", "b", "c" }));
  EXPECT_EQ(tokenize("a/b", ""), (V{ "a/b" }));
  // When no token is found the result is one empty string, not an empty list, both for empty text
  // and for text of separators alone.
  EXPECT_EQ(tokenize("", "\\"), (V{ "" }));
  EXPECT_EQ(tokenize("\\\\", "\\"), (V{ "" }));
}

} // namespace
