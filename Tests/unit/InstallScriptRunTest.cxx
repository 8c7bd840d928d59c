// Install scripts of configured trees, as written and as run by plimo -P.
#include "InstallProjectTest.h"

#include "Generators/plComputeLinkInformation.h"

#include <sys/stat.h>

namespace {

// Writes small source trees, has the fixture generate their install scripts, then compares the
// script text or runs it with the built plimo and inspects what lands on disk. Files go to
// <T>/inst, or below <T>/stage when a test passes a staging directory, while manifests are read
// from the build directory. Runs within one test share these places, so a later run sees what an
// earlier one left unless Clean comes between them. The last test fills the build directory with
// real ELF files, because run path edits and stripping need them.
class InstallScriptRunTest : public InstallProjectTest
{
protected:
  std::string Inst(std::string const& rel) const
  {
    return this->Dir + "/inst/" + rel;
  }
  bool Installed(std::string const& rel) const
  {
    return plsys::SystemTools::FileExists(this->Inst(rel).c_str());
  }
  int Mode(std::string const& path) const
  {
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
    // regular file of mode 0100644 gives 0644. A path that cannot be read by stat gives -1, which
    // equals no expected mode.
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  }
  std::string Manifest(std::string const& name = "install_manifest.txt")
  {
    return this->Short(this->Read(this->Binary + "/" + name));
  }
  void Clean()
  {
    // Removes both places a run may write to; the build directory and its manifests stay.
    std::string cmd = "rm -rf '" + this->Dir + "/inst' '" + this->Dir +
      "/stage'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
};

TEST_F(InstallScriptRunTest, OrderOfTheRulesInTheScript)
{
  // These must exist as sources of the rules; Tree itself adds only the three C files.
  this->Write("run.sh", "");
  this->Write("a.txt", "");
  this->Tree("add_library(foo SHARED foo.c)\n"
             "add_library(st STATIC bar.c)\n"
             "set_target_properties(foo st PROPERTIES LINKER_LANGUAGE C)\n"
             "set(PLIMO_SKIP_RPATH ON)\n"
             "install_programs(/bin FILES run.sh)\n"
             "install(FILES a.txt DESTINATION share)\n"
             "install_targets(/lib st foo)\n"
             "install_targets(/ foo)\n"
             "install_targets(lib st)\n");
  // The older commands' rules come after those of install(): programs in
  // the final pass, targets by name after all rules.  A destination
  // without a leading slash is used whole.
  std::string const un = Component("Unspecified");
  // Each target yields one rule, from the last install_targets call that names it: foo moves from
  // /lib to /, written as "/.", and st ends at lib. foo precedes st although the first call names
  // st first.
  EXPECT_EQ(this->Rules(),
            "IF(" + un + ")\n"
            "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/share\" "
            "TYPE FILE FILES \"<T>/src/a.txt\")\n"
            "ENDIF(" + un + ")\n\n"
            "IF(" + un + ")\n"
            "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/bin\" "
            "TYPE PROGRAM FILES \"<T>/src/run.sh\")\n"
            "ENDIF(" + un + ")\n\n"
            "IF(" + un + ")\n"
            "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/.\" "
            "TYPE SHARED_LIBRARY FILES \"<B>/libfoo.so\")\n"
            "ENDIF(" + un + ")\n\n"
            "IF(" + un + ")\n"
            "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/lib\" "
            "TYPE STATIC_LIBRARY FILES \"<B>/libst.a\")\n"
            "ENDIF(" + un + ")\n\n");
}

TEST_F(InstallScriptRunTest, ModesRenamesDirectoriesAndManifests)
{
  this->Write("data.txt", "d");
  this->Write("tool.sh", "#!/bin/sh\n");
  this->Write("doc/a.h", "a");
  this->Write("doc/b.txt", "b");
  this->Write("doc/CVS/c.h", "c");
  // The source modes differ from the expected ones on purpose: 0755 must become 0644 under FILES,
  // and 0600 must become 0755 under PROGRAMS, so a copy that merely kept the source mode would
  // fail. The explicit OWNER_READ gives 0400.
  chmod((this->Source + "/data.txt").c_str(), 0755);
  chmod((this->Source + "/tool.sh").c_str(), 0600);
  // In the CODE rule, the lists file holds \${PLIMO_INSTALL_PREFIX}, so configuring leaves the
  // reference in place and it is expanded only when the script runs.
  this->Tree("install(FILES data.txt DESTINATION share COMPONENT dev)\n"
             "install(PROGRAMS tool.sh DESTINATION bin)\n"
             "install(FILES data.txt DESTINATION share RENAME r.txt "
             "PERMISSIONS OWNER_READ COMPONENT dev)\n"
             "install(DIRECTORY doc DESTINATION include FILES_MATCHING "
             "PATTERN *.h PATTERN CVS EXCLUDE)\n"
             "install(CODE \"file(WRITE \\\"\\${PLIMO_INSTALL_PREFIX}/code\\\" "
             "ok)\" COMPONENT dev)\n");
  std::string out;
  ASSERT_EQ(this->Install("", {}, &out, this->Dir + "/stage"), 0) << out;
  // The staging directory is put before the full absolute prefix, so the test directory appears
  // twice in this path.
  std::string const stage = this->Dir + "/stage" + this->Dir + "/inst/";
  EXPECT_EQ(this->Mode(stage + "share/data.txt"), 0644);
  EXPECT_EQ(this->Mode(stage + "bin/tool.sh"), 0755);
  EXPECT_EQ(this->Mode(stage + "share/r.txt"), 0400);
  EXPECT_EQ(this->Read(stage + "include/doc/a.h"), "a");
  // b.txt matches no pattern and FILES_MATCHING drops it. CVS is excluded as a directory, so c.h
  // is not copied although it matches *.h.
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (stage + "include/doc/b.txt").c_str()));
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (stage + "include/doc/CVS").c_str()));
  // Code runs as written, outside the staging directory.
  EXPECT_EQ(this->Read(this->Inst("code")), "ok");
  // The manifest lists the installed places without the staging prefix.
  EXPECT_EQ(this->Manifest(), "<T>/inst/share/data.txt\n"
                              "<T>/inst/bin/tool.sh\n"
                              "<T>/inst/share/r.txt\n"
                              "<T>/inst/include/doc/a.h\n");

  // The first run wrote "code" straight into <T>/inst; without this the check for it below would
  // pass even if the second run wrote nothing.
  this->Clean();
  ASSERT_EQ(this->Install("", { "COMPONENT=dev" }, &out), 0) << out;
  // A component run writes a manifest named after the component. It lists the two copied files but
  // not "code", which a CODE rule wrote itself.
  EXPECT_EQ(this->Manifest("install_manifest_dev.txt"),
            "<T>/inst/share/data.txt\n<T>/inst/share/r.txt\n");
  EXPECT_TRUE(this->Installed("code"));
  // tool.sh was installed without a COMPONENT and belongs to Unspecified, so a run for dev passes
  // it by.
  EXPECT_FALSE(this->Installed("bin/tool.sh"));
  EXPECT_NE(out.find("-- Install component: \"dev\""), std::string::npos)
    << out;
}

