#ifndef plFileCommand_h
#define plFileCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// file(): reading, writing, globbing, copying, installing, run-path edits,
// string extraction and downloads.  Each sub-command is one handler; a
// handler returns false after SetError and sets no variable then.
class plFileCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plFileCommand, plCommand)

  plCommand* Clone() override { return new plFileCommand; }

  // False for a missing or unknown sub-command and for a failed handler.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;

  bool IsScriptable() override { return true; }
  const char* GetName() override { return "file"; }
  const char* GetTerseDocumentation() override
  {
    return "File manipulation command.";
  }
  const char* GetFullDocumentation() override;

protected:
  bool HandleWriteCommand(std::vector<std::string> const& args, bool append);
  bool HandleReadCommand(std::vector<std::string> const& args);
  bool HandleGlobCommand(std::vector<std::string> const& args, bool recurse);
  bool HandleMakeDirectoryCommand(std::vector<std::string> const& args);
  bool HandleRename(std::vector<std::string> const& args);
  // Never fails: removals that do not happen are not reported.
  bool HandleRemove(std::vector<std::string> const& args, bool recurse);
  bool HandleDifferentCommand(std::vector<std::string> const& args);
  bool HandleRelativePathCommand(std::vector<std::string> const& args);
  bool HandlePlimoPathCommand(std::vector<std::string> const& args,
                              bool nativePath);
  bool HandleStringsCommand(std::vector<std::string> const& args);
  bool HandleCopyCommand(std::vector<std::string> const& args);
  bool HandleInstallCommand(std::vector<std::string> const& args);
  bool HandleRPathChangeCommand(std::vector<std::string> const& args);
  // Fails only on bad arguments; a missing file is no error.
  bool HandleRPathCheckCommand(std::vector<std::string> const& args);
  bool HandleRPathRemoveCommand(std::vector<std::string> const& args);
  bool HandleDownloadCommand(std::vector<std::string> const& args);

private:
  // WRITE into a temporary file beside target, renamed over it once whole;
  // where the directory takes no new file, the file is written in place.
  bool WriteReplacing(std::string const& fileName, std::string const& target,
                      std::string const& message);
  // Writes through the file itself, as APPEND does.
  bool WriteInPlace(std::string const& fileName, std::string const& message,
                    bool append);
  // The failure of a write, with the system's reason unless it is 0.
  void SetWriteError(std::string const& fileName, bool append, int reason);
  void SetOpenError(std::string const& fileName);
  // The path below the current source directory unless it is a full path.
  std::string ResolvePath(std::string const& path) const;
  // False after SetError when the RPATH_* arguments do not give every key.
  bool ParseRPathArguments(std::vector<std::string> const& args,
                           const char* name,
                           std::vector<const char*> keys,
                           std::vector<std::string>& values);
};

#endif
