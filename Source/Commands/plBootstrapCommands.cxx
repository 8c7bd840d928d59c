/*
 * Keeps a table that pairs each bootstrap command name with a function that creates its class, and
 * turns the table into prototype objects on request. No command object is built when the table is
 * set up: a row holds just the New function for its class, and GetBootstrapCommands passes the
 * rows, their count and the caller's list to plPendingCommand::AppendRows. Row order is creation
 * order, so moving a row changes the order of the resulting list. A new command needs both its
 * header among the includes and a row, because New has to see the complete class to create it.
 */
#include "Commands/plBootstrapCommands.h"

#include "Commands/plAddCustomCommandCommand.h"
#include "Commands/plAddCustomTargetCommand.h"
#include "Commands/plAddDefinitionsCommand.h"
#include "Commands/plAddDependenciesCommand.h"
#include "Commands/plAddExecutableCommand.h"
#include "Commands/plAddLibraryCommand.h"
#include "Commands/plAddSubDirectoryCommand.h"
#include "Commands/plAddTestCommand.h"
#include "Commands/plBreakCommand.h"
#include "Commands/plBuildCommand.h"
#include "Commands/plConfigureFileCommand.h"
#include "Commands/plCreateTestSourceList.h"
#include "Commands/plDefinePropertyCommand.h"
#include "Commands/plElseCommand.h"
#include "Commands/plEnableLanguageCommand.h"
#include "Commands/plEnableTestingCommand.h"
#include "Commands/plEndForEachCommand.h"
#include "Commands/plEndFunctionCommand.h"
#include "Commands/plEndIfCommand.h"
#include "Commands/plEndMacroCommand.h"
#include "Commands/plExecProgramCommand.h"
#include "Commands/plExecuteProcessCommand.h"
#include "Commands/plFileCommand.h"
#include "Commands/plFindFileCommand.h"
#include "Commands/plFindLibraryCommand.h"
#include "Commands/plFindPackageCommand.h"
#include "Commands/plFindPathCommand.h"
#include "Commands/plFindProgramCommand.h"
#include "Commands/plForEachCommand.h"
#include "Commands/plFunctionCommand.h"
#include "Commands/plGetDirectoryPropertyCommand.h"
#include "Commands/plGetFilenameComponentCommand.h"
#include "Commands/plGetPlimoPropertyCommand.h"
#include "Commands/plGetPropertyCommand.h"
#include "Commands/plGetSourceFilePropertyCommand.h"
#include "Commands/plGetTargetPropertyCommand.h"
#include "Commands/plGetTestPropertyCommand.h"
#include "Commands/plIfCommand.h"
#include "Commands/plIncludeCommand.h"
#include "Commands/plIncludeDirectoryCommand.h"
#include "Commands/plIncludeRegularExpressionCommand.h"
#include "Commands/plInstallCommand.h"
#include "Commands/plInstallFilesCommand.h"
#include "Commands/plInstallTargetsCommand.h"
#include "Commands/plLinkDirectoriesCommand.h"
#include "Commands/plListCommand.h"
#include "Commands/plMacroCommand.h"
#include "Commands/plMakeDirectoryCommand.h"
#include "Commands/plMarkAsAdvancedCommand.h"
#include "Commands/plMathCommand.h"
#include "Commands/plMessageCommand.h"
#include "Commands/plOptionCommand.h"
#include "Commands/plPendingCommand.h"
#include "Commands/plPlimoMinimumRequired.h"
#include "Commands/plPlimoPolicyCommand.h"
#include "Commands/plProjectCommand.h"
#include "Commands/plReturnCommand.h"
#include "Commands/plSeparateArgumentsCommand.h"
#include "Commands/plSetCommand.h"
#include "Commands/plSetDirectoryPropertiesCommand.h"
#include "Commands/plSetPropertyCommand.h"
#include "Commands/plSetSourceFilesPropertiesCommand.h"
#include "Commands/plSetTargetPropertiesCommand.h"
#include "Commands/plSetTestsPropertiesCommand.h"
#include "Commands/plSiteNameCommand.h"
#include "Commands/plStringCommand.h"
#include "Commands/plSubdirCommand.h"
#include "Commands/plTargetLinkLibrariesCommand.h"
#include "Commands/plTryCompileCommand.h"
#include "Commands/plTryRunCommand.h"
#include "Commands/plUnsetCommand.h"

