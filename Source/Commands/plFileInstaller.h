#ifndef plFileInstaller_h
#define plFileInstaller_h

#include "Commands/plFileCopier.h"
#include "Model/plTarget.h"

#include <map>
#include <string>
#include <vector>

// The engine of file(INSTALL): the copy engine with a TYPE and its default
// permissions, RENAME, OPTIONAL, a status line per entry, staging below
// DESTDIR and the manifest of installed files and links.  While the
// packager stages, KESTO_STAGING_ROOT names the tree nothing may leave, and
// DESTDIR goes only in front of a destination outside it.
class plFileInstaller : public plFileCopier
{
public:
  explicit plFileInstaller(plFileCommand* command);
  // Stores the manifest into PLIMO_INSTALL_MANIFEST_FILES, also after a
  // failed run.
  ~plFileInstaller() override;

protected:
  // Checks the target against the staging root first.
  bool Install(std::string const& fromFile, std::string const& toFile) override;
  // A target the checks before the copy found inside is not checked again.
  bool InstallTarget(std::size_t index) override;
  bool InstallChecked(std::string const& fromFile, std::string const& toFile);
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
  // True when a staging root is set and the destination lies inside it
  // once collapsed: a relative destination whose ".." climbs out of the
  // staging directory counts by where it leads, as an absolute one does.
  bool InStagingTree(std::string const& destination) const;
  // Checks every target of the call, and the destination, against the
  // staging root before anything is created; see CheckStagingRoot.
  bool CheckStagingTargets();
  // True when no staging root is set or the path, as the system will find
  // it, lies inside it.  Otherwise false after SetError, with the
  // fatal-error flag set so that the install script stops.  A link at the
  // end of the path is followed unless the source copied there, linkSource,
  // is a link itself (its copy replaces the one in the path's place); an
  // empty linkSource always follows.  beforeCopy tells the checks of a
  // call before anything is created, which note the folders missing then.
  bool CheckStagingRoot(std::string const& path,
                        std::string const& linkSource, bool beforeCopy);
  // Whether the collapsed path lies inside the staging root as written.
  bool LiesTextuallyInside(std::string const& collapsed);
  // Whether the path, with the links of its directory resolved and its own
  // link as CheckStagingRoot says, lies inside the physical staging root.
  bool LiesPhysicallyInside(std::string const& path,
                            std::string const& linkSource, bool beforeCopy);

private:
  plTarget::TargetType TargetKind;
  bool MissingOk;
  std::string::size_type StagingPrefixLength;
  std::string NewName;
  // The entries this call adds to the manifest, each after a ";".
  std::string ManifestList;
  // Collapsed, and with its links resolved; empty outside staging.
  std::string StagingRoot;
  std::string PhysicalStagingRoot;
  // A directory met, by its path as given: its physical form, whether that
  // lies inside the physical staging root, and whether it was missing when
  // the checks before the copy met it (nothing, and so no link, stands
  // below it yet; cleared when those checks end, since the copy makes it).
  // They stay valid for the call: a link never replaces a directory.
  struct Folder
  {
    std::string Physical;
    bool Inside = false;
    bool Missing = false;
  };
  // The folder for the part of the path before its last slash; one met
  // first before the copy is noted missing when it is.
  Folder const& FolderOf(std::string const& path, std::size_t slash,
                         bool beforeCopy);
  std::map<std::string, Folder> PhysicalDirectories;
  // The one met last: the entries of a directory come one after another.
  std::map<std::string, Folder>::const_iterator LastFolder =
    PhysicalDirectories.cend();
  // The collapsed folder of the path judged last as written, and whether
  // it lies inside the root: every name below such a folder does.
  std::string TextualFolder;
  bool TextualFolderInside = false;
  // By the index of the target: found inside the root before anything was
  // copied, and named once in the call.
  std::vector<bool> CheckedTargets;
};

#endif
