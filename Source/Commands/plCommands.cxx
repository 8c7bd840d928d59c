/*
 * Supplies the predefined commands of the language as one constant table and turns it into objects
 * on request. A row ties a command name to a creator function, an instance of the New template for
 * that command's class, and to three flags. GetPredefinedCommands hands the whole table to
 * plPendingCommand::AppendRows, which fills the caller's list. The table holds function pointers
 * rather than objects, so no command exists until a list is asked for. Adding a command takes an
 * include and a row, placed where it should come in the creation order.
 */
#include "Commands/plCommands.h"

#include "Commands/plAuxSourceDirectoryCommand.h"
#include "Commands/plBuildNameCommand.h"
#include "Commands/plElseIfCommand.h"
#include "Commands/plEndWhileCommand.h"
#include "Commands/plExportCommand.h"
#include "Commands/plExportLibraryDependenciesCommand.h"
#include "Commands/plFLTKWrapUICommand.h"
#include "Commands/plIncludeExternalMSProjectCommand.h"
#include "Commands/plInstallProgramsCommand.h"
#include "Commands/plLinkLibrariesCommand.h"
#include "Commands/plLoadCacheCommand.h"
#include "Commands/plLoadCommandCommand.h"
#include "Commands/plOutputRequiredFilesCommand.h"
#include "Commands/plPendingCommand.h"
#include "Commands/plQTWrapCPPCommand.h"
#include "Commands/plQTWrapUICommand.h"
#include "Commands/plRemoveCommand.h"
#include "Commands/plRemoveDefinitionsCommand.h"
#include "Commands/plSourceGroupCommand.h"
#include "Commands/plSubdirDependsCommand.h"
#include "Commands/plUseMangledMesaCommand.h"
#include "Commands/plUtilitySourceCommand.h"
#include "Commands/plVariableRequiresCommand.h"
#include "Commands/plVariableWatchCommand.h"
#include "Commands/plWhileCommand.h"
#include "Commands/plWriteFileCommand.h"

namespace {

// Gives the table a plain function pointer for a class, which a constructor cannot provide. T must
// be default-constructible and derive from plCommand, otherwise the row naming it does not
// compile. New<plWhileCommand>, for example, has the type plCommand* (*)() like the other
// instances, so unrelated classes fit in one column.
template <class T>
plCommand* New()
{
  // A fresh object is made on each call and nothing here keeps a pointer to it, so the receiver
  // has to delete it.
  return new T;
}

// ORDER PREDEFINED: creation order.  A null class is a placeholder that
// carries the flags until the class lands; the flags of a real class are
// its own and are listed here for reference.
// clang-format off
const plPendingCommand::Row PredefinedRows[] = {
  // name                           class                             scriptable discouraged final pass
  { "aux_source_directory",         New<plAuxSourceDirectoryCommand>, false, false, false },
  { "build_name",                   New<plBuildNameCommand>,          true,  true,  false },
  { "elseif",                       New<plElseIfCommand>,             true,  false, false },
  { "endwhile",                     New<plEndWhileCommand>,           true,  false, false },
  { "export",                       New<plExportCommand>,             false, false, false },
  { "export_library_dependencies",  New<plExportLibraryDependenciesCommand>, false, true,  true  },
  { "fltk_wrap_ui",                 New<plFLTKWrapUICommand>,         false, false, true  },
  { "include_external_msproject",   New<plIncludeExternalMSProjectCommand>, false, false, false },
  { "install_programs",             New<plInstallProgramsCommand>,    false, true,  true  },
  { "link_libraries",               New<plLinkLibrariesCommand>,      false, true,  false },
  { "load_cache",                   New<plLoadCacheCommand>,          false, false, false },
  { "load_command",                 New<plLoadCommandCommand>,        false, false, false },
  { "output_required_files",        New<plOutputRequiredFilesCommand>, false, false, false },
  { "qt_wrap_cpp",                  New<plQTWrapCPPCommand>,          false, false, false },
  { "qt_wrap_ui",                   New<plQTWrapUICommand>,           false, false, false },
  { "remove",                       New<plRemoveCommand>,             true,  true,  false },
  { "remove_definitions",           New<plRemoveDefinitionsCommand>,  false, false, false },
  { "source_group",                 New<plSourceGroupCommand>,        false, false, false },
  { "subdir_depends",               New<plSubdirDependsCommand>,      false, true,  false },
  { "use_mangled_mesa",             New<plUseMangledMesaCommand>,     false, true,  false },
  { "utility_source",               New<plUtilitySourceCommand>,      false, true,  false },
  { "variable_requires",            New<plVariableRequiresCommand>,   false, true,  false },
  { "variable_watch",               New<plVariableWatchCommand>,      true,  false, true  },
  { "while",                        New<plWhileCommand>,              true,  false, false },
  { "write_file",                   New<plWriteFileCommand>,          true,  true,  false },
};
// clang-format on

} // namespace

// Keeps no record of earlier calls: a second call with the same list asks for a second set of
// prototypes instead of replacing the first.
void GetPredefinedCommands(std::vector<plCommand*>& commands)
{
  // The row count comes from the array itself, 25 at present, so a new row needs no other change.
  // The division is right only while PredefinedRows is a true array in scope; applied to a pointer
  // it would give a meaningless count.
  plPendingCommand::AppendRows(
    PredefinedRows, sizeof(PredefinedRows) / sizeof(PredefinedRows[0]),
    commands);
}
