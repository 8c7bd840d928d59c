#ifndef plInstallTargetGenerator_h
#define plInstallTargetGenerator_h

#include "Generators/plInstallGenerator.h"

class plComputeLinkInformation;
class plTarget;

// The install rule of one file kind of a target: its main file (with the
// so-name and name links of a versioned library) or its import library,
// followed by the edits of the installed copies.  Written per
// configuration, since the files depend on it.
class plInstallTargetGenerator : public plInstallGenerator
{
public:
  // Marks the target as having an install rule.  The permission text is
  // never null.
  plInstallTargetGenerator(plTarget& target, const char* dest, bool implib,
                           const char* filePermissions = "",
                           std::vector<std::string> const& configurations =
                             std::vector<std::string>(),
                           const char* component = "Unspecified",
                           bool optional = false);
  ~plInstallTargetGenerator() override;

  // Which files of a versioned shared library the rule installs.
  enum NamelinkModeType
  {
    NamelinkModeNone, // every file
    NamelinkModeOnly, // only the name link
    NamelinkModeSkip  // all but the name link
  };
  void SetNamelinkMode(NamelinkModeType mode) { this->NamelinkMode = mode; }
  NamelinkModeType GetNamelinkMode() const { return this->NamelinkMode; }

  enum NameType
  {
    NameNormal,
    NameImplib,
    NameSO,
    NameReal
  };
  static std::string GetInstallFilename(plTarget* target, const char* config,
                                        NameType nameType = NameNormal);
  // The import library's name for an import-library rule, else the name.
  std::string GetInstallFilename(const char* config) const;

  plTarget* GetTarget() const { return this->Target; }
  bool IsImportLibrary() const { return this->ImportLibrary; }

protected:
  void GenerateScript(std::ostream& os) override;
  void GenerateScriptForConfig(std::ostream& os, const char* config,
                               plScriptGeneratorIndent const& indent) override;

private:
  typedef void (plInstallTargetGenerator::*TweakMethod)(
    std::ostream&, plScriptGeneratorIndent const&, const char*,
    std::string const&);

  // The build-tree files and the script paths of their installed copies.
  void ComputeFiles(const char* config, std::vector<std::string>& filesFrom,
                    std::vector<std::string>& filesTo, int& type,
                    std::string& literalArgs);
  void ComputeLibraryFiles(const char* config, std::string const& fromDir,
                           std::string const& toDir,
                           std::vector<std::string>& filesFrom,
                           std::vector<std::string>& filesTo);

  // A tweak group for one file, or in a FOREACH over several; nothing
  // when the group writes nothing.
  void AddTweak(std::ostream& os, plScriptGeneratorIndent const& indent,
                const char* config, std::string const& file,
                TweakMethod tweak);
  void AddTweak(std::ostream& os, plScriptGeneratorIndent const& indent,
                const char* config, std::vector<std::string> const& files,
                TweakMethod tweak);
  // The path with $ENV{DESTDIR} in front.
  static std::string GetDestDirPath(std::string const& file);

  // The link information when the run-path editor edits the installed
  // file; null otherwise.
  plComputeLinkInformation* GetChrpathInformation(const char* config);

  void PreReplacementTweaks(std::ostream& os,
                            plScriptGeneratorIndent const& indent,
                            const char* config, std::string const& file);
  void PostReplacementTweaks(std::ostream& os,
                             plScriptGeneratorIndent const& indent,
                             const char* config, std::string const& file);
  void AddInstallNamePatchRule(std::ostream& os,
                               plScriptGeneratorIndent const& indent,
                               const char* config, std::string const& file);
  void AddChrpathPatchRule(std::ostream& os,
                           plScriptGeneratorIndent const& indent,
                           const char* config, std::string const& file);
  void AddRPathCheckRule(std::ostream& os,
                         plScriptGeneratorIndent const& indent,
                         const char* config, std::string const& file);
  void AddStripRule(std::ostream& os, plScriptGeneratorIndent const& indent,
                    std::string const& file);
  void AddRanlibRule(std::ostream& os, plScriptGeneratorIndent const& indent,
                     std::string const& file);

  plTarget* Target; // not owned
  bool ImportLibrary;
  std::string FilePermissions;
  bool Optional;
  NamelinkModeType NamelinkMode;
};

#endif
