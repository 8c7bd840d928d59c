#ifndef plVardo_h
#define plVardo_h

#include <ctime>
#include <iosfwd>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class plGeneratedFileStream;
class plMakefile;
class plVardoGenericHandler;
class plVardoStartCommand;

// Logs a message composed with stream operators, with the caller's position.
#define plVardoLog(driver, logType, msg)                                      \
  do {                                                                        \
    std::ostringstream plVardoLogMessage;                                     \
    plVardoLogMessage << msg;                                                 \
    (driver)->Log(plVardo::logType, __FILE__, __LINE__,                       \
                  plVardoLogMessage.str().c_str());                           \
  } while (0)

// The test driver: one object per run of vardo (and per nested run).  Holds
// every setting of the command line, the dashboard configuration and the
// dashboard scripts, the ten dashboard parts and the nine step handlers,
// which it owns.
class plVardo
{
public:
  // ORDER PARTS: keep the enum and the part names of the constructor in
  // step.
  enum Part
  {
    PartStart,
    PartUpdate,
    PartConfigure,
    PartBuild,
    PartTest,
    PartCoverage,
    PartMemCheck,
    PartSubmit,
    PartNotes,
    PartExtraFiles,
    PartCount // also the answer for a name that is no part
  };

  // One dashboard part.
  class PartInfo
  {
  public:
    void SetName(const std::string& name) { this->Name = name; }
    const std::string& GetName() const { return this->Name; }
    void Enable() { this->Enabled = true; }
    bool IsEnabled() const { return this->Enabled; }

    // File names to submit, in the order added; duplicates kept.
    std::vector<std::string> SubmitFiles;

  private:
    bool Enabled = false;
    std::string Name;
  };

  // The dashboard models.
  enum
  {
    EXPERIMENTAL,
    NIGHTLY,
    CONTINUOUS
  };

  // ORDER LOGTYPES: keep the enum and plVardoStringLogType in step.
  enum LogType
  {
    DEBUG = 0,
    OUTPUT,
    HANDLER_OUTPUT,
    HANDLER_VERBOSE_OUTPUT,
    WARNING,
    ERROR_MESSAGE,
    OTHER
  };

  // The bits of ProcessTests, one per step.
  enum
  {
    UPDATE_ERRORS = 0x01,
    CONFIGURE_ERRORS = 0x02,
    BUILD_ERRORS = 0x04,
    TEST_ERRORS = 0x08,
    MEMORY_ERRORS = 0x10,
    COVERAGE_ERRORS = 0x20,
    SUBMIT_ERRORS = 0x40
  };

  enum HTTPMethod
  {
    HTTP_GET,
    HTTP_POST,
    HTTP_PUT
  };

  // Seconds since the epoch; tests put a fixed clock in place of time().
  typedef time_t (*ClockFunction)();

  plVardo();
  ~plVardo();
  plVardo(const plVardo&) = delete;
  plVardo& operator=(const plVardo&) = delete;

  // Run and the steps (plVardoRun.cxx) ------------------------------------

  // The whole work of a driver; args holds the program path first.  Only
  // the build-and-test mode writes *output.  Returns the exit code.
  int Run(std::vector<std::string>& args, std::string* output);
  // The bits of the failed steps; 0 when all succeeded.
  int ProcessTests();
  // Records the paths of vardo and plimo beside the running program,
  // reporting the missing ones.
  void FindRunningPlimo();

  // Command-line options (plVardoOptions.cxx) -----------------------------

  // Exact, case-sensitive; a null word never matches.
  static bool CheckArgument(const std::string& arg, const char* first,
                            const char* second = nullptr);
  // The driver's simple options; one with a value moves i onto it.  False
  // when a value was refused.
  bool HandleCommandLineArguments(size_t& i, std::vector<std::string>& args);
  // -SP, -SR and -S; runScript records that -SR was seen.
  void HandleScriptArguments(size_t& i, std::vector<std::string>& args,
                             bool& runScript);
  // One -D value; false for a value it does not know.
  bool AddTestsForDashboardType(const std::string& type);

  // Parts, models and handlers (plVardo.cxx) ------------------------------

