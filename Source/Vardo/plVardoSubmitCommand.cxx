/*
 * Turns the arguments of vardo_submit and the script's drop-site variables into a configured
 * submit handler. The keyword check sets ParseState, and the value check files each following
 * argument according to that state. InitializeHandler then uses what was collected: it copies the
 * site settings to the driver, adds notes and extra files, and passes the chosen parts, files and
 * retry options to the handler. Parsing must therefore be complete before InitializeHandler runs.
 */
#include "Vardo/plVardoSubmitCommand.h"

#include "Driver/plimo.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoSubmitHandler.h"

#include "ostra/SystemTools.h"

#include <vector>

const char* plVardoSubmitCommand::GetFullDocumentation()
{
  return "  vardo_submit([PARTS ...] [FILES ...] [RETRY_COUNT count]"
         "                [RETRY_DELAY delay][RETURN_VALUE res])\n"
         "By default all available parts are submitted if no PARTS or FILES "
         "are specified.  The PARTS option lists a subset of parts to be "
         "submitted.  Valid part names are:\n"
         "  Start      = nothing\n"
         "  Update     = vardo_update results, in Update.xml\n"
         "  Configure  = vardo_configure results, in Configure.xml\n"
         "  Build      = vardo_build results, in Build.xml\n"
         "  Test       = vardo_test results, in Test.xml\n"
         "  Coverage   = vardo_coverage results, in Coverage.xml\n"
         "  MemCheck   = vardo_memcheck results, in DynamicAnalysis.xml\n"
         "  Notes      = Files listed by VARDO_NOTES_FILES, in Notes.xml\n"
         "  ExtraFiles = Files listed by VARDO_EXTRA_SUBMIT_FILES\n"
         "  Submit     = nothing\n"
         "The FILES option explicitly lists specific files to be submitted.  "
         "Each individual file must exist at the time of the call.\n"
         "The RETRY_DELAY option specifies how long in seconds to wait after "
         "a timed-out submission before attempting to re-submit.\n"
         "The RETRY_COUNT option specifies how many times to retry a "
         "timed-out submission.\n";
}

bool plVardoSubmitCommand::CheckArgumentKeyword(std::string const& arg)
{
  if (arg == "PARTS") {
    this->ParseState = StateParts;
    // Remembered apart from the set, so that PARTS with no names after it still differs from no
    // PARTS at all.
    this->PartsGiven = true;
    return true;
  }
  if (arg == "FILES") {
    this->ParseState = StateFiles;
    this->FilesGiven = true;
    return true;
  }
  if (arg == "RETRY_COUNT") {
    this->ParseState = StateRetryCount;
    return true;
  }
  if (arg == "RETRY_DELAY") {
    this->ParseState = StateRetryDelay;
    return true;
  }
  // A plain switch without a value. ParseState is left alone, so names after it still belong to
  // the list that was being read.
  if (arg == "INTERNAL_TEST_CHECKSUM") {
    this->ChecksumTestMode = true;
    return true;
  }
  // Keywords not known here are left to the base class.
  return this->plVardoHandlerCommand::CheckArgumentKeyword(arg);
}

// Returns true for a bad part or file as well: the argument was recognised, and the problem is
// reported through the fatal message and StateError.
bool plVardoSubmitCommand::CheckArgumentValue(std::string const& arg)
{
  switch (this->ParseState) {
    case StateParts: {
      plVardo::Part p = this->Driver->GetPartFromName(arg.c_str());
      if (p == plVardo::PartCount) {
        this->Makefile->IssueMessage(plimo::FATAL_ERROR,
                                     "Part name \"" + arg + "\" is invalid.");
        // Leaves the list state, so later values go to the base class instead of being checked as
        // further part names.
        this->ParseState = StateError;
      } else {
        // Being a set, it takes a part named twice only once.
        this->PartSet.insert(p);
      }
      return true;
    }
    case StateFiles:
      if (plsys::SystemTools::FileExists(arg.c_str())) {
        // The step runs in the build directory: keep the file checked here.
        this->FileSet.insert(plsys::SystemTools::CollapseFullPath(arg.c_str()));
      } else {
        this->Makefile->IssueMessage(plimo::FATAL_ERROR,
                                     "File \"" + arg +
                                       "\" does not exist. Cannot submit "
                                       "a non-existent file.");
        this->ParseState = StateError;
      }
      return true;
    case StateRetryCount:
      // Kept as text without a number check. The state lasts until the next keyword, so of two
      // values the later one stays.
      this->RetryCountText = arg;
      return true;
    case StateRetryDelay:
      this->RetryDelayText = arg;
      return true;
    default:
      return this->plVardoHandlerCommand::CheckArgumentValue(arg);
  }
}

