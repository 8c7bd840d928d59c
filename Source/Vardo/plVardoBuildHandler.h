#ifndef plVardoBuildHandler_h
#define plVardoBuildHandler_h

#include "Vardo/plVardoGenericHandler.h"

// The build step, handler "build".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoBuildHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoBuildHandler"; }
  // -1 after the message.
  int ProcessHandler() override;

  // The counts of the last build: none yet.
  int GetErrorTotal() const { return 0; }
  int GetWarningTotal() const { return 0; }
};

#endif
