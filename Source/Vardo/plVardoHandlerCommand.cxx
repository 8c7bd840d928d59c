/*
 * Parses the arguments of a dashboard step command, hands the settings to the driver and runs the
 * step's handler in the build directory. InitialPass drives it: the two CheckArgument methods fill
 * KeywordValues by way of ParseState and KeywordSlot, the directory setters store full paths in
 * the driver's configuration, and RunInBuildDirectory reads the build path back from there, so the
 * setters have to come first. KeywordValues holds bare pointers into the argument strings and is
 * usable only as long as those strings live, that is, during InitialPass.
 */
#include "Vardo/plVardoHandlerCommand.h"

#include "Driver/plimo.h"
#include "Language/plMakefile.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoGenericHandler.h"
#include "Vardo/plVardoWorkingDirectory.h"

#include "ostra/SystemTools.h"

#include <cstdlib>
#include <cstring>

namespace {

// Larger than this class needs, which leaves room for subclasses to fill slots from KeywordLast
// on. Unfilled slots stay null and are skipped in the search.
const size_t KeywordSlots = 100;

} // namespace

plVardoHandlerCommand::plVardoHandlerCommand()
  : KeywordTable(KeywordSlots, nullptr)
{
  this->KeywordTable[KeywordReturnValue] = "RETURN_VALUE";
  this->KeywordTable[KeywordBuild] = "BUILD";
  this->KeywordTable[KeywordSource] = "SOURCE";
  this->KeywordTable[KeywordSubmitIndex] = "SUBMIT_INDEX";
}

// A keyword is recognised even where a value is expected: in "BUILD SOURCE dir", BUILD is left
// without a value and dir goes to SOURCE.
bool plVardoHandlerCommand::CheckArgumentKeyword(std::string const& arg)
{
  if (arg == "APPEND") {
    this->ParseState = StateNone;
    this->AppendMode = true;
    return true;
  }
  for (unsigned slot = 0; slot < this->KeywordTable.size(); ++slot) {
    const char* keyword = this->KeywordTable[slot];
    if (keyword && arg == keyword) {
      this->ParseState = StateKeyword;
      this->KeywordSlot = slot;
      return true;
    }
  }
  return false;
}

bool plVardoHandlerCommand::CheckArgumentValue(std::string const& arg)
{
  // Only the one argument right after a keyword is a value. In "BUILD a b", a resets the state, so
  // b is refused here and InitialPass reports it as unknown.
  if (this->ParseState != StateKeyword) {
    return false;
  }
  this->ParseState = StateNone;
  const char* keyword = this->KeywordTable[this->KeywordSlot];
  if (this->KeywordValues[this->KeywordSlot]) {
    this->Makefile->IssueMessage(
      plimo::FATAL_ERROR,
      std::string("Called with more than one value for ") + keyword);
    this->ParseState = StateError;
    // Claiming the argument keeps InitialPass from adding an "unknown argument" error; it stops on
    // StateError instead.
    return true;
  }
  this->KeywordValues[this->KeywordSlot] = arg.c_str();
  plVardoLog(this->Driver, DEBUG,
             "Set " << keyword << " to " << arg << "\n");
  return true;
}

const char* plVardoHandlerCommand::ValueOrDefinition(unsigned slot,
                                                     const char* var) const
{
  const char* value = this->KeywordValues[slot];
  return value && *value ? value : this->Makefile->GetDefinition(var);
}

// Unlike in ValueOrDefinition, an empty value given for the slot counts as given and does not fall
// back to the variable.
std::string plVardoHandlerCommand::DirectoryFrom(unsigned slot,
                                                 const char* var) const
{
  const char* value = this->KeywordValues[slot];
  if (!value) {
    value = this->Makefile->GetDefinition(var);
  }
  return value ? plsys::SystemTools::CollapseFullPath(value) : std::string();
}

