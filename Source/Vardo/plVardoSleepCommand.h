/*
 * Declares the script command that pauses a dashboard, with both argument forms ending in one
 * private helper.
 */
#ifndef plVardoSleepCommand_h
#define plVardoSleepCommand_h

#include "Vardo/plVardoCommand.h"

// vardo_sleep(): waits a number of seconds, or until a time.
class plVardoSleepCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoSleepCommand, plVardoCommand)

  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    // The clone needs the references given to this object, since sleeping goes through the script
    // handler.
    return this->CloneReferences(new plVardoSleepCommand);
  }
  const char* GetName() override { return "vardo_sleep"; }
  const char* GetTerseDocumentation() override
  {
    return "sleeps for some amount of time";
  }
  const char* GetFullDocumentation() override
  {
    return "  vardo_sleep(<seconds>)\n"
           "Sleep for given number of seconds.\n"
           "  vardo_sleep(<time1> <duration> <time2>)\n"
           "Sleep for t=(time1 + duration - time2) seconds if t > 0.";
  }

private:
  // Waits, then updates VARDO_ELAPSED_TIME, so the script sees the pause counted.
  void Sleep(unsigned int seconds);
};

#endif
