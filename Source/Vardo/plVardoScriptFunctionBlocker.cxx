/*
 * Refreshes the script handler's elapsed time for each call offered to it, then lets that call
 * run.
 */
#include "Vardo/plVardoScriptFunctionBlocker.h"

#include "Vardo/plVardoScriptHandler.h"

bool plVardoScriptFunctionBlocker::IsFunctionBlocked(const plListFileFunction&,
                                                     plMakefile&,
                                                     plExecutionStatus&)
{
  this->ScriptHandler->UpdateElapsedTime();
  return false;
}
