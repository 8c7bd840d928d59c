// The build-model half of the directory state: directory properties.
#include "Language/plMakefile.h"

#include "Driver/plimo.h"
#include "System/plSystemTools.h"

#include <cstring>

namespace {

// The value of the computed property read last, in any directory.
std::string ComputedPropertyText;

// Adds to out without clearing it, so callers pass a string that is already empty. An empty list
// leaves out as it was, and the items "a" and "b" give "a;b".
void Join(std::vector<std::string> const& list, std::string& out)
{
  const char* sep = "";
  for (std::string const& item : list) {
    out += sep;
    out += item;
    sep = ";";
  }
}

} // namespace

// Three names are kept in members of the directory and everything else in Properties. GetProperty
// makes the same split, so a name moved from one side to the other has to move in both methods.
void plMakefile::SetProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  if (strcmp(prop, "INCLUDE_DIRECTORIES") == 0) {
    // Clearing first makes this a replacement, and a null value therefore leaves the list empty.
    // The new entries go straight into the member and do not pass the duplicate test of
    // AddIncludeDirectory.
    this->IncludeDirectories.clear();
    if (value) {
      plSystemTools::ExpandListArgument(value, this->IncludeDirectories);
    }
    return;
  }
  if (strcmp(prop, "LINK_DIRECTORIES") == 0) {
    // Works as for the include directories. The entries bypass AddLinkDirectory, which would cut
    // one trailing slash and skip a path already listed.
    this->LinkDirectories.clear();
    if (value) {
      plSystemTools::ExpandListArgument(value, this->LinkDirectories);
    }
    return;
  }
  if (strcmp(prop, "INCLUDE_REGULAR_EXPRESSION") == 0) {
    this->SetIncludeRegularExpression(value);
    return;
  }
  this->Properties.SetProperty(prop, value, plProperty::DIRECTORY);
}

// The two directory lists grow through their own add methods, so an entry that is already listed
// is not stored twice.
void plMakefile::AppendProperty(const char* prop, const char* value)
{
  if (!prop) {
    return;
  }
  if (strcmp(prop, "INCLUDE_DIRECTORIES") == 0 ||
      strcmp(prop, "LINK_DIRECTORIES") == 0) {
    // A null value adds nothing here, whereas SetProperty empties the list on null.
    if (!value) {
      return;
    }
    std::vector<std::string> dirs;
    plSystemTools::ExpandListArgument(value, dirs);
    // Only the two names tested above get this far, and their first letters differ, so one
    // character tells them apart. A third name in that test would need a real comparison here.
    bool include = prop[0] == 'I';
    for (std::string const& dir : dirs) {
      if (include) {
        this->AddIncludeDirectory(dir.c_str());
      } else {
        this->AddLinkDirectory(dir.c_str());
      }
    }
    return;
  }
  this->Properties.AppendProperty(prop, value, plProperty::DIRECTORY);
}

// The property wins over a variable of the same name. A computed property yields text even when it
// is empty, never null, so for a name such as "MACROS" the definition is not consulted.
const char* plMakefile::GetPropertyOrDefinition(const char* prop) const
{
  if (const char* ret = this->GetProperty(prop, plProperty::DIRECTORY)) {
    return ret;
  }
  return this->GetDefinition(prop);
}

const char* plMakefile::GetProperty(const char* prop) const
{
  return this->GetProperty(prop, plProperty::DIRECTORY);
}

