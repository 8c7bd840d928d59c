#ifndef plDependsFortran_h
#define plDependsFortran_h

#include "Generators/plDepends.h"

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plDependsFortranInternals;
struct plDependsFortranSourceInfo;

// The scanner of Fortran sources: includes, and the modules each object
// provides and uses, located in this target or in the targets it links
// to.  Writes the module rules of depend.make, fortran.internal and the
// module clean script.
class plDependsFortran : public plDepends
{
public:
  // Not for scanning: no generator, no tables.
  plDependsFortran();
  // Reads the include path and the target's definitions.
  explicit plDependsFortran(plLocalGenerator* lg);
  ~plDependsFortran() override;

  // plimo -E plimo_copy_f90_mod: args are the program, the sub-command, the
  // module path without extension, the stamp file and maybe the compiler
  // id.  Copies the module over the stamp only when it changed; false,
  // after a message, when there is no module file or the copy fails.
  static bool CopyModule(std::vector<std::string> const& args);
  // Whether the two compare different for the compiler; files that do not
  // open, or a module without the compiler's header mark, differ.
  static bool ModulesDiffer(const char* modFile, const char* stampFile,
                            const char* compilerId);

  // The file an include line names, by its one name: beside the including
  // file, else along the include path.  False when none exists; the
  // places looked at then go to absent when given.
  bool FindIncludeFile(const char* dir, const char* includeName,
                       std::string& fileName,
                       std::set<std::string>* absent = nullptr);
  // The same for a name in angle brackets, along the include path alone;
  // when none exists, the name (or a full path) goes to the source's
  // things not found.
  bool FindAngleInclude(const char* includeName, std::string& fileName,
                        plDependsFortranSourceInfo& info);

protected:
  // Scans the source; writes nothing yet.  False for an empty name.
  bool WriteDependencies(const char* src, const char* obj,
                         std::ostream& makeDepends,
                         std::ostream& internalDepends) override;
  // Locates the modules and writes every object's lines and the files.
  bool Finalize(std::ostream& makeDepends,
                std::ostream& internalDepends) override;

private:
  void LocateModules();
  void MatchLocalModules();
  void MatchRemoteModules(std::istream& fin, const char* stampDir);
  void ConsiderModule(const char* name, const char* stampDir);
  bool WriteDependenciesReal(const char* obj,
                             plDependsFortranSourceInfo const& info,
                             std::string const& modDir, const char* stampDir,
                             std::ostream& makeDepends,
                             std::ostream& internalDepends);
  // A module file no target provides, along the include path.
  bool FindModule(std::string const& name, std::string& module);
  void WriteInternalFile(std::string const& stampDir);
  void WriteCleanScript(std::string const& modDir,
                        std::string const& stampDir);
  // The path as one target (target true) or prerequisite of a rule line.
  std::string MakeForm(std::string const& path, bool target);
  // A file's name as a prerequisite make reads back as that file.
  std::string FileForm(std::string const& path);
  std::string ShellForm(std::string const& path);

  // Count as defined at the start of every source.
  std::vector<std::string> PredefinedSymbols;
  std::unique_ptr<plDependsFortranInternals> Internals;
};

#endif
