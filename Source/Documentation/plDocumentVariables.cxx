// The documentation of the built-in variables, one table per section.
#include "Documentation/plDocumentVariables.h"

#include "Driver/plimo.h"

namespace {

// Rows of name, brief and full text, ended by a row of nulls.
typedef const char* const VariableRows[][3];

// The rows hold text only and give no variable a value. Some texts state that two variables are
// equal, such as PLIMO_BUILD_TOOL and PLIMO_MAKE_PROGRAM, or PLIMO_CACHEFILE_DIR and
// PLIMO_BINARY_DIR, so a change to one row of such a pair needs a look at the other.
// PLIMO_CROSSCOMPILING is referred to by name from DescribeSystem and Languages and has to keep
// its name or be changed there too. Names such as [Project name]_BINARY_DIR are patterns;
// DefineVariables passes them on literally, brackets included, and puts no real project name in.
VariableRows ProvideInformation = {
  { "PLIMO_AR", "Name of the archiver used for static libraries.",
    "The program that creates static libraries from object files.  The "
    "platform and compiler modules set it." },
  { "PLIMO_COMMAND", "The full path to the plimo program.",
    "The full path of the running plimo.  Custom commands use it to call "
    "the portable tool commands of plimo -E." },
  { "PLIMO_BINARY_DIR", "The path to the top of the build tree.",
    "The full path to the top of the build tree, where plimo was told to "
    "write the build files.  In an in-source build it is the same as "
    "PLIMO_SOURCE_DIR." },
  { "PLIMO_SOURCE_DIR", "The path to the top of the source tree.",
    "The full path to the top of the source tree, the directory that holds "
    "the top PlimoLists.txt.  In an in-source build it is the same as "
    "PLIMO_BINARY_DIR." },
  { "PLIMO_CURRENT_BINARY_DIR",
    "The path to the binary directory currently being processed.",
    "The full path to the build directory that belongs to the PlimoLists.txt "
    "being processed.  Every directory added with add_subdirectory gets "
    "its own build directory in the build tree.  In script mode it is the "
    "current working directory." },
  { "PLIMO_CURRENT_SOURCE_DIR",
    "The path to the source directory currently being processed.",
    "The full path to the source directory whose PlimoLists.txt is being "
    "processed.  In script mode it is the current working directory." },
  { "PLIMO_CURRENT_LIST_FILE",
    "Full path to the listfile currently being processed.",
    "While a listfile is read, this variable holds its full path.  It "
    "changes when a file is included and goes back when the included file "
    "ends." },
  { "PLIMO_CURRENT_LIST_LINE",
    "The line of the command being executed.",
    "The number of the line of the listfile that holds the command being "
    "executed." },
  { "PLIMO_CURRENT_LIST_DIR",
    "The directory of the listfile being processed.",
    "The directory part of PLIMO_CURRENT_LIST_FILE.  A module uses it to "
    "find files that it keeps beside itself." },
  { "PLIMO_BUILD_TOOL", "The program that runs the generated build.",
    "The program that builds the generated build files, for example make.  "
    "It is the same as PLIMO_MAKE_PROGRAM." },
  { "PLIMO_CROSSCOMPILING", "True when the project is built for another system.",
    "True when the system the project is built for differs from the system "
    "it is built on, which is the case when PLIMO_SYSTEM_NAME was set by "
    "the user, on the command line or in the toolchain file that "
    "PLIMO_TOOLCHAIN_FILE names (plimo -D PLIMO_TOOLCHAIN_FILE=<file>).  "
    "plimo reads that file first, before it looks at the system and the "
    "compilers, and again in later configures; it names the target system "
    "and its compilers, with the macros of the module PlimoForceCompiler "
    "where a compiler cannot be tested (see --help-module "
    "PlimoForceCompiler)." },
  { "PLIMO_CACHEFILE_DIR", "The directory of the cache file PlimoCache.txt.",
    "The full path of the directory that holds the cache file "
    "PlimoCache.txt.  It is the same as PLIMO_BINARY_DIR." },
  { "PLIMO_CACHE_MAJOR_VERSION",
    "Major version of the plimo that wrote the cache.",
    "The major version of the plimo that last wrote the cache.  It tells "
    "whether the cache was written by another version." },
  { "PLIMO_CACHE_MINOR_VERSION",
    "Minor version of the plimo that wrote the cache.",
    "The minor version of the plimo that last wrote the cache.  It tells "
    "whether the cache was written by another version." },
  { "PLIMO_CACHE_PATCH_VERSION",
    "Patch version of the plimo that wrote the cache.",
    "The patch version of the plimo that last wrote the cache.  It tells "
    "whether the cache was written by another version." },
  { "PLIMO_CFG_INTDIR",
    "Build-time reference to per-configuration output subdirectory.",
    "Build tools that build several configurations in one tree place the "
    "outputs of each configuration in a subdirectory of its own; this "
    "variable names that subdirectory in a form the build tool expands.  "
    "For the single-configuration Makefile generator it is \".\"." },
  { "PLIMO_VARDO_COMMAND", "Full path to the vardo command.",
    "The full path of the test driver vardo that belongs to this plimo.  "
    "The generated test target runs it." },
  { "PLIMO_DL_LIBS", "The library that provides dlopen and dlclose.",
    "The library to link for dynamic loading with dlopen and dlclose, as "
    "the platform module found it." },
  { "PLIMO_EDIT_COMMAND", "Full path to the cache editor.",
    "The full path of the program that the edit_cache target runs to edit "
    "the cache, for example tplimo." },
  { "PLIMO_GENERATOR", "The generator that writes the build files.",
    "The name of the generator that writes the build files, for example "
    "\"Unix Makefiles\"." },
  { "PLIMO_EXTRA_GENERATOR",
    "The generator of development environment projects.",
    "The name of the generator of project files for a development "
    "environment that runs beside the main generator, for example "
    "\"CodeBlocks\"; empty when none was chosen." },
  { "PLIMO_HOME_DIRECTORY", "Path to the top of the plimo installation.",
    "The directory that holds the plimo installation, under which the "
    "modules and templates are found." },
  { "PLIMO_LINK_LIBRARY_SUFFIX",
    "The suffix of the file linked for a shared library.",
    "The file name suffix of the library a linker reads to link against a "
    "shared library; on platforms that link against the shared library "
    "itself it is empty." },
  { "PLIMO_EXECUTABLE_SUFFIX",
    "The file name suffix of executables.",
    "The file name suffix of executables on the target platform, empty on "
    "Unix systems." },
  { "PLIMO_MAJOR_VERSION", "The first component of the plimo version, such as 2.",
    "The first component of the version of the running plimo." },
  { "PLIMO_MAKE_PROGRAM", "The program that builds the generated files.",
    "The program that builds the generated build files.  The variable is "
    "kept for compatibility; PLIMO_BUILD_TOOL holds the same value." },
  { "PLIMO_MINOR_VERSION", "The second component of the plimo version, such as 8.",
    "The second component of the version of the running plimo." },
  { "PLIMO_PATCH_VERSION", "The third component of the plimo version, such as 4.",
    "The third component of the version of the running plimo." },
  { "PLIMO_TWEAK_VERSION", "The fourth component of the plimo version, such as 0.",
    "The fourth component of the version of the running plimo; 0 for a "
    "release." },
  { "PLIMO_VERSION",
    "The full version of plimo in major.minor.patch[.tweak[-id]] format.",
    "The version of the running plimo as one text.  The tweak component "
    "and an identifier appear only where they are set." },
  { "PLIMO_PARENT_LIST_FILE",
    "Full path of the listfile that included the current one.",
    "While an included file is read, this variable holds the full path of "
    "the listfile that included it; at the top level it is the current "
    "listfile itself." },
  { "PLIMO_PROJECT_NAME", "The name given to the latest project command.",
    "The name given to the most recent project command; each directory "
    "that calls project sets it anew." },
  { "PLIMO_RANLIB", "The program that indexes static libraries.",
    "The program run on static libraries after they were created to build "
    "their index, on platforms that need one." },
  { "PLIMO_ROOT", "The root of the plimo installation.",
    "The root of the plimo installation, the directory that holds the "
    "module directory Modules." },
  { "PLIMO_SIZEOF_VOID_P", "Size of a void pointer.",
    "The size in bytes of a pointer on the target platform, as the "
    "compiler checks found it: 8 for 64-bit and 4 for 32-bit platforms." },
  { "PLIMO_SKIP_RPATH",
    "When true, no run time search paths are written.",
    "When true, no run time search path is written into the programs and "
    "libraries built, neither for the build tree nor for installation." },
  { "PLIMO_STANDARD_LIBRARIES",
    "Libraries linked into every executable and shared library.",
    "The list of libraries that every program and shared library of the "
    "project links." },
  { "PLIMO_USING_VC_FREE_TOOLS",
    "True when the free Visual Studio compilers are used.",
    "True when the free command-line compilers of Visual Studio are used; "
    "never on the platforms this plimo serves." },
  { "PLIMO_VERBOSE_MAKEFILE", "When on, the Makefiles echo every command.",
    "When on, the generated Makefiles print every command line they run; "
    "otherwise they print short messages." },
  { "PROJECT_BINARY_DIR", "The build directory of the latest project command.",
    "The build directory of the most recent project command." },
  { "PROJECT_NAME", "The name given to the latest project command.",
    "The name given to the most recent project command." },
  { "PROJECT_SOURCE_DIR", "The source directory of the latest project command.",
    "The source directory of the most recent project command." },
  { "[Project name]_BINARY_DIR",
    "Top level binary directory for the named project.",
    "The project command defines a variable made of the project's name and "
    "\"_BINARY_DIR\" that holds the build directory of the directory that "
    "called it." },
  { "[Project name]_SOURCE_DIR",
    "Top level source directory for the named project.",
    "The project command defines a variable made of the project's name and "
    "\"_SOURCE_DIR\" that holds the source directory of the directory that "
    "called it." },
  { "PLIMO_IMPORT_LIBRARY_PREFIX",
    "The file name prefix of import libraries.",
    "The file name prefix of import libraries, on platforms that use "
    "them." },
  { "PLIMO_IMPORT_LIBRARY_SUFFIX",
    "The file name suffix of import libraries.",
    "The file name suffix of import libraries, on platforms that use "
    "them." },
  { "PLIMO_SHARED_LIBRARY_PREFIX",
    "The file name prefix of shared libraries.",
    "The file name prefix of shared libraries on the target platform, for "
    "example \"lib\"." },
  { "PLIMO_SHARED_LIBRARY_SUFFIX",
    "The file name suffix of shared libraries.",
    "The file name suffix of shared libraries on the target platform, for "
    "example \".so\"." },
  { "PLIMO_SHARED_MODULE_PREFIX",
    "The file name prefix of loadable modules.",
    "The file name prefix of modules made to be loaded at run time." },
  { "PLIMO_SHARED_MODULE_SUFFIX",
    "The file name suffix of loadable modules.",
    "The file name suffix of modules made to be loaded at run time, for "
    "example \".so\"." },
  { "PLIMO_STATIC_LIBRARY_PREFIX",
    "The file name prefix of static libraries.",
    "The file name prefix of static libraries on the target platform, for "
    "example \"lib\"." },
  { "PLIMO_STATIC_LIBRARY_SUFFIX",
    "The file name suffix of static libraries.",
    "The file name suffix of static libraries on the target platform, for "
    "example \".a\"." },
  { "PLIMO_EXTRA_SHARED_LIBRARY_SUFFIXES",
    "Additional suffixes for shared libraries.",
    "Further file name suffixes that name shared libraries on the target "
    "platform besides PLIMO_SHARED_LIBRARY_SUFFIX.  The link step uses "
    "them to recognise libraries given by full path." },
  { nullptr, nullptr, nullptr }
};

// PLIMO_BUILD_TYPE is tied to the Languages table: the value Release selects
// PLIMO_C_FLAGS_RELEASE, which is the row PLIMO_<LANG>_FLAGS_RELEASE there with C for <LANG>. The
// four named configurations in its text, Debug, Release, RelWithDebInfo and MinSizeRel, have one
// flag row each in that table, so a further configuration would touch both places. The search path
// rows come in pairs, one for the user and one with SYSTEM in its name that the platform modules
// set, and the texts must keep saying which is which. The digits in PLP<NNNN> are a placeholder
// that is defined as it stands.
VariableRows ChangeBehavior = {
  { "PLIMO_POLICY_DEFAULT_PLP<NNNN>",
    "Default for Plimo Policy PLP<NNNN> when it is otherwise left unset.",
    "A project that does not set policy PLP<NNNN>, either directly or "
    "through plimo_minimum_required, leaves it unset and plimo warns.  "
    "Setting this variable to NEW or OLD chooses the behaviour for such "
    "projects without the warning." },
  { "PLIMO_FIND_LIBRARY_PREFIXES",
    "The file name prefixes that find_library tries.",
    "The list of file name prefixes that find_library tries in front of "
    "the names it is given, for example \"lib\"." },
  { "PLIMO_FIND_LIBRARY_SUFFIXES",
    "The file name suffixes that find_library tries.",
    "The list of file name suffixes that find_library tries after the "
    "names it is given, for example \".so\" and \".a\"." },
  { "PLIMO_CONFIGURATION_TYPES",
    "The configurations of multi-configuration generators.",
    "The list of configurations that generators building several "
    "configurations in one tree offer.  The Makefile generator builds one "
    "configuration and uses PLIMO_BUILD_TYPE instead." },
  { "PLIMO_BUILD_TYPE",
    "The configuration a single-configuration generator builds.",
    "The configuration a single-configuration generator builds: empty, "
    "Debug, Release, RelWithDebInfo or MinSizeRel.  Its name selects the "
    "flag variables that are added, such as PLIMO_C_FLAGS_RELEASE." },
  { "PLIMO_BACKWARDS_COMPATIBILITY",
    "An older plimo version whose behaviour the project needs.",
    "An older version of plimo whose behaviour the project needs.  Set to "
    "1.4 or less, it makes plimo define some variables that older versions "
    "always defined." },
  { "PLIMO_INSTALL_PREFIX", "Install directory used by install.",
    "The directory under which make install installs the project.  "
    "Relative destinations of install commands are taken relative to "
    "it." },
  { "PLIMO_SKIP_INSTALL_ALL_DEPENDENCY",
    "Install without building the all target first.",
    "When true, the install target installs without building the all "
    "target first; whatever is installed must have been built before." },
  { "PLIMO_INSTALL_SO_NO_EXE",
    "Install shared libraries without execute permission.",
    "When true, shared libraries and modules installed by install(TARGETS) "
    "get mode 0644 instead of 0755, as some distributions want them.  Set "
    "while configuring, its value is written into the install script, "
    "which keeps a value given when it runs." },
  { "PLIMO_MODULE_PATH", "Further directories searched for modules.",
    "Directories searched for modules by include and find_package before "
    "the module directory of the installation.  The custom module help "
    "lists the modules found there." },
  { "PLIMO_PREFIX_PATH", "Installation prefixes searched by the find commands.",
    "A list of installation prefixes searched by find_file, find_path, "
    "find_library, find_program and find_package; each command adds the "
    "subdirectories it needs, such as include, lib or bin." },
  { "PLIMO_INCLUDE_PATH", "Directories searched by find_file and find_path.",
    "A list of directories searched by find_file and find_path, before "
    "the system directories." },
  { "PLIMO_LIBRARY_PATH", "Directories searched by find_library.",
    "A list of directories searched by find_library, before the system "
    "directories." },
  { "PLIMO_PROGRAM_PATH", "Directories searched by find_program.",
    "A list of directories searched by find_program, before the system "
    "directories." },
  { "PLIMO_SYSTEM_PREFIX_PATH",
    "System installation prefixes searched by the find commands.",
    "A list of installation prefixes of the system searched by the find "
    "commands after the user's paths.  The platform modules set it; "
    "projects should set PLIMO_PREFIX_PATH instead." },
  { "PLIMO_SYSTEM_IGNORE_PATH",
    "System directories that the find commands skip.",
    "A list of directories of the system that the find commands skip.  "
    "The platform modules set it." },
  { "PLIMO_IGNORE_PATH", "Directories that the find commands skip.",
    "A list of directories that the find commands skip, for example a "
    "directory holding libraries of the wrong architecture." },
  { "PLIMO_SYSTEM_INCLUDE_PATH",
    "System directories searched by find_file and find_path.",
    "A list of directories of the system searched by find_file and "
    "find_path.  The platform modules set it." },
  { "PLIMO_SYSTEM_LIBRARY_PATH",
    "System directories searched by find_library.",
    "A list of directories of the system searched by find_library.  The "
    "platform modules set it." },
  { "PLIMO_SYSTEM_PROGRAM_PATH",
    "System directories searched by find_program.",
    "A list of directories of the system searched by find_program.  The "
    "platform modules set it." },
  { "PLIMO_USER_MAKE_RULES_OVERRIDE",
    "A file read after the compiler and platform modules.",
    "A file that plimo reads after the compiler and platform modules of "
    "every language, where a project can change the rule and flag "
    "variables they set." },
  { "BUILD_SHARED_LIBS",
    "Global flag to cause add_library to create shared libraries if on.",
    "When this variable is on, add_library without STATIC, SHARED or "
    "MODULE creates shared libraries; otherwise it creates static "
    "libraries." },
  { "PLIMO_NOT_USING_CONFIG_FLAGS",
    "When true, the flags of the build type are left out.",
    "When true, the flags of the chosen build type are not added to the "
    "compile and link lines." },
  { "PLIMO_MFC_FLAG", "Selects MFC for Visual Studio targets.",
    "Selects the Microsoft Foundation Classes for targets of generators "
    "for Visual Studio; it has no effect with the generators of this "
    "plimo." },
  { "PLIMO_COLOR_MAKEFILE", "Coloured messages from the generated Makefiles.",
    "When on, which is the default, the generated Makefiles print their "
    "messages in colour on terminals that support it." },
  { nullptr, nullptr, nullptr }
};

// Most of these rows describe the target system, while the names with HOST describe the machine
// plimo runs on, so APPLE and PLIMO_HOST_APPLE can differ when cross compiling. The combined names
// are made of the parts documented beside them: Linux-6.1.0 in PLIMO_SYSTEM is the name Linux and
// the version 6.1.0, and without a version only the name is left. The flags do not exclude one
// another, since UNIX is also true on Cygwin and Apple systems. A change to the text of a target
// row usually belongs in its HOST counterpart as well.
VariableRows DescribeSystem = {
  { "PLIMO_SYSTEM", "The name and version of the target system.",
    "The name and version of the target system, such as Linux-6.1.0.  When "
    "no version is known it is the same as PLIMO_SYSTEM_NAME." },
  { "PLIMO_SYSTEM_NAME", "The name of the target operating system.",
    "The name of the target operating system, as uname -s gives it when "
    "building for the host, for example Linux.  Setting it on the command "
    "line or in a toolchain file selects cross compiling (see "
    "PLIMO_CROSSCOMPILING)." },
  { "PLIMO_SYSTEM_PROCESSOR",
    "The processor of the target system.",
    "The processor of the target system, as uname -p gives it when "
    "building for the host." },
  { "PLIMO_SYSTEM_VERSION", "The version of the target operating system.",
    "The version of the target operating system, as uname -r gives it "
    "when building for the host." },
  { "PLIMO_HOST_SYSTEM", "The name and version of the host system.",
    "The name and version of the system plimo runs on, in the form of "
    "PLIMO_SYSTEM." },
  { "PLIMO_HOST_SYSTEM_NAME", "The name of the host operating system.",
    "The name of the operating system plimo runs on, as uname -s gives "
    "it." },
  { "PLIMO_HOST_SYSTEM_PROCESSOR",
    "The processor of the host system.",
    "The processor of the system plimo runs on, as uname -p gives it." },
  { "PLIMO_HOST_SYSTEM_VERSION", "The version of the host operating system.",
    "The version of the operating system plimo runs on, as uname -r gives "
    "it." },
  { "APPLE", "True when building for an Apple system.",
    "Set to true when the target system is an Apple system." },
  { "BORLAND", "True when the Borland compiler is used.",
    "Set to true when the Borland compiler is used." },
  { "CYGWIN", "True when building for Cygwin.",
    "Set to true when the target system is Cygwin." },
  { "MSVC", "True when the compiler is Microsoft Visual C.",
    "Set to true when the compiler is a version of Microsoft Visual C." },
  { "MSVC80", "True when the compiler is Microsoft Visual C 8.0.",
    "Set to true when the compiler is version 8.0 of Microsoft Visual C." },
  { "MSVC_IDE", "True when projects are written for the Visual C IDE.",
    "Set to true when the generator writes projects for the Visual C "
    "development environment." },
  { "MSVC_VERSION", "Version of the Microsoft Visual C compiler in use.",
    "The version number of the Microsoft Visual C compiler in use, as the "
    "compiler reports it." },
  { "PLIMO_CL_64", "True when the 64-bit Microsoft compiler is used.",
    "Set to true when the 64-bit compiler of Microsoft is used." },
  { "PLIMO_COMPILER_2005",
    "True when the Visual Studio 2005 compiler is used.",
    "Set to true when the compiler of Visual Studio 2005 is used." },
  { "UNIX", "True when building for a UNIX-like system.",
    "Set to true when the target system is a UNIX or UNIX-like system, "
    "Cygwin and Apple systems included." },
  { "WIN32", "True when building for Windows.",
    "Set to true when the target system is Windows." },
  { "XCODE_VERSION", "The version of Xcode, set by its generator only.",
    "The version of Xcode in use, set only by the Xcode generator." },
  { "PLIMO_HOST_APPLE", "True when plimo runs on an Apple system.",
    "Set to true when the system plimo runs on is an Apple system." },
  { "PLIMO_HOST_UNIX",
    "True when plimo runs on a UNIX-like system.",
    "Set to true when the system plimo runs on is a UNIX or UNIX-like "
    "system." },
  { "PLIMO_HOST_WIN32", "True when plimo runs on Windows.",
    "Set to true when the system plimo runs on is Windows." },
  { "PLIMO_OBJECT_PATH_MAX",
    "Maximum object file full-path length allowed by native build tools.",
    "The longest full path of an object file that the native build tools "
    "accept.  When an object name would be longer, plimo shortens it with "
    "a hash of its path." },
  { nullptr, nullptr, nullptr }
};

// Where a text says that the variable initialises a property, the property has the variable's name
// without the leading PLIMO_: PLIMO_INSTALL_RPATH fills INSTALL_RPATH. PLIMO_DEBUG_POSTFIX is the
// pattern PLIMO_<CONFIG>_POSTFIX with DEBUG put in, and has a row of its own beside it.
// EXECUTABLE_OUTPUT_PATH and LIBRARY_OUTPUT_PATH are older names whose texts point to the rows
// that replace them, so renaming one of those rows means changing these texts too. The first row
// shows that a brief may span two literals: no comma stands between them, and the space before the
// break keeps the words apart.
VariableRows ControlBuild = {
  { "PLIMO_INCLUDE_CURRENT_DIR",
    "Put each directory's source and build directories on its "
    "include path.",
    "When on, the source directory and the build directory of each "
    "directory are added to its include path, so that headers generated "
    "into the build tree are found." },
  { "PLIMO_INSTALL_RPATH",
    "The run time search path of installed targets.",
    "The run time search path written into installed targets; it "
    "initialises their INSTALL_RPATH property." },
  { "PLIMO_INSTALL_RPATH_USE_LINK_PATH",
    "Put outside library directories on the installed search path.",
    "When true, the directories of the libraries a target links that lie "
    "outside the project are added to the installed run time search path; "
    "it initialises the INSTALL_RPATH_USE_LINK_PATH property." },
  { "PLIMO_INSTALL_NAME_DIR", "The install name directory on Apple systems.",
    "The directory written into the install names of installed shared "
    "libraries on Apple systems; it initialises the INSTALL_NAME_DIR "
    "property." },
  { "PLIMO_Fortran_MODULE_DIRECTORY",
    "Fortran module output directory.",
    "The directory where Fortran compilers write the module files of the "
    "targets; it initialises the Fortran_MODULE_DIRECTORY property." },
  { "PLIMO_LIBRARY_OUTPUT_DIRECTORY",
    "The output directory of shared libraries and modules.",
    "The directory where shared libraries and modules are built; it "
    "initialises the LIBRARY_OUTPUT_DIRECTORY property." },
  { "PLIMO_ARCHIVE_OUTPUT_DIRECTORY",
    "The output directory of static libraries.",
    "The directory where static libraries are built; it initialises the "
    "ARCHIVE_OUTPUT_DIRECTORY property." },
  { "PLIMO_RUNTIME_OUTPUT_DIRECTORY",
    "The output directory of executables.",
    "The directory where executables are built; it initialises the "
    "RUNTIME_OUTPUT_DIRECTORY property." },
  { "PLIMO_DEBUG_POSTFIX",
    "The library file name postfix of the Debug configuration.",
    "The file name postfix of libraries built in the Debug configuration, "
    "the same as PLIMO_DEBUG_POSTFIX is for any configuration named in "
    "PLIMO_<CONFIG>_POSTFIX." },
  { "PLIMO_<CONFIG>_POSTFIX",
    "Default filename postfix for libraries under configuration <CONFIG>.",
    "When a library target is created, this variable of the configuration "
    "initialises its <CONFIG>_POSTFIX property, which is added to the file "
    "name of the library built in that configuration." },
  { "PLIMO_BUILD_WITH_INSTALL_RPATH",
    "Link in the build tree with the installed search path.",
    "When true, targets are linked in the build tree with the run time "
    "search path meant for installation, so that they need no relinking "
    "when installed; it initialises the BUILD_WITH_INSTALL_RPATH "
    "property." },
  { "PLIMO_NO_BUILTIN_CHRPATH",
    "Do not use the builtin ELF editor to fix RPATHs on installation.",
    "When an ELF binary that needs a different run time search path is "
    "installed, plimo edits the path in the installed file itself.  With "
    "this variable set it relinks the file before installation instead." },
  { "PLIMO_SKIP_BUILD_RPATH",
    "No run time search paths in the build tree.",
    "When true, targets in the build tree get no run time search path; "
    "they are linked with the install path when they are installed." },
  { "PLIMO_EXE_LINKER_FLAGS", "The flags of every executable's link line.",
    "The flags that the link line of every executable holds." },
  { "PLIMO_EXE_LINKER_FLAGS_[PLIMO_BUILD_TYPE]",
    "The executable link flags of one configuration.",
    "The flags that the link line of every executable holds when it is "
    "built in the configuration of the variable's name." },
  { "PLIMO_LIBRARY_PATH_FLAG",
    "The flag that adds a directory to the library search path.",
    "The flag that puts a directory on the linker's library search path, "
    "for example -L." },
  { "PLIMO_LINK_DEF_FILE_FLAG",
    "The flag that hands a module definition file to the linker.",
    "The flag that hands a module definition file to the linker on "
    "platforms that use them." },
  { "PLIMO_LINK_LIBRARY_FLAG",
    "The flag in front of a library name on the link line.",
    "The flag put in front of a library name on the link line, for "
    "example -l." },
  { "PLIMO_LINK_LIBRARY_FILE_FLAG",
    "The flag in front of a library given by its path.",
    "The flag put in front of a library given by its full path on the "
    "link line; empty on most platforms." },
  { "PLIMO_USE_RELATIVE_PATHS", "Write paths relative to the build tree.",
    "When true, the generated build files name the files of the project "
    "with paths relative to the build tree.  A tree generated this way can "
    "be moved, but the paths may not work in every case." },
  { "EXECUTABLE_OUTPUT_PATH", "Older name of the executable output directory.",
    "The directory where executables are built, kept for older projects; "
    "PLIMO_RUNTIME_OUTPUT_DIRECTORY replaces it." },
  { "LIBRARY_OUTPUT_PATH", "Older name of the library output directory.",
    "The directory where libraries are built, kept for older projects; "
    "PLIMO_LIBRARY_OUTPUT_DIRECTORY and PLIMO_ARCHIVE_OUTPUT_DIRECTORY "
    "replace it." },
  { "PLIMO_TRY_COMPILE_CONFIGURATION",
    "The configuration of the try_compile and try_run projects.",
    "The configuration in which try_compile and try_run build their "
    "scratch projects; without it the generator's default is used." },
  { nullptr, nullptr, nullptr }
};

// <LANG> stands for a language name such as C, which turns PLIMO_<LANG>_COMPILER into
// PLIMO_C_COMPILER. The table keeps one row for the pattern instead of one per language, and the
// placeholder reaches DefineProperty unchanged. The Fortran rows at the end carry the real
// language name, as they concern module files. The rows ARCHIVE_CREATE, ARCHIVE_APPEND and
// ARCHIVE_FINISH describe three steps of one job in the order they run, and their texts name one
// another. Several related names, among them PLIMO_<LANG>_FLAGS, stand in Undocumented instead; a
// row added here for such a name calls for its removal from that list.
VariableRows Languages = {
  { "PLIMO_USER_MAKE_RULES_OVERRIDE_<LANG>",
    "A file read after the modules of language <LANG>.",
    "A file that plimo reads after the compiler and platform modules of "
    "language <LANG>, where a project can change the rule and flag "
    "variables of that language." },
  { "PLIMO_<LANG>_COMPILER", "The full path of the compiler of language <LANG>.",
    "The full path of the compiler used for language <LANG>.  It can be "
    "set on the first run, before the language is enabled, or by a "
    "toolchain file (see PLIMO_CROSSCOMPILING), where "
    "PLIMO_FORCE_<LANG>_COMPILER of the module PlimoForceCompiler names it "
    "with its id and skips its checks." },
  { "PLIMO_<LANG>_COMPILER_ID", "An internal variable subject to change.",
    "The identification of the compiler of language <LANG> that the "
    "compiler checks found: GNU or Clang, empty for another compiler, or "
    "the id a toolchain file gave with PLIMO_FORCE_<LANG>_COMPILER.  Its "
    "values may change." },
  { "PLIMO_<LANG>_PLATFORM_ID", "The platform the compiler builds for.",
    "The identification of the platform that the compiler of language "
    "<LANG> builds for.  Its values may change." },
  { "PLIMO_<LANG>_COMPILER_ABI", "The binary interface of the compiler.",
    "The binary interface that the compiler of language <LANG> uses, as "
    "the compiler checks found it.  Its values may change." },
  { "PLIMO_INTERNAL_PLATFORM_ABI", "The binary interface of the platform.",
    "The binary interface of the platform, as the compiler checks found "
    "it.  Its values may change." },
  { "PLIMO_<LANG>_SIZEOF_DATA_PTR",
    "The size of a data pointer for the compiler.",
    "The size of a data pointer for the compiler of language <LANG>, as "
    "the compiler checks found it." },
  { "PLIMO_COMPILER_IS_GNU<LANG>", "True when the compiler of language <LANG> is GNU.",
    "Set to true when the compiler of language <LANG> is a GNU compiler." },
  { "PLIMO_<LANG>_FLAGS_DEBUG", "Compile flags of the Debug configuration.",
    "The flags added to the compile lines of language <LANG> in the Debug "
    "configuration." },
  { "PLIMO_<LANG>_FLAGS_MINSIZEREL",
    "Compile flags of the MinSizeRel configuration.",
    "The flags added to the compile lines of language <LANG> in the "
    "MinSizeRel configuration, which builds for small size." },
  { "PLIMO_<LANG>_FLAGS_RELEASE",
    "Compile flags of the Release configuration.",
    "The flags added to the compile lines of language <LANG> in the "
    "Release configuration, which builds for speed." },
  { "PLIMO_<LANG>_FLAGS_RELWITHDEBINFO",
    "Compile flags of the RelWithDebInfo configuration.",
    "The flags added to the compile lines of language <LANG> in the "
    "RelWithDebInfo configuration, which builds for speed with debug "
    "information." },
  { "PLIMO_<LANG>_COMPILE_OBJECT",
    "The rule that compiles one source file.",
    "The rule that compiles one source file of language <LANG> into an "
    "object file.  The compiler modules set it." },
  { "PLIMO_<LANG>_CREATE_SHARED_LIBRARY",
    "The rule that links a shared library.",
    "The rule that links object files of language <LANG> into a shared "
    "library." },
  { "PLIMO_<LANG>_CREATE_SHARED_MODULE",
    "The rule that links a loadable module.",
    "The rule that links object files of language <LANG> into a module "
    "loaded at run time." },
  { "PLIMO_<LANG>_CREATE_STATIC_LIBRARY",
    "The rule that creates a static library.",
    "The rule that puts object files of language <LANG> into a static "
    "library." },
  { "PLIMO_<LANG>_ARCHIVE_CREATE",
    "The rule that starts a static library.",
    "The rule that starts a static library with its first object files; "
    "it is used with PLIMO_<LANG>_ARCHIVE_APPEND and "
    "PLIMO_<LANG>_ARCHIVE_FINISH for libraries with many objects." },
  { "PLIMO_<LANG>_ARCHIVE_APPEND",
    "The rule that adds objects to a static library.",
    "The rule that adds further object files to a static library started "
    "by PLIMO_<LANG>_ARCHIVE_CREATE." },
  { "PLIMO_<LANG>_ARCHIVE_FINISH",
    "The rule that finishes a static library.",
    "The rule run after the last object file was added to a static "
    "library, for example to build its index." },
  { "PLIMO_<LANG>_IGNORE_EXTENSIONS",
    "Source file extensions that are not compiled.",
    "The list of file name extensions that the sources of language <LANG> "
    "may have but that are not compiled, such as headers." },
  { "PLIMO_<LANG>_IMPLICIT_INCLUDE_DIRECTORIES",
    "Header directories the compiler searches by itself.",
    "The directories that the compiler of language <LANG> searches for "
    "headers by itself.  plimo leaves them out of the include flags it "
    "writes." },
  { "PLIMO_<LANG>_IMPLICIT_LINK_DIRECTORIES",
    "Library directories the compiler hands the linker itself.",
    "The directories that the compiler of language <LANG> passes to the "
    "linker by itself, as the compiler checks found them.  plimo leaves "
    "them out of the search paths it writes." },
  { "PLIMO_<LANG>_IMPLICIT_LINK_LIBRARIES",
    "Libraries the compiler of language <LANG> links itself.",
    "The libraries that the compiler of language <LANG> links by itself, "
    "as the compiler checks found them.  They are added when a target "
    "mixing languages is linked by another compiler." },
  { "PLIMO_<LANG>_LINKER_PREFERENCE_PROPAGATES",
    "True if PLIMO_<LANG>_LINKER_PREFERENCE propagates across targets.",
    "When true, the linker preference of language <LANG> also counts for "
    "the targets that link a library holding sources of that language." },
  { "PLIMO_<LANG>_LINKER_PREFERENCE",
    "The rank of the language when the linker is chosen.",
    "A number that ranks language <LANG> when plimo chooses the compiler "
    "that links a target with sources of several languages; the language "
    "with the highest value links." },
  { "PLIMO_<LANG>_LINK_EXECUTABLE", "The rule that links an executable.",
    "The rule that links object files of language <LANG> into an "
    "executable." },
  { "PLIMO_<LANG>_OUTPUT_EXTENSION",
    "The file name extension of object files.",
    "The file name extension of the object files that the compiler of "
    "language <LANG> writes, for example \".o\"." },
  { "PLIMO_<LANG>_SOURCE_FILE_EXTENSIONS",
    "The source file extensions of the language.",
    "The list of file name extensions that mark a source file as one of "
    "language <LANG>." },
  { "PLIMO_<LANG>_COMPILER_LOADED",
    "True once the language is enabled.",
    "Set to true when language <LANG> has been enabled by project or "
    "enable_language." },
  { "PLIMO_Fortran_MODDIR_FLAG",
    "The flag naming the Fortran module directory.",
    "The flag that tells the Fortran compiler where to write module "
    "files." },
  { "PLIMO_Fortran_MODDIR_DEFAULT",
    "The default Fortran module directory.",
    "The directory where the Fortran compiler writes module files when it "
    "is given no other." },
  { "PLIMO_Fortran_MODOUT_FLAG",
    "The flag that turns on Fortran module output.",
    "The flag that makes the Fortran compiler write module files at all, "
    "for compilers that need one." },
  { nullptr, nullptr, nullptr }
};

// Defined variables without documentation.
const char* const Undocumented[] = {
  "PLIMO_MATCH_0",
  "PLIMO_MATCH_1",
  "PLIMO_MATCH_2",
  "PLIMO_MATCH_3",
  "PLIMO_MATCH_4",
  "PLIMO_MATCH_5",
  "PLIMO_MATCH_6",
  "PLIMO_MATCH_7",
  "PLIMO_MATCH_8",
  "PLIMO_MATCH_9",
  "PLIMO_<LANG>_COMPILER_ARG1",
  "PLIMO_<LANG>_COMPILER_ENV_VAR",
  "PLIMO_<LANG>_COMPILER_ID_RUN",
  "PLIMO_<LANG>_CREATE_ASSEMBLY_SOURCE",
  "PLIMO_<LANG>_CREATE_PREPROCESSED_SOURCE",
  "PLIMO_<LANG>_FLAGS",
  "PLIMO_<LANG>_FLAGS_DEBUG_INIT",
  "PLIMO_<LANG>_FLAGS_INIT",
  "PLIMO_<LANG>_FLAGS_MINSIZEREL_INIT",
  "PLIMO_<LANG>_FLAGS_RELEASE_INIT",
  "PLIMO_<LANG>_FLAGS_RELWITHDEBINFO_INIT",
  "PLIMO_<LANG>_INFORMATION_LOADED",
  "PLIMO_<LANG>_LINK_FLAGS",
  "PLIMO_<LANG>_RESPONSE_FILE_LINK_FLAG",
  "PLIMO_<LANG>_STANDARD_LIBRARIES",
  "PLIMO_<LANG>_STANDARD_LIBRARIES_INIT",
  "PLIMO_<LANG>_USE_RESPONSE_FILE_FOR_OBJECTS",
  "PLIMO_EXECUTABLE_SUFFIX_<LANG>",
  "PLIMO_EXE_LINK_DYNAMIC_<LANG>_FLAGS",
  "PLIMO_EXE_LINK_STATIC_<LANG>_FLAGS",
  "PLIMO_GENERATOR_<LANG>",
  "PLIMO_IMPORT_LIBRARY_PREFIX_<LANG>",
  "PLIMO_IMPORT_LIBRARY_SUFFIX_<LANG>",
  "PLIMO_INCLUDE_FLAG_<LANG>",
  "PLIMO_INCLUDE_FLAG_SEP_<LANG>",
  "PLIMO_INCLUDE_SYSTEM_FLAG_<LANG>",
  "PLIMO_NEEDS_REQUIRES_STEP_<LANG>_FLAG",
  "PLIMO_SHARED_LIBRARY_CREATE_<LANG>_FLAGS",
  "PLIMO_SHARED_LIBRARY_<LANG>_FLAGS",
  "PLIMO_SHARED_LIBRARY_LINK_<LANG>_FLAGS",
  "PLIMO_SHARED_LIBRARY_LINK_DYNAMIC_<LANG>_FLAGS",
  "PLIMO_SHARED_LIBRARY_LINK_STATIC_<LANG>_FLAGS",
  "PLIMO_SHARED_LIBRARY_PREFIX_<LANG>",
  "PLIMO_SHARED_LIBRARY_SUFFIX_<LANG>",
  "PLIMO_SHARED_LIBRARY_RUNTIME_<LANG>_FLAG",
  "PLIMO_SHARED_LIBRARY_RUNTIME_<LANG>_FLAG_SEP",
  "PLIMO_SHARED_LIBRARY_RPATH_LINK_<LANG>_FLAG",
  "PLIMO_EXECUTABLE_RUNTIME_<LANG>_FLAG",
  "PLIMO_EXECUTABLE_RUNTIME_<LANG>_FLAG_SEP",
  "PLIMO_EXECUTABLE_RPATH_LINK_<LANG>_FLAG",
  "PLIMO_PLATFORM_REQUIRED_RUNTIME_PATH",
  "PLIMO_SHARED_MODULE_CREATE_<LANG>_FLAGS",
  "PLIMO_SHARED_MODULE_<LANG>_FLAGS",
  "PLIMO_SHARED_MODULE_LINK_DYNAMIC_<LANG>_FLAGS",
  "PLIMO_SHARED_MODULE_LINK_STATIC_<LANG>_FLAGS",
  "PLIMO_SHARED_MODULE_PREFIX_<LANG>",
  "PLIMO_SHARED_MODULE_SUFFIX_<LANG>",
  "PLIMO_STATIC_LIBRARY_PREFIX_<LANG>",
  "PLIMO_STATIC_LIBRARY_SUFFIX_<LANG>",
  "PLIMO_LINK_DEPENDENT_LIBRARY_FILES",
  "PLIMO_LINK_DEPENDENT_LIBRARY_DIRS",
  "PLIMO_MAKE_INCLUDE_FROM_ROOT",
};

// Ties a section title to its table, so that one loop can walk tables of different lengths. It
// owns nothing: both members point to string literals and constant arrays that live as long as the
// program. The braces in Sections fill the members by position, so the title has to stay declared
// before the table.
struct VariableSection
{
  // Passed unchanged, capitals included, as the last argument of DefineProperty for each
  // documented row of the section. It is set for all entries of Sections; the undocumented
  // variables pass null in its place.
  const char* Name;
  // The parentheses make this a pointer to an array of three texts, not an array of three
  // pointers. A table converts to it by itself when Sections is initialised, and adding one to it
  // moves on by a whole row. The conversion loses the number of rows, which is why each table
  // needs its closing row of nulls. The 3 has to match the row width in VariableRows, otherwise
  // the tables no longer convert.
  const char* const (*Rows)[3]; // the first row of the section's table
};

// ORDER VARIABLE SECTIONS: as the documentation object prints them.
const VariableSection Sections[] = {
  { "Variables that Provide Information", ProvideInformation },
  { "Variables That Change Behavior", ChangeBehavior },
  { "Variables That Describe the System", DescribeSystem },
  { "Variables that Control the Build", ControlBuild },
  { "Variables for Languages", Languages },
};

} // namespace

