#ifndef plVardoBuildAndTestHandler_h
#define plVardoBuildAndTestHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <string>

// The build-and-test step, handler "buildtest".  Stand-in until the step
// is built: it reports that the step is not available.
class plVardoBuildAndTestHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override
  {
    return "plVardoBuildAndTestHandler";
  }
  // -1 after the message.
  int ProcessHandler() override;
  // The text captured by the last run; empty here.
  const std::string& GetOutput() const { return this->Output; }

private:
  std::string Output;
};

#endif
