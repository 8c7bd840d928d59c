#ifndef plVardoCoverageHandler_h
#define plVardoCoverageHandler_h

#include "Vardo/plVardoGenericHandler.h"

#include <set>
#include <string>

// The coverage step, handler "coverage".
// Stand-in until the step is built: it reports that the step is not
// available.
class plVardoCoverageHandler : public plVardoGenericHandler
{
public:
  const char* GetNameOfClass() override { return "plVardoCoverageHandler"; }
  // -1 after the message.
  int ProcessHandler() override;

  // Replaces the label filter; an empty one lets every file through.
  void SetLabelFilter(const std::set<std::string>&) {}
};

#endif
