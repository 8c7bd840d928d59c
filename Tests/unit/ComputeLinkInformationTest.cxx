/*
 * Checks what plComputeLinkInformation makes of a target's link request: the items on the link
 * line, file dependencies, search directories, run-time paths and the diagnoses of policy PLP0003.
 * Tests write a project with GCC-like platform values, configure it, and ask the target for its
 * link information, which is kept per configuration name. Changes made to a target or directory
 * from C++ must therefore come before the first request. Results are flattened into strings in
 * which temporary paths are shortened to markers such as <B> and <T>. Table tests rebuild the
 * fixture for each row, so no row sees the state of another.
 */
#include "Generators/plComputeLinkInformation.h"

#include "LinkProjectTest.h"
#include "Model/plSourceFile.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ComputeLinkInformationTest : public LinkProjectTest
{
protected:
  // Configures the tree: project(P NONE), the GCC platform values, then
  // the lines given.  Every target links with C unless the lines say
  // otherwise.
  void Tree(std::string const& lists, std::string const& platform =
                                        GccPlatform())
  {
    // The platform values come first so that the given lines can override or unset them.
    this->Write("PlimoLists.txt", "project(P NONE)\n" + platform + lists);
    // A fatal assertion leaves only this helper, not the test that called it; the test then
    // continues with an unconfigured tree.
    ASSERT_EQ(this->Configure(), 0) << this->Errors();
    // Drops whatever configuring reported, so that later message counts cover the link analysis
    // alone.
    this->ClearMessages();
  }

  // Sets LINKER_LANGUAGE C on the targets of a tree.
  static std::string C(std::string const& targets)
  {
    return "set_target_properties(" + targets +
      " PROPERTIES LINKER_LANGUAGE C)\n";
  }

  plComputeLinkInformation* Info(const char* target,
                                 const char* config = nullptr)
  {
    // The result is null both for an unknown target and for one whose link information cannot be
    // computed, so callers have to check it before use.
    plTarget* t = this->Target(target);
    return t ? t->GetLinkInformation(config) : nullptr;
  }

  static std::string Join(std::vector<std::string> const& v)
  {
    std::string out;
    for (std::string const& s : v) {
      out += out.empty() ? "" : " ";
      out += s;
    }
    return out;
  }

  // The link line: verbatim items as they are, paths in brackets, the
  // target of an item after "@".
  std::string Items(plComputeLinkInformation* cli)
  {
    // Null becomes a text, which lets tests compare the items first and put the fatal null check
    // after it.
    if (!cli) {
      return "no link information";
    }
    std::string out;
    for (plComputeLinkInformation::Item const& i : cli->GetItems()) {
      out += out.empty() ? "" : " ";
      // The brackets make the difference between a path and a verbatim string visible, since the
      // value alone would not show how the item was classified.
      out += i.IsPath ? "[" + i.Value + "]" : i.Value;
      if (i.Target) {
        out += "@";
        out += i.Target->GetName();
      }
    }
    return this->Short(out);
  }

  // "PlimoLists.txt:N (add_executable)" for the line that declares main.
  std::string MainPosition()
  {
    // The line number depends on how many platform lines precede the declaration, so it is read
    // back from the written file instead of being fixed in the expected text.
    std::ifstream in((this->Source + "/PlimoLists.txt").c_str());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      // The compared prefix is exactly 20 characters long. Its closing blank keeps out targets
      // whose names merely begin with main, and a shorter line simply compares unequal.
      if (line.compare(0, 20, "add_executable(main ") == 0) {
        return "PlimoLists.txt:" + std::to_string(n) + " (add_executable)";
      }
    }
    return "no main";
  }

};

