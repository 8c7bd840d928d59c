#ifndef plVardoLaunch_h
#define plVardoLaunch_h

#include "ostra/RegularExpression.h"

#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct plsysProcess_s;

// The launcher mode, "vardo --launch": runs one compile, link or custom
// command of a build and returns its exit value.  Under a build step
// (VARDO_LAUNCH_LOGS set) it keeps the command's output and leaves an
// error or warning fragment for Build.xml.
class plVardoLaunch
{
public:
  // The exit value; -1 when the arguments are refused.
  static int Main(int argc, const char* const* argv);

private:
  plVardoLaunch(int argc, const char* const* argv);
  ~plVardoLaunch();
  plVardoLaunch(const plVardoLaunch&) = delete;
  plVardoLaunch& operator=(const plVardoLaunch&) = delete;

  bool ParseArguments(int argc, const char* const* argv);
  void HandleRealArg(const char* arg);
  void ComputeFileNames();
  void RunChild();
  int Run();
  // True when no fragment is needed.
  bool CheckResults();
  bool IsError() const { return this->ExitValue != 0; }
  // Compiled rules with their texts.
  typedef std::vector<std::pair<plsys::RegularExpression, std::string>>
    Rules;
  void LoadScrapeRules();
  void LoadScrapeRules(const char* purpose, Rules& rules);
  // True when a line of the file is a warning.  A match the engine gives
  // up on is reported and taken as a warning rule's match and as no
  // suppressing rule's.
  bool ScrapeLog(const std::string& fname);
  // 1 when a rule matches the line, 0 when none does, -1 when none does
  // but the engine gave up on one, whose text is then in gaveUp.
  static int Match(const std::string& line, Rules& rules,
                   std::string& gaveUp);
  void LoadConfig();
  void LoadLabels();
  static bool SourceMatches(const std::string& lhs, const std::string& rhs)
  {
    return lhs == rhs;
  }
  void WriteXML();
  void WriteXMLAction(std::ostream& fxml);
  void WriteXMLCommand(std::ostream& fxml);
  void WriteXMLResult(std::ostream& fxml);
  void WriteXMLLabels(std::ostream& fxml);
  static void DumpFileToXML(std::ostream& fxml, const std::string& fname);
  std::string ExitCondition();

  std::string OutputArg;
  std::string SourceArg;
  std::string LanguageArg;
  std::string TargetNameArg;
  std::string TargetTypeArg;
  std::string BuildDirArg;
  int CommandArgCount;
  const char* const* CommandArgs; // into the program's arguments
  std::string WorkingDirectory;
  std::vector<std::string> CommandWords;
  std::string CommandHash;
  bool NoLogging;
  plsysProcess_s* Child; // owned
  int ExitValue;
  std::string FragmentDirectory;
  std::string OutputLogPath;
  std::string ErrorLogPath;
  bool SawOutput;
  bool SawErrorOutput;
  std::set<std::string> LabelSet;
  bool WarningRulesLoaded;
  Rules WarningRules;
  Rules SuppressRules;
  std::string ProjectSourceDirectory;
};

#endif
