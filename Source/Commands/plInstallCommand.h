#ifndef plInstallCommand_h
#define plInstallCommand_h

#include "Commands/plSubCommandTable.h"
#include "Language/plCommand.h"

#include <memory>
#include <string>
#include <vector>

class plInstallCommandArguments;
class plInstallFilesGenerator;
class plInstallTargetGenerator;
class plTarget;

// install(): adds the install rules of one call to the directory, which
// writes them into its install script at generate time.
class plInstallCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plInstallCommand, plCommand)

  // True without doing anything for no arguments.  Rules added before a
  // failure stay.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plInstallCommand; }
  const char* GetName() override { return "install"; }
  const char* GetTerseDocumentation() override
  {
    return "Specify rules to run at install time.";
  }
  const char* GetFullDocumentation() override;

  // Appends each name, relative ones under the current source directory;
  // false after SetError at the first that is a directory.
  bool MakeFilesFullPath(const char* modeName,
                         std::vector<std::string> const& relFiles,
                         std::vector<std::string>& absFiles);
  // Whether a bundle without a BUNDLE destination may use the RUNTIME
  // one.  False with failure set after a required-policy error.
  bool CheckPLP0006(bool& failure);

private:
  typedef plSubCommandTable<plInstallCommand> ModeTable;
  static const ModeTable::Row Modes[];

  // Parses a mode's words with its first keyword; false after SetError
  // for a word nothing takes.
  bool ParseModeArguments(plInstallCommandArguments& ica,
                          plCommandArgument& modeKeyword,
                          std::vector<std::string> const& args);
  // Finalize, then a destination is required; false, after SetError for
  // a missing destination.
  bool FinalizeWithDestination(plInstallCommandArguments& ica,
                               std::string const& mode);
  // A files rule from the group's values.
  static plInstallFilesGenerator* CreateInstallFilesGenerator(
    std::vector<std::string> const& absFiles,
    plInstallCommandArguments const& args, bool programs);
  // The rules of one target of a TARGETS call; false after a failure, with
  // none of them added.
  bool AddTargetRules(plTarget* target,
                      std::vector<plInstallCommandArguments*> const& groups,
                      std::string const& exportName, int namelinkMode,
                      bool dllPlatform, std::vector<bool>& installs);
  // The files rule of a header or resource property, or a warning when
  // the group has no destination; false after SetError for a directory.
  bool AddTargetFiles(plTarget* target, const char* property,
                      plInstallCommandArguments const& group,
                      std::unique_ptr<plInstallFilesGenerator>& slot);

  bool HandleScriptMode(std::vector<std::string> const& args);
  bool HandleTargetsMode(std::vector<std::string> const& args);
  bool HandleFilesMode(std::vector<std::string> const& args);
  bool HandleDirectoryMode(std::vector<std::string> const& args);
  bool HandleExportMode(std::vector<std::string> const& args);
};

#endif
