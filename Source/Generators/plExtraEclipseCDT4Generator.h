/*
 * Declares the generator that describes a makefile build to Eclipse. Generate is the entry point:
 * it sets the directory members, and the private Create methods then write one file each. Most
 * Append methods write one section to the stream they are given and hand names to the
 * plProjectFileText passed along with it. The static ones work from their arguments alone, while
 * the others also read the members or the global generator. The link lists carry names from the
 * .project step to the .cproject step.
 */
#ifndef plExtraEclipseCDT4Generator_h
#define plExtraEclipseCDT4Generator_h

#include "Generators/plExternalMakefileProjectGenerator.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class plMakefile;
class plProjectFileText;

// Writes the Eclipse CDT4 .project and .cproject files of the build tree.
class plExtraEclipseCDT4Generator : public plExternalMakefileProjectGenerator
{
public:
  plExtraEclipseCDT4Generator();

  // The object comes from plain new, so the caller must take ownership of it.
  static plExternalMakefileProjectGenerator* New()
  {
    return new plExtraEclipseCDT4Generator;
  }

  const char* GetName() const override { return "Eclipse CDT4"; }
  void GetDocumentation(plDocumentationEntry& entry,
                        const char* fullName) const override;
  void Generate() override;

  // Returns the path unchanged. It does no escaping, so the result still has to go through
  // xml.Name before it is written.
  static std::string GetEclipsePath(std::string const& path) { return path; }
  static std::string GetPathBasename(std::string const& path);
  static std::string GenerateProjectName(std::string const& name,
                                         std::string const& type,
                                         std::string const& path);

private:
  // Each file is written only when XML can hold all its names (xml).
  void CreateSourceProjectFile(plProjectFileText& xml) const;
  // Not const like its neighbours, because it fills the link lists that CreateCProjectFile reads.
  void CreateProjectFile(plProjectFileText& xml);
  void CreateCProjectFile(plProjectFileText& xml) const;

  plMakefile* GetTopMakefile() const;
  void AppendDictionaries(std::ostream& fout, plMakefile* mf,
                          std::string const& compilerId,
                          plProjectFileText& xml) const;
  void AppendLinkedResources(std::ostream& fout, plMakefile* mf,
                             plProjectFileText& xml);
  // Besides writing to the stream, this can add a cache entry and save the cache.
  static void AddEnvVar(std::ostream& fout, const char* envVar,
                        plMakefile* mf);
  static void AppendLinkedResource(std::ostream& fout,
                                   std::string const& name,
                                   std::string const& path,
                                   plProjectFileText& xml);
  // Adds at most one link: the first string is used unless it is empty, and then the second.
  bool AppendOutLinkedResource(std::ostream& fout,
                               std::string const& defname,
                               std::string const& altdefname,
                               plProjectFileText& xml);

  // The .cproject sections.
  static void AppendBinaryParser(std::ostream& fout, plMakefile* mf);
  // Relies on the link lists, so it gives complete entries only after CreateProjectFile has run.
  void AppendPathEntries(std::ostream& fout, plProjectFileText& xml) const;
  // The set of names is the caller's, so one set can span several calls and keep an entry from
  // being written twice.
  void AppendMacros(std::ostream& fout, std::set<std::string>& emitted) const;
  void AppendAllIncludeDirectories(std::ostream& fout,
                                   std::set<std::string>& emitted,
                                   plProjectFileText& xml) const;
  void AppendMakeTargets(std::ostream& fout, plProjectFileText& xml) const;
  static void AppendMacro(std::ostream& fout, std::string const& name,
                          std::string const& value,
                          std::set<std::string>& emitted);
  static void AppendIncludeDirectories(std::ostream& fout,
                                       std::vector<std::string> const& dirs,
                                       std::set<std::string>& emitted,
                                       plProjectFileText& xml);
  static void AppendStorageScanners(std::ostream& fout, plMakefile* mf,
                                    plProjectFileText& xml);
  // The file path and the command come escaped.
  static void AppendScannerProfile(
    std::ostream& fout, std::string const& profileID, bool openActionEnabled,
    std::string const& openActionFilePath, bool pParserEnabled,
    std::string const& scannerInfoProviderID,
    std::string const& runActionArguments, std::string const& runActionCommand,
    bool runActionUseDefault, bool sipParserEnabled);
  // The make program, its arguments and the path come escaped.
  static void AppendTarget(std::ostream& fout, std::string const& target,
                           std::string const& make,
                           std::string const& makeArgs,
                           std::string const& path, const char* prefix,
                           plProjectFileText& xml);

  // Names of the links to source directories, exactly as they stand in the .project file. Generate
  // clears both lists, so a repeated run does not add to them.
  std::vector<std::string> SourceLinks;
  // Names of the links to output directories outside the build tree. AppendOutLinkedResource also
  // searches this list to keep the names unique.
  std::vector<std::string> OutputLinks;
  // Both directories are empty until Generate reads them from the top makefile.
  std::string HomeDirectory;
  std::string HomeOutputDirectory;
  bool OutOfSourceBuild = false;
  // True only if OutOfSourceBuild is true as well.
  bool WriteSourceProject = false;
};

#endif