// Computed names are answered from the current state of the directory, and the remaining names
// from Properties. The text of a computed property lives in one buffer shared by all directories,
// so a caller that needs it beyond the next GetProperty call must copy it.
const char* plMakefile::GetProperty(const char* prop,
                                    plProperty::ScopeType scope) const
{
  if (!prop) {
    return nullptr;
  }
  std::string& output = ComputedPropertyText;
  // The buffer is emptied before the name is looked at. Asking for "MACROS" and then for a stored
  // property therefore already wipes the list of macros the first pointer refers to.
  output.clear();
  if (strcmp(prop, "PARENT_DIRECTORY") == 0) {
    // Without a parent the buffer stays empty, so the top directory answers "" and not null.
    if (plMakefile* parent = this->GetParentMakefile()) {
      output = parent->GetCurrentDirectory();
    }
    return output.c_str();
  }
  if (strcmp(prop, "INCLUDE_REGULAR_EXPRESSION") == 0) {
    output = this->GetIncludeRegularExpression();
    return output.c_str();
  }
  if (strcmp(prop, "LISTFILE_STACK") == 0) {
    // Outermost first.
    Join(std::vector<std::string>(this->ListFileStack.begin(),
                                  this->ListFileStack.end()),
         output);
    return output.c_str();
  }
  if (strcmp(prop, "VARIABLES") == 0 || strcmp(prop, "CACHE_VARIABLES") == 0) {
    // One branch serves both names, and the flag is 1 only for CACHE_VARIABLES, which narrows the
    // list to cache entries.
    int cacheonly = strcmp(prop, "CACHE_VARIABLES") == 0 ? 1 : 0;
    Join(this->GetDefinitions(cacheonly), output);
    return output.c_str();
  }
  if (strcmp(prop, "MACROS") == 0) {
    this->GetListOfMacros(output);
    return output.c_str();
  }
  if (strcmp(prop, "DEFINITIONS") == 0) {
    // AddDefineFlag records each flag here, also those it turns into COMPILE_DEFINITIONS. Adding
    // "-DA" and then "-O2" reads back as " -DA -O2", with the leading blank.
    output += this->DefineFlagsOrig;
    return output.c_str();
  }
  if (strcmp(prop, "INCLUDE_DIRECTORIES") == 0) {
    Join(this->IncludeDirectories, output);
    return output.c_str();
  }
  if (strcmp(prop, "LINK_DIRECTORIES") == 0) {
    Join(this->LinkDirectories, output);
    return output.c_str();
  }

  // GetPropertyValue reports through chain whether the search has to go on above this directory.
  // Its own return value counts only when chain stays false.
  bool chain = false;
  const char* retVal = this->Properties.GetPropertyValue(prop, scope, chain);
  if (chain) {
    if (plMakefile* parent = this->GetParentMakefile()) {
      // The parent runs this whole method again, so the search climbs one directory at a time.
      // Only a directory without a parent asks the plimo instance, which makes the global value
      // the last resort.
      return parent->GetProperty(prop, scope);
    }
    if (plimo* cm = this->GetPlimoInstance()) {
      return cm->GetProperty(prop, scope);
    }
    return nullptr;
  }
  return retVal;
}

// The text is evaluated at once, so the shared buffer behind a computed property cannot change in
// between.
bool plMakefile::GetPropertyAsBool(const char* prop) const
{
  return plSystemTools::IsOn(this->GetProperty(prop));
}

