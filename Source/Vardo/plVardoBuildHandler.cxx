#include "Vardo/plVardoBuildHandler.h"

int plVardoBuildHandler::ProcessHandler()
{
  return this->StepNotAvailable("build");
}
