#ifndef plGetSourceFilePropertyCommand_h
#define plGetSourceFilePropertyCommand_h

#include "Language/plCommand.h"

// get_source_file_property(): reads a property of a source file into a
// variable; a missing file or value gives "NOTFOUND".
class plGetSourceFilePropertyCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plGetSourceFilePropertyCommand, plCommand)

  // False only for a wrong argument count.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plGetSourceFilePropertyCommand; }
  const char* GetName() override { return "get_source_file_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Get a property for a source file.";
  }
  const char* GetFullDocumentation() override;
};

#endif
