#ifndef plVardoCoverageCommand_h
#define plVardoCoverageCommand_h

#include "Vardo/plVardoHandlerCommand.h"

#include <set>
#include <string>

// vardo_coverage(): collects the coverage results of a build tree.
class plVardoCoverageCommand : public plVardoHandlerCommand
{
public:
  PL_COMMAND_TYPE(plVardoCoverageCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoCoverageCommand);
  }
  const char* GetName() override { return "vardo_coverage"; }
  const char* GetTerseDocumentation() override
  {
    return "Collect coverage tool results.";
  }
  const char* GetFullDocumentation() override;

  // "CoverageCommand", the "coverage" handler and its label filter.
  plVardoGenericHandler* InitializeHandler() override;
  // LABELS collects every argument up to the next keyword.
  bool CheckArgumentKeyword(std::string const& arg) override;
  bool CheckArgumentValue(std::string const& arg) override;

private:
  enum
  {
    StateLabels = StateLast
  };

  bool LabelsGiven = false;
  std::set<std::string> LabelSet;
};

#endif