  // Values below 1 give 1.
  void SetParallelLevel(int level);
  int GetParallelLevel() const { return this->ParallelLevel; }
  // Any case; PartCount for a name that is no part.
  Part GetPartFromName(const char* name);
  // Enables the named part ("all" for every part); false, with a message
  // when report is set, for a name that is no part.
  bool SetTest(const char* name, bool report = true);
  PartInfo& GetPart(Part p) { return this->Parts[p]; }
  // Appends the name to the part's list, duplicates kept.
  void AddSubmitFile(Part part, const char* name);
  // Also turns interactive debug mode off; the value is not checked.
  void SetTestModel(int model);
  int GetTestModel() const { return this->TestModel; }
  // The track when one was given, else the model's name.
  std::string GetTestModelString();
  // Experimental (0) for null; "cont" and "nigh" in any case lead the
  // other two.
  static int GetTestModelFromString(const char* str);
  // Null when no track was given.
  const char* GetSpecificTrack();
  void SetSpecificTrack(const char* track);

  // Null for an unknown name; the driver keeps owning the handler.
  plVardoGenericHandler* GetHandler(const char* handler);
  // The same after the handler's Initialize.
  plVardoGenericHandler* GetInitializedHandler(const char* handler);
  // -1 for an unknown name, else the result of the initialized handler.
  int ExecuteHandler(const char* handler);

  const std::string& GetConfigType() const { return this->ConfigType; }
  bool GetShowOnly() const { return this->ShowOnly; }
  int GetMaxTestNameWidth() const { return this->MaxTestNameWidth; }
  void SetMaxTestNameWidth(int w) { this->MaxTestNameWidth = w; }
  void SetProduceXML(bool v) { this->ProduceXML = v; }
  bool GetProduceXML() const { return this->ProduceXML; }
  bool GetTomorrowTag() const { return this->TomorrowTag; }
  const std::string& GetScheduleType() const { return this->ScheduleType; }
  void SetScheduleType(const std::string& type) { this->ScheduleType = type; }
  bool GetBatchJobs() const { return this->BatchJobs; }
  bool GetFailover() const { return this->Failover; }
  bool GetPrintLabels() const { return this->PrintLabels; }
  bool GetLabelSummary() const { return this->LabelSummary; }
  bool GetUseHTTP10() const { return this->UseHTTP10; }
  double GetGlobalTimeout() const { return this->GlobalTimeout; }
  double GetTimeOut() const { return this->TimeOut; }
  void SetTimeOut(double t) { this->TimeOut = t; }
  int GetLastStopTimeout() const { return this->LastStopTimeout; }
  void SetLastStopTimeout(int t) { this->LastStopTimeout = t; }
  bool GetOutputTestOutputOnTestFailure() const
  {
    return this->OutputTestOutputOnTestFailure;
  }
  bool GetExtraVerbose() const { return this->ExtraVerbose; }
  const std::string& GetPlimoSelf() const { return this->PlimoSelf; }
  const std::string& GetVardoSelf() const { return this->VardoSelf; }
  int GetTolvaVersion() const { return this->TolvaVersion; }
  int GetSubmitIndex() const { return this->SubmitIndex; }
  const std::vector<std::string>& GetInitialCommandLineArguments() const
  {
    return this->InitialCommandLineArguments;
  }

  // Configuration (plVardoConfiguration.cxx) ------------------------------

  // The overwrite, else the stored value, else "".
  std::string GetVardoConfiguration(const char* name);
  // A null value removes the key; overwrites are not touched.
  void SetVardoConfiguration(const char* name, const char* value);
  // Leaves the overwrites.
  void EmptyVardoConfiguration();
  // key=value; other text is reported and stores nothing.
  void AddVardoConfigurationOverwrite(const char* encstr);
  // False, changing nothing, when the variable is not defined.
  bool SetVardoConfigurationFromPlimoVariable(plMakefile* mf,
                                              const char* dconfig,
                                              const char* plimoVariable);
  // Re-reads the configuration file; false when it is missing while result
  // files are wanted, or cannot be opened.
  bool UpdateVardoConfiguration();
  void SetSuppressUpdatingVardoConfiguration(bool v)
  {
    this->SuppressUpdatingVardoConfiguration = v;
  }
  // Stores the type without ".\" and exports it as PLIMO_CONFIG_TYPE.
  void SetConfigType(const char* ct);

  // Tag and times (plVardoTag.cxx) ----------------------------------------

  // Prepares the dashboard of binaryDir: 1 on success, 0 after a message.
  // command is the script-mode start command, null in the classic mode.
  int Initialize(const char* binaryDir, plVardoStartCommand* command);
  // The script-mode start; false after a message.
  bool InitializeFromCommand(plVardoStartCommand* command);
  // The UTC start of the current nightly dashboard.
  struct tm GetNightlyTime(std::string str, bool tomorrowtag);
  // The local time, "%b %d %H:%M %Z", escaped for XML.
  std::string CurrentTime();
  // Without blanks, line feeds, tabs and carriage returns at either end.
  static std::string CleanString(const std::string& str);
  std::string GetCurrentTag() const { return this->CurrentTag; }
  std::string GetBinaryDir() const { return this->BinaryDir; }
  // The dashboard directory a step without a started dashboard uses.
  void SetBinaryDir(const std::string& dir) { this->BinaryDir = dir; }
  void SetClock(ClockFunction clock) { this->Clock = clock; }

