#ifndef plKestoAbsoluteDestinationGuard_h
#define plKestoAbsoluteDestinationGuard_h

#include <cstddef>
#include <string>
#include <vector>

class plKestoBackgroundRemoval;
class plKestoLog;
class plMakefile;
class plVariableWatch;

// Outside DESTDIR mode an install rule with an absolute destination would
// write into the real file system, not into the staging tree.  While a
// started guard lives, DESTDIR names a scratch directory inside the staging
// tree, in which links lead the project's install prefix and the staging
// directory back to the staging directory.  A destination counts by where
// it leads once collapsed (file(INSTALL) puts DESTDIR in front of that
// form while staging, so a ".." never climbs out of a link).  A rule below
// the prefix installs at the same place below the staging directory, its
// edits of the installed files (run path, strip) reach that copy, and a
// rule with any other absolute destination installs into the scratch tree,
// which the guard removes: the install script names such files in
// KESTO_ABSOLUTE_DESTINATION_FILES first, and the guard warns once for
// each that it is left out of the package.  file(INSTALL) puts no DESTDIR
// in front of a destination inside the staging tree; a relative one whose
// ".." leads out of the staging directory goes into the scratch tree too,
// and the guard warns of each such file as it ends.
class plKestoAbsoluteDestinationGuard
{
public:
  // Watches the list of the directory state's driver; nothing is watched
  // when it has none.  The scratch tree goes through removal when it is
  // not null.
  plKestoAbsoluteDestinationGuard(plMakefile* mf, plKestoLog* log,
                                  plKestoBackgroundRemoval* removal);
  // Removes the scratch tree and gives DESTDIR back its value, or unsets
  // it when it was unset.
  ~plKestoAbsoluteDestinationGuard();
  plKestoAbsoluteDestinationGuard(const plKestoAbsoluteDestinationGuard&) =
    delete;
  plKestoAbsoluteDestinationGuard& operator=(
    const plKestoAbsoluteDestinationGuard&) = delete;

  // Makes the scratch tree inside root and points DESTDIR at it; the
  // staging directory is a full path.  A prefix that is empty, relative,
  // or contains the staging directory or lies inside it cannot be led
  // there: every absolute destination is then left out.  False after an
  // error.
  bool Start(std::string const& stagingDir, std::string const& root,
             std::string const& prefix);

private:
  static void Watch(const std::string& variable, int access, void* self,
                    const char* newValue, const plMakefile* mf);
  void Changed(const char* value);
  // The one rule for a destination: true when the place it leads to, the
  // collapsed destination, lies below the install prefix (staged below the
  // staging directory through the prefix's link) or inside the staging
  // tree itself (installed there as it is); false when the file goes into
  // the scratch tree and is left out of the package.  The installer puts
  // DESTDIR in front of the collapsed destination (of one whose ".." stays
  // below the root: no install rule climbs above it).
  bool Stages(std::string const& leads) const;
  // A link at the path below the scratch tree to the staging directory.
  bool LinkToStaging(std::string const& path);
  // Whatever lies in the scratch tree is left out of the package.  Warns
  // once for each file there that the list did not announce: one of a
  // relative destination whose ".." leads out of the staging directory,
  // or one that the project's own code installed to an absolute place.
  void WarnUnannounced();
  // True when the place, collapsed, is or lies below a file of the list
  // that was left out.
  bool WasAnnounced(std::string const& place) const;

  plVariableWatch* Watches; // the driver's; null for none
  plKestoLog* Log;
  plKestoBackgroundRemoval* Removal; // not owned; may be null
  // Items of the list when the guard began or last looked.
  std::size_t Known;
  // Collapsed full paths; the prefix is empty when it cannot be led to the
  // staging directory, and the root and the scratch tree when the guard is
  // not started.
  std::string StagingDirectory;
  std::string Root;
  std::string Prefix;
  std::string Scratch;
  std::string OldDestDir;
  bool HadDestDir = false;
  // The collapsed places of the listed files that were left out.
  std::vector<std::string> Announced;
};

#endif
