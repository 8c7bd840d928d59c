#include "Vardo/plVardoCoverageHandler.h"

int plVardoCoverageHandler::ProcessHandler()
{
  return this->StepNotAvailable("coverage");
}
