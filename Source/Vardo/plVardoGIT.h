#ifndef plVardoGIT_h
#define plVardoGIT_h

#include "Vardo/plVardoGlobalVC.h"

// The Git driver: fetches and resets hard to the fetched upstream head (or
// runs the user's update command), updates submodules, and reads the new
// commits and the local changes.
class plVardoGIT : public plVardoGlobalVC
{
public:
  plVardoGIT(plVardo* vardo, std::ostream& log);
  ~plVardoGIT() override;

  class OneLineParser;
  class DiffParser;
  class CommitParser;

private:
  // The first line of "rev-list -n 1 HEAD"; empty when there is none.
  std::string GetWorkingRevision();
  void NoteOldRevision() override;
  void NoteNewRevision() override;
  bool UpdateImpl() override;
  // ".git" below the source directory when git names none.
  std::string FindGitDir();
  std::string FindTopDir();
  bool UpdateInternal();
  bool UpdateByFetchAndReset();
  bool UpdateByCustom(std::string const& custom);
  // The first commit of FETCH_HEAD not marked not-for-merge; empty after a
  // message in the update log.
  std::string ReadFetchHead();
  // Runs a command that changes the work tree; in show-only mode it is
  // only written to the update log.
  bool RunWorkTreeCommand(char const* const* cmd,
                          plProcessTools::OutputParser* out,
                          plProcessTools::OutputParser* err,
                          const char* workDir = nullptr);
  void LoadRevisions() override;
  void LoadModifications() override;
};

#endif
