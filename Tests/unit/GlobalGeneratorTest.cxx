// Configure and generate of whole trees with a Makefile-like generator:
// progress, the NOTFOUND report, missing list files, the object path limit,
// project lookups, language enabling for NONE and the reserved targets.
#include "GeneratorTestTree.h"

#include "Generators/plTargetExport.h"
#include "Model/plCustomCommand.h"
#include "Model/plTarget.h"

#include <cmath>
#include <cstring>

namespace {

// The base generator's names with a make-program module, so that the
// languages of project() can be enabled.
class PlainNamesGenerator : public plGlobalGenerator
{
public:
  PlainNamesGenerator()
  {
    // FindMakeProgram reports a generator implementation error while this name is unset, as
    // EnableLanguageFailures checks, so a base generator that is to configure a tree needs it from
    // the start.
    this->FindMakeProgramFile = "PlimoUnixFindMake.plimo";
  }
};

// Drives whole trees from list file text. The four commands added here let a list file make
// targets, links and include directories with no language enabled. The tests then read the result
// from the recorded messages, progress and reports, or straight from the generator. Recorded
// output and error flags carry over from one Configure to the next, so a test that configures
// repeatedly clears what it is about to compare.
class GlobalGeneratorTest : public GeneratorTree
{
protected:
  // The commands index their arguments without a check: target needs two, link at least one and
  // incdir one. They return true in every case, so target with an unknown kind adds nothing and
  // reports nothing.
  void SetUp() override
  {
    GeneratorTree::SetUp();
    // target(KIND NAME), link(TARGET LIB...), incdir(DIR), enable(LANG...)
    this->AddCommand("target", [](TestCommand& c, auto const& args, auto&) {
      // The position of a name is cast to plTarget::TargetType, so the order must follow the
      // enumerators. STATIC, at index 1, becomes TargetType(1).
      static const char* const kinds[] = { "EXECUTABLE", "STATIC", "SHARED",
                                           "MODULE", "UTILITY" };
      for (int k = 0; k < 5; ++k) {
        if (args[0] == kinds[k]) {
          c.GetMakefile()->AddNewTarget(plTarget::TargetType(k),
                                        args[1].c_str());
        }
      }
      return true;
    });
    this->AddCommand("link", [](TestCommand& c, auto const& args, auto&) {
      // Argument 0 is the target, so link(a x y) makes two calls, one for x and one for y.
      for (std::size_t i = 1; i < args.size(); ++i) {
        c.GetMakefile()->AddLinkLibraryForTarget(
          args[0].c_str(), args[i].c_str(), plTarget::GENERAL);
      }
      return true;
    });
    this->AddCommand("incdir", [](TestCommand& c, auto const& args, auto&) {
      c.GetMakefile()->AddIncludeDirectory(args[0].c_str());
      return true;
    });
    this->AddCommand("enable", [](TestCommand& c, auto const& args, auto&) {
      // The whole argument list is handed on, even when it is empty. EnableLanguageFailures uses
      // enable() to reach that case.
      c.GetMakefile()->EnableLanguage(args);
      return true;
    });
  }
  // Picks the fractions reported with the text "Configuring", in order. ProgressText and
  // ProgressFraction are parallel, so a test must clear both together or the indices no longer
  // match.
  std::vector<float> ConfiguringFractions() const
  {
    std::vector<float> f;
    for (std::size_t i = 0; i < this->ProgressText.size(); ++i) {
      if (this->ProgressText[i] == "Configuring") {
        f.push_back(this->ProgressFraction[i]);
      }
    }
    return f;
  }
  // The words of the reserved target's command line in the top directory.
  std::string Line(const char* name)
  {
    auto& targets = this->Top()->GetTargets();
    auto i = targets.find(name);
    if (i == targets.end()) {
      return "<none>";
    }
    std::vector<plCustomCommand>& cmds = i->second.GetPostBuildCommands();
    std::string words;
    const char* sep = "";
    for (plCustomCommandLine const& line : cmds[0].GetCommandLines()) {
      for (std::string const& w : line) {
        // The separator is empty just for the first word. An empty first word therefore still
        // leaves a space before the second: "" and "-H" give " -H", which ReservedTargetVariants
        // expects for edit_cache.
        words += sep + w;
        sep = " ";
      }
    }
    return this->Norm(words);
  }
};

TEST_F(GlobalGeneratorTest, ProgressOfFirstAndLaterConfigures)
{
  this->WriteFile("src/PlimoLists.txt",
              "add_subdirectory(a)\nadd_subdirectory(b)\nadd_subdirectory(c)\n");
  for (const char* d : { "a", "b", "c" }) {
    this->WriteFile(std::string("src/") + d + "/PlimoLists.txt", "");
  }
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  std::vector<float> f = this->ConfiguringFractions();
  // Three reports come while the subdirectories are added, and four more, one for each directory
  // including the top one, fill the last tenth.
  ASSERT_EQ(f.size(), 7u);
  float p = 0;
  // With no stored directory count the total is unknown, so each step covers a thirtieth of what
  // is left: 1/30 = 0.0333, then 0.0333 + 0.9667/30 = 0.0656, then 0.0967. The value grows but
  // never reaches 1.
  for (int i = 0; i < 3; ++i) {
    p += (1 - p) / 30;
    EXPECT_FLOAT_EQ(f[i], p) << i;
  }
  EXPECT_NEAR(f[1], 0.0656f, 0.0001f);
  // The count is known by now, so the last tenth is split evenly over four directories: 0.925,
  // 0.95, 0.975 and 1.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(f[3 + i], 0.9f + 0.1f * float(i + 1) / 4) << i;
  }
  // The top directory counts too, which makes four. The number is kept in the cache as the
  // estimate for the next configure.
  EXPECT_STREQ(this->Plimo->GetCacheDefinition(
                 "PLIMO_NUMBER_OF_LOCAL_GENERATORS"),
               "4");
  EXPECT_EQ(this->Reports.back(), "Configuring done");

