#ifndef plVardoConfigureHandler_h
#define plVardoConfigureHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The configure step, handler "configure".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoConfigureHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoConfigureHandler"; }
  // -1 after the message.
  int ProcessHandler() override;
};

#endif
