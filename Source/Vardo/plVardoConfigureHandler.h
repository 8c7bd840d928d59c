#ifndef plVardoConfigureHandler_h
#define plVardoConfigureHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The configure step, handler "configure": runs "ConfigureCommand" in the
// build directory and writes Configure.xml.
class plVardoConfigureHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoConfigureHandler"; }
  bool IsA(const char* type) override;
  // 0 when the command exited with 0; -1 otherwise, in show-only mode and
  // when the settings or Configure.xml are missing.
  int ProcessHandler() override;
};

#endif
