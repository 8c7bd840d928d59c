#ifndef plVardoScriptHandler_h
#define plVardoScriptHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <memory>
#include <string>
#include <vector>

struct plDocumentationEntry;
class plGlobalGenerator;
class plLocalGenerator;
class plMakefile;
class plVardoCommand;
class plimo;

// The script mode, handler "script": runs dashboard scripts in an
// interpreter of its own (or in a child vardo), and the classic dashboard
// that a script describes only by variables.
class plVardoScriptHandler : public plVardoGenericHandler
{
public:
  plVardoScriptHandler();
  ~plVardoScriptHandler() override;

  const char* GetNameOfClass() override { return "plVardoScriptHandler"; }

  // Keeps the scripts; forgets the settings and the interpreter.
  void Initialize() override;
  // Runs every script; 0 when all succeeded, else -1.
  int ProcessHandler() override;

  // A path, optionally followed by a comma and the script's argument.
  void AddConfigurationScript(const char* script, bool pscope);

  // Runs one script in a handler of its own; stores that handler's result
  // when asked.  Always true.
  static bool RunScript(plVardo* vardo, const char* script, bool InProcess,
                        int* returnValue);
  // One script run with the environment restored afterwards; 0 on
  // success.
  int RunConfigurationScript(const std::string& script, bool pscope);
  // 0, 1 for a missing script, 2 when reading failed.
  int ReadInScript(const std::string& total_script_arg);
  // The child's exit value, or -1 when it did not exit.
  int ExecuteScript(const std::string& total_script_arg);

  // A fresh interpreter with the scriptable and the vardo_* commands,
  // replacing any earlier one.
  void CreatePlimo();
  // Gives the command its references; the interpreter driver owns it.
  void AddVardoCommand(plVardoCommand* command);
  // Appends the documentation of every command of the interpreter.
  void GetCommandDocumentation(std::vector<plDocumentationEntry>& v) const;
  // Null outside script mode.
  plimo* GetPlimoInstance() { return this->Plimo.get(); }

  // Defines VARDO_ELAPSED_TIME; nothing without an interpreter.
  void UpdateElapsedTime();
  static void SleepInSeconds(unsigned int secondsToWait);
  // The script's time limit minus the time spent; ten million without.
  double GetRemainingTimeAllowed();
  // Removes the tree only when it holds PlimoCache.txt; false for a name
  // shorter than two characters or a failed removal.
  static bool EmptyBinaryDirectory(const char* dir);

  // The classic dashboard (plVardoScriptHandlerClassic.cxx); 0 on
  // success.
  int RunCurrentScript();

private:
  int ExtractVariables();
  int RunConfigurationDashboard();
  int CheckOutSourceDir();
  int BackupDirectories();
  void RestoreBackupDirectories();
  int PerformExtraUpdates();
  bool WriteInitialCache(const char* directory, const char* text);
  // Runs the configure command and the test commands.
  int ConfigureAndTest();
  bool RunChild(const std::string& command, const std::string& dir,
                std::string& output, int& retVal);
  void ResetSettings();
  void DeleteInterpreter();

  std::vector<std::string> ConfigurationScripts;
  std::vector<bool> ScriptProcessScope; // true: read in this process

  bool Backup;
  bool EmptyBinDir;
  bool EmptyBinDirOnce;

  std::string SourceDir;
  std::string BinaryDir;
  std::string BackupSourceDir;
  std::string BackupBinaryDir;
  std::string VardoRoot;
  std::string CVSCheckOut;
  std::string VardoCmd;
  std::string UpdateCmd;
  std::string VardoEnv;
  std::string InitialCache;
  std::string PlimoCmd;
  std::string PlimoOutFile;
  std::vector<std::string> ExtraUpdates;

  double MinimumInterval;
  double ContinuousDuration;
  double ScriptStartTime;

  // The interpreter; declared so that the local generator goes first.
  std::unique_ptr<plimo> Plimo;
  std::unique_ptr<plGlobalGenerator> GlobalGenerator;
  std::unique_ptr<plLocalGenerator> LocalGenerator;
  plMakefile* Makefile; // owned by the local generator
};

#endif
