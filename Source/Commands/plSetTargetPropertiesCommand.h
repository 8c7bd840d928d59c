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

  // Splits "names... PROPERTIES name value ..." into the end of the names
  // and the pairs; false, with the reason in errors, for a name without a
  // value or no pair at all.  Shared with set_tests_properties().
  static bool SplitNamesAndPairs(std::vector<std::string> const& args,
                                 std::vector<std::string>::const_iterator& props,
                                 std::vector<std::string>& pairs,
                                 std::string& errors);
  // Sets the pairs (name, value, name, value, ...) on the target that mf
  // finds by name; false when there is none.
  static bool SetOneTarget(const char* tname,
                           std::vector<std::string> const& propertyPairs,
                           plMakefile* mf);
};

#endif