bool plVardoHandlerCommand::InitialPass(std::vector<std::string> const& args,
                                        plExecutionStatus&)
{
  // Sized by KeywordCount, not by the table, so a subclass that adds keywords must raise
  // KeywordCount to cover its highest slot.
  this->KeywordValues.assign(this->KeywordCount, nullptr);
  this->ParseState = StateNone;
  for (std::string const& arg : args) {
    if (!this->CheckArgumentKeyword(arg) && !this->CheckArgumentValue(arg)) {
      this->SetError(("called with unknown argument \"" + arg + "\".").c_str());
      return false;
    }
    if (this->ParseState == StateError) {
      return false;
    }
  }

  if (const char* ctype =
        this->Makefile->GetDefinition("VARDO_CONFIGURATION_TYPE")) {
    this->Driver->SetConfigType(ctype);
  }

  plVardoLog(this->Driver, DEBUG, "Initialize handler\n");
  plVardoGenericHandler* handler = this->InitializeHandler();
  if (!handler) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot instantiate test handler " << this->GetName() << "\n");
    return false;
  }
  handler->SetAppendXML(this->AppendMode);
  handler->PopulateCustomVectors(this->Makefile);
  this->SetBuildDirectory();
  this->SetSourceDirectory();
  this->SetSubmitIndex(handler);

  int result = -1;
  // The returned flag can be ignored because result is -1 when the directory cannot be entered.
  // RETURN_VALUE then receives "-1" and the command itself still succeeds.
  this->RunInBuildDirectory(handler, result);
  const char* returnVariable = this->KeywordValues[KeywordReturnValue];
  if (returnVariable && *returnVariable) {
    this->Makefile->AddDefinition(returnVariable,
                                  std::to_string(result).c_str());
  }
  return true;
}

void plVardoHandlerCommand::SetBuildDirectory()
{
  const char* value = this->KeywordValues[KeywordBuild];
  if (!value) {
    value = this->Makefile->GetDefinition("VARDO_BINARY_DIRECTORY");
    if (!value) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "VARDO_BINARY_DIRECTORY not set\n");
      return;
    }
  }
  this->Driver->SetVardoConfiguration(
    "BuildDirectory", plsys::SystemTools::CollapseFullPath(value).c_str());
}

void plVardoHandlerCommand::SetSourceDirectory()
{
  const char* value = this->KeywordValues[KeywordSource];
  if (value) {
    plVardoLog(this->Driver, DEBUG,
               "Set source directory to: " << value << "\n");
  } else {
    value = this->Makefile->GetSafeDefinition("VARDO_SOURCE_DIRECTORY");
  }
  this->Driver->SetVardoConfiguration(
    "SourceDirectory", plsys::SystemTools::CollapseFullPath(value).c_str());
}

void plVardoHandlerCommand::SetSubmitIndex(plVardoGenericHandler* handler)
{
  const char* value = this->KeywordValues[KeywordSubmitIndex];
  if (!value) {
    return;
  }
  // An old server makes the index go unused with an error message, but the step still runs.
  if (this->Driver->GetTolvaVersion() <= 1) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Tolva before version 2.0 does not support collecting "
               "submissions."
                 << std::endl
                 << "Please upgrade the server to Tolva 2 or higher, or do "
                    "not use SUBMIT_INDEX."
                 << std::endl);
    return;
  }
  handler->SetSubmitIndex(atoi(value));
}

bool plVardoHandlerCommand::RunInBuildDirectory(
  plVardoGenericHandler* handler, int& result)
{
  plVardoWorkingDirectory back;
  std::string dir = this->Driver->GetVardoConfiguration("BuildDirectory");
  // A step run elsewhere would write its files into the wrong tree.
  if (plsys::SystemTools::ChangeDirectory(dir.c_str()) != 0) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot change into the build directory: " << dir << "\n");
    result = -1;
    return false;
  }
  // Without vardo_start there is no dashboard directory: the step keeps
  // its logs in the tree it runs in, not in "/Testing".
  bool borrowed = this->Driver->GetBinaryDir().empty();
  if (borrowed) {
    this->Driver->SetBinaryDir(dir);
  }
  result = handler->ProcessHandler();
  // Emptying it again lets the next step without vardo_start borrow its own build directory
  // instead of keeping this one.
  if (borrowed) {
    this->Driver->SetBinaryDir(std::string());
  }
  return true;
}