  // Result-file header, notes, extra files (plVardoXML.cxx) ---------------

  // Writes the header even without a tag, after an error.
  void StartXML(std::ostream& ostr, bool append);
  // The subproject and label elements of script mode; nothing outside it.
  void AddSiteProperties(std::ostream& ostr);
  void EndXML(std::ostream& ostr);
  void GenerateVardoNotesOutput(std::ostream& os,
                                const std::vector<std::string>& files);
  // 0, or 1 when Notes.xml cannot be opened.
  int GenerateNotesFile(const std::vector<std::string>& files);
  // The ";"-separated form; 1 for null or no names.
  int GenerateNotesFile(const char* cfiles);
  // A null text leaves the list.
  void SetNotesFiles(const char* notes);
  // False at the first missing file; the ones before it stay added.
  bool SubmitExtraFiles(const std::vector<std::string>& files);
  // The ";"-separated form; true for null or no names.
  bool SubmitExtraFiles(const char* cfiles);

  // Custom files (plVardoCustom.cxx) --------------------------------------

  // Runs the directory's custom files in mf, then lets every handler take
  // its values when one was found.  Always 1.
  int ReadCustomConfigurationFileTree(const char* dir, plMakefile* mf);
  // Appends the items of a defined variable; the list is never cleared.
  void PopulateCustomVector(plMakefile* mf, const char* def,
                            std::vector<std::string>& vec);
  // The leading integer of a defined variable.
  void PopulateCustomInteger(plMakefile* mf, const char* def, int& val);

  // Logging (plVardoLog.cxx) ----------------------------------------------

  // Writes one message of a type to the log file and the console as the
  // switches decide; a null or empty message writes nothing.
  void Log(int logType, const char* file, int line, const char* msg);
  void InitStreams();
  // Both console streams; the caller keeps them alive.
  void SetStreams(std::ostream* out, std::ostream* err)
  {
    this->StreamOut = out;
    this->StreamErr = err;
  }
  // Closes the current log file and opens the named one (none for null).
  void SetOutputLogFileName(const char* name);
  // Closes the log file; false when it, or one it replaced, could not be
  // written whole (the stream has named it).
  bool CloseOutputLog();

  // Child commands (plVardoCommands.cxx) ----------------------------------

  // Runs a command line; both texts are emptied first (they may be one
  // object).  False for an empty line, a failed start, a signal, a timeout,
  // or a non-zero exit without a place for the exit value.
  bool RunCommand(const char* command, std::string* stdOut,
                  std::string* stdErr, int* retVal = nullptr,
                  const char* dir = nullptr, double timeout = 0.0);
  // Runs the build tool with progress dots; the final process state, or 0
  // for an empty command line.  The exit value is not written on expiry.
  int RunMakeCommand(const char* command, std::string* output, int* retVal,
                     const char* dir, int timeout, std::ostream& ofs);
  // Runs a test command, in this process when it names this program; the
  // final process state (exited for a nested run).
  int RunTest(std::vector<const char*> args, std::string* output,
              int* retVal, std::ostream* logfile, double testTimeOut,
              std::vector<std::string>* environment);
  // The seconds left to the running dashboard script; ten million without.
  double GetRemainingTimeAllowed();
  // False, keeping the stop time as it was, for a time the date parser
  // does not know.
  bool SetStopTime(std::string time);
  // Today's stop time of day, in the local time zone, as seconds since the
  // epoch; -1 when the date parser does not know the text.
  static time_t ParseStopTime(const std::string& time, time_t now);
  const std::string& GetStopTime() const { return this->StopTime; }
  bool GetNextDayStopTime() const { return this->NextDayStopTime; }
  // Prints the output of a failed test.
  void OutputTestErrors(std::vector<char> const& process_output);
  // Marks the environment of children as run by a dashboard.
  void BlockTestErrorDiagnostics();
  // The end-of-run hook; does nothing.
  void Finalize() {}

  // HTTP and URLs (plVardoHTTP.cxx) ---------------------------------------

