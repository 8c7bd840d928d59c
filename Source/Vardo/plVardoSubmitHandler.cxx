#include "Vardo/plVardoSubmitHandler.h"

int plVardoSubmitHandler::ProcessHandler()
{
  return this->StepNotAvailable("submit");
}
