#ifndef plGlobalKdevelopGenerator_h
#define plGlobalKdevelopGenerator_h

#include "Generators/plExternalMakefileProjectGenerator.h"

#include <string>
#include <vector>

class plLocalGenerator;
class plProjectFileText;

// Writes the KDevelop 3 project, session and file-list files of every
// project; an existing project file is merged so the user's settings stay.
class plGlobalKdevelopGenerator : public plExternalMakefileProjectGenerator
{
public:
  plGlobalKdevelopGenerator();

  static plExternalMakefileProjectGenerator* New()
  {
    return new plGlobalKdevelopGenerator;
  }

  const char* GetName() const override { return "KDevelop3"; }
  void GetDocumentation(plDocumentationEntry& entry,
                        const char* fullName) const override;
  void Generate() override;

private:
  // Values of one project's files.
  struct Project
  {
    std::string OutputDir;
    std::string ProjectDir;
    std::string Name;
    std::string Executable;
    std::string FilePattern;
    std::string FileToOpen;
  };

  bool CreateFilelistFile(std::vector<plLocalGenerator*> const& lgs,
                          Project& project);
  // The project and session files are written only when XML can hold
  // all their names (xml).
  void CreateProjectFile(Project const& project, plProjectFileText& xml);
  void MergeProjectFiles(Project const& project,
                         std::string const& filename,
                         std::string const& sessionFilename,
                         plProjectFileText& xml);
  void CreateNewProjectFile(Project const& project,
                            std::string const& filename,
                            std::string const& sessionFilename,
                            plProjectFileText& xml);
  void WriteProjectFileBody(std::ostream& fout, Project const& project,
                            bool cFamily, bool fortran,
                            plProjectFileText& xml) const;
  static std::string GetExecutable(std::vector<plLocalGenerator*> const& lgs);

  std::vector<std::string> Blacklist;
};

#endif