  // A rerun of a tree that had 10 directories.
  this->Plimo->AddCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS", "10", "",
                             plCacheManager::INTERNAL);
  // The recorded progress keeps growing over configures, so without this f[0] would still be a
  // value of the first run.
  this->ProgressText.clear();
  this->ProgressFraction.clear();
  ASSERT_EQ(this->Configure(), 0);
  f = this->ConfiguringFractions();
  // With a stored count the fraction is 0.9 times the directories known so far over that count.
  // The top and a make two, so 0.9 * 2 / 10 = 0.18, and b and c bring it to 0.27 and 0.36.
  EXPECT_FLOAT_EQ(f[0], 0.18f);
  EXPECT_FLOAT_EQ(f[1], 0.27f);
  EXPECT_FLOAT_EQ(f[2], 0.36f);

  // A stored count of 0 gives the cap at once.
  this->Plimo->AddCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS", "0", "",
                             plCacheManager::INTERNAL);
  this->ProgressText.clear();
  this->ProgressFraction.clear();
  ASSERT_EQ(this->Configure(), 0);
  EXPECT_FLOAT_EQ(this->ConfiguringFractions()[0], 0.9f);
}

TEST_F(GlobalGeneratorTest, TrialBuildsCreepTowardsTheCap)
{
  // TryCompile is given the top makefile, which exists once the tree has been configured.
  ASSERT_EQ(this->Configure(), 0);
  plCacheManager* cache = this->Plimo->GetCacheManager();
  // Configure has just stored both entries. Without the count the progress creeps again as on a
  // first run, and without the make program each trial build fails with 1 before a tool is
  // started.
  cache->RemoveCacheEntry("PLIMO_NUMBER_OF_LOCAL_GENERATORS");
  cache->RemoveCacheEntry("PLIMO_MAKE_PROGRAM");
  this->ProgressText.clear();
  this->ProgressFraction.clear();
  std::string out;
  // No build tool known: reported, nothing runs.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(this->Generator->TryCompile(this->Source.c_str(),
                                          this->Binary.c_str(), "P", nullptr,
                                          false, &out, this->Top()),
              1);
  }
  // After n steps the value is 1 - (29/30)^n, which passes 0.95 at step 89. The 200 rounds
  // therefore go well beyond the point where the cap takes hold.
  std::vector<float> f = this->ConfiguringFractions();
  EXPECT_NEAR(f[0], 1.0f / 30, 1e-6);
  EXPECT_NEAR(f[1], 0.0656f, 0.0001f);
  EXPECT_FLOAT_EQ(f.back(), 0.95f);
  EXPECT_NE(this->AllMessages().find(
              "Generator cannot find the appropriate make command."),
            std::string::npos);
  EXPECT_EQ(out, "");
}

TEST_F(GlobalGeneratorTest, NotFoundReport)
{
  // The plain words NOTFOUND and -NOTFOUND name no variable and stay out of the report, while
  // A-NOTFOUND is reported as A. ADV_LIB-NOTFOUND is merely set and not linked, so it is not
  // reported either.
  this->WriteFile("src/PlimoLists.txt",
              "target(EXECUTABLE a)\n"
              "link(a ZLIB_LIBRARY-NOTFOUND NOTFOUND -NOTFOUND A-NOTFOUND)\n"
              "set(ADV_LIB-NOTFOUND 1)\n"
              "add_subdirectory(sub)\n");
  this->WriteFile("src/sub/PlimoLists.txt",
              "target(STATIC b)\nlink(b ZLIB_LIBRARY-NOTFOUND ADV-NOTFOUND)\n"
              "incdir(ZLIB_INCLUDE_DIR-NOTFOUND)\n");
  // ADV needs a cache entry because the ADVANCED property lives there, and it is what adds
  // "(ADVANCED)" to the report. The other names have no entry and are reported without a suffix.
  this->Plimo->AddCacheEntry("ADV", "ADV-NOTFOUND", "",
                             plCacheManager::FILEPATH);
  this->Plimo->GetCacheManager()->GetCacheIterator("ADV").SetProperty(
    "ADVANCED", "1");
  // The failure comes after the whole tree has been read: the one report below holds uses from
  // both src and src/sub.
  EXPECT_EQ(this->Configure(), -1);
  std::string src = this->Source;
  // There is one entry for each variable, sorted by name and not by order of use, with a line for
  // each place that uses it. ZLIB_LIBRARY is linked by both a and b and so has two lines.
  EXPECT_EQ(this->Norm(this->AllMessages()),
            "Plimo Error: The following variables are used in this project, "
            "but they are set to NOTFOUND.\nPlease set them or make sure they "
            "are set and tested correctly in the Plimo files:\n"
            "A\n    linked by target \"a\" in directory <DIR>/src\n"
            "ADV (ADVANCED)\n    linked by target \"b\" in directory "
            "<DIR>/src/sub\n"
            "ZLIB_INCLUDE_DIR\n   used as include directory in directory "
            "<DIR>/src/sub\n"
            "ZLIB_LIBRARY\n    linked by target \"a\" in directory <DIR>/src"
            "\n    linked by target \"b\" in directory <DIR>/src/sub\n\n");
  EXPECT_EQ(this->Reports.back(), "Configuring incomplete, errors occurred!");
}