// Covers how a link request becomes an item: plain names turn into -l options, flags pass through,
// targets and most full paths stay paths, and switches between static and dynamic search are
// inserted where needed.
TEST_F(ComputeLinkInformationTest, Items)
{
  struct Case
  {
    const char* Name;
    const char* Lists;
    const char* Items;
  };
  // In the first row m and libz.so become -lm and -lz, and the three flag-like items pass
  // unchanged. foo.a asks for a static library, so -Wl,-Bstatic goes before -lfoo, and
  // -Wl,-Bdynamic restores the default at the end. LINK_SEARCH_END_STATIC turns the final state
  // around: after "s m" a closing -Wl,-Bstatic is added, but after libfoo.a the mode is static
  // already and nothing is added. In the last row tool is dropped without an error, because there
  // is no loader flag to link it with.
  std::vector<Case> cases = {
    { "names and flags",
      "target_link_libraries(main m libz.so -Wl,--as-needed $(X) `y` foo.a)\n",
      "-lm -lz -Wl,--as-needed $(X) `y` -Wl,-Bstatic -lfoo -Wl,-Bdynamic" },
    { "static name, then a shared target",
      "add_library(s SHARED s.c)\n"
      "target_link_libraries(main libfoo.a s)\n",
      "-Wl,-Bstatic -lfoo -Wl,-Bdynamic [<B>/libs.so]@s" },
    { "end static",
      "add_library(s SHARED s.c)\n"
      "set_target_properties(main PROPERTIES LINK_SEARCH_END_STATIC 1)\n"
      "target_link_libraries(main s m)\n",
      "[<B>/libs.so]@s -lm -Wl,-Bstatic" },
    { "end static when static already",
      "set_target_properties(main PROPERTIES LINK_SEARCH_END_STATIC 1)\n"
      "target_link_libraries(main libfoo.a)\n",
      "-Wl,-Bstatic -lfoo" },
    { "static target keeps the mode",
      "add_library(a STATIC a.c)\n"
      "target_link_libraries(main libfoo.a a)\n",
      "-Wl,-Bstatic -lfoo [<B>/liba.a]@a -Wl,-Bdynamic" },
    // A shared library path whose file tells no soname (here: there is no
    // file) is linked by name.
    { "full paths",
      "target_link_libraries(main /opt/x/libs.a /opt/x/libq.so.1"
      " /opt/x/libr.so)\n",
      "[/opt/x/libs.a] [/opt/x/libq.so.1] -lr" },
    { "full paths switch",
      "target_link_libraries(main libfoo.a /opt/x/libs.a /opt/x/libq.so.1)\n",
      "-Wl,-Bstatic -lfoo [/opt/x/libs.a] -Wl,-Bdynamic [/opt/x/libq.so.1]" },
    { "implicit directory",
      "target_link_libraries(main /usr/lib/libfoo.a /usr/lib/notalib)\n",
      "-Wl,-Bstatic -lfoo -Wl,-Bdynamic [/usr/lib/notalib]" },
    // Declared after the link request, which would otherwise refuse it.
    { "executable without exports",
      "target_link_libraries(main tool)\n"
      "add_executable(tool tool.c)\n",
      "-ltool" },
    { "executable with exports and no loader flag",
      "add_executable(tool tool.c)\n"
      "set_target_properties(tool PROPERTIES ENABLE_EXPORTS 1)\n"
      "target_link_libraries(main m tool)\n",
      "-lm" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    // Only main needs a linker language here, as it is the one target whose link information is
    // requested.
    this->Tree(std::string("add_executable(main main.c)\n") + c.Lists +
               C("main"));
    EXPECT_EQ(c.Items, this->Items(this->Info("main"))) << c.Name;
    EXPECT_EQ("", this->Errors()) << c.Name;
  }
}

TEST_F(ComputeLinkInformationTest, DependsAndSharedLibraries)
{
  // s is requested twice, at the start and at the end, to show which results keep duplicates.
  this->Tree("add_library(s SHARED s.c)\n"
             "add_library(a STATIC a.c)\n"
             "add_executable(main main.c)\n"
             "target_link_libraries(main s a m /opt/x/libq.so s)\n" +
             C("main s a"));
  plComputeLinkInformation* cli = this->Info("main");
  ASSERT_NE(cli, nullptr);
  // Dependencies repeat s just as the link line does. m is absent, because a name the linker
  // searches for has no known file to depend on.
  EXPECT_EQ("<B>/libs.so <B>/liba.a /opt/x/libq.so <B>/libs.so",
            this->Short(Join(cli->GetDepends())));
  // The shared library targets form a set, so s counts once. The size check is fatal because the
  // next line dereferences begin().
  ASSERT_EQ(1u, cli->GetSharedLibrariesLinked().size());
  EXPECT_EQ(this->Target("s"), *cli->GetSharedLibrariesLinked().begin());
  EXPECT_STREQ("C", cli->GetLinkLanguage());
  EXPECT_EQ("-Wl,-rpath,", cli->GetRuntimeFlag());
  EXPECT_EQ(":", cli->GetRuntimeFlagSep());
  EXPECT_EQ("-Wl,-rpath-link,", cli->GetRPathLinkFlag());
}

TEST_F(ComputeLinkInformationTest, TargetKinds)
{
  // nolang is left out of the language list, and the project enables no language, so nothing can
  // supply one for it. u does have a language, which shows that it is refused for being a utility.
  this->Tree("add_library(a STATIC a.c)\n"
             "add_library(b STATIC b.c)\n"
             "add_custom_target(u)\n"
             "add_executable(nolang main.c)\n"
             "target_link_libraries(a b libfoo.a m)\n" +
             C("a b u"));
  // A static library gets its link entries, no runtime settings and no
  // switch items.
  plComputeLinkInformation* a = this->Info("a");
  // In an executable foo.a would bring -Wl,-Bstatic with it. An archive is not linked by the
  // linker, so its items come without switches.
  EXPECT_EQ("[<B>/libb.a]@b -lfoo -lm", this->Items(a));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ("", a->GetRuntimeFlag());
  EXPECT_EQ("", a->GetRPathString(false));
  // A utility is not linked, silently.
  EXPECT_EQ(nullptr, this->Info("u"));
  EXPECT_EQ("", this->Errors());
  // No linker language: one error, and the failure is kept.
  EXPECT_EQ(nullptr, this->Info("nolang"));
  // The second request must return null again without reporting again; the comparison below allows
  // exactly one message.
  EXPECT_EQ(nullptr, this->Info("nolang"));
  EXPECT_EQ("Plimo Error: Plimo can not determine linker language for "
            "target:nolang\n",
            this->Errors());
}

TEST_F(ComputeLinkInformationTest, OneRecordPerConfigurationName)
{
  // The two keywords make the outcome depend on the configuration: d for Debug, o otherwise.
  this->Tree("add_executable(main main.c)\n"
             "target_link_libraries(main debug d optimized o)\n" +
             C("main"));
  plComputeLinkInformation* none = this->Info("main");
  // A null name and an empty one share a record. Without a configuration the optimized item is
  // chosen, hence -lo.
  EXPECT_EQ(none, this->Info("main", ""));
  EXPECT_EQ(none, this->Info("main"));
  EXPECT_EQ("-lo", this->Items(none));
  plComputeLinkInformation* debug = this->Info("main", "Debug");
  EXPECT_NE(none, debug);
  EXPECT_EQ("-ld", this->Items(debug));
  EXPECT_EQ(debug, this->Info("main", "Debug"));
  // Records are looked up by the exact name, so a different spelling gets a record of its own,
  // even though letter case makes no other kind of configuration.
  EXPECT_NE(debug, this->Info("main", "DEBUG"));
}

TEST_F(ComputeLinkInformationTest, LinkTypeSwitchingNeedsBothFlags)
{
  // The dynamic flag is removed for executables and set to empty for modules; both count as
  // missing. Shared libraries keep their pair of flags and serve as the contrast.
  std::string platform = GccPlatform() +
    "unset(PLIMO_EXE_LINK_DYNAMIC_C_FLAGS)\n"
    "set(PLIMO_SHARED_MODULE_LINK_DYNAMIC_C_FLAGS \"\")\n";
  this->Tree("add_executable(main main.c)\n"
             "add_library(mod MODULE mod.c)\n"
             "add_library(s SHARED s.c)\n"
             "target_link_libraries(main libfoo.a m)\n"
             "target_link_libraries(mod libfoo.a m)\n"
             "target_link_libraries(s libfoo.a m)\n" +
               C("main mod s"),
             platform);
  // Without a way back to dynamic search, entering static mode would also affect m. Neither switch
  // is written, and libfoo.a becomes a plain -lfoo.
  EXPECT_EQ("-lfoo -lm", this->Items(this->Info("main")));
  EXPECT_EQ("-lfoo -lm", this->Items(this->Info("mod")));
  EXPECT_EQ("-Wl,-Bstatic -lfoo -Wl,-Bdynamic -lm",
            this->Items(this->Info("s")));
}

// Shows how a file name is reduced to the name given to -l. The prefixes and extensions come from
// platform variables, and a name that fits no pattern is passed on whole.
TEST_F(ComputeLinkInformationTest, NamePatterns)
{
  struct Case
  {
    const char* Name;
    const char* Platform;
    const char* Items;
  };
  // The prefix alternatives go in byte-wise order: "li" before "lib".
  std::vector<Case> cases = {
    { "prefix order",
      "set(PLIMO_STATIC_LIBRARY_PREFIX lib)\n"
      "set(PLIMO_SHARED_LIBRARY_PREFIX li)\n",
      "-lbz -lfoo" },
    { "same prefix twice", "", "-lz -lfoo" },
    { "no prefix",
      "unset(PLIMO_STATIC_LIBRARY_PREFIX)\n"
      "set(PLIMO_SHARED_LIBRARY_PREFIX \"\")\n",
      "-llibz -lfoo" },
    { "no static extension", "unset(PLIMO_STATIC_LIBRARY_SUFFIX)\n",
      "-lz -lfoo.a" },
    { "extra extensions",
      "unset(PLIMO_STATIC_LIBRARY_SUFFIX)\n"
      "unset(PLIMO_SHARED_LIBRARY_SUFFIX)\n"
      "set(PLIMO_EXTRA_SHARED_LIBRARY_SUFFIXES .so)\n"
      "set(PLIMO_EXTRA_LINK_EXTENSIONS .a)\n",
      "-lz -lfoo" },
  };
  // Trace of "prefix order": with li and lib both known, libz.so is matched by li first, which
  // leaves bz and gives -lbz. With no prefix at all the name stays libz and gives -llibz. When .a
  // is no longer a known extension, foo.a is not taken apart and becomes -lfoo.a.
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    // Unsetting the static flag turns link type switching off, so the items show the names alone.
    // The row's own platform lines come last and win over the standard values.
    this->Tree("add_executable(main main.c)\n"
               "target_link_libraries(main libz.so foo.a)\n" +
                 C("main"),
               GccPlatform() + "unset(PLIMO_EXE_LINK_STATIC_C_FLAGS)\n" +
                 c.Platform);
    EXPECT_EQ(c.Items, this->Items(this->Info("main"))) << c.Name;
  }
}

