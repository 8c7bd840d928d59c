/*
 * Sets up the driver and finds its parts, models and handlers by name. The constructor gives the
 * settings their defaults, fills the part table and its name map, then creates the handlers and
 * gives each a pointer to the driver. SetTest enables parts through GetPartFromName.
 * ExecuteHandler goes through GetInitializedHandler, so a handler is initialized before each such
 * run.
 */
#include "Vardo/plVardo.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "Vardo/plVardoBuildAndTestHandler.h"
#include "Vardo/plVardoBuildHandler.h"
#include "Vardo/plVardoConfigureHandler.h"
#include "Vardo/plVardoCoverageHandler.h"
#include "Vardo/plVardoMemCheckHandler.h"
#include "Vardo/plVardoScriptHandler.h"
#include "Vardo/plVardoSubmitHandler.h"
#include "Vardo/plVardoTestHandler.h"
#include "Vardo/plVardoUpdateHandler.h"

#include "ostra/SystemTools.h"

#include <iostream>

namespace {

// ORDER PARTS: one name per part.
const char* const PartNames[plVardo::PartCount] = {
  "Start", "Update",   "Configure", "Build", "Test",
  "Coverage", "MemCheck", "Submit", "Notes", "ExtraFiles"
};

} // namespace

plVardo::plVardo()
  : NextDayStopTime(false)
  , Verbose(false)
  , ExtraVerbose(false)
  , ProduceXML(false)
  , LabelSummary(true)
  , UseHTTP10(false)
  , PrintLabels(false)
  , Failover(false)
  , BatchJobs(false)
  , ForceNewVardoProcess(false)
  , ScriptMode(false)
  , ComputedCompressTestOutput(false)
  , ShowOnly(false)
  , TomorrowTag(false)
  , TestModel(EXPERIMENTAL)
  , TimeOut(0)
  , GlobalTimeout(0)
  , LastStopTimeout(24 * 60 * 60)
  , MaxTestNameWidth(30)
  , ParallelLevel(1)
  , InteractiveDebugMode(true)
  , CompressXMLFiles(false)
  , CompressTestOutput(true)
  , StreamOut(nullptr)
  , StreamErr(nullptr)
  , SuppressUpdatingVardoConfiguration(false)
  , Debug(false)
  , ShowLineNumbers(false)
  , Quiet(false)
  , TolvaVersion(1)
  , SubmitIndex(0)
  , OutputLogFileLastTag(-1)
  , OutputTestOutputOnTestFailure(
      plsys::SystemTools::GetEnv("VARDO_OUTPUT_ON_FAILURE") != nullptr)
  , Clock(nullptr)
{
  this->InitStreams();
  // Parts keeps the name as spelled, PartMap its lower-case form, which GetPartFromName looks up:
  // "MemCheck" is found under "memcheck".
  for (int p = PartStart; p != PartCount; ++p) {
    this->Parts[p].SetName(PartNames[p]);
    this->PartMap[plsys::SystemTools::LowerCase(PartNames[p])] =
      static_cast<Part>(p);
  }
  this->TestingHandlers["build"].reset(new plVardoBuildHandler);
  this->TestingHandlers["buildtest"].reset(new plVardoBuildAndTestHandler);
  this->TestingHandlers["coverage"].reset(new plVardoCoverageHandler);
  this->TestingHandlers["script"].reset(new plVardoScriptHandler);
  this->TestingHandlers["test"].reset(new plVardoTestHandler);
  this->TestingHandlers["update"].reset(new plVardoUpdateHandler);
  this->TestingHandlers["configure"].reset(new plVardoConfigureHandler);
  this->TestingHandlers["memcheck"].reset(new plVardoMemCheckHandler);
  this->TestingHandlers["submit"].reset(new plVardoSubmitHandler);
  // Handlers learn their driver here, so a new one has to be registered before this loop.
  for (auto& handler : this->TestingHandlers) {
    handler.second->SetVardoInstance(this);
  }
  plSystemTools::EnableVSConsoleOutput();
}

