#ifndef plSetTargetPropertiesCommand_h
#define plSetTargetPropertiesCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// set_target_properties(): sets name and value pairs on targets.
class plSetTargetPropertiesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSetTargetPropertiesCommand, plCommand)

  // False, after SetError, for bad arguments or a missing target; the
  // targets named before it keep their new properties.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSetTargetPropertiesCommand; }
  const char* GetName() override { return "set_target_properties"; }
  const char* GetTerseDocumentation() override
  {
    return "Targets can have properties that affect how they are built.";
  }
  const char* GetFullDocumentation() override;

  // Sets the pairs (name, value, name, value, ...) on the target that mf
  // finds by name; false when there is none.
  static bool SetOneTarget(const char* tname,
                           std::vector<std::string> const& propertyPairs,
                           plMakefile* mf);
};

#endif