// Copies the site variables into the driver's configuration, which has to happen before anything
// is submitted. The method defaults to http.
void plVardoSubmitCommand::SetDropSite()
{
  plMakefile* mf = this->Makefile;
  const char* method = mf->GetDefinition("VARDO_DROP_METHOD");
  bool rindle = mf->IsOn("VARDO_DROP_SITE_RINDLE");
  this->Driver->SetVardoConfiguration("DropMethod", method ? method : "http");
  this->Driver->SetVardoConfiguration("DropSite",
                                      mf->GetDefinition("VARDO_DROP_SITE"));
  this->Driver->SetVardoConfiguration(
    "DropLocation", mf->GetDefinition("VARDO_DROP_LOCATION"));
  this->Driver->SetVardoConfiguration("IsRindle", rindle ? "TRUE" : "FALSE");
  // The trigger site is set only for a server that is not marked as Rindle.
  if (!rindle) {
    this->Driver->SetVardoConfiguration(
      "TriggerSite", mf->GetDefinition("VARDO_TRIGGER_SITE"));
  }
  // Each row pairs a configuration key with the script variable it is read from; a further plain
  // copy needs only a new row.
  static const char* const Copied[][2] = {
    { "CurlOptions", "VARDO_CURL_OPTIONS" },
    { "DropSiteUser", "VARDO_DROP_SITE_USER" },
    { "DropSitePassword", "VARDO_DROP_SITE_PASSWORD" },
    { "ScpCommand", "VARDO_SCP_COMMAND" },
  };
  for (const auto& c : Copied) {
    this->Driver->SetVardoConfigurationFromPlimoVariable(mf, c[0], c[1]);
  }
}

plVardoGenericHandler* plVardoSubmitCommand::InitializeHandler()
{
  this->SetDropSite();
  if (const char* notes = this->Makefile->GetDefinition("VARDO_NOTES_FILES")) {
    std::vector<std::string> files;
    plSystemTools::ExpandListArgument(notes, files);
    this->Driver->GenerateNotesFile(files);
  }
  // Handled before the submit handler is requested; a failure returns null, so no handler is set
  // up.
  if (const char* extra =
        this->Makefile->GetDefinition("VARDO_EXTRA_SUBMIT_FILES")) {
    std::vector<std::string> files;
    plSystemTools::ExpandListArgument(extra, files);
    if (!this->Driver->SubmitExtraFiles(files)) {
      this->SetError("problem submitting extra files.");
      return nullptr;
    }
  }

  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("submit");
  if (!handler) {
    this->SetError("internal Vardo error. Cannot instantiate submit handler");
    return nullptr;
  }
  // The cast has no run-time check: it relies on the handler registered as "submit" being a
  // plVardoSubmitHandler.
  plVardoSubmitHandler* submit = static_cast<plVardoSubmitHandler*>(handler);
  // FILES alone means no parts, so the selection is emptied first. PARTS must be applied
  // afterwards: with FILES a.xml PARTS Build, the parts go from none to Build, and the other order
  // would lose Build. With neither keyword, the handler's own selection is left as it is.
  if (this->FilesGiven) {
    submit->SelectParts(std::set<plVardo::Part>());
    submit->SelectFiles(this->FileSet);
  }
  if (this->PartsGiven) {
    submit->SelectParts(this->PartSet);
  }
  handler->SetOption("RetryDelay", this->RetryDelayText.c_str());
  handler->SetOption("RetryCount", this->RetryCountText.c_str());
  handler->SetOption("InternalTest", this->ChecksumTestMode ? "ON" : "OFF");
  return handler;
}