namespace {

// One row holds the arguments of one DefineProperty call. The table fills the fields by position,
// so reordering them would silently swap the two descriptions, which have the same type.
struct DirectoryPropertyRow
{
  // A name may hold the literal text <CONFIG>, which stands for a family of properties with one
  // member for each configuration.
  const char* Name;
  const char* Brief;
  const char* Full;
  // True for the three RULE_LAUNCH_ rows, whose directory value overrides a global property of the
  // same name.
  bool Chained;
};

// ORDER DIRECTORY PROPERTIES: the order of registration.
const DirectoryPropertyRow DirectoryProperties[] = {
  { "ADDITIONAL_MAKE_CLEAN_FILES",
    "Additional files to clean during the make clean stage.",
    "A list of files that the make clean stage removes as well.", false },
  { "CLEAN_NO_CUSTOM", "Should the output of custom commands be left.",
    "When true, make clean leaves the outputs of the directory's custom "
    "commands in place.",
    false },
  { "LISTFILE_STACK", "The current stack of listfiles being processed.",
    "The list files being processed, outermost first.  A file included "
    "by another is pushed on the stack while it runs.",
    false },
  { "TEST_INCLUDE_FILE", "A plimo file that will be included when vardo is "
                         "run.",
    "The file is included and processed when the test driver runs on the "
    "directory.",
    false },
  { "COMPILE_DEFINITIONS",
    "Preprocessor definitions for compiling a directory's sources.",
    "A ;-list of definitions NAME or NAME=value for the sources of the "
    "directory's targets.  Function-style definitions are not supported; "
    "the generators escape the values for the native build tool, though "
    "some tools cannot pass every character.  Per-configuration "
    "definitions go into COMPILE_DEFINITIONS_<CONFIG>.  A directory starts "
    "with its parent's value.",
    false },
  { "COMPILE_DEFINITIONS_<CONFIG>",
    "Per-configuration preprocessor definitions in a directory.",
    "The form of COMPILE_DEFINITIONS used only for the configuration "
    "<CONFIG>.  A directory starts with its parent's value.",
    false },
  { "IMPLICIT_DEPENDS_INCLUDE_TRANSFORM",
    "Specify #include line transforms for dependencies in a directory.",
    "A ;-list of rules of the form A_MACRO(%)=value-with-% that rewrite "
    "macro-like #include lines while the C and C++ dependencies of the "
    "directory's sources are scanned.  A directory starts with its "
    "parent's value.",
    false },
  { "EXCLUDE_FROM_ALL",
    "Exclude the directory from the all target of its parent.",
    "When true, the targets of the directory are left out of the default "
    "build target of the directories above it.",
    false },
  { "PARENT_DIRECTORY", "Source directory that added current subdirectory.",
    "Read-only: the source directory of the directory that added this one; "
    "empty in the top directory.",
    false },
  { "INCLUDE_REGULAR_EXPRESSION", "Include file scanning regular expression.",
    "Read-only: the expression that an included file must match to be "
    "followed while dependencies are scanned.  Set it with "
    "include_regular_expression.",
    false },
  { "INTERPROCEDURAL_OPTIMIZATION",
    "Enable interprocedural optimization for targets in a directory.",
    "When true, interprocedural optimisation is enabled for the "
    "directory's targets where the compiler is known to support it.",
    false },
  { "INTERPROCEDURAL_OPTIMIZATION_<CONFIG>",
    "Per-configuration interprocedural optimization for a directory.",
    "Overrides INTERPROCEDURAL_OPTIMIZATION for the configuration "
    "<CONFIG>.",
    false },
  { "VARIABLES", "List of variables defined in the current directory.",
    "Read-only, for debugging: the names of the variables and cache "
    "entries visible in the directory.",
    false },
  { "CACHE_VARIABLES",
    "List of cache variables available in the current directory.",
    "Read-only, for debugging: the names of the cache entries.", false },
  { "MACROS", "List of macro commands available in the current directory.",
    "Read-only, for debugging: the names of the macros defined so far.",
    false },
  { "DEFINITIONS",
    "For Plimo 2.4 compatibility only.  Use COMPILE_DEFINITIONS instead.",
    "Read-only: the flags given so far to add_definitions, each after a "
    "blank.",
    false },
  { "INCLUDE_DIRECTORIES",
    "List of preprocessor include file search directories.",
    "The directories given so far to include_directories.", false },
  { "LINK_DIRECTORIES", "List of linker search directories.",
    "The directories given so far to link_directories.", false },
  { "RULE_LAUNCH_COMPILE", "Specify a launcher for compile rules.",
    "Overrides the global property of the same name for the directory.",
    true },
  { "RULE_LAUNCH_LINK", "Specify a launcher for link rules.",
    "Overrides the global property of the same name for the directory.",
    true },
  { "RULE_LAUNCH_CUSTOM", "Specify a launcher for custom rules.",
    "Overrides the global property of the same name for the directory.",
    true },
};

// Adding or dropping a row stops the build until this number is adjusted. Only rows are counted,
// so a name entered twice in place of another would pass.
static_assert(sizeof(DirectoryProperties) / sizeof(DirectoryProperties[0]) ==
                21,
              "the directory scope defines 21 properties");

} // namespace

// Registers descriptions and the chaining flag only; no directory's value is set here. The
// instance must not be null.
void plMakefile::DefineProperties(plimo* cm)
{
  for (DirectoryPropertyRow const& row : DirectoryProperties) {
    cm->DefineProperty(row.Name, plProperty::DIRECTORY, row.Brief, row.Full,
                       row.Chained);
  }
}
