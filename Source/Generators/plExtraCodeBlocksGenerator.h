#ifndef plExtraCodeBlocksGenerator_h
#define plExtraCodeBlocksGenerator_h

#include "Generators/plExternalMakefileProjectGenerator.h"

#include <set>
#include <string>
#include <vector>

class plLocalGenerator;
class plProjectFileText;
class plMakefile;
class plTarget;

// Writes one CodeBlocks project file per project beside the Makefiles.
class plExtraCodeBlocksGenerator : public plExternalMakefileProjectGenerator
{
public:
  plExtraCodeBlocksGenerator();

  static plExternalMakefileProjectGenerator* New()
  {
    return new plExtraCodeBlocksGenerator;
  }

  const char* GetName() const override { return "CodeBlocks"; }
  void GetDocumentation(plDocumentationEntry& entry,
                        const char* fullName) const override;
  void Generate() override;

  // The virtual folder tree of the list files.
  struct Tree
  {
    std::string FolderName;
    std::vector<Tree> SubFolders;
    // The full paths of the list files in this folder, in insertion order.
    std::vector<std::string> Files;

    // Puts the file into the folder that the components from start on
    // name, creating the folders that are missing.
    void InsertPath(std::vector<std::string> const& components,
                    std::vector<std::string>::size_type start,
                    std::string const& file);
    void BuildVirtualFolder(std::string& text) const;
    void BuildVirtualFolderImpl(std::string& text,
                                std::string const& prefix) const;
    void BuildUnit(std::string& text, plProjectFileText& xml) const;
    void BuildUnitImpl(std::string& text, std::string const& virtualPrefix,
                       plProjectFileText& xml) const;
  };

  // The make program and the makefile are escaped here; the target comes
  // escaped or as a fixed entity text.
  static std::string BuildMakeCommand(std::string const& make,
                                      std::string const& makefile,
                                      std::string const& target,
                                      plProjectFileText& xml);

private:
  void CreateProjectFile(std::vector<plLocalGenerator*> const& lgs,
                         plProjectFileText& xml);
  void CreateNewProjectFile(std::vector<plLocalGenerator*> const& lgs,
                            std::string const& filename,
                            plProjectFileText& xml);
  // Each list file once; listed receives their paths.
  Tree BuildListFileTree(std::set<std::string>& listed) const;
  void AppendTargets(std::ostream& fout,
                     std::vector<plLocalGenerator*> const& lgs,
                     std::string const& make, std::string const& compiler,
                     plProjectFileText& xml) const;
  void AppendUnits(std::ostream& fout,
                   std::vector<plLocalGenerator*> const& lgs,
                   plMakefile const* top,
                   std::set<std::string> const& listFiles,
                   plProjectFileText& xml) const;
  void AppendTarget(std::ostream& fout, std::string const& targetName,
                    plTarget* target, std::string const& make,
                    plMakefile const* mf, std::string const& compiler,
                    plProjectFileText& xml) const;
  std::string GetCBCompilerId(plMakefile const* mf) const;
  static int GetCBTargetType(plTarget* target);
};

#endif
