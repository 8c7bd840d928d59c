#ifndef plExportCommand_h
#define plExportCommand_h

#include "Language/plCommand.h"
#include "Language/plCommandArgumentsHelper.h"

#include <string>

// export(TARGETS ... FILE <file>) writes an import file of build-tree
// targets at once; export(PACKAGE <name>) records the current binary
// directory in the user package registry.
class plExportCommand : public plCommand
{
public:
  plExportCommand();

  PL_COMMAND_TYPE(plExportCommand, plCommand)

  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plExportCommand; }
  const char* GetName() override { return "export"; }
  const char* GetTerseDocumentation() override
  {
    return "Export targets from the build tree for use by outside projects.";
  }
  const char* GetFullDocumentation() override;

private:
  // The output path of the FILE value; false after the error.
  bool ComputeExportFile(std::string& file);
  bool HandlePackage(std::vector<std::string> const& args);
  void StorePackageRegistryDir(std::string const& package,
                               const char* content, const char* hash);

  plCommandArgumentsHelper Helper;
  plCommandArgumentGroup ArgumentGroup;
  plCAStringVector Targets;
  plCAEnabler Append;
  plCAString Namespace;
  plCAString Filename;
  // The import-file writer's first complaint.
  std::string ExportErrorText;
};

#endif
