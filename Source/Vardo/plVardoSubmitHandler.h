#ifndef plVardoSubmitHandler_h
#define plVardoSubmitHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The submit step, handler "submit".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoSubmitHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoSubmitHandler"; }
  // -1 after the message.
  int ProcessHandler() override;
};

#endif
