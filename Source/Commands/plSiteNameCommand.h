#ifndef plSiteNameCommand_h
#define plSiteNameCommand_h

#include "Language/plCommand.h"

// site_name(): stores the host name in a cache entry, asking the host-name
// program only while the entry has no value.
class plSiteNameCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plSiteNameCommand, plCommand)

  // False only for a wrong argument count; "unknown" when no name is found.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSiteNameCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "site_name"; }
  const char* GetTerseDocumentation() override
  {
    return "Set the given variable to the name of the computer.";
  }
  const char* GetFullDocumentation() override;
};

#endif
