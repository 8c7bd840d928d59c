#ifndef plVardoCVS_h
#define plVardoCVS_h

#include "Vardo/plVardoVC.h"

#include <map>
#include <string>
#include <vector>

// The CVS driver: one "update" of the work tree, then the log of every
// file it reported, for the current and the prior revision.
class plVardoCVS : public plVardoVC
{
public:
  plVardoCVS(plVardo* vardo, std::ostream& log);
  ~plVardoCVS() override;

  class UpdateParser;
  class LogParser;

private:
  bool UpdateImpl() override;
  bool WriteXMLUpdates(std::ostream& xml) override;

  // By file name; a later report replaces the status.
  typedef std::map<std::string, PathStatus> Directory;

  // "-r<branch>" from the directory's CVS/Tag, else "-b".
  std::string ComputeBranchFlag(std::string const& dir);
  // Appends the newest revisions of the file from "cvs log", at most two.
  void LoadRevisions(std::string const& file, const char* branchFlag,
                     std::vector<Revision>& revisions);
  void WriteXMLDirectory(std::ostream& xml, std::string const& path,
                         Directory const& dir);

  // By directory relative to the work tree ("" for the top).
  std::map<std::string, Directory> Dirs;
};

#endif