TEST_F(GlobalGeneratorTest, MissingListFileFollowsPLP0014)
{
  // The two directories differ: "none" exists without a list file, while "dir" holds a directory
  // under the list file's name.
  plsys::SystemTools::MakeDirectory((this->Source + "/none").c_str());
  plsys::SystemTools::MakeDirectory((this->Source + "/dir/PlimoLists.txt").c_str());
  struct Case
  {
    const char* Policy;
    int Result;
    const char* Expected;
  };
  // Version 2.6 leaves the policy unset, which warns and succeeds, and 2.8 turns the same tree
  // into an error. The third string closes the first command early, so the text becomes
  // plimo_minimum_required(VERSION 2.6), then plimo_policy(SET PLP0014 OLD), and nothing is
  // reported.
  Case const cases[] = {
    { "2.6", 0,
      "Plimo Warning (dev) at PlimoLists.txt:2 (add_subdirectory):\n"
      "  The source directory\n\n    <DIR>/src/none\n\n"
      "  does not contain a PlimoLists.txt file.\n\n"
      "  Plimo does not support this case but it used to work accidentally "
      "and is\n  being allowed for compatibility.\n\n  Policy PLP0014 is "
      "not set:" },
    { "2.8", -1,
      "Plimo Error at PlimoLists.txt:2 (add_subdirectory):\n"
      "  The source directory\n\n    <DIR>/src/none\n\n"
      "  does not contain a PlimoLists.txt file.\n\n\n" },
    { "2.6)\nplimo_policy(SET PLP0014 OLD", 0, "" },
  };
  for (Case const& c : cases) {
    this->WriteFile("src/PlimoLists.txt", std::string("plimo_minimum_required(VERSION ") +
                                        c.Policy + ")\nadd_subdirectory(none)\n");
    // The third case expects a silent 0 right after the one that fails, so neither messages nor
    // error flags may carry over.
    this->Messages.clear();
    plSystemTools::ResetErrorFlags();
    EXPECT_EQ(this->Configure(), c.Result) << c.Policy;
    std::string all = this->Norm(this->AllMessages());
    // Just the start is compared, because the warning goes on with the policy's own text after
    // "not set:". An empty expectation matches any start, which is why the full text is compared
    // again below for that case.
    EXPECT_EQ(all.substr(0, strlen(c.Expected)), c.Expected) << c.Policy;
    if (!*c.Expected) {
      EXPECT_EQ(all, "");
    }
    // The directory is still configured, as empty.
    EXPECT_EQ(this->Generator->GetLocalGenerators().size(), 2u);
  }
  // A list file that is a directory is there but cannot be read.
  this->WriteFile("src/PlimoLists.txt", "add_subdirectory(dir)\n");
  // The 2.6 and 2.8 cases are about a file that is absent. Here no policy is set at all and the
  // result is still an error, not the compatibility warning.
  this->Messages.clear();
  plSystemTools::ResetErrorFlags();
  EXPECT_EQ(this->Configure(), -1);
  EXPECT_EQ(this->Norm(this->AllMessages()),
            "Plimo Error at PlimoLists.txt:1 (add_subdirectory):\n"
            "  The source directory\n\n    <DIR>/src/dir\n\n"
            "  holds a PlimoLists.txt that is a directory.\n\n\n");
}

TEST_F(GlobalGeneratorTest, ObjectPathLimit)
{
  struct Case
  {
    const char* Value;
    unsigned int Limit;
    const char* Warning;
  };
  // The limit falls back to 1000 when the variable is unset, empty, below 128 or does not start
  // with a positive number. 128 itself is accepted, and text after the digits is ignored, so
  // "4096abc" gives 4096.
  Case const cases[] = {
    { nullptr, 1000, "" },
    { "", 1000, "" },
    { "128", 128, "" },
    { "4096abc", 4096, "" },
    { "127", 1000,
      "PLIMO_OBJECT_PATH_MAX is set to 127, which is less than the minimum "
      "of 128.  The value will be ignored." },
    { "abc", 1000,
      "PLIMO_OBJECT_PATH_MAX is set to \"abc\", which fails to parse as a "
      "positive integer.  The value will be ignored." },
    { "-5", 1000,
      "PLIMO_OBJECT_PATH_MAX is set to \"-5\", which fails to parse as a "
      "positive integer.  The value will be ignored." },
  };
  for (Case const& c : cases) {
    std::string text = "plimo_minimum_required(VERSION 2.8)\n";
    // A null value leaves the variable undefined, while "" defines it as empty. Both must give the
    // default without a warning.
    if (c.Value) {
      text += std::string("set(PLIMO_OBJECT_PATH_MAX \"") + c.Value + "\")\n";
    }
    this->WriteFile("src/PlimoLists.txt", text);
    this->Messages.clear();
    ASSERT_EQ(this->Configure(), 0);
    plLocalGenerator* lg = this->Generator->GetLocalGenerators()[0].get();
    EXPECT_EQ(lg->GetObjectPathLimit(), c.Limit) << c.Value;
    // Both sides are flattened because a reported message is wrapped and indented. An empty
    // warning is found in any text, so the cases without one also compare the whole text below.
    EXPECT_NE(FlatMessage(this->AllMessages()).find(FlatMessage(c.Warning)),
              std::string::npos)
      << c.Value << ": " << this->AllMessages();
    if (!*c.Warning) {
      EXPECT_EQ(this->AllMessages(), "");
    }
  }
}

