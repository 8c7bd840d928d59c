#include "Model/plTarget.h"

#include "Driver/plimo.h"

#include <cstring>

namespace {

struct TargetPropertyRow
{
  const char* Name;
  const char* Brief;
  const char* Full;
};

// ORDER TARGET PROPERTIES: the order of registration.
const TargetPropertyRow TargetProperties[] = {
  { "BUILD_WITH_INSTALL_RPATH",
    "Use the install path for the RPATH.",
    "When true, the target is linked in the build tree with the run path it "
    "gets when installed (INSTALL_RPATH), so it need not be relinked for "
    "installation.  Set from PLIMO_BUILD_WITH_INSTALL_RPATH; OFF otherwise." },
  { "COMPILE_FLAGS", "Additional flags to use when compiling this target's "
                     "sources.",
    "These flags are added to the compile line of every source of the "
    "target.  Use COMPILE_DEFINITIONS for preprocessor definitions." },
  { "COMPILE_DEFINITIONS",
    "Preprocessor definitions for compiling a target's sources.",
    "A ;-separated list of definitions NAME or NAME=value added when the "
    "target's sources are compiled.  Function-style definitions are not "
    "supported; the values are escaped for the native build tool." },
  { "COMPILE_DEFINITIONS_<CONFIG>",
    "Per-configuration preprocessor definitions on a target.",
    "The form of COMPILE_DEFINITIONS used only for the configuration "
    "<CONFIG>, for example COMPILE_DEFINITIONS_DEBUG." },
  { "DEFINE_SYMBOL", "Define a symbol when compiling this target's sources.",
    "The preprocessor symbol defined when the sources of a shared library "
    "or module are compiled.  Without it the symbol is the target name "
    "followed by _EXPORTS, made an identifier." },
  { "DEBUG_POSTFIX", "See target property <CONFIG>_POSTFIX.",
    "The postfix of the Debug configuration; see <CONFIG>_POSTFIX." },
  { "<CONFIG>_POSTFIX",
    "Postfix to append to the target file name for configuration <CONFIG>.",
    "When the configuration <CONFIG> is built, this text is appended to the "
    "base name of the target's file.  Libraries take it from the variable "
    "PLIMO_<CONFIG>_POSTFIX when the target is created; executables do "
    "not." },
  { "EchoString", "A message to be displayed when the target is built.",
    "The Makefile generators print this text when the target is built." },
  { "FRAMEWORK", "This target is a framework on the Mac.",
    "When true, a shared library is built as a framework bundle on Apple "
    "platforms." },
  { "HAS_CXX", "Link the target using the C++ linker tool (obsolete).",
    "When set, whatever its value, the target links with the CXX linker.  "
    "Use LINKER_LANGUAGE instead." },
  { "IMPLICIT_DEPENDS_INCLUDE_TRANSFORM",
    "Specify #include line transforms for dependencies in a target.",
    "A ;-list of rules A_MACRO(%)=value-with-% that rewrite macro-like "
    "#include lines while the C and C++ dependencies of the target are "
    "scanned." },
  { "IMPORT_PREFIX", "What comes before the import library name.",
    "Replaces the platform's import library prefix for this target." },
  { "IMPORT_SUFFIX", "What comes after the import library name.",
    "Replaces the platform's import library suffix for this target." },
  { "IMPORTED", "Read-only indication of whether a target is IMPORTED.",
    "TRUE for a target created with the IMPORTED option, FALSE otherwise." },
  { "IMPORTED_CONFIGURATIONS",
    "Configurations provided for an IMPORTED target.",
    "The configurations for which an imported target has files, in the "
    "order in which they are tried when no other match is found." },
  { "IMPORTED_IMPLIB", "Full path to the import library for an IMPORTED "
                       "target.",
    "The import library of an imported shared library or executable on "
    "platforms that have import libraries." },
  { "IMPORTED_IMPLIB_<CONFIG>",
    "Per-configuration version of IMPORTED_IMPLIB property.",
    "The import library used for the configuration <CONFIG>." },
  { "IMPORTED_LINK_DEPENDENT_LIBRARIES",
    "Dependent shared libraries of an imported shared library.",
    "Shared libraries that an imported shared library needs, listed so that "
    "linkers can resolve its own dependencies; they are not linked into "
    "its consumers." },
  { "IMPORTED_LINK_DEPENDENT_LIBRARIES_<CONFIG>",
    "Per-configuration version of IMPORTED_LINK_DEPENDENT_LIBRARIES.",
    "The dependent shared libraries for the configuration <CONFIG>." },
  { "IMPORTED_LINK_INTERFACE_LIBRARIES",
    "Transitive link interface of an IMPORTED target.",
    "The libraries that a target linking to this imported target must link "
    "as well.  Link-type keywords are not allowed; use the per-configuration "
    "form instead." },
  { "IMPORTED_LINK_INTERFACE_LIBRARIES_<CONFIG>",
    "Per-configuration version of IMPORTED_LINK_INTERFACE_LIBRARIES.",
    "The link interface for the configuration <CONFIG>." },
  { "IMPORTED_LINK_INTERFACE_LANGUAGES",
    "Languages compiled into an IMPORTED static library.",
    "The languages whose runtime libraries a target linking to this "
    "imported static library must link." },
  { "IMPORTED_LINK_INTERFACE_LANGUAGES_<CONFIG>",
    "Per-configuration version of IMPORTED_LINK_INTERFACE_LANGUAGES.",
    "The interface languages for the configuration <CONFIG>." },
  { "IMPORTED_LINK_INTERFACE_MULTIPLICITY",
    "Repetition count for cycles of IMPORTED static libraries.",
    "How many times a group of mutually dependent imported static "
    "libraries is repeated on the link line." },
  { "IMPORTED_LINK_INTERFACE_MULTIPLICITY_<CONFIG>",
    "Per-configuration version of IMPORTED_LINK_INTERFACE_MULTIPLICITY.",
    "The repetition count for the configuration <CONFIG>." },
  { "IMPORTED_LOCATION", "Full path to the main file on disk for an "
                         "IMPORTED target.",
    "The file of an imported executable or library: the program, the "
    "library to link, or the module." },
  { "IMPORTED_LOCATION_<CONFIG>",
    "Per-configuration version of IMPORTED_LOCATION property.",
    "The file used for the configuration <CONFIG>." },
  { "IMPORTED_SONAME",
    "The \"soname\" of an IMPORTED target of shared library type.",
    "The name recorded in an imported shared library for the runtime "
    "loader." },
  { "IMPORTED_SONAME_<CONFIG>",
    "Per-configuration version of IMPORTED_SONAME property.",
    "The soname for the configuration <CONFIG>." },
  { "IMPORTED_NO_SONAME",
    "Specifies that an IMPORTED shared library target does not have a "
    "\"soname\".",
    "When true, the imported shared library is linked by its full path, "
    "since the runtime loader looks for it by its file name." },
  { "IMPORTED_NO_SONAME_<CONFIG>",
    "Per-configuration version of IMPORTED_NO_SONAME property.",
    "The no-soname flag for the configuration <CONFIG>." },
  { "EXCLUDE_FROM_ALL",
    "Exclude the target from the all target.",
    "When true, the target is not built by the default build target of its "
    "directory and the directories above it." },
  { "INSTALL_NAME_DIR", "Mac OSX directory name for installed targets.",
    "The directory part of the install name of an installed shared library "
    "on Apple platforms.  Set from PLIMO_INSTALL_NAME_DIR; empty "
    "otherwise." },
  { "INSTALL_RPATH", "The rpath to use for installed targets.",
    "A ;-list of directories used as the run path of the installed file.  "
    "Set from PLIMO_INSTALL_RPATH; empty otherwise." },
  { "INSTALL_RPATH_USE_LINK_PATH",
    "Add paths to linker search and installed rpath.",
    "When true, the directories outside the project in which linked "
    "libraries were found are appended to the installed run path.  Set "
    "from PLIMO_INSTALL_RPATH_USE_LINK_PATH; OFF otherwise." },
  { "INTERPROCEDURAL_OPTIMIZATION",
    "Enable interprocedural optimization for a target.",
    "When true, interprocedural optimisation is enabled where the compiler "
    "is known to support it." },
  { "INTERPROCEDURAL_OPTIMIZATION_<CONFIG>",
    "Per-configuration interprocedural optimization for a target.",
    "Overrides INTERPROCEDURAL_OPTIMIZATION for the configuration "
    "<CONFIG>." },
  { "LABELS", "Specify a list of text labels associated with a target.",
    "A list of labels reported with the target; sources of the target may "
    "add their own." },
  { "LINK_FLAGS", "Additional flags to use when linking this target.",
    "These flags are added to the link line of an executable, shared "
    "library or module." },
  { "LINK_FLAGS_<CONFIG>", "Per-configuration linker flags for a target.",
    "The form of LINK_FLAGS used only for the configuration <CONFIG>." },
  { "LINK_SEARCH_END_STATIC",
    "End a link line such that static system libraries are used.",
    "When true, the link line ends with the flag that makes the linker "
    "prefer static libraries, where the platform has one." },
  { "LINKER_LANGUAGE", "Specifies language whose compiler will invoke the "
                       "linker.",
    "The language whose compiler links the target, in place of the one "
    "chosen from the linker preferences of its languages.  An empty value "
    "means none." },
  { "LOCATION", "Read-only location of a target on disk.",
    "The full path of the target's main file as it is built.  With "
    "generators that build several configurations the path holds a "
    "placeholder for the configuration directory.  It never includes the "
    "<CONFIG>_POSTFIX of a configuration; LOCATION_<CONFIG> does." },
  { "LOCATION_<CONFIG>", "Read-only property providing a target location on "
                         "disk.",
    "The full path of the target's main file for the configuration "
    "<CONFIG>, with the postfix and output name of that configuration.  "
    "The name <CONFIG>_LOCATION gives the same value." },
  { "LINK_DEPENDS", "Additional files on which a target binary depends for "
                    "linking.",
    "A ;-list of full paths; the target is linked again when one of them "
    "changes." },
  { "LINK_INTERFACE_LIBRARIES",
    "List public interface libraries for a shared library or executable.",
    "The libraries that a target linking to this one must link as well.  "
    "Without it a shared library passes on everything it links.  An empty "
    "value passes on nothing.  Link-type keywords are not allowed; use "
    "LINK_INTERFACE_LIBRARIES_<CONFIG>." },
  { "LINK_INTERFACE_LIBRARIES_<CONFIG>",
    "Per-configuration list of public interface libraries for a target.",
    "The link interface for the configuration <CONFIG>; it overrides "
    "LINK_INTERFACE_LIBRARIES." },
  { "LINK_INTERFACE_MULTIPLICITY",
    "Repetition count for strongly connected static libraries.",
    "How many times a group of mutually dependent static libraries that "
    "includes this one is repeated on the link line." },
  { "LINK_INTERFACE_MULTIPLICITY_<CONFIG>",
    "Per-configuration repetition count for cycles of static libraries.",
    "The repetition count for the configuration <CONFIG>." },
  { "MAP_IMPORTED_CONFIG_<CONFIG>",
    "Map from project configuration to IMPORTED target's configuration.",
    "A ;-list of configurations of an imported target to use, in order, "
    "when the project builds the configuration <CONFIG>.  When set, no "
    "other configuration of the imported target is used." },
  { "OSX_ARCHITECTURES", "Target specific architectures for OS X.",
    "The architectures built for the target on Apple platforms." },
  { "OSX_ARCHITECTURES_<CONFIG>", "Per-configuration OS X binary "
                                  "architectures for a target.",
    "The architectures for the configuration <CONFIG>." },
  { "OUTPUT_NAME", "Output name for target files.",
    "The base name of the target's files in place of the target name." },
  { "OUTPUT_NAME_<CONFIG>", "Per-configuration target file base name.",
    "The base name for the configuration <CONFIG>; it overrides "
    "OUTPUT_NAME." },
  { "<CONFIG>_OUTPUT_NAME", "Old per-configuration target file base name.",
    "The older spelling of OUTPUT_NAME_<CONFIG>, which wins over it." },
  { "PRE_INSTALL_SCRIPT", "Deprecated install support.",
    "A script run before the target is installed by the older install "
    "commands." },
  { "PREFIX", "What comes before the library name.",
    "Replaces the platform's file name prefix of the target, for example "
    "lib.  An empty value removes it." },
  { "POST_INSTALL_SCRIPT", "Deprecated install support.",
    "A script run after the target is installed by the older install "
    "commands." },
  { "PRIVATE_HEADER", "Specify private header files in a FRAMEWORK shared "
                      "library target.",
    "Source files placed in the PrivateHeaders folder of a framework." },
  { "PUBLIC_HEADER", "Specify public header files in a FRAMEWORK shared "
                     "library target.",
    "Source files placed in the Headers folder of a framework." },
  { "RESOURCE", "Specify resource files in a FRAMEWORK shared library "
                "target.",
    "Source files placed in the Resources folder of a framework or "
    "bundle." },
  { "RULE_LAUNCH_COMPILE", "Specify a launcher for compile rules.",
    "A command line put in front of every compile command of the target.  "
    "When the target does not set it, its directory's value is used." },
  { "RULE_LAUNCH_LINK", "Specify a launcher for link rules.",
    "A command line put in front of the link command of the target.  When "
    "the target does not set it, its directory's value is used." },
  { "RULE_LAUNCH_CUSTOM", "Specify a launcher for custom rules.",
    "A command line put in front of the custom commands of the target.  "
    "When the target does not set it, its directory's value is used." },
  { "SKIP_BUILD_RPATH", "Should rpaths be used for the build tree.",
    "When true, the target is linked in the build tree without a run path.  "
    "Set from PLIMO_SKIP_BUILD_RPATH; OFF otherwise." },
  { "SOVERSION", "What version number is this target.",
    "The API version of a shared library: it goes into the soname.  Without "
    "a soname flag of the platform it is ignored." },
  { "STATIC_LIBRARY_FLAGS", "Extra flags to use when linking static "
                            "libraries.",
    "These flags are added to the archiving command of a static library." },
  { "STATIC_LIBRARY_FLAGS_<CONFIG>",
    "Per-configuration flags for creating a static library.",
    "The form of STATIC_LIBRARY_FLAGS used only for the configuration "
    "<CONFIG>." },
  { "SUFFIX", "What comes after the target name.",
    "Replaces the platform's file name suffix of the target, for example "
    ".so.  An empty value removes it." },
  { "TYPE", "The type of the target.",
    "A read-only property: one of EXECUTABLE, STATIC_LIBRARY, "
    "SHARED_LIBRARY, MODULE_LIBRARY, UTILITY, GLOBAL_TARGET, INSTALL_FILES, "
    "INSTALL_PROGRAMS, INSTALL_DIRECTORY and UNKNOWN_LIBRARY." },
  { "VERSION", "What version number is this target.",
    "The build version of a shared library or executable.  A versioned "
    "shared library is written as its real name with links by its soname "
    "and name; a versioned executable as its name followed by a dash and "
    "the version." },
  { "WIN32_EXECUTABLE", "Build an executable with a WinMain entry point on "
                        "windows.",
    "When true, the executable is a graphical application on Windows." },
  { "MACOSX_BUNDLE", "Build an executable as an application bundle on Mac "
                     "OS X.",
    "When true, the executable is built as an application bundle on Apple "
    "platforms." },
  { "MACOSX_BUNDLE_INFO_PLIST",
    "Specify a custom Info.plist template for a Mac OS X App Bundle.",
    "The template from which the Info.plist of an application bundle is "
    "written." },
  { "MACOSX_FRAMEWORK_INFO_PLIST",
    "Specify a custom Info.plist template for a Mac OS X Framework.",
    "The template from which the Info.plist of a framework is written." },
  { "ENABLE_EXPORTS", "Specify whether an executable exports symbols for "
                      "loadable modules.",
    "When true, the executable exports symbols, and other targets may link "
    "to it like to a library." },
  { "Fortran_MODULE_DIRECTORY", "Specify output directory for Fortran "
                                "modules provided by the target.",
    "The directory into which the Fortran compiler writes the module files "
    "of the target.  Set from PLIMO_Fortran_MODULE_DIRECTORY." },
  { "XCODE_ATTRIBUTE_<an-attribute>", "Set Xcode target attributes "
                                      "directly.",
    "Attributes handed to the Xcode project of the target; ignored by the "
    "generators of this program." },
  { "GENERATOR_FILE_NAME", "Generator's file for this target.",
    "A read-only property: the name of the file a generator writes for "
    "the target." },
  { "SOURCES", "Source names specified for a target.",
    "A read-only list of the target's source files, each as its directory, "
    "a slash and its name, in the target's order." },
  { "FOLDER", "Set the folder name. Use to organize targets in an IDE.",
    "The folder in which IDE generators show the target." },
  { "PROJECT_LABEL", "Change the name of a target in an IDE.",
    "The name under which IDE generators show the target." },
  { "VS_KEYWORD", "Visual Studio project keyword.",
    "Read by Visual Studio generators only." },
  { "VS_SCC_PROVIDER", "Visual Studio Source Code Control Provider.",
    "Read by Visual Studio generators only." },
  { "VS_SCC_LOCALPATH", "Visual Studio Source Code Control Local Path.",
    "Read by Visual Studio generators only." },
  { "VS_SCC_PROJECTNAME", "Visual Studio Source Code Control Project.",
    "Read by Visual Studio generators only." },
  { "ARCHIVE_OUTPUT_DIRECTORY",
    "Output directory in which to build ARCHIVE target files.",
    "The directory of static libraries, and of import libraries of shared "
    "libraries, modules and executables.  Set from "
    "PLIMO_ARCHIVE_OUTPUT_DIRECTORY." },
  { "ARCHIVE_OUTPUT_DIRECTORY_<CONFIG>",
    "Per-configuration output directory for ARCHIVE target files.",
    "The archive directory for the configuration <CONFIG>; no "
    "configuration subdirectory is added to it." },
  { "LIBRARY_OUTPUT_DIRECTORY",
    "Output directory in which to build LIBRARY target files.",
    "The directory of modules and, except on DLL platforms, shared "
    "libraries.  Set from PLIMO_LIBRARY_OUTPUT_DIRECTORY." },
  { "LIBRARY_OUTPUT_DIRECTORY_<CONFIG>",
    "Per-configuration output directory for LIBRARY target files.",
    "The library directory for the configuration <CONFIG>; no "
    "configuration subdirectory is added to it." },
  { "RUNTIME_OUTPUT_DIRECTORY",
    "Output directory in which to build RUNTIME target files.",
    "The directory of executables and of shared libraries on DLL "
    "platforms.  Set from PLIMO_RUNTIME_OUTPUT_DIRECTORY." },
  { "RUNTIME_OUTPUT_DIRECTORY_<CONFIG>",
    "Per-configuration output directory for RUNTIME target files.",
    "The runtime directory for the configuration <CONFIG>; no "
    "configuration subdirectory is added to it." },
  { "ARCHIVE_OUTPUT_NAME", "Output name for ARCHIVE target files.",
    "The base name of archive files; it overrides OUTPUT_NAME." },
  { "ARCHIVE_OUTPUT_NAME_<CONFIG>",
    "Per-configuration output name for ARCHIVE target files.",
    "The archive base name for the configuration <CONFIG>." },
  { "LIBRARY_OUTPUT_NAME", "Output name for LIBRARY target files.",
    "The base name of library files; it overrides OUTPUT_NAME." },
  { "LIBRARY_OUTPUT_NAME_<CONFIG>",
    "Per-configuration output name for LIBRARY target files.",
    "The library base name for the configuration <CONFIG>." },
  { "RUNTIME_OUTPUT_NAME", "Output name for RUNTIME target files.",
    "The base name of runtime files; it overrides OUTPUT_NAME." },
  { "RUNTIME_OUTPUT_NAME_<CONFIG>",
    "Per-configuration output name for RUNTIME target files.",
    "The runtime base name for the configuration <CONFIG>." },
};

static_assert(sizeof(TargetProperties) / sizeof(TargetProperties[0]) == 98,
              "the target scope defines 98 properties");

bool IsChained(const char* name)
{
  return strncmp(name, "RULE_LAUNCH_", 12) == 0;
}

} // namespace

void plTarget::DefineProperties(plimo* cm)
{
  for (TargetPropertyRow const& row : TargetProperties) {
    cm->DefineProperty(row.Name, plProperty::TARGET, row.Brief, row.Full,
                       IsChained(row.Name));
  }
}