  // A dashboard answer is refused past this many bytes (1 MiB): a server
  // answers an upload, a trigger or a version query with a few hundred.
  static const std::size_t AnswerLimit = 1 << 20;
  // The message of an answer refused so.
  static std::string AnswerLimitText();
  // The transfer's libcurl code (0 for success), or -1 for a PUT of a
  // missing file.  The reply is appended to response; an answer past
  // AnswerLimit ends the transfer (a write error), and only the message
  // is appended then.
  static int HTTPRequest(std::string url, HTTPMethod method,
                         std::string& response, std::string fields = "",
                         std::string putFile = "", int timeout = 0);
  // The server's reply, or the configured RindleVersion when it fails.
  std::string GetRindleVersion();
  // Asks the server once per driver.
  bool ShouldCompressTestOutput();
  static std::string MakeURLSafe(const std::string& str);
  static std::string DecodeURL(const std::string& in);

  // Files under Testing (plVardoFiles.cxx) --------------------------------

  // Opens Testing[/path]/name; false after a message.
  bool OpenOutputFile(const std::string& path, const std::string& name,
                      plGeneratedFileStream& stream, bool compress = false);
  // Whether the file exists in the tag directory.
  bool VardoFileExists(const std::string& filename);
  // Registers the plain name when it or its ".gz" form exists there.
  bool AddIfExists(Part part, const char* file);
  // "./" and the shorter path inside the source or build directory, else
  // the full path; ":" and blanks become "_".
  std::string GetShortPathToFile(const char* fname);
  std::string GetCostDataFile();

private:
  // The same persistent option on the test and memory-check handlers.
  void SetTestPersistentOption(const std::string& value,
                               const char* optionName);
  bool HandleTestModelArgument(const std::string& value);
  bool HandleDashboardArgument(const std::string& value);
  bool HandleTestActionArgument(const std::string& value);
  bool ReadConfigurationFile(const std::string& fileName);
  time_t Now() const;
  bool MakeTestingDirectory(const std::string& testingDir);
  bool SettleTag(const std::string& testingDir, bool createNewTag,
                 std::string& tag);
  bool MakeNewTag(const std::string& testingDir, bool fromCommand,
                  std::string& tag);
  void RunScratchCustomFiles();
  void FindNotesInBuildTree();
  int RunStep(const char* name);
  void WriteLogLine(int logType, const char* file, int line,
                    const char* msg);
  void RunNestedTest(std::vector<const char*> const& args,
                     std::string* output, int* retVal,
                     std::ostream* logfile, double timeout,
                     std::vector<std::string>* environment);
  int RunChildTest(std::vector<const char*> const& args, std::string* output,
                   int* retVal, std::ostream* logfile, double timeout,
                   std::vector<std::string>* environment);
  double ComputeTestTimeout(double testTimeOut);

  std::string ConfigType;
  std::string ScheduleType;
  std::string StopTime;
  bool NextDayStopTime;
  bool Verbose;
  bool ExtraVerbose;
  bool ProduceXML;
  bool LabelSummary;
  bool UseHTTP10;
  bool PrintLabels;
  bool Failover;
  bool BatchJobs;
  bool ForceNewVardoProcess;
  bool ScriptMode;
  bool ComputedCompressTestOutput;

  // By name; iteration visits the handlers in byte order of their names.
  std::map<std::string, std::unique_ptr<plVardoGenericHandler>>
    TestingHandlers;

  bool ShowOnly;

  std::map<std::string, std::string> VardoConfiguration;
  std::map<std::string, std::string> VardoConfigurationOverwrites;
  PartInfo Parts[PartCount];
  std::map<std::string, Part> PartMap; // lower-case names

  std::string CurrentTag;
  bool TomorrowTag;
  int TestModel;
  std::string SpecificTrack;
  double TimeOut;
  double GlobalTimeout;
  int LastStopTimeout;
  int MaxTestNameWidth;
  int ParallelLevel;
  std::string PlimoSelf;
  std::string VardoSelf;
  std::string BinaryDir;
  std::string NotesFiles; // ";"-separated
  bool InteractiveDebugMode;
  bool CompressXMLFiles;
  bool CompressTestOutput;
  std::ostream* StreamOut; // not owned
  std::ostream* StreamErr; // not owned
  bool SuppressUpdatingVardoConfiguration;
  bool Debug;
  bool ShowLineNumbers;
  bool Quiet;
  int TolvaVersion;
  std::vector<std::string> InitialCommandLineArguments;
  int SubmitIndex;
  std::unique_ptr<plGeneratedFileStream> OutputLogFile;
  // A log file could not be written whole.
  bool OutputLogFailed = false;
  int OutputLogFileLastTag;
  bool OutputTestOutputOnTestFailure;
  ClockFunction Clock;
};

#endif
