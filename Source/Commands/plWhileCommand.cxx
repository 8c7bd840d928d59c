#include "Commands/plWhileCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plExecutionStatus.h"
#include "Commands/plIfCommand.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <memory>

namespace {

bool NameIs(const plListFileFunction& lff, const char* name)
{
  return plsys::SystemTools::Strucmp(lff.Name.c_str(), name) == 0;
}

} // namespace

bool plWhileCommand::InvokeInitialPass(
  const std::vector<plListFileArgument>& args, plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->Makefile->AddFunctionBlocker(new plWhileFunctionBlocker(args));
  return true;
}

plWhileFunctionBlocker::plWhileFunctionBlocker(
  std::vector<plListFileArgument> const& openingArgs)
  : OpeningArguments(openingArgs)
  , Recorder("while", "endwhile")
{
}

bool plWhileFunctionBlocker::IsFunctionBlocked(const plListFileFunction& lff,
                                               plMakefile& mf,
                                               plExecutionStatus& status)
{
  if (this->Recorder.Record(lff, mf)) {
    return true;
  }
  std::unique_ptr<plFunctionBlocker> self = mf.RemoveFunctionBlocker(this, lff);
  if (!self) {
    return false;
  }
  this->Loop(mf, status);
  return true;
}

void plWhileFunctionBlocker::Loop(plMakefile& mf, plExecutionStatus& status)
{
  while (this->EvaluateCondition(mf) && this->RunBody(mf, status)) {
  }
}

bool plWhileFunctionBlocker::EvaluateCondition(plMakefile& mf)
{
  std::vector<std::string> expandedArguments;
  mf.ExpandArguments(this->OpeningArguments, expandedArguments);

  std::string errorString;
  plimo::MessageType kind = plimo::FATAL_ERROR;
  bool isTrue =
    plIfCommand::IsTrue(expandedArguments, errorString, &mf, kind);
  if (!errorString.empty()) {
    std::string err = "had incorrect arguments: ";
    for (plListFileArgument const& arg : this->OpeningArguments) {
      err += arg.Quoted ? "\"" + arg.Value + "\"" : arg.Value;
      err += " ";
    }
    err += "(" + errorString + ").";
    mf.IssueMessage(kind, err);
    if (kind == plimo::FATAL_ERROR) {
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
  }
  return isTrue;
}

bool plWhileFunctionBlocker::RunBody(plMakefile& mf, plExecutionStatus& status)
{
  plExecutionStatus local;
  return this->Recorder.GetCalls().ForEach(
    mf, [&](plListFileFunction const& call) {
      return ReplayCall(call, mf, local, status) &&
        !plSystemTools::GetFatalErrorFlag();
    });
}

bool plWhileFunctionBlocker::ShouldRemove(const plListFileFunction& lff,
                                          plMakefile&)
{
  return NameIs(lff, "endwhile") &&
    (lff.Arguments.empty() || lff.Arguments == this->OpeningArguments);
}
