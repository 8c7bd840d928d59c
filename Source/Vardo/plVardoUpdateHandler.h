#ifndef plVardoUpdateHandler_h
#define plVardoUpdateHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The update step, handler "update".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoUpdateHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoUpdateHandler"; }
  // -1 after the message.
  int ProcessHandler() override;
};

#endif
