#include "Vardo/plVardoTestHandler.h"

int plVardoTestHandler::ProcessHandler()
{
  return this->StepNotAvailable("test");
}
