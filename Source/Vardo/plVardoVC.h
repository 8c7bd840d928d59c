#ifndef plVardoVC_h
#define plVardoVC_h

#include "Vardo/plProcessTools.h"

#include <iosfwd>
#include <string>
#include <vector>

class plVardo;

// Base of the version-control drivers of the update step.  A plain one
// stands for an unknown tool: it updates nothing and reports no files.
// The update step calls Cleanup, Update, then WriteXML.
class plVardoVC
{
public:
  // Both are kept and must outlive the driver.
  plVardoVC(plVardo* vardo, std::ostream& log);
  virtual ~plVardoVC();
  plVardoVC(const plVardoVC&) = delete;
  plVardoVC& operator=(const plVardoVC&) = delete;

  void SetCommandLineTool(std::string const& tool)
  {
    this->CommandLineTool = tool;
  }
  void SetSourceDirectory(std::string const& dir)
  {
    this->SourceDirectory = dir;
  }
  // Empty until the update command was run (or shown).
  std::string const& GetUpdateCommandLine() const
  {
    return this->UpdateCommandLine;
  }

  // Runs the checkout command in the parent of the source directory,
  // which is created first; false after a message.
  bool InitialCheckout(const char* command);
  void Cleanup();
  // The success of the update command; the new revision is noted anyway.
  bool Update();
  // Writes the revisions and the changed files into Update.xml.
  bool WriteXML(std::ostream& xml);

  // ORDER PATHSTATUS: keep the enum and the element names in step.
  enum PathStatus
  {
    PathUpdated,
    PathModified,
    PathConflicting
  };
  // The number of entries of that status written so far.
  int GetPathCount(PathStatus s) const { return this->PathCount[s]; }

  struct Revision
  {
    std::string Rev;
    std::string Date;
    std::string Author;
    std::string Email;
    std::string Committer;
    std::string CommitterEmail;
    std::string CommitDate;
    std::string Log;
  };

  // One changed path; the revisions belong to the driver.
  struct File
  {
    PathStatus Status = PathUpdated;
    Revision const* Current = nullptr;
    Revision const* Prior = nullptr;
  };

  // The words in double quotes, joined by blanks; nothing is escaped.
  static std::string ComputeCommandLine(char const* const* cmd);
  // The words as a null-terminated argument vector; the words must
  // outlive it.
  static std::vector<char const*> ToArgv(std::vector<std::string> const& words);

protected:
  virtual void CleanupImpl() {}
  virtual void NoteOldRevision() {}
  virtual bool UpdateImpl();
  virtual void NoteNewRevision() {}
  virtual bool WriteXMLUpdates(std::ostream& xml);

  // Runs the child in workDir (null: the source directory) after logging
  // its command line; true when it exited with 0.
  bool RunChild(char const* const* cmd, plProcessTools::OutputParser* out,
                plProcessTools::OutputParser* err,
                const char* workDir = nullptr);
  // Records the command line as the update command; only logs it in
  // show-only mode, and then answers true.
  bool RunUpdateCommand(char const* const* cmd,
                        plProcessTools::OutputParser* out,
                        plProcessTools::OutputParser* err = nullptr);
  // "YYYY-MM-DD hh:mm:ss" of the nightly start, in UTC.
  std::string GetNightlyTime();
  void WriteXMLEntry(std::ostream& xml, std::string const& path,
                     std::string const& name, std::string const& full,
                     File const& file);

  plVardo* Vardo; // not owned
  std::ostream& Log;
  std::string CommandLineTool;
  std::string SourceDirectory;
  std::string UpdateCommandLine;
  Revision Unknown; // Rev, Date and Author "Unknown"
  int PathCount[3];
};

#endif
