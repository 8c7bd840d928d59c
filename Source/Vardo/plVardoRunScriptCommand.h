/*
 * Declares the script command that hands its arguments to the script handler, with the name and
 * help texts under which it is offered.
 */
#ifndef plVardoRunScriptCommand_h
#define plVardoRunScriptCommand_h

#include "Vardo/plVardoCommand.h"

// vardo_run_script(): runs further dashboard scripts, in this process or
// each in a process of its own.
class plVardoRunScriptCommand : public plVardoCommand
{
public:
  PL_COMMAND_TYPE(plVardoRunScriptCommand, plVardoCommand)

  // Never fails.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    // InitialPass works through ScriptHandler and Driver, which this class does not set itself, so
    // a fresh object goes through CloneReferences before it is handed out. A new member that a
    // clone needs would have to be copied here as well.
    return this->CloneReferences(new plVardoRunScriptCommand);
  }
  const char* GetName() override { return "vardo_run_script"; }
  const char* GetTerseDocumentation() override
  {
    return "runs a vardo -S script";
  }
  const char* GetFullDocumentation() override
  {
    return "  vardo_run_script([NEW_PROCESS] script_file_name "
           "script_file_name1 \n"
           "              script_file_name2 ... [RETURN_VALUE var])\n"
           "Runs a script or scripts much like if it was run from vardo -S. "
           "If no argument is provided then the current script is run using "
           "the current settings of the variables. If NEW_PROCESS is "
           "specified then each script will be run in a separate process.If "
           "RETURN_VALUE is specified the return value of the last script "
           "run will be put into var.";
  }
};

#endif
