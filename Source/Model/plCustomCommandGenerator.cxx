/*
 * Turns the stored lines of a custom command into text for one configuration. A caller loops c
 * from 0 up to GetNumberOfCommands, takes the program from GetCommand and lets AppendArguments add
 * the rest to the same string. Both evaluate words through one shared generator expression object,
 * built with the command's own backtrace.
 */
#include "Model/plCustomCommandGenerator.h"

#include "Generators/plLocalGenerator.h"
#include "Language/plGeneratorExpression.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plTarget.h"

// mf must not be null, as its local generator is fetched at once. The two escaping flags are
// copied, so later changes to cc's flags have no effect here.
plCustomCommandGenerator::plCustomCommandGenerator(const plCustomCommand& cc,
                                                   const char* config,
                                                   plMakefile* mf)
  : CC(cc)
  , Config(config)
  , Makefile(mf)
  , LG(mf->GetLocalGenerator())
  , OldStyle(cc.GetEscapeOldStyle())
  , MakeVars(cc.GetEscapeAllowMakeVars())
  , GE(new plGeneratorExpression(mf, config, cc.GetBacktrace()))
{
}

plCustomCommandGenerator::~plCustomCommandGenerator() = default;

unsigned int plCustomCommandGenerator::GetNumberOfCommands() const
{
  return static_cast<unsigned int>(this->CC.GetCommandLines().size());
}

std::string plCustomCommandGenerator::GetCommand(unsigned int c) const
{
  // Neither index is checked: c must be below GetNumberOfCommands, and the line must hold at least
  // the program.
  std::string const& argv0 = this->CC.GetCommandLines()[c][0];
  plTarget* target = this->Makefile->FindTargetToUse(argv0.c_str());
  // A program the project builds is not run on the build host when
  // cross-compiling; an imported one always is.
  if (target && target->GetType() == plTarget::EXECUTABLE &&
      (target->IsImported() ||
       !this->Makefile->IsOn("PLIMO_CROSSCOMPILING"))) {
    return target->GetLocation(this->Config);
  }
  return this->GE->Process(argv0);
}

void plCustomCommandGenerator::AppendArguments(unsigned int c,
                                               std::string& cmd) const
{
  plCustomCommandLine const& commandLine = this->CC.GetCommandLines()[c];
  // Word 0 is the program, which GetCommand delivers.
  for (unsigned int j = 1; j < commandLine.size(); ++j) {
    // Evaluation comes before escaping, so that characters an expression brings in are escaped as
    // well.
    std::string arg = this->GE->Process(commandLine[j]);
    cmd += " ";
    if (this->OldStyle) {
      cmd += this->LG->EscapeForShellOldStyle(arg.c_str());
    } else {
      cmd += this->LG->EscapeForShell(arg.c_str(), this->MakeVars);
    }
  }
}
