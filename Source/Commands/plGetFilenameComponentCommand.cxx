/*
 * Takes one component out of a file name and stores it in a variable or a cache entry. InitialPass
 * first looks for a cached value to keep, then expands registry references in the name and passes
 * it to Compute. Compute handles PROGRAM itself and looks up the other component words in a table
 * of functions. It returns its results through reference parameters, and InitialPass alone writes
 * them to the makefile.
 */
#include "Commands/plGetFilenameComponentCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

namespace {

// One signature lets a single loop in Compute call any component; functions that need no directory
// leave that parameter unnamed.
typedef std::string (*ComponentFunction)(std::string const&, const char*);

struct Component
{
  const char* Name;
  ComponentFunction Compute; // gets the name and the source directory
};

std::string PathOf(std::string const& n, const char*)
{
  return plsys::SystemTools::GetFilenamePath(n);
}

std::string NameOf(std::string const& n, const char*)
{
  return plsys::SystemTools::GetFilenameName(n);
}

std::string ExtOf(std::string const& n, const char*)
{
  return plsys::SystemTools::GetFilenameExtension(n);
}

std::string NameWithoutExtOf(std::string const& n, const char*)
{
  return plsys::SystemTools::GetFilenameWithoutExtension(n);
}

std::string AbsoluteOf(std::string const& n, const char* dir)
{
  return plsys::SystemTools::CollapseFullPath(n.c_str(), dir);
}

// Links are resolved before ".." is taken: "link/.." is the folder above
// the link's target.  Slashes are read as for ABSOLUTE.
std::string RealPathOf(std::string const& n, const char* dir)
{
  // The slash conversion works in place, so it needs a copy of the const name.
  std::string name = n;
  plsys::SystemTools::ConvertToUnixSlashes(name);
  return plsys::SystemTools::GetPhysicalPath(name, dir ? dir : "");
}

// A new row is enough to add a component that gives one text. PROGRAM has no row because it yields
// two results and reads further arguments.
const Component kComponents[] = {
  { "PATH", &PathOf },
  { "NAME", &NameOf },
  { "EXT", &ExtOf },
  { "NAME_WE", &NameWithoutExtOf },
  { "ABSOLUTE", &AbsoluteOf },
  { "REALPATH", &RealPathOf },
};

} // namespace

bool plGetFilenameComponentCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  if (args.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // A cached result is kept; the work is done once per build tree.
  bool cache = args.size() == 4 && args[3] == "CACHE";
  // Checked before any registry or file work is done. A value that IsNOTFOUND accepts does not
  // count as a result, so it is computed again.
  if (cache) {
    const char* value = this->Makefile->GetDefinition(args[0].c_str());
    if (value && !plSystemTools::IsNOTFOUND(value)) {
      return true;
    }
  }

  std::string filename = args[1];
  if (filename.find("[HKEY") != std::string::npos) {
    filename = this->ExpandRegistry(filename);
  }
  std::string result;
  std::string argVariable;
  std::string programArgs;
  if (!this->Compute(args, filename, result, argVariable, programArgs)) {
    this->SetError("unknown component " + args[2]);
    return false;
  }

  // CACHE needs exactly four arguments, which leaves no room for PROGRAM_ARGS and its variable, so
  // there is no argument variable to set on this path.
  if (cache) {
    int type = args[2] == "PATH" ? plCacheManager::FILEPATH
                                 : plCacheManager::STRING;
    this->Makefile->AddCacheDefinition(args[0].c_str(), result.c_str(), "",
                                       type);
    return true;
  }
  // When the command line has no arguments, the argument variable keeps the value it had. It is
  // set before the result, so the program path wins if both names are the same.
  if (!argVariable.empty() && !programArgs.empty()) {
    this->Makefile->AddDefinition(argVariable.c_str(), programArgs.c_str());
  }
  this->Makefile->AddDefinition(args[0].c_str(), result.c_str());
  return true;
}

bool plGetFilenameComponentCommand::Compute(
  std::vector<std::string> const& args, std::string const& filename,
  std::string& result, std::string& argVariable,
  std::string& programArgs) const
{
  std::string const& component = args[2];
  if (component == "PROGRAM") {
    // The bound guarantees a word after PROGRAM_ARGS, so one at the very end is ignored. The inner
    // increment steps over the variable name, and with several pairs the last one counts.
    for (std::size_t i = 2; i + 1 < args.size(); ++i) {
      if (args[i] == "PROGRAM_ARGS") {
        argVariable = args[++i];
      }
    }
    plsys::SystemTools::SplitProgramFromArgs(filename.c_str(), result,
                                             programArgs);
    // True whatever the split produced, because InitialPass reports false as an unknown component.
    return true;
  }
  for (Component const& c : kComponents) {
    if (component == c.Name) {
      result = c.Compute(filename, this->Makefile->GetCurrentDirectory());
      return true;
    }
  }
  return false;
}

// Tries the registry view of the target's pointer size first, then the
// other one when references remain unresolved.
std::string plGetFilenameComponentCommand::ExpandRegistry(
  std::string const& name) const
{
  typedef plsys::SystemTools::KeyWOW64 View;
  bool is64 = this->Makefile->PlatformIs64Bit();
  View first = is64 ? plsys::SystemTools::KeyWOW64_64
                    : plsys::SystemTools::KeyWOW64_32;
  View other = is64 ? plsys::SystemTools::KeyWOW64_32
                    : plsys::SystemTools::KeyWOW64_64;
  std::string expanded = name;
  plSystemTools::ExpandRegistryValues(expanded, first);
  // This text in the expanded name is taken as the sign of a reference that was not resolved.
  if (expanded.find("/registry") != std::string::npos) {
    // The second try starts from the original name, since the first has already replaced the
    // references. Its result is used only if nothing stays unresolved; with two keys that each
    // exist in a different view, the first expansion is returned, so values from the two views are
    // never mixed.
    std::string again = name;
    plSystemTools::ExpandRegistryValues(again, other);
    if (again.find("/registry") == std::string::npos) {
      expanded = again;
    }
  }
  return expanded;
}

const char* plGetFilenameComponentCommand::GetFullDocumentation()
{
  return "  get_filename_component(<VAR> <FileName> <COMP> [CACHE])\n"
         "Sets <VAR> to one component of <FileName>, where <COMP> is one "
         "of:\n"
         "  PATH     = directory part of the name\n"
         "  NAME     = file name without directory\n"
         "  EXT      = longest extension of the file name\n"
         "  NAME_WE  = file name without directory or longest extension\n"
         "  ABSOLUTE = full path of the file\n"
         "  REALPATH = full path with all symbolic links resolved\n"
         "A relative name is taken relative to the current source "
         "directory.  With CACHE the result is stored as a cache entry, and "
         "a later call keeps a value the entry already holds.\n"
         "  get_filename_component(<VAR> <FileName> PROGRAM\n"
         "                         [PROGRAM_ARGS <ARG_VAR>])\n"
         "Takes <FileName> as a command line, which may hold arguments after "
         "the program: <VAR> receives the full path of the program, found "
         "as written or on the search path, and <ARG_VAR> the rest of the "
         "command line.";
}
