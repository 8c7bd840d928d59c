#ifndef plExecuteProcessCommand_h
#define plExecuteProcessCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

class plBlockText;

// execute_process(): runs a pipeline of child processes and hands their
// output, error text and result back to the script.
class plExecuteProcessCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plExecuteProcessCommand, plCommand)

  // False for an argument error (nothing is run then); true once the
  // pipeline ran, whatever the children did.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plExecuteProcessCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "execute_process"; }
  const char* GetTerseDocumentation() override
  {
    return "Execute one or more child processes.";
  }
  const char* GetFullDocumentation() override;
};

// True for the C locale's space class; bytes above 127 are not spaces.
bool plExecuteProcessCommandIsWhitespace(char c);

// Appends length bytes of data to text as they arrive, leaving out NUL
// bytes and the carriage return of each CR LF pair; cr is true while a
// carriage return that ended the last data waits for the next byte.
void plExecuteProcessCommandAppend(plBlockText& text, bool& cr,
                                   const char* data, int length);

// The whole text: a carriage return still waiting is kept, and trailing
// whitespace is stripped when asked.  Empties text.
std::string plExecuteProcessCommandFinish(plBlockText& text, bool cr,
                                          bool strip);

#endif
