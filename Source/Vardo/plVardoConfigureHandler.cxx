#include "Vardo/plVardoConfigureHandler.h"

int plVardoConfigureHandler::ProcessHandler()
{
  return this->StepNotAvailable("configure");
}
