#ifndef plVardoGlobalVC_h
#define plVardoGlobalVC_h

#include "Vardo/plVardoVC.h"

#include <list>
#include <map>
#include <string>
#include <vector>

// Base of the drivers whose revisions name a state of the whole repository.
// It keeps every touched file with its newest revision and the one before,
// by directory, and writes them into Update.xml.
class plVardoGlobalVC : public plVardoVC
{
public:
  plVardoGlobalVC(plVardo* vardo, std::ostream& log);
  ~plVardoGlobalVC() override;

  // One changed path of one revision, as the tool reports it.
  struct Change
  {
    char Action = '?';
    std::string Path;
  };

  // By file name, in byte order.
  typedef std::map<std::string, File> Directory;

protected:
  // Maps a path of the tool to a path in the work tree; null ignores it.
  // The result points into path.
  virtual const char* LocalPath(std::string const& path);
  // Records one revision and the files it touched; the revision of the
  // old work tree only replaces PriorRevision.
  virtual void DoRevision(Revision const& revision,
                          std::vector<Change> const& changes);
  // Records a locally modified or conflicting path.
  virtual void DoModification(PathStatus status, std::string const& path);
  virtual void LoadModifications() = 0;
  virtual void LoadRevisions() = 0;
  // The repository-wide revision elements.
  virtual void WriteXMLGlobal(std::ostream& xml);
  // Keep and show the revision of the work tree before and after the
  // update; the one before is the prior revision of every file at first.
  void SetOldRevision(std::string const& rev);
  void SetNewRevision(std::string const& rev);

  bool WriteXMLUpdates(std::ostream& xml) override;
  void WriteXMLDirectory(std::ostream& xml, std::string const& path,
                         Directory const& dir);

  // By directory path relative to the work tree ("" for the top), in byte
  // order; entries are never removed.
  std::map<std::string, Directory> Dirs;
  std::string OldRevision;
  std::string NewRevision;
  // The state before the update; files point to it.
  Revision PriorRevision;
  // Files point into it, so its elements must never move.
  std::list<Revision> Revisions;
};

#endif