TEST_F(ComputeLinkInformationTest, DirectoryAndFrameworkItems)
{
  // The directories must really exist, since the outcome depends on the item being a directory on
  // disk.
  std::string dir = this->Dir + "/somedir";
  plsys::SystemTools::MakeDirectory(dir.c_str());
  plsys::SystemTools::MakeDirectory((this->Dir + "/fw/Foo.framework").c_str());
  plsys::SystemTools::MakeDirectory((this->Dir + "/fw/Bar.framework").c_str());
  this->Tree("add_executable(main main.c)\n"
             "add_executable(apple main.c)\n"
             "target_link_libraries(main " +
             dir + " m)\n"
                   "target_link_libraries(apple " +
             this->Dir + "/fw/Foo.framework " + this->Dir +
             "/fw/Bar.framework)\n" + C("main apple"));
  plComputeLinkInformation* main = this->Info("main");
  // The directory is dropped with a warning and the rest of the line is kept; linking does not
  // fail because of it.
  EXPECT_EQ("-lm", this->Items(main));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ("", this->Short(Join(main->GetDepends())));
  // at() throws if no warning was issued, whereas indexing an empty vector would be undefined.
  EXPECT_EQ("WARNING: Target \"main\" requests linking to directory "
            "\"<T>/somedir\".  Targets may link only to libraries.  "
            "Plimo is dropping the item.",
            this->Short(this->Messages.at(0)));

  // The definition is added after main has been examined and before apple is first asked for. Link
  // information is kept once it is computed, so setting this later would leave apple's items as
  // they were.
  this->Directory()->AddDefinition("APPLE", "1");
  plComputeLinkInformation* apple = this->Info("apple");
  EXPECT_EQ("-framework Foo -framework Bar", this->Items(apple));
  ASSERT_NE(apple, nullptr);
  // Both frameworks lie in the same directory, which is listed once.
  EXPECT_EQ("<T>/fw", this->Short(Join(apple->GetFrameworkPaths())));
}

