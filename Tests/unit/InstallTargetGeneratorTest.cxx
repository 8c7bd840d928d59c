// The target install rules as the install script holds them.
#include "InstallProjectTest.h"

#include "Generators/plComputeLinkInformation.h"

namespace {

// Generates install scripts and compares their text, without running them. Each test adds
// properties and install lines to the shared Targets lines, Tree configures and generates, and
// Rules returns the part of the script to check. Expected text is built from Block, which wraps a
// body in the component test, so blocks can be joined in script order. Where the whole of Rules is
// compared, order, indentation and line breaks count; the Apple, escape and EXCLUDE_FROM_ALL tests
// look for fragments instead. Setting PLIMO_SKIP_RPATH keeps run path steps out of the expected
// rules.
class InstallTargetGeneratorTest : public InstallProjectTest
{
protected:
  // A rule block of the component.
  static std::string Block(std::string const& component,
                           std::string const& body)
  {
    // The closing ENDIF repeats the condition, and a blank line ends the block. The body must
    // bring its own indentation and final newline; an empty one leaves IF directly followed by
    // ENDIF.
    return "IF(" + Component(component) + ")\n" + body + "ENDIF(" +
      Component(component) + ")\n\n";
  }
};

// Targets linking as C, with versions.
std::string const Targets =
  "add_library(foo SHARED foo.c)\n"
  "add_library(bar SHARED bar.c)\n"
  "add_library(st STATIC bar.c)\n"
  "add_library(mod MODULE bar.c)\n"
  "add_executable(main main.c)\n"
  "set_target_properties(foo PROPERTIES VERSION 1.2 SOVERSION 1)\n"
  "set_target_properties(foo bar st mod main PROPERTIES LINKER_LANGUAGE C)\n";

TEST_F(InstallTargetGeneratorTest, VersionedLibraryFilesByNameLinkMode)
{
  // The three calls differ in name link mode. foo has the names libfoo.so.1.2, libfoo.so.1 and
  // libfoo.so: NAMELINK_SKIP drops the last and NAMELINK_ONLY keeps just that one. bar has no
  // version, so libbar.so is the real file and counts as no name link: it is installed with SKIP
  // and left out with ONLY.
  this->Tree(Targets + "set(PLIMO_SKIP_RPATH ON)\n"
             "install(TARGETS foo bar LIBRARY DESTINATION lib COMPONENT all)\n"
             "install(TARGETS foo bar LIBRARY DESTINATION lib NAMELINK_SKIP "
             "COMPONENT rt)\n"
             "install(TARGETS foo bar LIBRARY DESTINATION lib NAMELINK_ONLY "
             "COMPONENT dev)\n");
  // Ends at FILES without a space because two layouts follow: a single file stays on the same
  // line, while several stand on lines of their own with the parenthesis after them.
  std::string const lib = "  FILE(INSTALL DESTINATION "
                          "\"${PLIMO_INSTALL_PREFIX}/lib\" TYPE "
                          "SHARED_LIBRARY FILES";
  // Rules follow the order of the install calls and, within a call, the order of its targets; each
  // target has its own block even when the component is the same.
  EXPECT_EQ(this->Rules(),
            Block("all", lib + "\n"
                               "    \"<B>/libfoo.so.1.2\"\n"
                               "    \"<B>/libfoo.so.1\"\n"
                               "    \"<B>/libfoo.so\"\n"
                               "    )\n") +
              Block("all", lib + " \"<B>/libbar.so\")\n") +
              Block("rt", lib + "\n"
                                "    \"<B>/libfoo.so.1.2\"\n"
                                "    \"<B>/libfoo.so.1\"\n"
                                "    )\n") +
              Block("rt", lib + " \"<B>/libbar.so\")\n") +
              Block("dev", lib + " \"<B>/libfoo.so\")\n") +
              // A library without a name link has nothing to install.
              Block("dev", ""));
}

TEST_F(InstallTargetGeneratorTest, KindsAndConfigurations)
{
  // Each target takes the destination of its kind: st uses ARCHIVE, mod uses LIBRARY and main uses
  // RUNTIME. VERSION 2 gives main a real file, main-2, and a link, main.
  this->Tree(Targets + "set(PLIMO_SKIP_RPATH ON)\n"
             "set_target_properties(main PROPERTIES VERSION 2)\n"
             "install(TARGETS st mod main "
             "PERMISSIONS OWNER_READ OWNER_EXECUTE "
             "CONFIGURATIONS Debug Release OPTIONAL "
             "ARCHIVE DESTINATION /opt/a LIBRARY DESTINATION m "
             "RUNTIME DESTINATION bin)\n");
  // Configuration names match in any case: each letter becomes a pair, so Debug turns into
  // [Dd][Ee][Bb][Uu][Gg]. The anchors around the alternatives keep a longer name such as Debug2
  // from matching.
  std::string const configs =
    "\"${PLIMO_INSTALL_CONFIG_NAME}\" MATCHES "
    "\"^([Dd][Ee][Bb][Uu][Gg]|[Rr][Ee][Ll][Ee][Aa][Ss][Ee])$\"";
  // Adds only the two condition lines; bodies passed in are already indented by four spaces.
  auto inConfigs = [&](std::string const& body) {
    return "  IF(" + configs + ")\n" + body + "  ENDIF(" + configs + ")\n";
  };
  // An absolute destination is used without the install prefix, and its full file name,
  // /opt/a/libst.a, is appended to a list before the copy. The relative ones, m and bin, go below
  // the prefix and add nothing to that list.
  EXPECT_EQ(this->Rules(),
            Block("Unspecified",
                  inConfigs("    list(APPEND KESTO_ABSOLUTE_DESTINATION_FILES\n"
                            "     \"/opt/a/libst.a\")\n"
                            "    FILE(INSTALL DESTINATION \"/opt/a\" TYPE "
                            "STATIC_LIBRARY OPTIONAL PERMISSIONS OWNER_READ "
                            "OWNER_EXECUTE FILES \"<B>/libst.a\")\n")) +
              Block("Unspecified",
                    inConfigs("    FILE(INSTALL DESTINATION "
                              "\"${PLIMO_INSTALL_PREFIX}/m\" TYPE MODULE "
                              "OPTIONAL PERMISSIONS OWNER_READ OWNER_EXECUTE "
                              "FILES \"<B>/libmod.so\")\n")) +
              // The real file comes before the name that links to it.
              Block("Unspecified",
                    inConfigs("    FILE(INSTALL DESTINATION "
                              "\"${PLIMO_INSTALL_PREFIX}/bin\" TYPE "
                              "EXECUTABLE OPTIONAL PERMISSIONS OWNER_READ "
                              "OWNER_EXECUTE FILES\n"
                              "      \"<B>/main-2\"\n"
                              "      \"<B>/main\"\n"
                              "      )\n")));
}

TEST_F(InstallTargetGeneratorTest, RunPathEditsAndStrip)
{
  // Three cases in one call: main has an INSTALL_RPATH, so its build run path is changed; plain
  // links foo as well but has no INSTALL_RPATH, so its run path is removed; st has none to edit.
  // The DESTINATION without a kind serves all three.
  this->Tree(Targets +
             "set(PLIMO_STRIP /usr/bin/strip)\n"
             "target_link_libraries(main foo)\n"
             "add_executable(plain main.c)\n"
             "set_target_properties(plain PROPERTIES LINKER_LANGUAGE C)\n"
             "target_link_libraries(plain foo)\n"
             "set_target_properties(main PROPERTIES INSTALL_RPATH /opt/lib)\n"
             "install(TARGETS main plain st DESTINATION bin)\n");
  plTarget* main = this->Target("main");
  // Shortened like the script text, since otherwise the build path in OLD_RPATH would not compare
  // equal.
  std::string oldRpath =
    this->Short(main->GetLinkInformation(nullptr)->GetRPathString(false));
  // The edits open the file by name and so need DESTDIR in the path; the FILE(INSTALL) rule names
  // only the prefix, as staging is applied by the install command itself.
  std::string const file = "\"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/bin/main\"";
  std::string const plainFile =
    "\"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/bin/plain\"";
  // Left open after the space: the quoted file name and the parenthesis are added where it is
  // used. The condition stands in the script, so stripping is decided at install time, not when
  // generating.
  std::string const strip = "    IF(PLIMO_INSTALL_DO_STRIP)\n"
                            "      EXECUTE_PROCESS(COMMAND \"/usr/bin/strip\" ";
  // The guard passes over a missing file, as before a first install, and over a symbolic link, so
  // only a real file is edited.
  auto existing = [](std::string const& f, std::string const& body) {
    return "  IF(EXISTS " + f + " AND\n     NOT IS_SYMLINK " + f + ")\n" +
      body + "  ENDIF()\n";
  };
  // The order is check, copy, edit, strip. The check looks at a copy left by an earlier install
  // and names the run path wanted after the edit, /opt/lib for main and an empty one for plain.
  // The edit must follow the copy, which brings the build run path with it, and stripping comes
  // last on the finished file.
  EXPECT_EQ(this->Rules(),
            Block("Unspecified",
                  existing(file, "    FILE(RPATH_CHECK\n"
                                 "         FILE " + file + "\n"
                                 "         RPATH \"/opt/lib\")\n") +
                    "  FILE(INSTALL DESTINATION "
                    "\"${PLIMO_INSTALL_PREFIX}/bin\" TYPE EXECUTABLE FILES "
                    "\"<B>/main\")\n" +
                    existing(file, "    FILE(RPATH_CHANGE\n"
                                   "         FILE " + file + "\n"
                                   "         OLD_RPATH \"" + oldRpath +
                                   "\"\n"
                                   "         NEW_RPATH \"/opt/lib\")\n" +
                                   strip + file + ")\n"
                                   "    ENDIF(PLIMO_INSTALL_DO_STRIP)\n")) +
              Block("Unspecified",
                    existing(plainFile, "    FILE(RPATH_CHECK\n"
                                        "         FILE " + plainFile + "\n"
                                        "         RPATH \"\")\n") +
                      "  FILE(INSTALL DESTINATION "
                      "\"${PLIMO_INSTALL_PREFIX}/bin\" TYPE EXECUTABLE FILES "
                      "\"<B>/plain\")\n" +
                      existing(plainFile, "    FILE(RPATH_REMOVE\n"
                                          "         FILE " + plainFile +
                                          ")\n" + strip + plainFile +
                                          ")\n"
                                          "    ENDIF(PLIMO_INSTALL_DO_STRIP)\n")) +
              // A static library is neither edited nor stripped.
              Block("Unspecified", "  FILE(INSTALL DESTINATION "
                                   "\"${PLIMO_INSTALL_PREFIX}/bin\" TYPE "
                                   "STATIC_LIBRARY FILES \"<B>/libst.a\")\n"));
}

TEST_F(InstallTargetGeneratorTest, RelinkedCopyWithoutTheRunPathEditor)
{
  // Without the built-in editor the script cannot change a run path, so main needs a second link
  // that already carries /opt/lib.
  this->Tree(Targets + "set(PLIMO_NO_BUILTIN_CHRPATH ON)\n"
             "target_link_libraries(main foo)\n"
             "set_target_properties(main PROPERTIES INSTALL_RPATH /opt/lib)\n"
             "install(TARGETS main DESTINATION bin)\n");
  // The rule copies from the relink directory instead of <B>/main and has no check or edit around
  // it. No strip step appears either, because Tree's preset names no strip program.
  EXPECT_EQ(this->Rules(),
            Block("Unspecified",
                  "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/bin\" "
                  "TYPE EXECUTABLE FILES "
                  "\"<B>/PlimoFiles/PlimoRelink.dir/main\")\n"));
}

TEST_F(InstallTargetGeneratorTest, ExcludedFromAllWarnsAndInstalls)
{
  this->Tree(Targets + "set(PLIMO_SKIP_RPATH ON)\n"
             "set_target_properties(st PROPERTIES EXCLUDE_FROM_ALL ON)\n"
             "install(TARGETS st DESTINATION lib)\n");
  // The warning does not suppress the rule: the library is still listed for installation.
  EXPECT_NE(this->Rules().find("\"<B>/libst.a\""), std::string::npos);
  // Must stop the test here when there is no message, as back() on an empty container is
  // undefined.
  ASSERT_FALSE(this->Messages.empty());
  EXPECT_EQ(this->Messages.back(),
            "WARNING: Target \"st\" has EXCLUDE_FROM_ALL set and will not be "
            "built by default but an install rule has been provided for it.  "
            "Plimo does not define behavior for this case.");
  EXPECT_EQ(this->Titles.back(), "Warning");
}

TEST_F(InstallTargetGeneratorTest, AppleBundlesFrameworksAndTools)
{
  // These variables stand in for an Apple platform. The script is only generated and read, so the
  // tools named here need not exist. Library names keep the fixture's .so suffix, but the version
  // goes before it: SOVERSION 1 gives libfoo.1.so where the other tests have libfoo.so.1.
  this->Tree(Targets +
             "set(APPLE 1)\n"
             "set(PLIMO_PLATFORM_HAS_INSTALLNAME 1)\n"
             "set(PLIMO_INSTALL_NAME_TOOL /usr/bin/install_name_tool)\n"
             "set(PLIMO_RANLIB /usr/bin/ranlib)\n"
             "set(PLIMO_STRIP /usr/bin/strip)\n"
             "add_executable(app main.c)\n"
             "add_library(fw SHARED bar.c)\n"
             "set_target_properties(app fw PROPERTIES LINKER_LANGUAGE C)\n"
             "set_target_properties(app PROPERTIES MACOSX_BUNDLE 1)\n"
             "set_target_properties(fw PROPERTIES FRAMEWORK 1)\n"
             "set_target_properties(foo PROPERTIES INSTALL_NAME_DIR /opt/lib)\n"
             "target_link_libraries(main foo)\n"
             "install(TARGETS app fw st main foo BUNDLE DESTINATION apps "
             "FRAMEWORK DESTINATION fws ARCHIVE DESTINATION lib "
             "RUNTIME DESTINATION bin LIBRARY DESTINATION lib)\n");
  // Checked by fragments, so the order of the rules and the text between them are not pinned here.
  std::string rules = this->Rules();
  for (std::string const& part : {
         // The whole bundle; the tweaks address the binary inside it.
         std::string("  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/apps\" "
                     "TYPE DIRECTORY FILES \"<B>/app.app\" "
                     "USE_SOURCE_PERMISSIONS)\n"),
         std::string("  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/fws\" "
                     "TYPE DIRECTORY FILES \"<B>/fw.framework\" "
                     "USE_SOURCE_PERMISSIONS)\n"),
         std::string("  IF(EXISTS \"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/fws/"
                     "fw.framework/Versions/A/fw\" AND\n"),
         // No strip for a bundle; ranlib for a static library.
         std::string("    EXECUTE_PROCESS(COMMAND \"/usr/bin/ranlib\" "
                     "\"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/lib/libst.a\")\n"),
         // The program learns the installed name of the library it links.
         std::string("    EXECUTE_PROCESS(COMMAND \"/usr/bin/install_name_tool\"\n"
                     "      -change \"<B>/libfoo.1.so\" "
                     "\"/opt/lib/libfoo.1.so\"\n"
                     "      \"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/bin/main\")\n"),
         std::string("      EXECUTE_PROCESS(COMMAND \"/usr/bin/install_name_tool\"\n"
                     "        -id \"/opt/lib/libfoo.1.so\"\n"
                     "        \"${file}\")\n"),
       }) {
    // On failure this prints the missing fragment and then all rules, as the loop alone would not
    // tell which one was absent.
    EXPECT_NE(rules.find(part), std::string::npos) << part << "\n" << rules;
  }
  // The search text starts at the end of the strip program's path, so it finds a strip command on
  // anything below apps.
  EXPECT_EQ(rules.find("strip\" \"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/apps"),
            std::string::npos)
    << rules;
  // app.app is a directory, so the guard of the edits has to name the executable inside it,
  // Contents/MacOS/app.
  EXPECT_NE(rules.find("apps/app.app/Contents/MacOS/app\" AND"),
            std::string::npos)
    << rules;
}

TEST_F(InstallTargetGeneratorTest, ImportLibraryRuleOnDLLPlatforms)
{
  // With WIN32 set, a shared library has two parts: the import library goes to the ARCHIVE
  // destination and the library itself to RUNTIME, not LIBRARY.
  this->Tree("set(WIN32 1)\nset(PLIMO_IMPORT_LIBRARY_SUFFIX .lib)\n" + Targets +
             "set(PLIMO_SKIP_RPATH ON)\n"
             "install(TARGETS bar RUNTIME DESTINATION bin "
             "ARCHIVE DESTINATION lib)\n");
  // One target gives two blocks, import library first. That one is copied as an OPTIONAL
  // STATIC_LIBRARY, so its absence does not fail the install. The library keeps the name libbar.so
  // because only the import suffix is set here.
  EXPECT_EQ(this->Rules(),
            Block("Unspecified",
                  "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/lib\" "
                  "TYPE STATIC_LIBRARY OPTIONAL FILES \"<B>/bar.lib\")\n") +
              Block("Unspecified",
                    "  FILE(INSTALL DESTINATION \"${PLIMO_INSTALL_PREFIX}/bin\" "
                    "TYPE SHARED_LIBRARY FILES \"<B>/libbar.so\")\n"));
}

TEST_F(InstallTargetGeneratorTest, FileNamesAreEscaped)
{
  // Follow the name through the levels: the lists file holds o\$d\"d, the property value is o$d"d,
  // and the script must escape it again as o\$d\"d. The destination likewise reaches the generator
  // as the plain text ${LIB}.
  this->Tree(Targets + "set(PLIMO_STRIP /usr/bin/strip)\n"
             "set_target_properties(bar PROPERTIES OUTPUT_NAME \"o\\$d\\\"d\")\n"
             "install(TARGETS bar DESTINATION \"\\${LIB}\")\n");
  std::string rules = this->Rules();
  // The destination is taken literally, as the names are.
  EXPECT_NE(rules.find("  FILE(INSTALL DESTINATION "
                       "\"${PLIMO_INSTALL_PREFIX}/\\${LIB}\" TYPE "
                       "SHARED_LIBRARY FILES \"<B>/libo\\$d\\\"d.so\")\n"),
            std::string::npos)
    << rules;
  // The strip path mixes both kinds of text: $ENV{DESTDIR} and ${PLIMO_INSTALL_PREFIX} stay live
  // for install time, while the destination and file name after them are escaped.
  EXPECT_NE(rules.find("      EXECUTE_PROCESS(COMMAND \"/usr/bin/strip\" "
                       "\"$ENV{DESTDIR}${PLIMO_INSTALL_PREFIX}/\\${LIB}/"
                       "libo\\$d\\\"d.so\")\n"),
            std::string::npos)
    << rules;
}

} // namespace