namespace {

// Gives every command class a creating function of the same type, taking nothing and returning
// plCommand*, so that unrelated constructors fit one column of the table. New<plBreakCommand>, for
// example, stands for "make a plBreakCommand" without making one yet. T must derive from
// plCommand, be constructible without arguments and leave no pure virtual method open. Naming
// New<T> in a row instantiates it, so a class that breaks one of these rules, or whose header is
// not included, stops the build instead of failing when the commands are created.
template <class T>
plCommand* New()
{
  // Each call allocates a separate object and keeps no record of it, so whoever receives the
  // pointer has to delete it. The conversion to plCommand* drops the concrete type: deleting
  // through the result relies on plCommand having a virtual destructor, and from here on the class
  // shows itself through its virtual methods, such as GetName and Clone.
  return new T;
}

// ORDER BOOTSTRAP: creation order.  A null class is a placeholder that
// carries the flags until the class lands; the flags of a real class are
// its own and are listed here for reference.
// clang-format off
const plPendingCommand::Row BootstrapRows[] = {
  // name                          class                                scriptable discouraged final pass
  { "add_custom_command",          New<plAddCustomCommandCommand>,      false, false, false },
  { "add_custom_target",           New<plAddCustomTargetCommand>,       false, false, false },
  { "add_definitions",             New<plAddDefinitionsCommand>,        false, false, false },
  { "add_dependencies",            New<plAddDependenciesCommand>,       false, false, false },
  { "add_executable",              New<plAddExecutableCommand>,         false, false, false },
  { "add_library",                 New<plAddLibraryCommand>,            false, false, false },
  { "add_subdirectory",            New<plAddSubDirectoryCommand>,       false, false, false },
  { "add_test",                    New<plAddTestCommand>,               false, false, false },
  { "break",                       New<plBreakCommand>,                 true,  false, false },
  { "build_command",               New<plBuildCommand>,                 false, false, false },
  { "plimo_minimum_required",      New<plPlimoMinimumRequired>,         true,  false, false },
  { "plimo_policy",                New<plPlimoPolicyCommand>,           true,  false, false },
  { "configure_file",              New<plConfigureFileCommand>,         true,  false, false },
  { "create_test_sourcelist",      New<plCreateTestSourceList>,         false, false, false },
  { "define_property",             New<plDefinePropertyCommand>,        false, false, false },
  { "else",                        New<plElseCommand>,                  true,  false, false },
  { "enable_language",             New<plEnableLanguageCommand>,        false, false, false },
  { "enable_testing",              New<plEnableTestingCommand>,         false, false, false },
  { "endforeach",                  New<plEndForEachCommand>,            true,  false, false },
  { "endfunction",                 New<plEndFunctionCommand>,           true,  false, false },
  { "endif",                       New<plEndIfCommand>,                 true,  false, false },
  { "endmacro",                    New<plEndMacroCommand>,              true,  false, false },
  { "exec_program",                New<plExecProgramCommand>,           true,  true,  false },
  { "execute_process",             New<plExecuteProcessCommand>,        true,  false, false },
  { "file",                        New<plFileCommand>,                  true,  false, false },
  { "find_file",                   New<plFindFileCommand>,              true,  false, false },
  { "find_library",                New<plFindLibraryCommand>,           true,  false, false },
  { "find_package",                New<plFindPackageCommand>,           true,  false, false },
  { "find_path",                   New<plFindPathCommand>,              true,  false, false },
  { "find_program",                New<plFindProgramCommand>,           true,  false, false },
  { "foreach",                     New<plForEachCommand>,               true,  false, false },
  { "function",                    New<plFunctionCommand>,              true,  false, false },
  { "get_plimo_property",          New<plGetPlimoPropertyCommand>,      true,  false, false },
  { "get_directory_property",      New<plGetDirectoryPropertyCommand>,  true,  false, false },
  { "get_filename_component",      New<plGetFilenameComponentCommand>,  true,  false, false },
  { "get_property",                New<plGetPropertyCommand>,           true,  false, false },
  { "get_source_file_property",    New<plGetSourceFilePropertyCommand>, false, false, false },
  { "get_target_property",         New<plGetTargetPropertyCommand>,     false, false, false },
  { "if",                          New<plIfCommand>,                    true,  false, false },
  { "include",                     New<plIncludeCommand>,               true,  false, false },
  { "include_directories",         New<plIncludeDirectoryCommand>,      false, false, false },
  { "include_regular_expression",  New<plIncludeRegularExpressionCommand>, false, false, false },
  { "install",                     New<plInstallCommand>,               false, false, false },
  { "install_files",               New<plInstallFilesCommand>,          false, true,  true  },
  { "install_targets",             New<plInstallTargetsCommand>,        false, true,  false },
  { "link_directories",            New<plLinkDirectoriesCommand>,       false, false, false },
  { "list",                        New<plListCommand>,                  true,  false, false },
  { "macro",                       New<plMacroCommand>,                 true,  false, false },
  { "make_directory",              New<plMakeDirectoryCommand>,         true,  true,  false },
  { "mark_as_advanced",            New<plMarkAsAdvancedCommand>,        true,  false, false },
  { "math",                        New<plMathCommand>,                  true,  false, false },
  { "message",                     New<plMessageCommand>,               true,  false, false },
  { "option",                      New<plOptionCommand>,                true,  false, false },
  { "project",                     New<plProjectCommand>,               false, false, false },
  { "return",                      New<plReturnCommand>,                true,  false, false },
  { "separate_arguments",          New<plSeparateArgumentsCommand>,     true,  false, false },
  { "set",                         New<plSetCommand>,                   true,  false, false },
  { "set_directory_properties",    New<plSetDirectoryPropertiesCommand>, true,  false, false },
  { "set_property",                New<plSetPropertyCommand>,           true,  false, false },
  { "set_source_files_properties", New<plSetSourceFilesPropertiesCommand>, false, false, false },
  { "set_target_properties",       New<plSetTargetPropertiesCommand>,   false, false, false },
  { "get_test_property",           New<plGetTestPropertyCommand>,       false, false, false },
  { "set_tests_properties",        New<plSetTestsPropertiesCommand>,    false, false, false },
  { "site_name",                   New<plSiteNameCommand>,              true,  false, false },
  { "string",                      New<plStringCommand>,                true,  false, false },
  { "subdirs",                     New<plSubdirCommand>,                false, true,  false },
  { "target_link_libraries",       New<plTargetLinkLibrariesCommand>,   false, false, false },
  { "try_compile",                 New<plTryCompileCommand>,            false, false, false },
  { "try_run",                     New<plTryRunCommand>,                false, false, false },
  { "unset",                       New<plUnsetCommand>,                 true,  false, false },
};
// clang-format on

} // namespace

// The way into the table from outside, since the rows and New sit in an unnamed namespace and
// cannot be named elsewhere. The list is passed on as it came, neither cleared nor searched for
// names it already holds, so a second call on the same list adds a second set of prototypes. As
// every row names a real class, the flags that take effect are those of the classes: break is
// scriptable because plBreakCommand overrides IsScriptable, and editing the true in its row would
// not change that.
void GetBootstrapCommands(std::vector<plCommand*>& commands)
{
  // The count is the size of the whole array divided by the size of one row, so 70 rows give 70
  // whatever a row's size, and adding or removing a row needs no number changed here. This holds
  // because BootstrapRows is a true array whose bound comes from its initializer; through a
  // pointer, sizeof would measure the pointer and the quotient would be wrong. The count written
  // in the header's comment is plain text and has to be kept in step by hand.
  plPendingCommand::AppendRows(
    BootstrapRows, sizeof(BootstrapRows) / sizeof(BootstrapRows[0]),
    commands);
}