// Registers the built-in variables with the given plimo object in two passes: first the documented
// ones, section by section with their texts, then the names from Undocumented with null in place
// of the texts and the section. The object is used without a check, so cm must not be null. The
// function keeps no state of its own, and a second call would repeat all the definitions on the
// object it is given. A new variable needs no change here: a row in one of the tables or a name in
// Undocumented is enough.
void plDocumentVariables::DefineVariables(plimo* cm)
{
  // Sections is a real array, so its length is known to the compiler and it has no closing entry,
  // unlike the tables it points to. A new table is reached only through an entry in Sections;
  // without one it would compile but none of its variables would be defined.
  for (VariableSection const& section : Sections) {
    // The walk ends at the first row whose brief is null, not at a null name. For
    // ProvideInformation it starts at PLIMO_AR, goes on to PLIMO_COMMAND and stops on the closing
    // row, which is read but not defined. A table without that row would be read past its end, and
    // a row in the middle with a null brief would silently drop the rows after it. A table that
    // holds nothing but the closing row defines nothing. row[0] is the current row and its second
    // index picks the column, so row[0][1] is the brief.
    for (auto row = section.Rows; row[0][1]; ++row) {
      // The columns go in as name, brief and full text, with the property kind between the name
      // and the brief. For the first row of the first section this passes "PLIMO_AR", VARIABLE,
      // "Name of the archiver used for static libraries.", the longer text, false and "Variables
      // that Provide Information". Brief and full text have the same type, so swapping the two
      // indexes would still compile and exchange the texts.
      cm->DefineProperty(row[0][0], plProperty::VARIABLE, row[0][1],
                         row[0][2], false, section.Name);
    }
  }
  // This list is a plain array of names walked by its own length, so it must not end with a null
  // as the tables do: that null would be passed on as a name. The pass runs after the documented
  // one, so a name present both here and in a table would be defined a second time, this time
  // without its texts. A variable that gets documentation should therefore move from this list to
  // a table.
  for (const char* name : Undocumented) {
    // The nulls stand for the brief, the full text and the section, in that order. They set these
    // variables apart from the documented ones, which pass a text in all three places, while the
    // name is still defined as a variable. Patterns such as PLIMO_<LANG>_FLAGS go in literally
    // here too, whereas PLIMO_MATCH_0 to PLIMO_MATCH_9 are written out one by one.
    cm->DefineProperty(name, plProperty::VARIABLE, nullptr, nullptr, false,
                       nullptr);
  }
}
