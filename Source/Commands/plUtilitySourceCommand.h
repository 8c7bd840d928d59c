#ifndef plUtilitySourceCommand_h
#define plUtilitySourceCommand_h

#include "Language/plCommand.h"

// utility_source(): records in the cache where the executable of a utility
// shipped with the project's sources will be built.
class plUtilitySourceCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plUtilitySourceCommand, plCommand)

  // False only for too few arguments; missing sources leave the cache as
  // it was.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plUtilitySourceCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "utility_source"; }
  const char* GetTerseDocumentation() override
  {
    return "Specify the source tree of a third-party utility.";
  }
  const char* GetFullDocumentation() override;

private:
  // Whether the entry already holds a value worth keeping.
  bool HaveUsableValue(std::string const& entry) const;
  // Whether the utility's directory and every listed file exist.
  bool SourcesExist(std::vector<std::string> const& args) const;
};

#endif
