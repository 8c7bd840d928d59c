#ifndef plGlobalGenerator_h
#define plGlobalGenerator_h

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class plLocalGenerator;
class plMakefile;
class plTarget;
class plimo;
struct plDocumentationEntry;

// Full paths of the files built for one configuration.
typedef std::set<std::string> plTargetSet;
// Keyed by configuration name; the empty name means no configuration.
typedef std::map<std::string, plTargetSet> plTargetManifest;

// The generator of a whole project: owns the local generators, one per
// directory.  This plain form, named "Generic", serves script runs.
class plGlobalGenerator
{
public:
  plGlobalGenerator();
  virtual ~plGlobalGenerator();

  virtual const char* GetName() const { return "Generic"; }
  // Fills the entry with the generator's name and descriptions.
  virtual void GetDocumentation(plDocumentationEntry& entry) const;
  // The name of the attached extra generator; null when none is attached.
  const char* GetExtraGeneratorName() const;

  // Set by each generator class; the driver copies it into the
  // process-wide switch when it installs the generator.
  bool GetForceUnixPaths() const { return this->ForceUnixPaths; }

  // Configures every directory from the driver's directories; errors show
  // only in the process-wide flags.
  virtual void Configure();
  // Writes the build system (nothing for the plain generator); errors show
  // only in the process-wide flags.
  virtual void Generate();

  // Runs the system and language modules for the languages in the
  // directory's scope.  An empty list is a fatal error.
  virtual void EnableLanguage(std::vector<std::string> const& languages,
                              plMakefile* mf, bool optional);
  void SetLanguageEnabled(const char* lang);
  void ClearEnabledLanguages();
  // Appends the enabled languages in ascending name order.
  void GetEnabledLanguages(std::vector<std::string>& lang) const;
  // A leading "." is skipped; null for an extension no language claims.
  const char* GetLanguageFromExtension(const char* ext) const;
  // 0 for a language that recorded none.
  int GetLinkerPreference(const char* lang) const;

  virtual const char* GetPlimoCFGInitDirectory() { return "."; }
  // Appends prefix, config and suffix for generators that build each
  // configuration in a directory of its own; the base does nothing.
  virtual void AppendDirectoryForConfig(const char* prefix,
                                        const char* config,
                                        const char* suffix, std::string& dir);
  virtual void CreateGUID(const char*) {}

  // A new local generator already bound to this one, so its directory state
  // exists.  The caller owns it until AddLocalGenerator.
  virtual plLocalGenerator* CreateLocalGenerator();

  // Takes ownership and reports configuring progress.
  void AddLocalGenerator(plLocalGenerator* lg);
  const std::vector<std::unique_ptr<plLocalGenerator>>& GetLocalGenerators()
    const
  {
    return this->LocalGenerators;
  }
  // Deletes every local generator.
  void ClearLocalGenerators();
  // The top directory's local generator; null before configure.
  plLocalGenerator* GetRootLocalGenerator() const;

  void SetPlimoInstance(plimo* cm) { this->Plimo = cm; }
  plimo* GetPlimoInstance() const { return this->Plimo; }

  void SetCurrentLocalGenerator(plLocalGenerator* lg)
  {
    this->CurrentLocalGenerator = lg;
  }
  plLocalGenerator* GetCurrentLocalGenerator() const
  {
    return this->CurrentLocalGenerator;
  }

  // True when the binary directory was not recorded yet; records it.
  bool BinaryDirectoryIsNew(const char* dir);

  // Whether the native tool builds several configurations from one tree.
  virtual bool IsMultiConfig() const { return false; }

  // Exact comparison with each directory's current source directory.
  plLocalGenerator* FindLocalGenerator(const char* dir) const;
  // A null project searches every directory's normal targets; a named one
  // its directories in order.
  plTarget* FindTarget(const char* project, const char* name);
  bool NameResolvesToFramework(const std::string& libname);
  // Records a normal (never an imported) target under its name.
  void AddTarget(std::pair<const std::string, plTarget>& entry);

  void AddToManifest(const char* config, std::string const& file);
  plTargetManifest const& GetTargetManifest() const
  {
    return this->TargetManifest;
  }

protected:
  bool ForceUnixPaths;

private:
  void ReportConfigureDone() const;

  plimo* Plimo; // not owned
  std::vector<std::unique_ptr<plLocalGenerator>> LocalGenerators;
  plLocalGenerator* CurrentLocalGenerator; // not owned
  std::set<std::string> BinaryDirectories;
  std::set<std::string> EnabledLanguages;
  std::map<std::string, std::string> LanguageByExtension;
  std::map<std::string, int> LinkerPreferenceByLanguage;
  plTargetManifest TargetManifest;
  std::map<std::string, plTarget*> TotalTargets; // not owned
  float FirstConfigureProgress;
};

#endif
