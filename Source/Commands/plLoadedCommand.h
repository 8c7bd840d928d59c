#ifndef plLoadedCommand_h
#define plLoadedCommand_h

#include "Language/plCommand.h"
#include "Commands/plPluginAPI.h"

// A command implemented by a plug-in module: every operation calls the
// module's functions through the record, with traps that name the command
// when the module crashes.
class plLoadedCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plLoadedCommand, plCommand)

  // A zeroed record whose Api is the program's function table.
  plLoadedCommand();
  // Runs the module's destructor function, then releases the error text.
  ~plLoadedCommand() override;
  plLoadedCommand(const plLoadedCommand&) = delete;
  plLoadedCommand& operator=(const plLoadedCommand&) = delete;

  // True without a module function; false when it returns 0, with the
  // module's error text when it set one.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  void FinalPass() override;
  bool HasFinalPass() const override { return this->Info.FinalPass != nullptr; }
  // A copy of the record that does not share the error text.
  plCommand* Clone() override;
  // The record's Name itself; the module owns the text.
  const char* GetName() override { return this->Info.Name; }
  const char* GetTerseDocumentation() override;
  const char* GetFullDocumentation() override;

  // The record handed to the module's init function.
  plLoadedCommandRecord* GetRecord() { return &this->Info; }

  // The command whose module function ran last; read by the crash trap.
  static const char* LastName;

private:
  plLoadedCommandRecord Info;
};

#endif