plVardo::~plVardo()
{
  // Members are destroyed in reverse order of declaration, so the configuration, the parts and the
  // log file would go before the handlers. Ending the handlers here lets their destructors still
  // use the driver, and the log file is closed after them.
  for (auto& handler : this->TestingHandlers) {
    handler.second.reset();
  }
  this->SetOutputLogFileName(nullptr);
}

void plVardo::SetParallelLevel(int level)
{
  this->ParallelLevel = level < 1 ? 1 : level;
}

plVardo::Part plVardo::GetPartFromName(const char* name)
{
  auto it = this->PartMap.find(plsys::SystemTools::LowerCase(name));
  return it == this->PartMap.end() ? PartCount : it->second;
}

bool plVardo::SetTest(const char* ttype, bool report)
{
  if (plsys::SystemTools::LowerCase(ttype) == "all") {
    for (PartInfo& part : this->Parts) {
      part.Enable();
    }
    return true;
  }
  // PartCount is one past the end of Parts, so it has to be ruled out before indexing.
  Part p = this->GetPartFromName(ttype);
  if (p != PartCount) {
    this->Parts[p].Enable();
    return true;
  }
  if (report) {
    plVardoLog(this, ERROR_MESSAGE,
               "Don't know about test \"" << ttype << "\" yet..."
                                          << std::endl);
  }
  return false;
}

void plVardo::AddSubmitFile(Part part, const char* name)
{
  // The part indexes the array unchecked, so a failed GetPartFromName result must not be passed
  // on.
  this->Parts[part].SubmitFiles.push_back(name);
}

void plVardo::SetTestModel(int model)
{
  this->InteractiveDebugMode = false;
  this->TestModel = model;
}

std::string plVardo::GetTestModelString()
{
  // A track hides the model's name but leaves TestModel as it is. Without one, a model value
  // outside the enum reads as "Experimental".
  if (!this->SpecificTrack.empty()) {
    return this->SpecificTrack;
  }
  switch (this->TestModel) {
    case NIGHTLY:
      return "Nightly";
    case CONTINUOUS:
      return "Continuous";
    default:
      return "Experimental";
  }
}

int plVardo::GetTestModelFromString(const char* str)
{
  if (!str) {
    return EXPERIMENTAL;
  }
  std::string rstr = plsys::SystemTools::LowerCase(str);
  // Only the first four letters count: "Continuous" and "CONT" both match, while "con" is too
  // short and falls through to EXPERIMENTAL.
  if (rstr.compare(0, 4, "cont") == 0) {
    return CONTINUOUS;
  }
  if (rstr.compare(0, 4, "nigh") == 0) {
    return NIGHTLY;
  }
  return EXPERIMENTAL;
}

const char* plVardo::GetSpecificTrack()
{
  // The pointer leads into SpecificTrack, so it must not be used after the next SetSpecificTrack.
  return this->SpecificTrack.empty() ? nullptr : this->SpecificTrack.c_str();
}

void plVardo::SetSpecificTrack(const char* track)
{
  // Null and the empty string both clear the track.
  this->SpecificTrack = track ? track : "";
}

plVardoGenericHandler* plVardo::GetHandler(const char* handler)
{
  // Unlike part names, handler names are matched exactly: "test" is found, "Test" gives null.
  auto it = this->TestingHandlers.find(handler);
  return it == this->TestingHandlers.end() ? nullptr : it->second.get();
}

plVardoGenericHandler* plVardo::GetInitializedHandler(const char* handler)
{
  plVardoGenericHandler* h = this->GetHandler(handler);
  if (h) {
    h->Initialize();
  }
  return h;
}

int plVardo::ExecuteHandler(const char* handler)
{
  plVardoGenericHandler* h = this->GetInitializedHandler(handler);
  return h ? h->ProcessHandler() : -1;
}
