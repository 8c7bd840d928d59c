#include "Vardo/plVardoMemCheckHandler.h"

int plVardoMemCheckHandler::ProcessHandler()
{
  return this->StepNotAvailable("memcheck");
}
