/*
 * Holds what the step handlers share: a map of options for the current run, a second map that
 * outlives the run, and the opening of result and log files through the driver. Initialize refills
 * the first map from the second, so a value stored by SetOption alone is gone after it. The
 * constructor leaves Driver null, and the file and configuration methods need it, so
 * SetVardoInstance has to be called before them.
 */
#include "Vardo/plVardoGenericHandler.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

plVardoGenericHandler::plVardoGenericHandler()
  : AppendMode(false)
  , VerboseOutput(false)
  , Driver(nullptr)
  , SubmitIndex(0)
{
}

plVardoGenericHandler::~plVardoGenericHandler() = default;

int plVardoGenericHandler::ProcessCommandLineArguments(
  const std::string&, size_t&, const std::vector<std::string>&)
{
  return 1;
}

void plVardoGenericHandler::Initialize()
{
  // VerboseOutput, Driver and SubmitIndex are left as they are, so a handler that runs again keeps
  // its index.
  this->AppendMode = false;
  this->Options = this->PersistentOptions;
}

namespace {

void SetIn(std::map<std::string, std::string>& map, const char* op,
           const char* value)
{
  // An absent key is how GetOption tells an unset option, so null erases; an empty string is
  // stored and still counts as set.
  if (!value) {
    map.erase(op);
  } else {
    map[op] = value;
  }
}

} // namespace

void plVardoGenericHandler::SetOption(const char* op, const char* value)
{
  if (op) {
    // A null value here hides a persistent option only until the next Initialize copies it back.
    SetIn(this->Options, op, value);
  }
}

void plVardoGenericHandler::SetPersistentOption(const char* op,
                                                const char* value)
{
  if (op) {
    // Both maps change together: the value acts in the current run at once, and a removed option
    // does not return with Initialize.
    SetIn(this->Options, op, value);
    SetIn(this->PersistentOptions, op, value);
  }
}

const char* plVardoGenericHandler::GetOption(const char* op)
{
  auto it = this->Options.find(op);
  return it == this->Options.end() ? nullptr : it->second.c_str();
}

bool plVardoGenericHandler::StartResultingXML(plVardo::Part part,
                                              const char* name,
                                              plGeneratedFileStream& xofs)
{
  if (!name) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create resulting XML file without providing the name"
                 << std::endl);
    return false;
  }
  std::ostringstream ostr;
  ostr << name;
  // Index 0 adds nothing: the name "Test" gives Test.xml, and with index 2 it gives Test_2.xml.
  if (this->SubmitIndex > 0) {
    ostr << "_" << this->SubmitIndex;
  }
  ostr << ".xml";
  // The tag is the directory of the file, so it is checked before anything is opened.
  if (this->Driver->GetCurrentTag().empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Current Tag empty, this may mean NightlyStartTime / "
               "VARDO_NIGHTLY_START_TIME was not set correctly. Or "
               "maybe you forgot to call vardo_start() before calling "
               "vardo_configure()."
                 << std::endl);
    plSystemTools::SetFatalErrorFlag();
    return false;
  }
  if (!this->Driver->OpenOutputFile(this->Driver->GetCurrentTag(), ostr.str(),
                                    xofs, true)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create resulting XML file: " << ostr.str()
                                                    << std::endl);
    return false;
  }
  // Reached only after the file was opened, so a name that could not be created never enters the
  // submit list.
  this->Driver->AddSubmitFile(part, ostr.str().c_str());
  return true;
}

bool plVardoGenericHandler::StartLogFile(const char* name,
                                         plGeneratedFileStream& xofs)
{
  if (!name) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create log file without providing the name"
                 << std::endl);
    return false;
  }
  std::ostringstream ostr;
  ostr << "Last" << name;
  if (this->SubmitIndex > 0) {
    ostr << "_" << this->SubmitIndex;
  }
  // A log can do without a tag: "Test" with index 2 and tag T gives LastTest_2_T.log, and without
  // a tag LastTest_2.log.
  if (!this->Driver->GetCurrentTag().empty()) {
    ostr << "_" << this->Driver->GetCurrentTag();
  }
  ostr << ".log";
  if (!this->Driver->OpenOutputFile("Temporary", ostr.str(), xofs)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create log file: " << ostr.str() << std::endl);
    return false;
  }
  return true;
}

std::string plVardoGenericHandler::GetRequiredConfiguration(const char* key,
                                                            const char* blanks)
{
  std::string value = this->Driver->GetVardoConfiguration(key);
  if (value.empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot find " << key << blanks
                              << "key in the TolvaConfiguration.tcl"
                              << std::endl);
  }
  // The message does not stop the caller, which has to test for the empty value itself.
  return value;
}
