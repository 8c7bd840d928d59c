#ifndef plVardoTestCommand_h
#define plVardoTestCommand_h

#include "Vardo/plVardoHandlerCommand.h"

// vardo_test(): runs the test step of a build tree.
class plVardoTestCommand : public plVardoHandlerCommand
{
public:
  plVardoTestCommand();

  PL_COMMAND_TYPE(plVardoTestCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoTestCommand);
  }
  const char* GetName() override { return "vardo_test"; }
  const char* GetTerseDocumentation() override
  {
    return "Run tests in the project build tree.";
  }
  const char* GetFullDocumentation() override;

  // The time limit, the handler of InitializeActualHandler and the
  // selection options.
  plVardoGenericHandler* InitializeHandler() override;
  // The "test" handler.
  virtual plVardoGenericHandler* InitializeActualHandler();

protected:
  enum
  {
    KeywordStart = KeywordLast + 2,
    KeywordEnd,
    KeywordStride,
    KeywordExclude,
    KeywordInclude,
    KeywordExcludeLabel,
    KeywordIncludeLabel,
    KeywordParallelLevel,
    KeywordScheduleRandom,
    KeywordStopTime,
    KeywordTestLast
  };
};

#endif
