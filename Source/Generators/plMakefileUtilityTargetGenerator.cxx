/*
 * Writes the complete rule file of a target that has commands but compiles nothing. WriteRuleFiles
 * emits the rules that build files, gathers the pre-build and post-build commands under one rule
 * named after the target, and adds the driver, clean and depend rules. CreateRuleFile has to come
 * first because later steps write to its stream, and the streams are closed last.
 */
#include "Generators/plMakefileUtilityTargetGenerator.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"

plMakefileUtilityTargetGenerator::plMakefileUtilityTargetGenerator(
  plTarget* target)
  : plMakefileTargetGenerator(target)
{
  this->CustomCommandMode = DriveFromUtility;
}

void plMakefileUtilityTargetGenerator::WriteRuleFiles()
{
  this->CreateRuleFile();
  std::ostream& os = *this->RuleFileStream;
  os << "# Utility rule file for " << this->Target->GetName() << ".\n\n";
  // The custom-command rules report their steps through its variables.
  this->WriteProgressInclude();
  this->WriteTargetBuildRules();

  std::vector<std::string> depends;
  std::vector<std::string> commands;
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  lg->AppendCustomDepends(depends, this->Target->GetPreBuildCommands());
  lg->AppendCustomDepends(depends, this->Target->GetPostBuildCommands());
  // Make runs a rule's commands in list order, so pre-build commands are added before post-build
  // ones. The dependencies of both are complete before either group starts.
  lg->AppendCustomCommands(commands, this->Target->GetPreBuildCommands(),
                           this->Target, plLocalGenerator::RootBinaryTop);
  this->DriveCustomCommands(depends);
  lg->AppendCustomCommands(commands, this->Target->GetPostBuildCommands(),
                           this->Target, plLocalGenerator::RootBinaryTop);
  this->AppendTargetDepends(depends);
  lg->AppendRuleDepend(depends, this->RuleFilePath.c_str());
  lg->WriteMakeRule(os, nullptr, this->Target->GetName(), depends, commands,
                    true);

  this->WriteTargetDriverRule(this->Target->GetName(), false);
  this->WriteTargetCleanRules();
  this->WriteTargetDependRules();
  this->CloseFileStreams();
}
