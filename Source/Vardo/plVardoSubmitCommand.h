#ifndef plVardoSubmitCommand_h
#define plVardoSubmitCommand_h

#include "Vardo/plVardo.h"
#include "Vardo/plVardoHandlerCommand.h"

#include <set>
#include <string>

// vardo_submit(): sends the dashboard's result files to the server.
class plVardoSubmitCommand : public plVardoHandlerCommand
{
public:
  PL_COMMAND_TYPE(plVardoSubmitCommand, plVardoHandlerCommand)

  plCommand* Clone() override
  {
    return this->CloneReferences(new plVardoSubmitCommand);
  }
  const char* GetName() override { return "vardo_submit"; }
  const char* GetTerseDocumentation() override
  {
    return "Submit results to a dashboard server.";
  }
  const char* GetFullDocumentation() override;

  // The drop-site settings, notes and extra files, then the "submit"
  // handler with the chosen parts and files.
  plVardoGenericHandler* InitializeHandler() override;
  // PARTS and FILES collect every argument up to the next keyword.
  bool CheckArgumentKeyword(std::string const& arg) override;
  bool CheckArgumentValue(std::string const& arg) override;

private:
  enum
  {
    StateParts = StateLast,
    StateFiles,
    StateRetryDelay,
    StateRetryCount
  };

  void SetDropSite();

  bool PartsGiven = false;
  std::set<plVardo::Part> PartSet;
  bool FilesGiven = false;
  bool ChecksumTestMode = false;
  std::set<std::string> FileSet;
  std::string RetryCountText;
  std::string RetryDelayText;
};

#endif
