#ifndef plVardoStartCommand_h
#define plVardoStartCommand_h

#include "Vardo/plVardoCommand.h"

#include <iosfwd>
#include <string>

// vardo_start(): starts a dashboard of a model in a source and a build
// tree, checking the source tree out first when asked.
class plVardoStartCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoStartCommand, plVardoCommand)

  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override;
  const char* GetName() override { return "vardo_start"; }
  const char* GetTerseDocumentation() override
  {
    return "Starts the testing for a given model";
  }
  const char* GetFullDocumentation() override;

  // True unless the command was given APPEND.
  bool ShouldCreateNewTag() const { return this->CreateNewTag; }

protected:
  bool CreateNewTag = true;

private:
  // Runs VARDO_CHECKOUT_COMMAND (or VARDO_CVS_CHECKOUT); true when there is
  // none.
  bool InitialCheckout(std::ostream& log, const std::string& source);
};

#endif
