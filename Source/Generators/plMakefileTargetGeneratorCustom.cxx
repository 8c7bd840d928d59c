// The rules of custom commands and the progress steps of a target.
#include "Generators/plMakefileTargetGenerator.h"

#include "Generators/plGlobalUnixMakefileGenerator3.h"
#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plCustomCommand.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"

#include <sstream>

// Writes the make rules of custom commands and numbers their progress steps. The first output of a
// command gets the rule that runs it, and each further output gets a rule without commands that
// depends on the first. Rules go to RuleFileStream, which must be set before. ProgressActionCount
// is kept across calls, so the order in which commands are written decides their numbers.
// Separately, the outputs are collected as dependencies, through which a target can pull its
// commands in.
void plMakefileTargetGenerator::GenerateCustomRuleFile(
  plCustomCommand const& cc)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::vector<std::string> commands;
  std::string comment = lg->ConstructComment(cc);
  if (!comment.empty()) {
    std::string mark = this->NextProgressMark();
    if (!this->SuppressRuleMessages) {
      // The echo is appended before the command itself, so the message appears first when the rule
      // runs.
      lg->AppendEcho(commands, comment,
                     plLocalUnixMakefileGenerator3::EchoGenerate,
                     mark.empty() ? nullptr : &mark);
    }
  }
  std::ostringstream content;
  lg->AppendCustomCommand(commands, cc, this->Target, false,
                          plLocalGenerator::RootBinaryTop, &content);
  std::vector<std::string> depends;
  lg->AppendCustomDepend(depends, cc);

  // At least one output is a precondition: the first one names the rule and stands for the whole
  // command below.
  std::vector<std::string> const& outputs = cc.GetOutputs();
  lg->WriteMakeRule(*this->RuleFileStream, nullptr, outputs[0], depends,
                    commands, false);
  // A symbolic output names no file that could go stale.
  plSourceFile* primary = this->Makefile->GetSource(outputs[0].c_str());
  if (!primary || !primary->GetPropertyAsBool("SYMBOLIC")) {
    // The hash covers the text gathered in content and is recorded for all outputs together. An
    // output without a source entry is hashed too.
    this->GlobalGenerator->AddRuleHash(outputs, content.str());
  }
  for (std::size_t i = 1; i < outputs.size(); ++i) {
    this->GenerateExtraOutput(outputs[i].c_str(), outputs[0].c_str());
  }
  std::string object =
    lg->Convert(outputs[0].c_str(), plLocalGenerator::RootFull);
  for (auto const& implicit : cc.GetImplicitDepends()) {
    std::string source =
      lg->Convert(implicit.second.c_str(), plLocalGenerator::RootFull);
    lg->AddImplicitDepends(*this->Target, implicit.first.c_str(),
                           object.c_str(), source.c_str());
  }
}

void plMakefileTargetGenerator::GenerateExtraOutput(const char* out,
                                                    const char* in,
                                                    bool symbolic)
{
  // One dependency and no commands: bringing the first output up to date is all that this rule
  // asks for.
  std::vector<std::string> depends(1, in);
  this->LocalGenerator->WriteMakeRule(*this->RuleFileStream, nullptr, out,
                                      depends, std::vector<std::string>(),
                                      symbolic);
  this->AddMultipleOutputPair(out, in);
}

std::string plMakefileTargetGenerator::NextProgressMark()
{
  // Counted also without messages, so the numbering does not change.
  ++this->ProgressActionCount;
  if (this->SuppressRuleMessages) {
    return std::string();
  }
  // The count was raised above, so numbering is one-based: from 4 it goes to 5 and gives
  // "$(PLIMO_PROGRESS_5)".
  return "$(PLIMO_PROGRESS_" + std::to_string(this->ProgressActionCount) +
    ")";
}

void plMakefileTargetGenerator::DriveCustomCommands(
  std::vector<std::string>& depends)
{
  for (plSourceFile* source : this->Target->GetSourceFiles()) {
    if (plCustomCommand* cc = source->GetCustomCommand()) {
      std::vector<std::string> const& outputs = cc->GetOutputs();
      // Secondary outputs are listed as well, not just the one that carries the commands.
      depends.insert(depends.end(), outputs.begin(), outputs.end());
    }
  }
}
