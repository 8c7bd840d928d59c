#ifndef plInstallFilesCommand_h
#define plInstallFilesCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;

// install_files(): the older form of install(FILES).  The extension and
// regular-expression forms resolve their files in the final pass.
class plInstallFilesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plInstallFilesCommand, plCommand)

  // False for fewer than two words.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  void FinalPass() override;
  bool HasFinalPass() const override { return !this->IsFilesForm; }
  plCommand* Clone() override { return new plInstallFilesCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "install_files"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated.  Use the install(FILES ) command instead.";
  }
  const char* GetFullDocumentation() override;

  // Helpers shared with install_programs and install_targets.
  // Null, after SetError, for fewer than two words; else the project's
  // generator, with the install target enabled.
  static plGlobalGenerator* StartCall(plCommand& command,
                                      std::vector<std::string> const& args);
  // A full path as it is; else the build-tree file when it exists, else
  // the source-tree file when that exists, else the build-tree path.
  static std::string FindInstallSource(plMakefile* mf, const char* name);
  // The destination under the prefix: a leading "/" dropped, "." for
  // nothing left.
  static std::string RelativeDestination(std::string const& dest);
  // The entries of the current source directory the expression finds, in
  // listing order, without "." and "..".
  static void GlobSourceDirectory(plMakefile* mf, std::string const& regex,
                                  std::vector<std::string>& names);

private:
  void CreateInstallGenerator() const;

  std::vector<std::string> FinalArgs;
  bool IsFilesForm = false;
  std::string Destination;
  std::vector<std::string> Files;
};

#endif