TEST_F(GlobalGeneratorTest, SubdirectoryOrderAndCurrentGenerator)
{
  // Records the directory of the generator that is current while the list file runs, and checks
  // that it belongs to the makefile executing the command.
  this->AddCommand("where", [this](TestCommand& c, auto const&, auto&) {
    plLocalGenerator* current = this->Generator->GetCurrentLocalGenerator();
    this->Messages.push_back(
      std::string("in ") + current->GetMakefile()->GetCurrentDirectory());
    EXPECT_EQ(current->GetMakefile(), c.GetMakefile());
    return true;
  });
  this->WriteFile("src/PlimoLists.txt",
              "subdirs(old)\nadd_subdirectory(a)\nwhere()\n");
  this->WriteFile("src/old/PlimoLists.txt", "where()\n");
  this->WriteFile("src/a/PlimoLists.txt", "where()\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // add_subdirectory configures its directory on the spot, while subdirs waits until the parent's
  // list file is done. So old comes last although it is named first.
  EXPECT_EQ(this->Norm(this->AllMessages()),
            "in <DIR>/src/a\nin <DIR>/src\nin <DIR>/src/old\n");
  // The current generator is set just while a directory is being configured, so it must not be
  // used after Configure.
  EXPECT_EQ(this->Generator->GetCurrentLocalGenerator(), nullptr);
}

TEST_F(GlobalGeneratorTest, ProjectsAndLookups)
{
  this->WriteFile("src/PlimoLists.txt",
              "project(X)\ntarget(UTILITY t)\nadd_subdirectory(y)\n");
  this->WriteFile("src/y/PlimoLists.txt",
              "project(Y)\ntarget(UTILITY t)\nadd_subdirectory(x)\n"
              "add_subdirectory(y2)\n");
  this->WriteFile("src/y/x/PlimoLists.txt", "project(X)\n");
  this->WriteFile("src/y/y2/PlimoLists.txt", "project(Y)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // The generators stand in the order in which their directories were added: 0 is src, 1 is y, 2
  // is y/x and 3 is y/y2.
  auto const& lgs = this->Generator->GetLocalGenerators();
  plGlobalGenerator::ProjectMapType& pm = this->Generator->GetProjectMap();
  ASSERT_EQ(pm.size(), 2u);
  // y/x reads X, Y, X walking up: listed twice under X.
  std::vector<plLocalGenerator*> x = { lgs[0].get(), lgs[1].get(),
                                       lgs[2].get(), lgs[2].get(),
                                       lgs[3].get() };
  // Equal names in a row count once: y/y2 reads Y, Y, X walking up and is listed once under Y. For
  // y/x the two X are split by Y, hence its double entry.
  std::vector<plLocalGenerator*> y = { lgs[1].get(), lgs[2].get(),
                                       lgs[3].get() };
  EXPECT_EQ(pm["X"], x);
  EXPECT_EQ(pm["Y"], y);

  // The table holds the last target of a name; a project the first.
  EXPECT_EQ(this->Generator->FindTarget(nullptr, "t"),
            &lgs[1]->GetMakefile()->GetTargets().find("t")->second);
  EXPECT_EQ(this->Generator->FindTarget("X", "t"),
            &lgs[0]->GetMakefile()->GetTargets().find("t")->second);
  // Asking for an unknown project changes the map: the lookup leaves an empty entry for Z behind.
  // pm is a reference and shows it, so the size had to be checked before this call.
  EXPECT_EQ(this->Generator->FindTarget("Z", "t"), nullptr);
  EXPECT_EQ(pm.count("Z"), 1u);
  EXPECT_TRUE(pm["Z"].empty());

  std::string yDir = this->Source + "/y";
  // The directory is compared as a plain string, so a trailing slash is enough to miss the match.
  EXPECT_EQ(this->Generator->FindLocalGenerator(yDir.c_str()), lgs[1].get());
  EXPECT_EQ(this->Generator->FindLocalGenerator((yDir + "/").c_str()),
            nullptr);

  // An export set exists from its first accepted target on. Calls with an empty set name or a null
  // target are dropped and do not create the set, and empty or null install components are dropped
  // too.
  EXPECT_EQ(this->Generator->GetExportSet("none"), nullptr);
  this->Generator->AddInstallComponent("");
  this->Generator->AddInstallComponent(nullptr);
  EXPECT_TRUE(this->Generator->GetInstallComponents()->empty());
  plTarget* t = this->Generator->FindTarget(nullptr, "t");
  this->Generator->AddTargetToExports("", t, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  this->Generator->AddTargetToExports("s", nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  EXPECT_EQ(this->Generator->GetExportSet("s"), nullptr);
  this->Generator->AddTargetToExports("s", t, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(this->Generator->GetExportSet("s"), nullptr);
  EXPECT_EQ((*this->Generator->GetExportSet("s"))[0]->Target, t);
}

TEST_F(GlobalGeneratorTest, ExcludedDirectoriesAndDefaultTargets)
{
  // top lies in the root and links needed, which lies in the excluded directory. other is in the
  // same directory, but no target links it.
  this->WriteFile("src/PlimoLists.txt",
              "target(STATIC top)\nlink(top needed)\n"
              "add_subdirectory(ex EXCLUDE_FROM_ALL)\n");
  this->WriteFile("src/ex/PlimoLists.txt",
              "target(STATIC needed)\ntarget(STATIC other)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  auto const& lgs = this->Generator->GetLocalGenerators();
  auto const& map = this->Generator->GetLocalGeneratorToTargetMap();
  // A generator that has no entry in the map gives an empty set instead of a failure.
  auto name_set = [&](plLocalGenerator* lg) {
    std::set<std::string> names;
    auto i = map.find(lg);
    if (i != map.end()) {
      for (plTarget* t : i->second) {
        names.insert(t->GetName());
      }
    }
    return names;
  };
  // Excluding a directory removes its targets from the root's list unless something there depends
  // on them: needed comes in through top, other stays out. Seen from its own directory the
  // exclusion does not apply, and both are listed.
  EXPECT_EQ(name_set(lgs[0].get()), (std::set<std::string>{ "needed", "top" }));
  EXPECT_EQ(name_set(lgs[1].get()),
            (std::set<std::string>{ "needed", "other" }));
  // Exclusion is relative to the root that is passed first: ex is excluded from src but not from
  // itself.
  EXPECT_TRUE(this->Generator->IsExcluded(lgs[0].get(), lgs[1].get()));
  EXPECT_FALSE(this->Generator->IsExcluded(lgs[1].get(), lgs[1].get()));
}

TEST_F(GlobalGeneratorTest, EnableLanguageNone)
{
  this->WriteFile("src/PlimoLists.txt", "project(P NONE)\nenable(NONE)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  plMakefile* mf = this->Top();
  // NONE brings no compiler, yet the platform is set up: the system name, the library suffix and
  // the per-build system file are there as for a real language.
  EXPECT_TRUE(mf->IsOn("RUN_CONFIGURE"));
  EXPECT_EQ(std::string(mf->GetSafeDefinition("PLIMO_PLATFORM_ROOT_BIN")),
            this->Binary + "/PlimoFiles");
  EXPECT_TRUE(mf->IsOn("UNIX"));
  EXPECT_STREQ(mf->GetDefinition("PLIMO_SYSTEM_NAME"), "Linux");
  EXPECT_STREQ(mf->GetDefinition("PLIMO_SHARED_LIBRARY_SUFFIX"), ".so");
  EXPECT_TRUE(plsys::SystemTools::FileExists(
    (this->Binary + "/PlimoFiles/PlimoSystem.plimo").c_str()));
  // The make program is found and cached.
  const char* make = this->Plimo->GetCacheDefinition("PLIMO_MAKE_PROGRAM");
  ASSERT_NE(make, nullptr);
  EXPECT_TRUE(plsys::SystemTools::FileExists(make));
  EXPECT_STREQ(this->Plimo->GetCacheDefinition("PLIMO_BUILD_TOOL"), make);
  EXPECT_STREQ(this->Plimo->GetCacheDefinition("PLIMO_INSTALL_PREFIX"),
               "/usr/local");

  std::vector<std::string> langs;
  this->Generator->GetEnabledLanguages(langs);
  // Both project() and enable() ask for NONE, but it is recorded once.
  EXPECT_EQ(langs, std::vector<std::string>{ "NONE" });
  EXPECT_EQ(this->Generator->GetLinkerPreference("NONE"), 0);
  EXPECT_EQ(this->Generator->GetLanguageFromExtension(".c"), nullptr);
  this->Generator->ClearEnabledLanguages();
  langs.clear();
  this->Generator->GetEnabledLanguages(langs);
  EXPECT_TRUE(langs.empty());

  // A second configure of the tree reads the per-build system file.
  this->WriteFile("src/PlimoLists.txt", "enable(NONE)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // The definition shows that the system file in the build tree was loaded in this run, although
  // the list file no longer calls project().
  EXPECT_STREQ(this->Top()->GetDefinition("PLIMO_SYSTEM_LOADED"), "1");
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
}

TEST_F(GlobalGeneratorTest, EnableLanguageFailures)
{
  // An empty list; then modules that find no build tool and no
  // system-specific module.
  std::string mods = this->Dir + "/mods";
  // An empty module takes the place of the one that searches for the build tool, so nothing sets
  // PLIMO_MAKE_PROGRAM.
  this->WriteFile("mods/PlimoUnixFindMake.plimo", "");
  this->WriteFile("src/PlimoLists.txt", "enable()\nrecord(not reached)\n");
  // The error is fatal and stops the list file, so the record command after it adds no message and
  // the comparison below can be exact.
  this->Configure();
  EXPECT_EQ(this->AllMessages(),
            "Plimo Error: EnableLanguage must have a lang specified!\n");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());

  this->WriteFile("src/PlimoLists.txt",
              "set(PLIMO_MODULE_PATH \"" + mods + "\")\n"
              "project(P NONE)\nenable(NONE)\n");
  // A program cached by the first configure would be used without a search and hide the error.
  this->Plimo->GetCacheManager()->RemoveCacheEntry("PLIMO_MAKE_PROGRAM");
  plSystemTools::ResetErrorFlags();
  this->Messages.clear();
  this->Configure();
  std::string e = this->AllMessages();
  EXPECT_NE(e.find("Plimo Error: Plimo was unable to find a build program "
                   "corresponding to \"Test Makefiles\".  PLIMO_MAKE_PROGRAM "
                   "is not set.  You probably need to select a different "
                   "build tool."),
            std::string::npos)
    << e;
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());

  // This generator lives on the stack and is not given to the Plimo instance with
  // SetGlobalGenerator. It just borrows the instance so that it can report.
  plGlobalGenerator plain;
  plain.SetPlimoInstance(this->Plimo.get());
  plSystemTools::ResetErrorFlags();
  this->Messages.clear();
  // The program is defined here, and the report still comes: a generator without a module name is
  // refused whether or not a program is known.
  this->Top()->AddDefinition("PLIMO_MAKE_PROGRAM", "/usr/bin/make");
  plain.FindMakeProgram(this->Top());
  EXPECT_EQ(this->AllMessages(), "Plimo Error: Generator implementation error, all "
                            "generators must specify "
                            "this->FindMakeProgramFile\n");
}

TEST_F(GlobalGeneratorTest, MakeProgramPaths)
{
  ASSERT_EQ(this->Configure(), 0);
  plMakefile* mf = this->Top();
  this->WriteFile("opt/my tools/make", "");
  std::string spaced = this->Dir + "/opt/my tools/make";
  mf->AddCacheDefinition("PLIMO_MAKE_PROGRAM", spaced.c_str(), "make program",
                         plCacheManager::FILEPATH);
  this->Generator->FindMakeProgram(mf);
  // Only the directory takes the short form, which is the path here.
  EXPECT_EQ(std::string(this->Plimo->GetCacheDefinition("PLIMO_MAKE_PROGRAM")),
            spaced);
  // xcodebuild is recognised by its name in the path and replaced by the plimoxbuild that stands
  // beside plimo.
  mf->AddCacheDefinition("PLIMO_MAKE_PROGRAM", "/x/xcodebuild", "",
                         plCacheManager::FILEPATH);
  this->Generator->FindMakeProgram(mf);
  EXPECT_EQ(
    this->Norm(this->Plimo->GetCacheDefinition("PLIMO_MAKE_PROGRAM")),
    "<DIR>/bin/plimoxbuild");

  // The qualified call runs the base class's version even if the test generator overrides it. The
  // first flag adds -i, and the target follows it.
  EXPECT_EQ(this->Generator->plGlobalGenerator::GenerateBuildCommand(
              "/usr/bin/make", "P", nullptr, "all", nullptr, true, false),
            "/usr/bin/make -i all");
  // Blanks in the program path are escaped. Null arguments add nothing, but an empty options
  // string and an empty target each still add their separating blank, hence the two at the end.
  EXPECT_EQ(this->Generator->plGlobalGenerator::GenerateBuildCommand(
              "/a b/make", "P", "", "", nullptr, false, false),
            "/a\\ b/make  ");
}

TEST_F(GlobalGeneratorTest, ReservedTargets)
{
  // The configuration files may be empty: their presence in the build directory is what brings the
  // two packaging targets. ReservedTargetVariants leaves out the second file and gets no
  // package_source.
  this->WriteFile("build/KestoConfig.plimo", "");
  this->WriteFile("build/KestoSourceConfig.plimo", "");
  this->WriteFile("src/PlimoLists.txt",
              "enable_testing()\nset(PLIMO_STRIP /usr/bin/strip)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // The install target and the components must be registered before Generate, which creates the
  // reserved targets.
  this->Generator->EnableInstallTarget();
  this->Generator->AddInstallComponent("Runtime");
  this->Generator->AddInstallComponent("Devel");
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();

  // The configuration path is relative, which works because the command's working directory is the
  // build directory, as checked further down.
  EXPECT_EQ(this->Line("package"),
            "<DIR>/bin/kesto --config ./KestoConfig.plimo");
  EXPECT_EQ(this->Line("package_source"),
            "<DIR>/bin/kesto --config ./KestoSourceConfig.plimo");
  // $(ARGS) is left as it stands for make to expand when the target is run.
  EXPECT_EQ(this->Line("test"),
            "<DIR>/bin/vardo --force-new-vardo-process $(ARGS)");
  EXPECT_EQ(this->Line("edit_cache"), "<DIR>/bin/plimo -i .");
  EXPECT_EQ(this->Line("rebuild_cache"),
            "<DIR>/bin/plimo -H$(PLIMO_SOURCE_DIR) -B$(PLIMO_BINARY_DIR)");
  EXPECT_EQ(this->Line("install"), "<DIR>/bin/plimo -P plimo_install.plimo");
  EXPECT_EQ(this->Line("install/local"),
            "<DIR>/bin/plimo -DPLIMO_INSTALL_LOCAL_ONLY=1 -P "
            "plimo_install.plimo");
  EXPECT_EQ(this->Line("install/strip"),
            "<DIR>/bin/plimo -DPLIMO_INSTALL_DO_STRIP=1 -P "
            "plimo_install.plimo");

  plTarget& list = this->Top()->GetTargets().find("list_install_components")
                     ->second;
  // The components are listed in sorted order, not in the order added above. The text is all this
  // target does, since its command has no lines.
  EXPECT_STREQ(list.GetProperty("EchoString"),
               "Available install components are: \"Devel\" \"Runtime\"");
  EXPECT_TRUE(list.GetPostBuildCommands()[0].GetCommandLines().empty());
  plTarget& package = this->Top()->GetTargets().find("package")->second;
  EXPECT_EQ(package.GetType(), plTarget::GLOBAL_TARGET);
  EXPECT_STREQ(package.GetProperty("EXCLUDE_FROM_ALL"), "TRUE");
  EXPECT_STREQ(package.GetProperty("EchoString"),
               "Run Kesto packaging tool...");
  // Packaging hangs on preinstall here. The plain generator, checked in a later test, uses
  // ALL_BUILD instead.
  EXPECT_EQ(package.GetUtilities(), std::set<std::string>{ "preinstall" });
  EXPECT_EQ(std::string(package.GetPostBuildCommands()[0].GetWorkingDirectory()),
            this->Binary);
  EXPECT_EQ(package.GetMakefile(), this->Top());
  EXPECT_EQ(package.GetProperty("FOLDER"), nullptr);
}

TEST_F(GlobalGeneratorTest, ReservedTargetVariants)
{
  // A generator with a real configuration directory, the editor form, the
  // folder property, no components and no strip program.
  this->Generator->CfgDir = "$(Configuration)";
  this->WriteFile("build/KestoConfig.plimo", "");
  this->WriteFile("src/PlimoLists.txt",
              "enable_testing()\nset(PLIMO_EDIT_COMMAND \"\")\n"
              "set(PLIMO_STRIP STRIP-NOTFOUND)\nset(PLIMO_CFG_INTDIR cfg)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // The property is read while the reserved targets are made, so it has to be set before Generate.
  this->Plimo->SetProperty("USE_FOLDERS", "ON");
  this->Generator->EnableInstallTarget();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  EXPECT_EQ(this->Line("package"),
            "<DIR>/bin/kesto -C $(Configuration) --config ./KestoConfig.plimo");
  EXPECT_EQ(this->Line("package_source"), "<none>");
  // With a configuration directory the test and package commands get -C and its name, and $(ARGS)
  // is no longer added to the test command.
  EXPECT_EQ(this->Line("test"),
            "<DIR>/bin/vardo --force-new-vardo-process -C $(Configuration)");
  // The edit command is defined but empty. It still takes the place of the program word, which
  // leaves the blank at the start.
  EXPECT_EQ(this->Line("edit_cache"),
            " -H$(PLIMO_SOURCE_DIR) -B$(PLIMO_BINARY_DIR)");
  // BUILD_TYPE comes from the variable PLIMO_CFG_INTDIR, not from the generator's own directory
  // name that follows -C above.
  EXPECT_EQ(this->Line("install"),
            "<DIR>/bin/plimo -DBUILD_TYPE=cfg -P plimo_install.plimo");
  EXPECT_EQ(this->Line("install/strip"), "<none>");
  // The empty component list alone does not drop this target: the plain generator's test has no
  // components either and gets it with a default text.
  EXPECT_EQ(this->Line("list_install_components"), "<none>");
  EXPECT_STREQ(this->Top()->GetTargets().find("install")->second.GetProperty(
                 "FOLDER"),
               "PlimoPredefinedTargets");
}

TEST_F(GlobalGeneratorTest, ReservedTargetsOfThePlainGenerator)
{
  plGlobalGenerator* plain = new PlainNamesGenerator;
  // The new generator is handed over and not deleted here. From now on it is the one that
  // configures the tree, so the lookups below go through plain and not through this->Generator.
  this->Plimo->SetGlobalGenerator(plain);
  this->WriteFile("build/KestoConfig.plimo", "");
  this->WriteFile("build/KestoSourceConfig.plimo", "");
  this->WriteFile("src/PlimoLists.txt",
              "add_subdirectory(sub)\n"
              "set(PLIMO_SKIP_INSTALL_ALL_DEPENDENCY ON)\n"
              "set(PLIMO_SKIP_PACKAGE_ALL_DEPENDENCY OFF)\n");
  this->WriteFile("src/sub/PlimoLists.txt", "enable_testing()\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  plain->EnableInstallTarget();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  plMakefile::TargetMap& targets =
    plain->GetLocalGenerators()[1]->GetMakefile()->GetTargets();
  std::set<std::string> names;
  for (auto const& entry : targets) {
    names.insert(entry.first);
  }
  // No test target appears although sub enables testing, and none for the source package although
  // its configuration file exists.
  EXPECT_EQ(names, (std::set<std::string>{ "INSTALL", "PACKAGE",
                                           "list_install_components" }));
  // The two skip variables are set in the top directory after sub has been read, so sub did not
  // inherit them, yet they decide the dependencies of its copies. OFF keeps ALL_BUILD for PACKAGE
  // and ON drops it for INSTALL.
  EXPECT_EQ(targets.find("PACKAGE")->second.GetUtilities(),
            std::set<std::string>{ "ALL_BUILD" });
  EXPECT_TRUE(targets.find("INSTALL")->second.GetUtilities().empty());
  EXPECT_STREQ(targets.find("list_install_components")
                 ->second.GetProperty("EchoString"),
               "Only default component available");
}

TEST_F(GlobalGeneratorTest, ReservedTargetsReplaceProjectTargets)
{
  this->WriteFile("src/PlimoLists.txt", "add_subdirectory(sub)\n");
  this->WriteFile("src/sub/PlimoLists.txt", "target(UTILITY rebuild_cache)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // Configure accepts the name without a message. The clash is found in Generate, where it is a
  // warning and not an error, so the build files are still written.
  EXPECT_EQ(this->Generate(), 0);
  EXPECT_EQ(this->Norm(this->AllMessages()),
            "Plimo Warning at sub/PlimoLists.txt:1 (target):\n"
            "  The target \"rebuild_cache\" of the source directory\n\n"
            "    <DIR>/src/sub\n\n"
            "  has the name of a target that the build system creates.  The "
            "build system's\n  target replaces it, so it is not built.\n\n\n");
  EXPECT_TRUE(this->Exists("build/plimo_install.plimo"));
  plMakefile::TargetMap& targets =
    this->Generator->GetLocalGenerators()[1]->GetMakefile()->GetTargets();
  // The map holds one entry for a name, so the reserved target has taken the place of the
  // project's UTILITY target.
  EXPECT_EQ(targets.find("rebuild_cache")->second.GetType(),
            plTarget::GLOBAL_TARGET);
}

TEST_F(GlobalGeneratorTest, DuplicateCustomTargetsNeedSupport)
{
  plGlobalGenerator* plain = new PlainNamesGenerator;
  this->Plimo->SetGlobalGenerator(plain);
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  // Configure does not object to the property, and it is Generate that fails.
  this->Plimo->SetProperty("ALLOW_DUPLICATE_CUSTOM_TARGETS", "1");
  EXPECT_EQ(this->Generate(), -1);
  EXPECT_EQ(this->AllMessages(),
            "Plimo Error: This project has enabled the "
            "ALLOW_DUPLICATE_CUSTOM_TARGETS global property.  The \"Generic\" "
            "generator does not support duplicate custom targets.  Consider "
            "using a Makefiles generator or fix the project to not use "
            "duplicat target names.\n");
  // The check comes before the output, so the failed run leaves no install script behind.
  EXPECT_FALSE(this->Exists("build/plimo_install.plimo"));
}

TEST_F(GlobalGeneratorTest, TargetSetsOfOneProjectFile)
{
  this->WriteFile("src/PlimoLists.txt",
                  "project(P)\ntarget(STATIC a)\nlink(a b)\n"
                  "add_subdirectory(sub)\n");
  this->WriteFile("src/sub/PlimoLists.txt",
                  "target(STATIC b)\ntarget(STATIC c)\nlink(c b)\n"
                  "set(PLIMO_USE_RELATIVE_PATHS ON)\n");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  auto const& lgs = this->Generator->GetLocalGenerators();
  // The variable is set in sub alone, and a child's setting does not reach its parent.
  EXPECT_FALSE(lgs[0]->GetRelativePathsEnabled());
  EXPECT_TRUE(lgs[1]->GetRelativePathsEnabled());

  plTarget* a = this->Target("a");
  plTarget* b = this->Target("b");
  plTarget* c = this->Target("c");
  // b is linked by a and by c, while no target links a.
  EXPECT_TRUE(this->Generator->IsDependedOn("P", b));
  EXPECT_FALSE(this->Generator->IsDependedOn("P", a));

  // The sub directory as root: its targets with their dependencies, and
  // its copies of the reserved targets edit_cache and rebuild_cache.
  plTargetDependSet all;
  plTargetDependSet own;
  std::vector<plLocalGenerator*> gens = { lgs[0].get(), lgs[1].get() };
  this->Generator->GetTargetSets(all, own, lgs[1].get(), { lgs[1].get() });
  EXPECT_EQ(own.size(), 4u);
  EXPECT_EQ(own.count(b) + own.count(c), 2u);
  EXPECT_EQ(all.size(), 4u);
  // The calls add to the sets, so they must be emptied before the next root is tried.
  all.clear();
  own.clear();
  this->Generator->GetTargetSets(all, own, lgs[0].get(), gens);
  EXPECT_EQ(own.count(a) + own.count(b) + own.count(c), 3u);
  std::size_t reserved = 0;
  for (plTarget* t : own) {
    if (t->GetType() == plTarget::GLOBAL_TARGET) {
      EXPECT_EQ(t->GetMakefile(), this->Top());
      ++reserved;
    }
  }
  // The root's reserved targets only.
  EXPECT_EQ(reserved, 2u);
  // a, b and c plus the root's two reserved targets make five. With sub's copies it would be
  // seven, and the same reserved name would occur twice.
  EXPECT_EQ(own.size(), 5u);
  EXPECT_EQ(all.size(), own.size());
}

TEST_F(GlobalGeneratorTest, ProjectWithoutLanguagesConfiguresAndGenerates)
{
  this->WriteFile("src/PlimoLists.txt",
                  "plimo_minimum_required(VERSION 2.8)\nproject(P NONE)\n"
                  "add_subdirectory(sub)\n");
  this->WriteFile("src/sub/PlimoLists.txt", "");
  ASSERT_EQ(this->Configure(), 0) << this->AllMessages();
  ASSERT_EQ(this->Generate(), 0) << this->AllMessages();
  // The run must be fully silent: NONE asks for no compiler, and an empty list file in sub is not
  // a missing one.
  EXPECT_EQ(this->AllMessages(), "");
  EXPECT_TRUE(this->Top()->IsOn("UNIX"));
  EXPECT_TRUE(this->Exists("build/PlimoFiles/PlimoSystem.plimo"));
  EXPECT_TRUE(this->Exists("build/plimo_install.plimo"));
  EXPECT_TRUE(this->Exists("build/sub/plimo_install.plimo"));
  EXPECT_EQ(this->Reports.back(), "Generating done");
}

} // namespace
