#ifndef plDefinePropertyCommand_h
#define plDefinePropertyCommand_h

#include "Language/plCommand.h"

#include <string>

// define_property(): records the documentation of a property name in a
// scope and whether a lookup without a value goes on to the enclosing
// scope.  The first definition of a name in a scope stays.
class plDefinePropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plDefinePropertyCommand, plCommand)

  // False, after SetError, for a bad scope or word, or a missing name or
  // documentation.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plDefinePropertyCommand; }
  const char* GetName() override { return "define_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Define and document custom properties.";
  }
  const char* GetFullDocumentation() override;

private:
  // False after SetError for a word out of place.
  bool ParseArguments(std::vector<std::string> const& args, bool& inherited);

  std::string PropertyName;
  std::string BriefDocs;
  std::string FullDocs;
};

#endif
