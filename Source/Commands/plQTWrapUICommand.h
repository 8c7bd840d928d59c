#ifndef plQTWrapUICommand_h
#define plQTWrapUICommand_h

#include "Language/plCommand.h"

// qt_wrap_ui(): adds rules that run uic over each form file and moc over
// the header uic writes, and appends the generated files to two list
// variables.
class plQTWrapUICommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plQTWrapUICommand, plCommand)

  // False only with fewer than four arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plQTWrapUICommand; }
  const char* GetName() override { return "qt_wrap_ui"; }
  const char* GetTerseDocumentation() override
  {
    return "Create Qt user interfaces Wrappers.";
  }
  const char* GetFullDocumentation() override;
};

#endif
