/*
 * Parses the arguments of vardo_coverage() and sets up its handler. Labels that follow the LABELS
 * keyword gather in a set during parsing, and the set is handed over once the driver has supplied
 * the coverage handler. Keywords and values that have nothing to do with labels go on to the base
 * class.
 */
#include "Vardo/plVardoCoverageCommand.h"

#include "Vardo/plVardo.h"
#include "Vardo/plVardoCoverageHandler.h"

const char* plVardoCoverageCommand::GetFullDocumentation()
{
  return "  vardo_coverage([BUILD build_dir] [RETURN_VALUE res] [APPEND]\n"
         "                 [LABELS label1 [label2 [...]]])\n"
         "Perform the coverage of the given build directory and stores "
         "results in Coverage.xml. The second argument is a variable that "
         "will hold value.\n"
         "The LABELS option filters the coverage report to include only "
         "source files labeled with at least one of the labels specified.\n"
         "The APPEND option marks results for append to those previously "
         "submitted to a dashboard server since the last vardo_start.  "
         "Append semantics are defined by the dashboard server in use.";
}

bool plVardoCoverageCommand::CheckArgumentKeyword(std::string const& arg)
{
  if (arg == "LABELS") {
    this->ParseState = StateLabels;
    // Set by the keyword itself, so LABELS with no label after it still hands over an empty set,
    // which filters nothing.
    this->LabelsGiven = true;
    return true;
  }
  return this->plVardoHandlerCommand::CheckArgumentKeyword(arg);
}

bool plVardoCoverageCommand::CheckArgumentValue(std::string const& arg)
{
  if (this->ParseState == StateLabels) {
    this->LabelSet.insert(arg);
    return true;
  }
  return this->plVardoHandlerCommand::CheckArgumentValue(arg);
}

plVardoGenericHandler* plVardoCoverageCommand::InitializeHandler()
{
  this->Driver->SetVardoConfigurationFromPlimoVariable(
    this->Makefile, "CoverageCommand", "VARDO_COVERAGE_COMMAND");
  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("coverage");
  if (!handler) {
    this->SetError("internal Vardo error. Cannot instantiate test handler");
    return nullptr;
  }
  // Without LABELS the handler keeps the filter it came with. The cast relies on the name
  // "coverage" yielding a plVardoCoverageHandler.
  if (this->LabelsGiven) {
    static_cast<plVardoCoverageHandler*>(handler)->SetLabelFilter(
      this->LabelSet);
  }
  return handler;
}
