#ifndef plGetPropertyCommand_h
#define plGetPropertyCommand_h

#include "Language/plCommand.h"

#include <string>

// get_property(): reads one property of one object into a variable, or
// whether it is set, whether it is defined, or its documentation.
class plGetPropertyCommand : public plCommand
{
public:
  plGetPropertyCommand();

  PL_COMMAND_TYPE(plGetPropertyCommand, plCommand)

  // False, after SetError, for bad arguments or a missing object; a missing
  // property or cache entry is no failure.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetPropertyCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "get_property"; }
  const char* GetTerseDocumentation() override { return "Get a property."; }
  const char* GetFullDocumentation() override;

private:
  enum OutType
  {
    OutValue,
    OutDefined,
    OutBriefDoc,
    OutFullDoc,
    OutSet
  };

  // False after SetError for a word out of place.
  bool ParseArguments(std::vector<std::string> const& args);
  // Answers DEFINED, BRIEF_DOCS and FULL_DOCS from the definitions alone.
  void StoreDocumentation(int scope);
  // Null removes the variable, or gives "0" with SET.
  bool StoreResult(const char* value);

  bool HandleGlobalMode();
  bool HandleDirectoryMode();
  bool HandleTargetMode();
  bool HandleSourceMode();
  bool HandleTestMode();
  bool HandleVariableMode();
  bool HandleCacheMode();

  std::string Variable;
  std::string Name;
  std::string PropertyName;
  int InfoType; // an OutType
};

#endif
