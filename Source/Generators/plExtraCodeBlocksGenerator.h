#ifndef plExtraCodeBlocksGenerator_h
#define plExtraCodeBlocksGenerator_h

#include "Generators/plExternalMakefileProjectGenerator.h"

#include <string>
#include <vector>

class plLocalGenerator;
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
    std::vector<std::string> FileNames;

    void InsertPath(std::vector<std::string> const& components,
                    std::vector<std::string>::size_type start,
                    std::string const& fileName);
    void BuildVirtualFolder(std::string& text) const;
    void BuildVirtualFolderImpl(std::string& text,
                                std::string const& prefix) const;
    void BuildUnit(std::string& text, std::string const& fsPath) const;
    void BuildUnitImpl(std::string& text, std::string const& virtualPrefix,
                       std::string const& fsPath) const;
  };

  static std::string BuildMakeCommand(std::string const& make,
                                      const char* makefile,
                                      const char* target);

private:
  void CreateProjectFile(std::vector<plLocalGenerator*> const& lgs);
  void CreateNewProjectFile(std::vector<plLocalGenerator*> const& lgs,
                            std::string const& filename);
  Tree BuildListFileTree() const;
  void AppendTargets(std::ostream& fout,
                     std::vector<plLocalGenerator*> const& lgs,
                     std::string const& make,
                     std::string const& compiler) const;
  void AppendUnits(std::ostream& fout,
                   std::vector<plLocalGenerator*> const& lgs,
                   plMakefile const* top) const;
  void AppendTarget(std::ostream& fout, std::string const& targetName,
                    plTarget* target, std::string const& make,
                    plMakefile const* mf, std::string const& compiler) const;
  std::string GetCBCompilerId(plMakefile const* mf) const;
  static int GetCBTargetType(plTarget* target);
};

#endif
