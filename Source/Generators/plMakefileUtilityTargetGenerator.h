#ifndef plMakefileUtilityTargetGenerator_h
#define plMakefileUtilityTargetGenerator_h

#include "Generators/plMakefileTargetGenerator.h"

// The rule file of a utility target: its custom-command rules and one
// symbolic rule that runs its commands each time it is built.
class plMakefileUtilityTargetGenerator : public plMakefileTargetGenerator
{
public:
  explicit plMakefileUtilityTargetGenerator(plTarget* target);
  void WriteRuleFiles() override;
};

#endif
