#ifndef plVardoHG_h
#define plVardoHG_h

#include "System/plXMLParser.h"
#include "Vardo/plVardoGlobalVC.h"

// The Mercurial driver: "pull" and "update" between two "identify" runs,
// the log between them through an XML template, and the local changes.
class plVardoHG : public plVardoGlobalVC
{
public:
  plVardoHG(plVardo* vardo, std::ostream& log);
  ~plVardoHG() override;

  class IdentifyParser;
  class StatusParser;

  // Echoes the log output and reads it as XML; the caller feeds the
  // document head and end around it.
  class LogParser
    : public plProcessTools::OutputLogger
    , public plXMLParser
  {
  public:
    LogParser(plVardoHG* hg, const char* prefix);
    ~LogParser() override;
    bool ProcessChunk(const char* data, int length) override;
    // The pieces of the text between blanks, empty ones included.
    static std::vector<std::string> SplitCData(std::string const& data);

  private:
    void StartElement(const char* name, const char** atts) override;
    void CharacterDataHandler(const char* data, int length) override;
    void EndElement(const char* name) override;
    void ReportError(int line, int column, const char* msg) override;
    plVardoHG* HG; // not owned
    Revision CurrentRevision;
    std::vector<Change> Changes;
    Change CurrentChange;
    std::string CharData;
  };

protected:
  void NoteOldRevision() override;
  bool UpdateImpl() override;
  void NoteNewRevision() override;
  void LoadModifications() override;
  void LoadRevisions() override;

private:
  // The leading hexadecimal run of "identify -i"; empty when none.
  std::string GetWorkingRevision();
  void DoStatusPath(char status, std::string const& path);
};

#endif
