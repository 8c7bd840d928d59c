#ifndef plVardoBuildHandler_h
#define plVardoBuildHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include "ostra/RegularExpression.h"

#include <deque>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

class plFileTimeComparison;

// The build step, handler "build": runs the build command, scans its
// output for errors and warnings (or, with launchers, collects the
// fragments they leave) and writes Build.xml.
class plVardoBuildHandler : public plVardoGenericHandler
{
public:
  plVardoBuildHandler();

  const char* GetNameOfClass() override { return "plVardoBuildHandler"; }
  bool IsA(const char* type) override;
  void PopulateCustomVectors(plMakefile* mf) override;
  // 0 without time or after the build ran cleanly; -1 without a command,
  // a build directory or Build.xml, and whenever the build failed.
  int ProcessHandler() override;
  void Initialize() override;

  int GetErrorTotal() const { return this->ErrorTotal; }
  int GetWarningTotal() const { return this->WarningTotal; }
  // "MakeCommand" with the configuration type put in.
  std::string GetMakeCommand();

  // One error or warning found in the output.
  struct plVardoBuildErrorWarning
  {
    bool IsError = false;
    int BuildLogLine = 0;
    std::string Text;
    std::string SourceFile;
    int SourceLineNumber = 0;
    std::string PreContext;
    std::string PostContext;
  };

  // Orders fragment files oldest first, then by path.
  class FragmentCompare
  {
  public:
    explicit FragmentCompare(plFileTimeComparison* ftc)
      : FTC(ftc)
    {
    }
    bool operator()(const std::string& l, const std::string& r) const;

  private:
    plFileTimeComparison* FTC; // not owned
  };

  // Scanning, public for the tests ----------------------------------------

  // The final process state, or 0 for an empty command line.
  int RunMakeCommand(const char* command, int* retVal, const char* dir,
                     int timeout, std::ostream& ofs);
  void ProcessBuffer(const char* data, size_t length, size_t& tick,
                     size_t tickLen, std::ostream& ofs,
                     std::deque<char>* queue);
  // 2 for an error, 1 for a warning, 0 for neither.
  int ProcessSingleLine(const char* data);
  // Compiles the custom and built-in expressions, as the step does.
  void CompileExpressions();
  const std::vector<plVardoBuildErrorWarning>& GetErrorsAndWarnings() const
  {
    return this->ErrorWarningList;
  }
  void SetLaunchersInUse(bool b) { this->LaunchersInUse = b; }

  // Build.xml, public for the tests ---------------------------------------

  void GenerateXMLHeader(std::ostream& os);
  void GenerateXMLLaunched(std::ostream& os);
  void GenerateXMLLogScraped(std::ostream& os);
  void GenerateXMLFooter(std::ostream& os, double elapsed);
  static bool IsLaunchedErrorFile(const char* fname);
  static bool IsLaunchedWarningFile(const char* fname);

private:
  class LaunchHelper;
  friend class LaunchHelper;

  struct plVardoCompileErrorWarningRex
  {
    int FileGroup;
    int LineGroup;
    plsys::RegularExpression Expression;
  };

  void ResetState();
  void CompileFileLineMatchers();
  void CompileScanExpressions();
  void GenerateXMLLaunchedFragment(std::ostream& os, const char* fname);
  void WriteEntry(std::ostream& os, plVardoBuildErrorWarning& cm,
                  const std::string& srcdir, bool lastOfKind);
  void FindSourcePosition(plVardoBuildErrorWarning& cm,
                          const std::string& srcdir);
  void TakeLine(const std::string& line);
  // Whether a match of the first list is found and none of the exceptions.
  // A match the engine gives up on is reported and taken as a match of the
  // first list and as none of the exceptions; kind names the class.
  bool MatchClass(const char* data,
                  std::vector<plsys::RegularExpression>& matches,
                  const std::vector<std::string>& matchTexts,
                  std::vector<plsys::RegularExpression>& exceptions,
                  const std::vector<std::string>& exceptionTexts,
                  const char* matchMsg, const char* exceptionMsg,
                  const char* kind);
  void ReportGaveUp(const std::string& expression, const char* data,
                    const char* verb, const char* kind);
  void ShortenTexts();
  void PrintProgress(size_t& tick, size_t tickLen);
  void AddRunRecord(bool isError, const std::string& text);

  std::string StartDateTime;
  std::string EndDateTime;
  double StartBuildTime;
  double EndBuildTime;
  std::vector<std::string> CustomErrorMatches;
  std::vector<std::string> CustomErrorExceptions;
  std::vector<std::string> CustomWarningMatches;
  std::vector<std::string> CustomWarningExceptions;
  std::vector<std::string> LauncherWarningMatches;
  std::vector<std::string> LauncherWarningExceptions;
  std::vector<plVardoCompileErrorWarningRex> FileLineMatchers;
  std::vector<plsys::RegularExpression> ErrorMatchRegex;
  std::vector<plsys::RegularExpression> ErrorExceptionRegex;
  std::vector<plsys::RegularExpression> WarningMatchRegex;
  std::vector<plsys::RegularExpression> WarningExceptionRegex;
  std::deque<char> OutputQueue;
  std::deque<char> ErrorOutputQueue;
  size_t OutputByteCount;
  std::vector<char> LineBuffer;
  std::string SourceDirPrefix;
  std::string BuildDirPrefix;
  size_t OutputLineCount;
  std::vector<plVardoBuildErrorWarning> ErrorWarningList;
  // Index of the entry still taking post-context; npos for none.
  size_t LastEntry;
  size_t PostContextTaken;
  size_t PreContextLimit;
  size_t PostContextLimit;
  std::deque<std::string> PreContextLines;
  int ErrorTotal;
  int WarningTotal;
  char ProgressSymbol;
  bool ErrorLimitReached;
  bool WarningLimitReached;
  int ErrorLimit;
  int WarningLimit;
  bool LaunchersInUse;
  std::string LaunchDirectory;
};

#endif
