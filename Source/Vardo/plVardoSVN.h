#ifndef plVardoSVN_h
#define plVardoSVN_h

#include "Vardo/plVardoGlobalVC.h"

// The Subversion driver: cleans up, updates, and reads the log between the
// old and new revision as XML and the local changes.  Repository paths are
// turned into work-tree paths through the checked-out base path.
class plVardoSVN : public plVardoGlobalVC
{
public:
  plVardoSVN(plVardo* vardo, std::ostream& log);
  ~plVardoSVN() override;

  class InfoParser;
  class UpdateParser;
  class StatusParser;
  class LogParser;

private:
  void CleanupImpl() override;
  void NoteOldRevision() override;
  bool UpdateImpl() override;
  void NoteNewRevision() override;
  const char* LocalPath(std::string const& path) override;
  void DoRevision(Revision const& revision,
                  std::vector<Change> const& changes) override;
  void LoadModifications() override;
  void LoadRevisions() override;
  void WriteXMLGlobal(std::ostream& xml) override;

  // Runs "svn info"; returns the revision (empty when none) and sets URL
  // and Root.
  std::string LoadInfo();
  // Takes the longest suffix of URL that is one of the changed paths or a
  // directory above one; "/" when none fits.
  void GuessBase(std::vector<Change> const& changes);
  // Records one path of the update output.
  void DoUpdatePath(char item, char prop, std::string const& path);
  // Records one path of the status output.
  void DoStatusPath(char item, char prop, std::string const& path);

  std::string URL;
  std::string Root;
  // The checked-out repository path, decoded and ending in "/" once set.
  std::string Base;
};

#endif
