#ifndef plConfigureFileCommand_h
#define plConfigureFileCommand_h

#include "Language/plCommand.h"

// configure_file(): copies a template into the build tree, substituting
// variable references and "#plimodefine" lines, at once or in the final
// pass of the directory.
class plConfigureFileCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plConfigureFileCommand, plCommand)

  // False for a wrong argument count, a directory as input, an output in a
  // protected source tree, or a failed immediate configuration.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // Writes a deferred file; a failure is reported by the directory state.
  void FinalPass() override;
  bool HasFinalPass() const override { return !this->Immediate; }
  plCommand* Clone() override { return new plConfigureFileCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "configure_file"; }
  const char* GetTerseDocumentation() override
  {
    return "Copy a file to another location and modify its contents.";
  }
  const char* GetFullDocumentation() override;

  // Zero when the directory state could not write the file.
  int ConfigureFile();

private:
  std::string InputFile;
  std::string OutputFile;
  bool CopyOnly = false;
  bool EscapeQuotes = false;
  bool Immediate = true;
  bool AtOnly = false;
};

#endif
