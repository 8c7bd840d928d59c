#ifndef plGlobalGenerator_h
#define plGlobalGenerator_h

#include <memory>
#include <set>
#include <string>
#include <vector>

class plLocalGenerator;
class plTarget;
class plimo;
struct plDocumentationEntry;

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

  void SetLanguageEnabled(const char* lang);
  void ClearEnabledLanguages();
  // Appends the enabled languages in ascending name order.
  void GetEnabledLanguages(std::vector<std::string>& lang) const;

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

  // The target of that name in any directory; null when none.
  plTarget* FindTarget(const char* project, const char* name);

protected:
  bool ForceUnixPaths;

private:
  void ReportConfigureDone() const;

  plimo* Plimo; // not owned
  std::vector<std::unique_ptr<plLocalGenerator>> LocalGenerators;
  plLocalGenerator* CurrentLocalGenerator; // not owned
  std::set<std::string> BinaryDirectories;
  std::set<std::string> EnabledLanguages;
  float FirstConfigureProgress;
};

#endif
