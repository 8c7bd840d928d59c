#include "Vardo/plVardoBuildAndTestHandler.h"

int plVardoBuildAndTestHandler::ProcessHandler()
{
  return this->StepNotAvailable("buildtest");
}
