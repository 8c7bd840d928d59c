// The descriptors of the target and property commands: names, one-line
// texts, class names, flags, synopses and clones.
#include "CommandsTest.h"

#include <memory>

namespace {

// Compares what the target and property commands say about themselves with a fixed table, and
// checks that cloning a command carries over its identity but not its state. Each table row is
// looked up by command name in Plimo, and the command found there is cloned and questioned through
// the clone. Two further tests look closely at one command each: one at the state of a clone taken
// from a used command, the other at the layout of a long help text. Clones are owned by the tests,
// while the looked-up command is only borrowed. A changed name, flag or help text in a command
// must be matched here, since the texts are compared exactly.
struct Descriptor
{
  // Both the key given to GetCommand and the text GetName must return, so a command registered
  // under another name than its own fails.
  const char* Name;
  // Compared with GetNameOfClass and also passed to IsA, which has to accept the same spelling.
  const char* Class;
  // Compared in full, so punctuation counts: the enable_language text has no final period, and the
  // subdir_depends text has two blanks after "Deprecated.".
  const char* Terse;
  // This flag and the two after it are filled by position in the table. Swapping two of them in a
  // row still compiles, so keep the order scriptable, discouraged, final pass.
  bool Scriptable;
  // Not derivable from the terse text: use_mangled_mesa is discouraged although its text does not
  // say so.
  bool Discouraged;
  // Set for fltk_wrap_ui alone in this table.
  bool FinalPass;
  // Searched for as one exact piece of text, with its indentation and newlines. Several rows hold
  // a continuation line, or two lines joined by a newline, so that the alignment of the synopsis
  // is checked as well.
  const char* Synopsis; // a line the full text holds; null: not checked
};

// clang-format off
const Descriptor Descriptors[] = {
  { "add_custom_command", "plAddCustomCommandCommand", "Add a custom build rule to the generated build system.", false, false, false,
    "  add_custom_command(OUTPUT output1 [output2 ...]\n" },
  { "add_custom_target", "plAddCustomTargetCommand", "Add a target with no output so it will always be built.", false, false, false,
    "                    [SOURCES src1 [src2...]])" },
  { "add_definitions", "plAddDefinitionsCommand", "Adds -D define flags to the compilation of source files.", false, false, false,
    "  add_definitions(-DFOO -DBAR ...)\n" },
  { "add_dependencies", "plAddDependenciesCommand", "Add a dependency between top-level targets.", false, false, false,
    "  add_dependencies(target-name depend-target1\n                   depend-target2 ...)\n" },
  { "add_executable", "plAddExecutableCommand", "Add an executable to the project using the specified source files.", false, false, false,
    "  add_executable(<name> IMPORTED)\n" },
  { "add_library", "plAddLibraryCommand", "Add a library to the project using the specified source files.", false, false, false,
    "  add_library(<name> <SHARED|STATIC|MODULE|UNKNOWN> IMPORTED)\n" },
  { "add_subdirectory", "plAddSubDirectoryCommand", "Add a subdirectory to the build.", false, false, false,
    "  add_subdirectory(source_dir [binary_dir] \n                   [EXCLUDE_FROM_ALL])\n" },
  { "add_test", "plAddTestCommand", "Add a test to the project with the specified arguments.", false, false, false,
    "  add_test(NAME <name> [CONFIGURATIONS [Debug|Release|...]]\n           [WORKING_DIRECTORY dir]\n           COMMAND <command> [arg1 [arg2 ...]])\n" },
  { "build_command", "plBuildCommand", "Get the command line to build this project.", false, false, false,
    "  build_command(<cachevariable> <makecommand>)\n" },
  { "get_plimo_property", "plGetPlimoPropertyCommand", "Get a property of the Plimo instance.", true, false, false,
    "  get_plimo_property(VAR property)\n" },
  { "create_test_sourcelist", "plCreateTestSourceList", "Create a test driver and source list for building test programs.", false, false, false,
    "                         FUNCTION function)\n" },
  { "define_property", "plDefinePropertyCommand", "Define and document custom properties.", false, false, false,
    "                   FULL_DOCS <full-doc> [docs...])\n" },
  { "enable_language", "plEnableLanguageCommand", "Enable a language (CXX/C/Fortran/etc)", false, false, false,
    "  enable_language(languageName [OPTIONAL] )\n" },
  { "enable_testing", "plEnableTestingCommand", "Enable testing for current directory and below.", false, false, false,
    "  enable_testing()\n" },
  { "get_directory_property", "plGetDirectoryPropertyCommand", "Get a property of DIRECTORY scope.", true, false, false,
    "                         DEFINITION <var-name>)\n" },
  { "get_property", "plGetPropertyCommand", "Get a property.", true, false, false,
    "               [SET | DEFINED | BRIEF_DOCS | FULL_DOCS])\n" },
  { "get_source_file_property", "plGetSourceFilePropertyCommand", "Get a property for a source file.", false, false, false,
    "  get_source_file_property(VAR file property)\n" },
  { "get_target_property", "plGetTargetPropertyCommand", "Get a property from a target.", false, false, false,
    "  get_target_property(VAR target property)\n" },
  { "include_directories", "plIncludeDirectoryCommand", "Add include directories to the build.", false, false, false,
    "  include_directories([AFTER|BEFORE] [SYSTEM] dir1 dir2 ...)\n" },
  { "include_regular_expression", "plIncludeRegularExpressionCommand", "Set the regular expression used for dependency checking.", false, false, false,
    "  include_regular_expression(regex_match [regex_complain])\n" },
  { "link_directories", "plLinkDirectoriesCommand", "Specify directories in which the linker will look for libraries.", false, false, false,
    "  link_directories(directory1 directory2 ...)\n" },
  { "mark_as_advanced", "plMarkAsAdvancedCommand", "Mark plimo cached variables as advanced.", true, false, false,
    "  mark_as_advanced([CLEAR|FORCE] VAR VAR2 VAR...)\n" },
  { "project", "plProjectCommand", "Set a name for the entire project.", false, false, false,
    "  project(<projectname> [languageName1 languageName2 ... ] )\n" },
  { "target_link_libraries", "plTargetLinkLibrariesCommand", "Link a target to given libraries.", false, false, false,
    "  target_link_libraries(<target> LINK_INTERFACE_LIBRARIES\n" },
  { "set_property", "plSetPropertyCommand", "Set a named property in a given scope.", true, false, false, nullptr },
  { "set_directory_properties", "plSetDirectoryPropertiesCommand", "Set a property of the directory.", true, false, false, nullptr },
  { "set_target_properties", "plSetTargetPropertiesCommand", "Targets can have properties that affect how they are built.", false, false, false, nullptr },
  { "set_source_files_properties", "plSetSourceFilesPropertiesCommand", "Source files can have properties that affect how they are built.", false, false, false, nullptr },
  { "set_tests_properties", "plSetTestsPropertiesCommand", "Set a property of the tests.", false, false, false, nullptr },
  { "get_test_property", "plGetTestPropertyCommand", "Get a property of the test.", false, false, false, nullptr },
  { "subdirs", "plSubdirCommand", "Deprecated. Use the add_subdirectory() command instead.", false, true, false, nullptr },
  { "source_group", "plSourceGroupCommand", "Define a grouping for sources in the makefile.", false, false, false,
    "  source_group(outer\\\\inner ...)\n" },
  { "aux_source_directory", "plAuxSourceDirectoryCommand", "Find all source files in a directory.", false, false, false,
    "  aux_source_directory(<dir> <variable>)\n" },
  { "link_libraries", "plLinkLibrariesCommand", "Deprecated. Use the target_link_libraries() command instead.", false, true, false,
    "Link libraries to all targets added later.\n  link_libraries(library1 <debug | optimized> library2 ...)\n" },
  { "remove_definitions", "plRemoveDefinitionsCommand", "Removes -D define flags added by add_definitions.", false, false, false,
    "  remove_definitions(-DFOO -DBAR ...)\n" },
  { "subdir_depends", "plSubdirDependsCommand", "Deprecated.  Does nothing.", false, true, false,
    "  subdir_depends(subdir dep1 dep2 ...)\n" },
  { "include_external_msproject", "plIncludeExternalMSProjectCommand", "Include an external Microsoft project file in a workspace.", false, false, false,
    "  include_external_msproject(projectname location\n                             dep1 dep2 ...)\n" },
  { "qt_wrap_cpp", "plQTWrapCPPCommand", "Create Qt Wrappers.", false, false, false,
    "  qt_wrap_cpp(resultingLibraryName DestName\n              SourceLists ...)\n" },
  { "qt_wrap_ui", "plQTWrapUICommand", "Create Qt user interfaces Wrappers.", false, false, false,
    "  qt_wrap_ui(resultingLibraryName HeadersDestName\n             SourcesDestName SourceLists ...)\n" },
  { "fltk_wrap_ui", "plFLTKWrapUICommand", "Create FLTK user interfaces Wrappers.", false, false, true,
    "  fltk_wrap_ui(resultingLibraryName source1\n               source2 ... sourceN )\n" },
  { "output_required_files", "plOutputRequiredFilesCommand", "Output a list of required source files for a specified source file.", false, false, false,
    "  output_required_files(srcfile outputfile)\n" },
  { "use_mangled_mesa", "plUseMangledMesaCommand", "Copy mesa headers for use in combination with system GL.", false, true, false,
    "  use_mangled_mesa(PATH_TO_MESA OUTPUT_DIRECTORY)\n" },
};
// clang-format on

class CommandDescriptorsTest : public CommandsTest
{
};

// Failures are mostly reported with EXPECT and the command's name, so one run can list the
// mismatches of many rows.
TEST_F(CommandDescriptorsTest, NamesTextsAndFlags)
{
  for (Descriptor const& d : Descriptors) {
    plCommand* proto = this->Plimo->GetCommand(d.Name);
    // The pointer is used on the next line, so an unknown name has to stop here. This ends the
    // whole test, and the rows after it are not checked in that run.
    ASSERT_NE(proto, nullptr) << d.Name;
    // Clone hands over a new object that the caller must delete, hence the unique_ptr; proto is
    // not deleted here. Asking the clone rather than proto also shows that Clone creates the right
    // class.
    std::unique_ptr<plCommand> c(proto->Clone());
    // Compares characters. EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(c->GetName(), d.Name);
    EXPECT_STREQ(c->GetNameOfClass(), d.Class) << d.Name;
    EXPECT_STREQ(c->GetTerseDocumentation(), d.Terse) << d.Name;
    EXPECT_EQ(c->IsScriptable(), d.Scriptable) << d.Name;
    EXPECT_EQ(c->IsDiscouraged(), d.Discouraged) << d.Name;
    EXPECT_EQ(c->HasFinalPass(), d.FinalPass) << d.Name;
    // IsA has to accept the object's own class and the names further up its chain: for add_test
    // these are plAddTestCommand, plCommand and plObject.
    EXPECT_TRUE(c->IsA(d.Class)) << d.Name;
    EXPECT_TRUE(c->IsA("plCommand")) << d.Name;
    EXPECT_TRUE(c->IsA("plObject")) << d.Name;
    // Names match by exact case, so a lower-case c is enough to be refused.
    EXPECT_FALSE(c->IsA("plcommand")) << d.Name;
    // A class name that lies on no row's chain. Without such a check, an IsA that accepted any
    // known name would pass.
    EXPECT_FALSE(c->IsA("plCoreTryCompile")) << d.Name;
    std::string full = c->GetFullDocumentation();
    // A null row has nothing to search for, and std::string::find must not be given a null
    // pointer. Such a row still goes through the check of the opening below.
    if (d.Synopsis) {
      EXPECT_NE(full.find(d.Synopsis), std::string::npos) << d.Name;
    }
    // Every text but add_custom_command's opens with its synopsis.
    if (std::string(d.Name) != "add_custom_command" &&
        std::string(d.Name) != "link_libraries") {
      // Compares two blanks, the name and an opening parenthesis, which is the name's length plus
      // 3: for add_test that is 8 + 3 = 11 characters, "  add_test(". Including the parenthesis
      // keeps a longer name with the same beginning from matching. link_libraries is left out as
      // well, because its text puts a sentence before the call.
      EXPECT_EQ(full.compare(0, 3 + strlen(d.Name), "  " + std::string(d.Name) + "("),
                0)
        << d.Name;
    }
  }
}

TEST_F(CommandDescriptorsTest, ClonesStartAfresh)
{
  // Any command would do; get_property just supplies a name for the expected default error.
  plCommand* proto = this->Plimo->GetCommand("get_property");
  std::unique_ptr<plCommand> used(proto->Clone());
  // Gives the first clone a makefile and an error, the two pieces of state that the second clone
  // must not inherit.
  used->SetMakefile(this->MF);
  used->SetError("went wrong");
  // Cloned from the used object and not from proto. A clone of the untouched proto would look
  // fresh even if Clone copied state.
  std::unique_ptr<plCommand> fresh(used->Clone());
  EXPECT_EQ(fresh->GetMakefile(), nullptr);
  // With no error set, GetError builds its text from the command's own name, so "went wrong" must
  // not appear.
  EXPECT_STREQ(fresh->GetError(), "get_property unknown error.");
  EXPECT_NE(fresh.get(), used.get());
  // Destroys the source first, so the last check shows that the clone does not depend on the
  // object it was made from.
  used.reset();
  EXPECT_STREQ(fresh->GetName(), "get_property");
}

TEST_F(CommandDescriptorsTest, TargetLinkLibrariesHelpIsSeventeenLines)
{
  // The unique_ptr frees the clone when the test ends.
  std::unique_ptr<plCommand> c(
    this->Plimo->GetCommand("target_link_libraries")->Clone());
  std::string full = c->GetFullDocumentation();
  // 16 newlines separate 17 lines, provided that the last line has none of its own; the next check
  // makes sure of that. In the same way "a\nb" has one newline and two lines.
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 16);
  EXPECT_NE(full.back(), '\n');
  // The example is matched as one run over three lines, so a line added between them or a changed
  // indent fails.
  EXPECT_NE(full.find("\n  add_library(A STATIC a.c)\n  add_library(B STATIC "
                      "b.c)\n  target_link_libraries(A B)\n"),
            std::string::npos);
  // Matched letter for letter, as are the two blanks before the newline in the next check. An edit
  // to that wording in the command has to be repeated here.
  EXPECT_NE(full.find("the the LINK_INTERFACE_LIBRARIES_DEBUG property"),
            std::string::npos);
  EXPECT_NE(full.find("for more information.  \n"), std::string::npos);
}

} // namespace
