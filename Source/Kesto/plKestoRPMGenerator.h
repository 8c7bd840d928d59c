#ifndef plKestoRPMGenerator_h
#define plKestoRPMGenerator_h

#include "Kesto/plKestoGenerator.h"

#include <string>
#include <vector>

// RPM packages ("RPM"), built by the module script KestoRPM.plimo with
// rpmbuild: one package of everything, or with KESTO_RPM_COMPONENT_INSTALL
// and components one package per component.
class plKestoRPMGenerator : public plKestoGenerator
{
public:
  static plKestoGenerator* CreateGenerator() { return new plKestoRPMGenerator; }

  const char* GetNameOfClass() override { return "plKestoRPMGenerator"; }
  bool IsA(const char* type) override;
  const char* GetOutputExtension() override { return ".rpm"; }
  // The /usr prefix and the DESTDIR staging unless configured.
  int InitializeInternal() override;
  // 0 when a run of the script fails or it found no rpmbuild; every
  // component is attempted all the same.
  int PackageFiles() override;
  bool SupportsComponentInstallation() override;

private:
  // Sets KESTO_RPM_FILE_LIST to the lines of the %files section that name
  // the files and, as folders of the package, the empty folders (paths
  // below the packaged tree); false, after an error, at the first name rpm
  // cannot hold.
  bool SetFileList(const std::vector<std::string>& names,
                   const std::vector<std::string>& folders);
  // Appends the line of one name, after the directive; false, after an
  // error, when rpm cannot hold the name.
  bool AddFilesEntry(std::string& list, const std::string& name,
                     const char* directive);
  // The names below dir of the empty staged folders that lie inside it.
  std::vector<std::string> EmptyFoldersBelow(const std::string& dir) const;
  // False, with the error logged, when the script cannot be run.
  bool RunScript();
};

#endif
