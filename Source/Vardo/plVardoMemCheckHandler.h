#ifndef plVardoMemCheckHandler_h
#define plVardoMemCheckHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The memory-check step, handler "memcheck".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoMemCheckHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoMemCheckHandler"; }
  // -1 after the message.
  int ProcessHandler() override;
};

#endif
