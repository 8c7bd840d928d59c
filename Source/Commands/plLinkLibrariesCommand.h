#ifndef plLinkLibrariesCommand_h
#define plLinkLibrariesCommand_h

#include "Language/plCommand.h"

// link_libraries(): adds libraries that every target declared afterwards in
// the directory links.
class plLinkLibrariesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plLinkLibrariesCommand, plCommand)

  // False, after SetError, for a link-type keyword without a library; the
  // libraries before it stay added.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plLinkLibrariesCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "link_libraries"; }
  const char* GetTerseDocumentation() override
  {
    return "Deprecated. Use the target_link_libraries() command instead.";
  }
  const char* GetFullDocumentation() override;
};

#endif