TEST_F(InstallScriptRunTest, NamesThatNeedEscapes)
{
  std::string const odd = "we$ird\"name ${x}.txt";
  this->Write(odd, "odd");
  // This name holds a real tab, the next one a backslash and the letter t. Losing one level of
  // escapes would turn the second into the first.
  this->Write("a\tb.txt", "tab");
  this->Write("a\\tb.txt", "backslash");
  this->Write("dir$/f.h", "f");
  this->Write("b\\s/g.h", "g");
  this->Write("in$cl.plimo", "file(WRITE \"${PLIMO_INSTALL_PREFIX}/s\" s)\n");
  // Two levels of escapes apply, C++ and the lists file: \\t here is \t there and means a tab,
  // while \\\\t is \\t there and means a backslash and t. The REGEX matches names ending in x$y,
  // which no file here has, so it only has to survive the quoting.
  this->Tree("install(FILES \"we\\$ird\\\"name \\${x}.txt\" \"a\\tb.txt\" "
             "DESTINATION \"\\${SUB}/\\$ENV{HOME}/d\")\n"
             "install(FILES \"a\\\\tb.txt\" DESTINATION lit)\n"
             "install(DIRECTORY dir$ \"b\\\\s\" DESTINATION inc "
             "FILES_MATCHING PATTERN \"*.h\" REGEX \"x\\\\$y$\" EXCLUDE)\n"
             "install(SCRIPT in$cl.plimo)\n");
  // SUB is defined for the run, so an expanded destination would put the files below "sub" and the
  // reads below would find nothing.
  std::string out;
  // The destination is taken as written, whatever the install defines.
  ASSERT_EQ(this->Install("", { "SUB=sub" }, &out), 0) << out;
  EXPECT_EQ(this->Read(this->Inst("${SUB}/$ENV{HOME}/d/" + odd)), "odd");
  EXPECT_EQ(this->Read(this->Inst("${SUB}/$ENV{HOME}/d/a\tb.txt")), "tab");
  EXPECT_EQ(this->Read(this->Inst("inc/dir$/f.h")), "f");
  // A backslash is part of a file or directory name.
  EXPECT_EQ(this->Read(this->Inst("lit/a\\tb.txt")), "backslash");
  EXPECT_EQ(this->Read(this->Inst("inc/b\\s/g.h")), "g");
  EXPECT_EQ(this->Read(this->Inst("s")), "s");
}

} // namespace

