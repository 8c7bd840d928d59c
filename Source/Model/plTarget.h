#ifndef plTarget_h
#define plTarget_h

#include <string>
#include <utility>
#include <vector>

class plMakefile;

// One target of the build model, held by its directory state by value.
class plTarget
{
public:
  // ORDER TARGET TYPES: keep the enum and TargetTypeNames in step.
  enum TargetType
  {
    EXECUTABLE,
    STATIC_LIBRARY,
    SHARED_LIBRARY,
    MODULE_LIBRARY,
    UTILITY,
    GLOBAL_TARGET,
    INSTALL_FILES,
    INSTALL_PROGRAMS,
    INSTALL_DIRECTORY,
    UNKNOWN_LIBRARY
  };
  static const char* TargetTypeNames[];

  enum LinkLibraryType
  {
    GENERAL,
    DEBUG,
    OPTIMIZED
  };
  typedef std::vector<std::pair<std::string, LinkLibraryType>>
    LinkLibraryVectorType;

  plTarget();

  void SetType(TargetType f, const char* name);
  TargetType GetType() const { return this->TargetTypeValue; }
  const char* GetName() const { return this->Name.c_str(); }

  void SetMakefile(plMakefile* mf) { this->Makefile = mf; }
  plMakefile* GetMakefile() const { return this->Makefile; }

  // Whether the platform of the target uses DLLs.
  bool IsDLLPlatform() const { return this->DLLPlatform; }

  void SetHaveExports(bool exports) { this->HaveExports = exports; }

  // Called once at the end of the directory's final pass.
  void FinishConfigure() {}

  // Static, shared, module and unknown libraries, executables with exports.
  bool IsLinkable() const;
  // A shared library or an executable with exports on a DLL platform.
  bool HasImportLibrary() const;

  // The output directory and file for a configuration; empty when the
  // target has no output directory yet.
  std::string GetDirectory(const char* config = nullptr,
                           bool implib = false) const;
  std::string GetFullPath(const char* config = nullptr, bool implib = false,
                          bool realname = false) const;
  // Empty unless the target is a shared library.
  std::string GetSOName(const char* config) const;

  void SetOutputDirectory(const std::string& dir) { this->OutputDir = dir; }

private:
  TargetType TargetTypeValue;
  std::string Name;
  plMakefile* Makefile; // not owned
  bool DLLPlatform;
  bool HaveExports;
  std::string OutputDir;
};

#endif
