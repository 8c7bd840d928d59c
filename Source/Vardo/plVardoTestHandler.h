#ifndef plVardoTestHandler_h
#define plVardoTestHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The test step, handler "test".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoTestHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoTestHandler"; }
  // -1 after the message.
  int ProcessHandler() override;
};

#endif