TEST_F(ComputeLinkInformationTest, ModuleLinksExecutableWithExports)
{
  // The loader flag is defined for modules only. plug and s both link the executable host, which
  // allows the two kinds of target to be compared.
  this->Tree("set(PLIMO_SHARED_MODULE_LOADER_C_FLAG -Wl,-bundle_loader,)\n"
             "add_executable(host main.c)\n"
             "set_target_properties(host PROPERTIES ENABLE_EXPORTS 1)\n"
             "add_library(plug MODULE plug.c)\n"
             "add_library(s SHARED s.c)\n"
             "target_link_libraries(plug host)\n"
             "target_link_libraries(s host m)\n" +
             C("host plug s"));
  plComputeLinkInformation* plug = this->Info("plug");
  // The flag and the path are joined into a single item without a blank, and that item still
  // counts as a path belonging to host.
  EXPECT_EQ("[-Wl,-bundle_loader,<B>/host]@host", this->Items(plug));
  ASSERT_NE(plug, nullptr);
  EXPECT_EQ("<B>/host", this->Short(Join(plug->GetDepends())));
  plComputeLinkInformation* s = this->Info("s");
  // A shared library has no loader flag here, so host disappears from its line and from its
  // dependencies, while m stays.
  EXPECT_EQ("-lm", this->Items(s));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ("", Join(s->GetDepends()));
}

TEST_F(ComputeLinkInformationTest, SharedLibrariesWithoutSOName)
{
  // An imported library without soname, and a real one built without.
  std::string built = this->SharedLibrary("lib/libbuilt.so", "");
  // The second argument is the soname, so this library differs from the one above in having one.
  std::string withso = this->SharedLibrary("lib2/libwith.so", "libwith.so.1");
  this->Tree("add_library(imp SHARED IMPORTED)\n"
             "set_target_properties(imp PROPERTIES"
             " IMPORTED_LOCATION /opt/imp/libimp.so IMPORTED_NO_SONAME 1)\n"
             "add_executable(main main.c)\n"
             "target_link_libraries(main imp " +
             built + " " + withso + ")\n" + C("main"));
  plComputeLinkInformation* cli = this->Info("main");
  // A full path to a library without soname would be recorded as that path in the linked file.
  // Such libraries are given by name instead, and the library with a soname keeps its path.
  EXPECT_EQ("-limp -lbuilt [<T>/lib2/libwith.so]", this->Items(cli));
  ASSERT_NE(cli, nullptr);
  // Linking by name needs a search directory, so those of libimp.so and libbuilt.so are added.
  // lib2 is missing because its library is given by path.
  EXPECT_EQ("/opt/imp <T>/lib", this->Short(Join(cli->GetDirectories())));
  // The dependencies hold the real files in all three cases, whichever way the item is written on
  // the link line.
  EXPECT_EQ("/opt/imp/libimp.so <T>/lib/libbuilt.so <T>/lib2/libwith.so",
            this->Short(Join(cli->GetDepends())));
}

