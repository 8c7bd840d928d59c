#ifndef plVardoBZR_h
#define plVardoBZR_h

#include "System/plXMLParser.h"
#include "Vardo/plVardoGlobalVC.h"

#include "ostra/RegularExpression.h"

// The Bazaar driver: reads the branch location and revision number around
// a "pull", the log between them as XML and the local changes.  Puts
// BZR_PROGRESS_BAR=none into the environment for good.
class plVardoBZR : public plVardoGlobalVC
{
public:
  plVardoBZR(plVardo* vardo, std::ostream& log);
  ~plVardoBZR() override;

  class InfoParser;
  class RevnoParser;
  class StatusParser;

  // Reads the update lines from the pull's standard error; a carriage
  // return or a line feed ends a line, and runs of them make one break.
  class UpdateParser : public plProcessTools::LineParser
  {
  public:
    UpdateParser(plVardoBZR* bzr, const char* prefix);
    bool ProcessChunk(const char* data, int length) override;

  private:
    bool ProcessLine() override;
    plVardoBZR* BZR; // not owned
    plsys::RegularExpression RegexUpdate;
  };

  // Echoes the "bzr log -v --xml" output and reads it as XML; knows
  // cp1252 besides the encodings of expat.
  class LogParser
    : public plProcessTools::OutputLogger
    , public plXMLParser
  {
  public:
    LogParser(plVardoBZR* bzr, const char* prefix);
    ~LogParser() override;
    bool ProcessChunk(const char* data, int length) override;

  private:
    int InitializeParser() override;
    void StartElement(const char* name, const char** atts) override;
    void CharacterDataHandler(const char* data, int length) override;
    void EndElement(const char* name) override;
    void ReportError(int line, int column, const char* msg) override;
    plVardoBZR* BZR; // not owned
    Revision CurrentRevision;
    std::vector<Change> Changes;
    Change CurrentChange;
    std::string CharData;
    plsys::RegularExpression EmailRegex;
  };

protected:
  void NoteOldRevision() override;
  bool UpdateImpl() override;
  void NoteNewRevision() override;
  void LoadModifications() override;
  void LoadRevisions() override;

private:
  // Runs "info" and "revno"; the revision number, empty when none.
  std::string LoadInfo();
  void DoUpdatePath(char c0, char c1, char c2, std::string path);
  void DoStatusPath(char c0, char c1, char c2, std::string path);

  std::string BranchURL;
};

#endif
