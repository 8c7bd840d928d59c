#include "Vardo/plVardoUpdateHandler.h"

int plVardoUpdateHandler::ProcessHandler()
{
  return this->StepNotAvailable("update");
}
