#ifndef plExportLibraryDependenciesCommand_h
#define plExportLibraryDependenciesCommand_h

#include "Language/plCommand.h"

#include <string>

// export_library_dependencies(): writes, after every directory is
// configured, a script that sets <target>_LIB_DEPENDS for every library of
// the project.
class plExportLibraryDependenciesCommand : public plCommand
{
public:
  plExportLibraryDependenciesCommand()
    : Append(false)
  {
  }

  PL_COMMAND_TYPE(plExportLibraryDependenciesCommand, plCommand)

  // Records the file and the APPEND switch; false without a file name.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  void FinalPass() override { this->ConstFinalPass(); }
  bool HasFinalPass() const override { return true; }
  plCommand* Clone() override
  {
    return new plExportLibraryDependenciesCommand;
  }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "export_library_dependencies"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated.  Use INSTALL(EXPORT) or EXPORT command.";
  }
  const char* GetFullDocumentation() override;

private:
  // Writes the file; failures are reported through the error sink.
  void ConstFinalPass() const;

  // Used as given: a relative name is relative to the working directory.
  std::string Filename;
  bool Append;
};

#endif