// Compares the path built into the binary in the build tree with the one meant for the installed
// file. The former comes from the libraries linked, the latter from INSTALL_RPATH.
TEST_F(ComputeLinkInformationTest, RuntimePaths)
{
  struct Case
  {
    const char* Name;
    const char* Lists;
    const char* Build;
    const char* Install;
  };
  // In the first row the build path has the directory of s, then that of libe.so, joined by the
  // separator: "<B>:/opt/ext". The install path ignores both. PLIMO_SKIP_RPATH empties the two
  // paths except for the platform's required one, whereas SKIP_BUILD_RPATH affects the build tree
  // alone.
  std::vector<Case> cases = {
    { "build and install trees", "", "<B>:/opt/ext", "/usr/local/lib" },
    { "skip", "set(PLIMO_SKIP_RPATH ON)\n", "", "" },
    { "skip keeps the required path",
      "set(PLIMO_SKIP_RPATH ON)\n"
      "set(PLIMO_PLATFORM_REQUIRED_RUNTIME_PATH /req)\n",
      "/req", "/req" },
    { "skip build tree",
      "set_target_properties(main PROPERTIES SKIP_BUILD_RPATH 1)\n", "",
      "/usr/local/lib" },
    { "build with install path",
      "set_target_properties(main PROPERTIES BUILD_WITH_INSTALL_RPATH 1)\n",
      "/usr/local/lib", "/usr/local/lib" },
    // Only directories outside the project, after INSTALL_RPATH.
    { "use link path",
      "set_target_properties(main PROPERTIES"
      " INSTALL_RPATH_USE_LINK_PATH 1)\n",
      "<B>:/opt/ext", "/usr/local/lib:/opt/ext" },
    { "no runtime flag", "unset(PLIMO_EXECUTABLE_RUNTIME_C_FLAG)\n", "", "" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    // The row's lines follow the declaration of main and still take effect, so these variables are
    // read when the link information is computed and not when the target is created.
    this->Tree(std::string("add_library(s SHARED s.c)\n"
                           "add_executable(main main.c)\n"
                           "target_link_libraries(main s /opt/ext/libe.so)\n"
                           "set_target_properties(main PROPERTIES"
                           " INSTALL_RPATH /usr/local/lib)\n") +
               c.Lists + C("main s"));
    plComputeLinkInformation* cli = this->Info("main");
    ASSERT_NE(cli, nullptr) << c.Name;
    EXPECT_EQ(c.Build, this->Short(cli->GetRPathString(false))) << c.Name;
    EXPECT_EQ(c.Install, this->Short(cli->GetRPathString(true))) << c.Name;
    // main has no install rule in this test, and the string for the run-path editor stays empty in
    // every row.
    EXPECT_EQ("", cli->GetChrpathString()) << c.Name;
  }
}

TEST_F(ComputeLinkInformationTest, RuntimePathOfTargetWithoutLibraries)
{
  this->Tree("add_executable(main main.c)\n" + C("main"));
  plComputeLinkInformation* cli = this->Info("main");
  ASSERT_NE(cli, nullptr);
  // The vector starts with an entry to show that GetRPath() adds to what the caller passes in and
  // does not clear it. With no libraries there is nothing to add.
  std::vector<std::string> dirs = { "kept" };
  cli->GetRPath(dirs, false);
  EXPECT_EQ("kept", Join(dirs));
}

// The run-path editor rewrites the path inside the finished binary, where the new string has to
// fit in the space of the old one. The build path is therefore filled up to at least the length of
// the install path.
TEST_F(ComputeLinkInformationTest, RuntimePathPaddedForTheRunPathEditor)
{
  struct Case
  {
    const char* Name;
    const char* Links;
    const char* Build;
  };
  // The install path is 25 characters long.
  std::vector<Case> cases = {
    { "one directory", "/opt/x/libe.so", "/opt/x:" },
    { "empty build path", "", "" },
    { "longer build path", "/opt/a-very-long-directory/libe.so",
      "/opt/a-very-long-directory:" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    this->Tree(std::string("add_executable(main main.c)\n"
                           "target_link_libraries(main m ") +
               c.Links +
               ")\n"
               "set_target_properties(main PROPERTIES"
               " INSTALL_RPATH /usr/local/lib/plimo-test)\n" +
               C("main"));
    // The install rule is what makes editing the run path worthwhile. It has to be set before
    // Info(), which computes the padded path and keeps it.
    this->Target("main")->SetHaveInstallRule(true);
    plComputeLinkInformation* cli = this->Info("main");
    ASSERT_NE(cli, nullptr) << c.Name;
    EXPECT_EQ("/usr/local/lib/plimo-test", cli->GetChrpathString()) << c.Name;
    std::string build = c.Build;
    // "/opt/x:" has 7 characters and gets 18 more colons to reach 25, and an empty path becomes 25
    // colons. "/opt/a-very-long-directory:" has 27 and stays as it is. The test also keeps the
    // unsigned subtraction from wrapping around. The closing separator is present even when no
    // padding is needed.
    if (build.size() < 25) {
      build.append(25 - build.size(), ':');
    }
    EXPECT_EQ(build, cli->GetRPathString(false)) << c.Name;
  }
}

TEST_F(ComputeLinkInformationTest, NoPaddingWithoutSeparator)
{
  // The run-path editor is used (the shared-library separator is known)
  // while executables have no separator: the path is not padded.
  this->Tree("unset(PLIMO_EXECUTABLE_RUNTIME_C_FLAG_SEP)\n"
             "add_executable(main main.c)\n"
             "target_link_libraries(main /opt/x/libe.so /opt/y/libf.so)\n"
             "set_target_properties(main PROPERTIES"
             " INSTALL_RPATH /usr/local/lib/plimo-test)\n" +
             C("main"));
  this->Target("main")->SetHaveInstallRule(true);
  plComputeLinkInformation* cli = this->Info("main");
  ASSERT_NE(cli, nullptr);
  EXPECT_EQ("/usr/local/lib/plimo-test", cli->GetChrpathString());
  // Without a separator the two directories are joined directly. The result has 12 characters,
  // fewer than the 25 of the install path, and still nothing is appended.
  EXPECT_EQ("/opt/x/opt/y", cli->GetRPathString(false));
}

TEST_F(ComputeLinkInformationTest, ArchivesMayBeShared)
{
  struct Case
  {
    const char* Property;
    const char* RPath;
  };
  // The directory of liby.so is in the run-time path either way. The directory of libx.a joins it
  // only when the property says that an archive may really be a shared library.
  std::vector<Case> cases = { { "0", "/opt/b" }, { "1", "/opt/a:/opt/b" } };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    this->Tree(std::string("set_property(GLOBAL PROPERTY"
                           " TARGET_ARCHIVES_MAY_BE_SHARED_LIBS ") +
               c.Property +
               ")\n"
               "add_executable(main main.c)\n"
               "target_link_libraries(main /opt/a/libx.a /opt/b/liby.so)\n" +
               C("main"));
    plComputeLinkInformation* cli = this->Info("main");
    ASSERT_NE(cli, nullptr);
    EXPECT_EQ(c.RPath, cli->GetRPathString(false)) << c.Property;
  }
}

TEST_F(ComputeLinkInformationTest, WrongConfigurationTargetsUnderOld)
{
  // Under OLD the directory of a library linked only in the other kind of
  // configuration is searched too.
  this->Write("sub/PlimoLists.txt", "add_library(d STATIC d.c)\n" + C("d"));
  // d lives in a subdirectory so that its output directory, <B>/sub, can be told apart from
  // main's. The keyword limits it to debug configurations.
  this->Tree("plimo_policy(SET PLP0003 OLD)\n"
             "add_subdirectory(sub)\n"
             "add_executable(main main.c)\n"
             "target_link_libraries(main m debug d)\n" +
             C("main"));
  plComputeLinkInformation* release = this->Info("main", "Release");
  ASSERT_NE(release, nullptr);
  // Release does not link d, yet the directory of d is still searched for the sake of m.
  EXPECT_EQ("-lm", this->Items(release));
  EXPECT_EQ("<B>/sub", this->Short(Join(release->GetDirectories())));
  plComputeLinkInformation* debug = this->Info("main", "Debug");
  ASSERT_NE(debug, nullptr);
  // Debug links d by its full path and gets the same directory, so both kinds of configuration
  // search alike.
  EXPECT_EQ("-lm [<B>/sub/libd.a]@d", this->Items(debug));
  EXPECT_EQ("<B>/sub", this->Short(Join(debug->GetDirectories())));
}

// s is linked with d but hides it through an empty link interface. The linker may still need to
// find d while linking main, and the platform variables decide how it is told.
TEST_F(ComputeLinkInformationTest, DependentLibraries)
{
  struct Case
  {
    const char* Name;
    const char* Lists;
    const char* Items;
    const char* RPathLink;
    const char* Directories;
  };
  // The same hidden library is passed on in four ways: as an rpath-link directory, as a normal
  // search directory, as a file on the link line, or not at all once the rpath-link flag is unset.
  // Only one of the three outputs mentions d in a row.
  std::vector<Case> cases = {
    { "rpath-link", "", "[<B>/libs.so]@s", "<B>/sub", "" },
    { "directories", "set(PLIMO_LINK_DEPENDENT_LIBRARY_DIRS 1)\n",
      "[<B>/libs.so]@s", "", "<B>/sub" },
    { "files", "set(PLIMO_LINK_DEPENDENT_LIBRARY_FILES 1)\n",
      "[<B>/libs.so]@s [<B>/sub/libd.so]@d", "", "" },
    { "none", "unset(PLIMO_EXECUTABLE_RPATH_LINK_C_FLAG)\n",
      "[<B>/libs.so]@s", "", "" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    this->Write("sub/PlimoLists.txt", "add_library(d SHARED d.c)\n" +
                                        C("d"));
    // The variables are set before the subdirectory and the targets are declared. Policy NEW keeps
    // the compatibility directories out, so a search directory that appears here can come only
    // from d.
    this->Tree(std::string(c.Lists) +
               "plimo_policy(SET PLP0003 NEW)\n"
               "add_subdirectory(sub)\n"
               "add_library(s SHARED s.c)\n"
               "target_link_libraries(s d)\n"
               "set_target_properties(s PROPERTIES"
               " LINK_INTERFACE_LIBRARIES \"\")\n"
               "add_executable(main main.c)\n"
               "target_link_libraries(main s)\n" +
               C("main s"));
    plComputeLinkInformation* cli = this->Info("main");
    EXPECT_EQ(c.Items, this->Items(cli)) << c.Name;
    ASSERT_NE(cli, nullptr) << c.Name;
    EXPECT_EQ(c.RPathLink, this->Short(cli->GetRPathLinkString())) << c.Name;
    EXPECT_EQ(c.Directories, this->Short(Join(cli->GetDirectories())))
      << c.Name;
  }
}

TEST_F(ComputeLinkInformationTest, ImplicitLinkInformationOfOtherLanguages)
{
  // The C list decides what is redundant, because C is the linker language of main. The C++ list
  // overlaps with it in -lgcc_s and c, the Fortran list does not.
  this->Tree("set(PLIMO_C_IMPLICIT_LINK_LIBRARIES c -lgcc_s -pthread)\n"
             "set(PLIMO_CXX_IMPLICIT_LINK_LIBRARIES stdc++ -lgcc_s m c)\n"
             "set(PLIMO_CXX_IMPLICIT_LINK_DIRECTORIES /opt/cxx/lib)\n"
             "set(PLIMO_Fortran_IMPLICIT_LINK_LIBRARIES gfortran m)\n"
             "plimo_policy(SET PLP0003 NEW)\n"
             "add_library(cx STATIC cx.cxx)\n"
             "add_library(fo STATIC fo.f)\n"
             "add_executable(main main.c)\n"
             "target_link_libraries(main cx fo)\n" +
             C("main cx fo"));
  plMakefile* mf = this->Directory();
  // The languages are set on the sources after configuring, since the project enables none by
  // itself.
  mf->GetOrCreateSource("cx.cxx")->SetProperty("LANGUAGE", "CXX");
  mf->GetOrCreateSource("fo.f")->SetProperty("LANGUAGE", "Fortran");
  // Drops link data computed during configuring, which does not know the new source languages.
  // Without this the runtimes of the archives could be missed.
  this->Target("cx")->ClearLinkMaps();
  this->Target("fo")->ClearLinkMaps();
  this->Target("main")->ClearLinkMaps();
  // A C program linking C++ and Fortran archives gets their runtimes;
  // what C links by itself is left out, the rest once per language.
  plComputeLinkInformation* cli = this->Info("main");
  // From the C++ list, -lgcc_s and c are left out because C links them itself, leaving stdc++ and
  // m. Fortran adds gfortran and m. The second -lm stays, since duplicates are removed against C
  // and not between the other languages.
  EXPECT_EQ("[<B>/libcx.a]@cx [<B>/libfo.a]@fo -lstdc++ -lm -lgfortran -lm",
            this->Items(cli));
  ASSERT_NE(cli, nullptr);
  EXPECT_EQ("/opt/cxx/lib", Join(cli->GetDirectories()));
}

// The PLP0003 tree: items the linker searches for beside libraries with
// known paths.
const char* kOldLinkDirs =
  "add_library(s SHARED s.c)\n"
  "add_executable(main main.c)\n"
  "add_executable(other main.c)\n"
  "target_link_libraries(main m -lfoo -Wl,-lbar"
  " a_library_name_of_thirty_chars"
  " a_library_name_of_thirty_char2"
  " a_library_name_of_thirty_char3"
  " a_library_name_so_long_that_it_stands_alone_on_its_own_line_of_the_"
  "diagnosis /opt/x/liba.a /opt/x/libb.a s -pthread)\n"
  "target_link_libraries(other m)\n";

const char* kDiagnosis =
  "  Policy PLP0003 should be set before this line.  Add code such as\n"
  "\n"
  "    if(COMMAND plimo_policy)\n"
  "      plimo_policy(SET PLP0003 NEW)\n"
  "    endif(COMMAND plimo_policy)\n"
  "\n"
  "  as early as possible but after the most recent call to\n"
  "  plimo_minimum_required or plimo_policy(VERSION).  This warning appears\n"
  "  because target \"main\" links to some libraries for which the linker "
  "must\n"
  "  search:\n"
  "\n"
  "    m, -lfoo, -Wl,-lbar, a_library_name_of_thirty_chars\n"
  "    a_library_name_of_thirty_char2, a_library_name_of_thirty_char3\n"
  "    a_library_name_so_long_that_it_stands_alone_on_its_own_line_of_the_"
  "diagnosis\n"
  "\n"
  "  and other libraries with known full path:\n"
  "\n"
  "    /opt/x/liba.a\n"
  "    <B>/libs.so\n"
  "\n"
  "  Plimo is adding directories in the second list to the linker search "
  "path in\n"
  "  case they are needed to find libraries from the first list (for "
  "backwards\n"
  "  compatibility with Plimo 2.4).  Set policy PLP0003 to OLD or NEW to "
  "enable\n"
  "  or disable this behavior explicitly.  Run \"plimo --help-policy "
  "PLP0003\" for\n"
  "  more information.\n";

TEST_F(ComputeLinkInformationTest, OldLinkDirectoriesWarnOncePerRun)
{
  // No policy is set in this tree, so PLP0003 is in its warning state.
  this->Tree(std::string(kOldLinkDirs) + C("main other s"));
  plComputeLinkInformation* cli = this->Info("main");
  ASSERT_NE(cli, nullptr);
  // Under WARN the directories are added as under OLD.
  EXPECT_EQ("/opt/x <B>", this->Short(Join(cli->GetDirectories())));
  ASSERT_EQ(1u, this->Messages.size());
  std::string w = this->Short(this->Messages[0]);
  // The heading is split off because it holds a line number that MainPosition() finds at run time.
  // The rest is compared as one fixed text.
  std::string::size_type eol = w.find('\n');
  EXPECT_EQ("Plimo Warning (dev) at " + this->MainPosition() + ":",
            w.substr(0, eol));
  EXPECT_EQ(std::string(kDiagnosis) +
              "This warning is for project developers.  Use -Wno-dev to "
              "suppress it.\n",
            w.substr(eol + 1));
  // Another target that needs the compatibility gets no second warning.
  this->Target("other")->AddLinkLibrary(*this->Directory(), "other",
                                        "/opt/y/libc.a", plTarget::GENERAL);
  // other links m, which is searched for, and now also a library with a known path, which is what
  // triggers the compatibility. The library had to be added before this first request.
  plComputeLinkInformation* other = this->Info("other");
  ASSERT_NE(nullptr, other);
  EXPECT_EQ("/opt/y", this->Short(Join(other->GetDirectories())));
  // The directory is added for other as well, but the warning given for main was the only one of
  // the run.
  EXPECT_EQ(1u, this->Messages.size());
}

TEST_F(ComputeLinkInformationTest, OldLinkDirectoriesUnderNewAndOld)
{
  struct Case
  {
    const char* Policy;
    const char* Directories;
  };
  // Setting the policy either way silences the warning; the two values differ only in whether the
  // directories are added.
  std::vector<Case> cases = {
    { "NEW", "" },
    { "OLD", "/opt/x <B>" },
  };
  for (Case const& c : cases) {
    this->TearDown();
    this->SetUp();
    // The policy line stands before the target declarations, because the setting must be in force
    // when main is declared.
    this->Tree(std::string("plimo_policy(SET PLP0003 ") + c.Policy + ")\n" +
               kOldLinkDirs + C("main other s"));
    plComputeLinkInformation* cli = this->Info("main");
    ASSERT_NE(cli, nullptr) << c.Policy;
    EXPECT_EQ(c.Directories, this->Short(Join(cli->GetDirectories())))
      << c.Policy;
    EXPECT_EQ(0u, this->Messages.size()) << c.Policy;
  }
}

TEST_F(ComputeLinkInformationTest, OldLinkDirectoriesRequiredPolicy)
{
  // The script calls this command, so it is registered before the tree is configured. It sets the
  // state from C++ and returns the result of SetPolicy() as its own, so a refusal would make
  // configuring fail.
  this->AddCommand("require_plp0003", [](TestCommand& tc, auto const&,
                                         auto&) {
    return tc.GetMakefile()->SetPolicy(plPolicies::PLP0003,
                                       plPolicies::REQUIRED_IF_USED);
  });
  this->Tree(std::string("require_plp0003()\n") + kOldLinkDirs +
             C("main other s"));
  EXPECT_EQ(nullptr, this->Info("main"));
  // The failure is remembered: the second request gives null again and must not add a second
  // message.
  EXPECT_EQ(nullptr, this->Info("main"));
  ASSERT_EQ(1u, this->Messages.size());
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  std::string e = this->Short(this->Messages[0]);
  std::string::size_type eol = e.find('\n');
  EXPECT_EQ("Plimo Error at " + this->MainPosition() + ":", e.substr(0, eol));
  // The policy table's text, a newline, then the diagnosis.
  EXPECT_EQ(0u, e.find("  Policy PLP0003 is not set to NEW: ", eol + 1)
                  - eol - 1);
  // The offset of 2 skips the newlines that were searched for, so the text starts at the
  // diagnosis. If the search fails, npos + 2 wraps around to 1, and the comparison fails without
  // substr() throwing.
  EXPECT_EQ(std::string(kDiagnosis) + "\n",
            e.substr(e.find("\n\n  Policy PLP0003 should") + 2));
  // A target that needs no compatibility is not affected.
  EXPECT_NE(nullptr, this->Info("other"));
}

} // namespace
