#ifndef plFileInstaller_h
#define plFileInstaller_h

#include "Commands/plFileCopier.h"
#include "Model/plTarget.h"

#include <string>

// The engine of file(INSTALL): the copy engine with a TYPE and its default
// permissions, RENAME, OPTIONAL, a status line per entry, staging below
// DESTDIR and the manifest of installed files and links.
class plFileInstaller : public plFileCopier
{
public:
  explicit plFileInstaller(plFileCommand* command);
  // Stores the manifest into PLIMO_INSTALL_MANIFEST_FILES, also after a
  // failed run.
  ~plFileInstaller() override;

protected:
  bool Install(std::string const& fromFile, std::string const& toFile) override;
  std::string const& ToName(std::string const& fromName) override;
  void ReportCopy(std::string const& toFile, Type type, bool copy) override;
  // True, silently, under OPTIONAL.
  bool ReportMissing(std::string const& fromFile) override;
  // Also checks RENAME and prepares the destination.
  bool Parse(std::vector<std::string> const& args) override;
  bool CheckKeyword(std::string const& arg) override;
  bool CheckValue(std::string const& arg) override;
  void DefaultFilePermissions() override;

  // False after SetError for a value outside the TYPE table.
  bool GetTargetTypeFromString(std::string const& stype);
  // Puts DESTDIR in front of the destination and creates it; false after
  // SetError.
  bool HandleInstallDestination();

private:
  plTarget::TargetType TargetKind;
  bool MissingOk;
  std::string::size_type StagingPrefixLength;
  std::string NewName;
  std::string ManifestList;
};

#endif
