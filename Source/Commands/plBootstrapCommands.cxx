#include "Commands/plBootstrapCommands.h"

#include "Commands/plAddSubDirectoryCommand.h"
#include "Commands/plBreakCommand.h"
#include "Commands/plConfigureFileCommand.h"
#include "Commands/plDefinePropertyCommand.h"
#include "Commands/plElseCommand.h"
#include "Commands/plEnableTestingCommand.h"
#include "Commands/plEndForEachCommand.h"
#include "Commands/plEndFunctionCommand.h"
#include "Commands/plEndIfCommand.h"
#include "Commands/plEndMacroCommand.h"
#include "Commands/plExecProgramCommand.h"
#include "Commands/plExecuteProcessCommand.h"
#include "Commands/plFileCommand.h"
#include "Commands/plForEachCommand.h"
#include "Commands/plFunctionCommand.h"
#include "Commands/plGetFilenameComponentCommand.h"
#include "Commands/plIfCommand.h"
#include "Commands/plIncludeCommand.h"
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
#include "Commands/plReturnCommand.h"
#include "Commands/plSeparateArgumentsCommand.h"
#include "Commands/plSetCommand.h"
#include "Commands/plSetDirectoryPropertiesCommand.h"
#include "Commands/plSiteNameCommand.h"
#include "Commands/plStringCommand.h"
#include "Commands/plSubdirCommand.h"
#include "Commands/plUnsetCommand.h"

namespace {

template <class T>
plCommand* New()
{
  return new T;
}

// ORDER BOOTSTRAP: creation order.  A null class is a placeholder that
// carries the flags until the class lands; the flags of a real class are
// its own and are listed here for reference.
// clang-format off
const plPendingCommand::Row BootstrapRows[] = {
  // name                          class                                scriptable discouraged final pass
  { "add_custom_command",          nullptr,                             false, false, false },
  { "add_custom_target",           nullptr,                             false, false, false },
  { "add_definitions",             nullptr,                             false, false, false },
  { "add_dependencies",            nullptr,                             false, false, false },
  { "add_executable",              nullptr,                             false, false, false },
  { "add_library",                 nullptr,                             false, false, false },
  { "add_subdirectory",            New<plAddSubDirectoryCommand>,       false, false, false },
  { "add_test",                    nullptr,                             false, false, false },
  { "break",                       New<plBreakCommand>,                 true,  false, false },
  { "build_command",               nullptr,                             false, false, false },
  { "plimo_minimum_required",      New<plPlimoMinimumRequired>,         true,  false, false },
  { "plimo_policy",                New<plPlimoPolicyCommand>,           true,  false, false },
  { "configure_file",              New<plConfigureFileCommand>,         true,  false, false },
  { "create_test_sourcelist",      nullptr,                             false, false, false },
  { "define_property",             New<plDefinePropertyCommand>,        false, false, false },
  { "else",                        New<plElseCommand>,                  true,  false, false },
  { "enable_language",             nullptr,                             false, false, false },
  { "enable_testing",              New<plEnableTestingCommand>,         false, false, false },
  { "endforeach",                  New<plEndForEachCommand>,            true,  false, false },
  { "endfunction",                 New<plEndFunctionCommand>,           true,  false, false },
  { "endif",                       New<plEndIfCommand>,                 true,  false, false },
  { "endmacro",                    New<plEndMacroCommand>,              true,  false, false },
  { "exec_program",                New<plExecProgramCommand>,           true,  true,  false },
  { "execute_process",             New<plExecuteProcessCommand>,        true,  false, false },
  { "file",                        New<plFileCommand>,                  true,  false, false },
  { "find_file",                   nullptr,                             true,  false, false },
  { "find_library",                nullptr,                             true,  false, false },
  { "find_package",                nullptr,                             true,  false, false },
  { "find_path",                   nullptr,                             true,  false, false },
  { "find_program",                nullptr,                             true,  false, false },
  { "foreach",                     New<plForEachCommand>,               true,  false, false },
  { "function",                    New<plFunctionCommand>,              true,  false, false },
  { "get_plimo_property",          nullptr,                             true,  false, false },
  { "get_directory_property",      nullptr,                             true,  false, false },
  { "get_filename_component",      New<plGetFilenameComponentCommand>,  true,  false, false },
  { "get_property",                nullptr,                             true,  false, false },
  { "get_source_file_property",    nullptr,                             false, false, false },
  { "get_target_property",         nullptr,                             false, false, false },
  { "if",                          New<plIfCommand>,                    true,  false, false },
  { "include",                     New<plIncludeCommand>,               true,  false, false },
  { "include_directories",         nullptr,                             false, false, false },
  { "include_regular_expression",  nullptr,                             false, false, false },
  { "install",                     nullptr,                             false, false, false },
  { "install_files",               nullptr,                             false, true,  false },
  { "install_targets",             nullptr,                             false, true,  false },
  { "link_directories",            nullptr,                             false, false, false },
  { "list",                        New<plListCommand>,                  true,  false, false },
  { "macro",                       New<plMacroCommand>,                 true,  false, false },
  { "make_directory",              New<plMakeDirectoryCommand>,         true,  true,  false },
  { "mark_as_advanced",            New<plMarkAsAdvancedCommand>,        true,  false, false },
  { "math",                        New<plMathCommand>,                  true,  false, false },
  { "message",                     New<plMessageCommand>,               true,  false, false },
  { "option",                      New<plOptionCommand>,                true,  false, false },
  { "project",                     nullptr,                             false, false, false },
  { "return",                      New<plReturnCommand>,                true,  false, false },
  { "separate_arguments",          New<plSeparateArgumentsCommand>,     true,  false, false },
  { "set",                         New<plSetCommand>,                   true,  false, false },
  { "set_directory_properties",    New<plSetDirectoryPropertiesCommand>, true,  false, false },
  { "set_property",                nullptr,                             true,  false, false },
  { "set_source_files_properties", nullptr,                             false, false, false },
  { "set_target_properties",       nullptr,                             false, false, false },
  { "get_test_property",           nullptr,                             false, false, false },
  { "set_tests_properties",        nullptr,                             false, false, false },
  { "site_name",                   New<plSiteNameCommand>,              true,  false, false },
  { "string",                      New<plStringCommand>,                true,  false, false },
  { "subdirs",                     New<plSubdirCommand>,                false, true,  false },
  { "target_link_libraries",       nullptr,                             false, false, false },
  { "try_compile",                 nullptr,                             false, false, false },
  { "try_run",                     nullptr,                             false, false, false },
  { "unset",                       New<plUnsetCommand>,                 true,  false, false },
};
// clang-format on

} // namespace

void GetBootstrapCommands(std::vector<plCommand*>& commands)
{
  plPendingCommand::AppendRows(
    BootstrapRows, sizeof(BootstrapRows) / sizeof(BootstrapRows[0]),
    commands);
}
