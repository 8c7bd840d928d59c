#ifndef plVardoScriptFunctionBlocker_h
#define plVardoScriptFunctionBlocker_h

#include "Language/plFunctionBlocker.h"

class plVardoScriptHandler;

// Sits below every block of a dashboard script and keeps the elapsed-time
// variable current before each call; it never takes a call.
class plVardoScriptFunctionBlocker : public plFunctionBlocker
{
public:
  explicit plVardoScriptFunctionBlocker(plVardoScriptHandler* handler)
    : ScriptHandler(handler)
  {
  }

  // Always false.
  bool IsFunctionBlocked(const plListFileFunction& lff, plMakefile& mf,
                         plExecutionStatus& status) override;

private:
  plVardoScriptHandler* ScriptHandler; // not owned
};

#endif
