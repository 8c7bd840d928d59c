#ifndef plVardoLaunch_h
#define plVardoLaunch_h

#include "ostra/RegularExpression.h"

#include <iosfwd>
#include <set>
#include <string>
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
  void LoadScrapeRules();
  void LoadScrapeRules(const char* purpose,
                       std::vector<plsys::RegularExpression>& regexps);
  bool ScrapeLog(const std::string& fname);
  static bool Match(const std::string& line,
                    std::vector<plsys::RegularExpression>& regexps);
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
  std::vector<plsys::RegularExpression> WarningRules;
  std::vector<plsys::RegularExpression> SuppressRules;
  std::string ProjectSourceDirectory;
};

#endif