namespace {

// Runs a shell command; its output, with the exit status in *rc.
std::string Shell(std::string const& cmd, int* rc = nullptr)
{
  std::string output;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  char buf[4096];
  std::size_t n;
  // Reads to the end of the output before pclose, so the command cannot block on a full pipe.
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
    output.append(buf, n);
  }
  // pclose gives a wait status, not an exit code; a command ended by a signal is reported as -1.
  int status = pclose(p);
  if (rc) {
    *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return output;
}

// Builds the files of the tree's targets with gcc as the build would, so
// that the install script edits real ELF files.
TEST_F(InstallScriptRunTest, CompiledTargetsInstallWithTheirRunPath)
{
  if (system("command -v gcc >/dev/null && command -v readelf >/dev/null "
             "&& command -v strip >/dev/null") != 0) {
    GTEST_SKIP() << "gcc, readelf or strip is not installed";
  }
  // The program returns what the library returns, so exit status 5 shows that the loader found
  // libfoo.
  this->Write("foo.c", "int foo(void) { return 5; }\n");
  this->Write("main.c", "int foo(void);\nint main(void) { return foo(); }\n");
  std::string const libdir = this->Dir + "/inst/lib";
  this->Tree("add_library(foo SHARED foo.c)\n"
             "add_executable(main main.c)\n"
             "set_target_properties(foo main PROPERTIES LINKER_LANGUAGE C)\n"
             "set_target_properties(foo PROPERTIES VERSION 1.2 SOVERSION 1)\n"
             "set_target_properties(main PROPERTIES INSTALL_RPATH " +
             libdir + ")\n"
             "target_link_libraries(main foo)\n"
             "set(PLIMO_STRIP strip)\n"
             "install(TARGETS foo main RUNTIME DESTINATION bin "
             "LIBRARY DESTINATION lib)\n");
  // The program below is linked with this build run path, because the script's edit expects to
  // find it as the old one.
  std::string rpath =
    this->Target("main")->GetLinkInformation(nullptr)->GetRPathString(false);
  std::string const b = this->Binary;
  int rc = 0;
  // The library and its links come first, since -lfoo resolves through libfoo.so. The soname makes
  // main ask for libfoo.so.1 at run time.
  std::string out = Shell(
    "cd '" + b + "' && gcc -g -shared -fPIC -Wl,-soname,libfoo.so.1 "
    "-o libfoo.so.1.2 '" + this->Source + "/foo.c' && "
    "ln -sf libfoo.so.1.2 libfoo.so.1 && ln -sf libfoo.so.1 libfoo.so && "
    "gcc -g -o main '" + this->Source + "/main.c' -L. -lfoo "
    "'-Wl,-rpath," + rpath + "'", &rc);
  ASSERT_EQ(rc, 0) << out;

  ASSERT_EQ(this->Install("", {}, &out), 0) << out;
  // "path: [" matches both the rpath and the runpath entry that readelf may print. The closing
  // bracket shows that nothing of the old path trails the new one.
  EXPECT_NE(Shell("readelf -d '" + this->Inst("bin/main") + "'")
              .find("path: [" + libdir + "]"),
            std::string::npos);
  // The build copy keeps its run path and still runs.
  EXPECT_NE(Shell("readelf -d '" + b + "/main'").find("path: [" + rpath + "]"),
            std::string::npos);
  Shell("'" + b + "/main'", &rc);
  EXPECT_EQ(rc, 5);
  Shell("'" + this->Inst("bin/main") + "'", &rc);
  EXPECT_EQ(rc, 5);
  EXPECT_EQ(this->Read(this->Inst("lib/libfoo.so.1")).size(),
            this->Read(b + "/libfoo.so.1.2").size());
  // readlink adds no terminating null, hence the zeroed buffer and the byte kept free.
  char link[256] = { 0 };
  ASSERT_GT(readlink(this->Inst("lib/libfoo.so").c_str(), link,
                     sizeof(link) - 1),
            0);
  EXPECT_STREQ(link, "libfoo.so.1");

  // A second install keeps the edited copy: its run path is the one
  // expected.
  ASSERT_EQ(this->Install("", {}, &out), 0) << out;
  EXPECT_NE(out.find("Up-to-date: <T>/inst/bin/main"), std::string::npos)
    << out;
  EXPECT_NE(Shell("readelf -d '" + this->Inst("bin/main") + "'")
              .find("path: [" + libdir + "]"),
            std::string::npos);
  // Symbols are still there after two plain installs, which gives the next check its meaning.
  EXPECT_NE(Shell("readelf -S '" + this->Inst("bin/main") + "'")
              .find(".symtab"),
            std::string::npos);
  ASSERT_EQ(this->Install("", { "PLIMO_INSTALL_DO_STRIP=1" }, &out), 0)
    << out;
  EXPECT_EQ(Shell("readelf -S '" + this->Inst("bin/main") + "'")
              .find(".symtab"),
            std::string::npos);
  // Stripping must leave the run path and the dynamic symbols usable.
  Shell("'" + this->Inst("bin/main") + "'", &rc);
  EXPECT_EQ(rc, 5);
}

} // namespace
