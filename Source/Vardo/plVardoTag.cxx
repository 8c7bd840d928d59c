#include "Vardo/plVardo.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "Vardo/plVardoStartCommand.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <curl/curl.h>

namespace {

const time_t Day = 24 * 60 * 60;

// Seconds of the clock time on the UTC date of now; -1 when the text is
// not a time the date parser knows.
time_t NightlySeconds(const std::string& str, time_t now)
{
  struct tm* t = gmtime(&now);
  char buf[1024];
  snprintf(buf, sizeof(buf), "%d%02d%02d %s", t->tm_year + 1900,
           t->tm_mon + 1, t->tm_mday, str.c_str());
  return curl_getdate(buf, nullptr);
}

std::string FormatTag(const struct tm& t)
{
  char datestring[100];
  snprintf(datestring, sizeof(datestring), "%04d%02d%02d-%02d%02d",
           t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
  return datestring;
}

} // namespace

time_t plVardo::Now() const
{
  return this->Clock ? this->Clock() : time(nullptr);
}

std::string plVardo::CleanString(const std::string& str)
{
  std::string::size_type spos = str.find_first_not_of(" \n\t\r");
  std::string::size_type epos = str.find_last_not_of(" \n\t\r");
  if (spos == std::string::npos) {
    return std::string();
  }
  return str.substr(spos, epos - spos + 1);
}

std::string plVardo::CurrentTime()
{
  time_t currenttime = this->Now();
  struct tm* t = localtime(&currenttime);
  char current_time[1024];
  current_time[0] = 0;
  strftime(current_time, 1000, "%b %d %H:%M %Z", t);
  std::string text = plXMLSafe(CleanString(current_time)).str();
  plVardoLog(this, DEBUG, "   Current_Time: " << text << std::endl);
  return text;
}

struct tm plVardo::GetNightlyTime(std::string str, bool tomorrowtag)
{
  plVardoLog(this, OUTPUT,
             "Determine Nightly Start Time" << std::endl
                                            << "   Specified time: " << str
                                            << std::endl);
  time_t ntime = NightlySeconds(str, this->Now());
  plVardoLog(this, DEBUG, "   Get curl time: " << ntime << std::endl);
  time_t tctime = this->Now();
  plVardoLog(this, DEBUG,
             "   Get the current time: " << tctime << std::endl
                                         << "Seconds: " << tctime
                                         << std::endl);
  while (ntime > tctime) {
    ntime -= Day;
    plVardoLog(this, DEBUG,
               "Pick yesterday" << std::endl
                                << "   Future time, subtract day: " << ntime
                                << std::endl);
  }
  while (tctime > ntime + Day) {
    ntime += Day;
    plVardoLog(this, DEBUG,
               "   Past time, add day: " << ntime << std::endl);
  }
  plVardoLog(this, DEBUG,
             "nightlySeconds: " << ntime << std::endl
                                << "   Current time: " << tctime
                                << " Nightly time: " << ntime << std::endl);
  if (tomorrowtag) {
    plVardoLog(this, OUTPUT, "   Use future tag, Add a day" << std::endl);
    ntime += Day;
  }
  return *gmtime(&ntime);
}

void plVardo::RunScratchCustomFiles()
{
  // Declared in this order so that they go in the reverse one.
  plimo cm;
  cm.AddPlimoPaths();
  plGlobalGenerator gg;
  gg.SetPlimoInstance(&cm);
  std::unique_ptr<plLocalGenerator> lg(gg.CreateLocalGenerator());
  this->ReadCustomConfigurationFileTree(this->BinaryDir.c_str(),
                                        lg->GetMakefile());
}

bool plVardo::MakeTestingDirectory(const std::string& testingDir)
{
  if (plsys::SystemTools::FileExists(testingDir.c_str())) {
    if (!plsys::SystemTools::FileIsDirectory(testingDir.c_str())) {
      plVardoLog(this, ERROR_MESSAGE,
                 "File " << testingDir
                         << " is in the place of the testing directory"
                         << std::endl);
      return false;
    }
  } else if (!plsys::SystemTools::MakeDirectory(testingDir.c_str())) {
    plVardoLog(this, ERROR_MESSAGE,
               "Cannot create directory " << testingDir << std::endl);
    return false;
  }
  return true;
}

bool plVardo::SettleTag(const std::string& testingDir, bool createNewTag,
                        std::string& tag)
{
  std::string tagfile = testingDir + "/TAG";
  plsys::ifstream tfin(tagfile.c_str());
  if (!createNewTag) {
    if (!tfin || !plsys::SystemTools::GetLineFromStream(tfin, tag) ||
        tag.empty()) {
      plVardoLog(this, ERROR_MESSAGE,
                 "Cannot read existing TAG file in " << testingDir
                                                     << std::endl);
      return false;
    }
    plVardoLog(this, OUTPUT,
               "  Use existing tag: " << tag << " - "
                                      << this->GetTestModelString()
                                      << std::endl);
    return true;
  }

  time_t tctime = this->Now();
  if (this->TomorrowTag) {
    tctime += Day;
  }
  struct tm lctime = *gmtime(&tctime);
  if (tfin && plsys::SystemTools::GetLineFromStream(tfin, tag)) {
    int year = 0;
    int mon = 0;
    int day = 0;
    int hour = 0;
    int min = 0;
    sscanf(tag.c_str(), "%04d%02d%02d-%02d%02d", &year, &mon, &day, &hour,
           &min);
    if (year != lctime.tm_year + 1900 || mon != lctime.tm_mon + 1 ||
        day != lctime.tm_mday) {
      tag.clear();
    }
    std::string tagmode;
    if (plsys::SystemTools::GetLineFromStream(tfin, tagmode) &&
        tagmode.size() > 4 && !this->Parts[PartStart].IsEnabled()) {
      this->TestModel = GetTestModelFromString(tagmode.c_str());
    }
  }
  tfin.close();
  return true;
}

int plVardo::Initialize(const char* binaryDir, plVardoStartCommand* command)
{
  if (this->InteractiveDebugMode) {
    plsys::SystemTools::PutEnv("VARDO_INTERACTIVE_DEBUG_MODE=1");
  } else {
    this->BlockTestErrorDiagnostics();
  }
  this->BinaryDir = binaryDir;
  plsys::SystemTools::ConvertToUnixSlashes(this->BinaryDir);
  this->UpdateVardoConfiguration();

  if (this->ProduceXML) {
    plVardoLog(this, OUTPUT,
               "   Site: " << this->GetVardoConfiguration("Site") << std::endl
                           << "   Build name: "
                           << this->GetVardoConfiguration("BuildName")
                           << std::endl);
    plVardoLog(this, DEBUG, "Produce XML is on" << std::endl);
    if (this->TestModel == NIGHTLY) {
      std::string start = this->GetVardoConfiguration("NightlyStartTime");
      if (start.empty()) {
        plVardoLog(this, WARNING,
                   "WARNING: No nightly start time found please set in "
                   "VardoConfig.plimo or TolvaConfig.plimo"
                     << std::endl);
        return 0;
      }
      if (NightlySeconds(start, this->Now()) == -1) {
        plVardoLog(this, ERROR_MESSAGE,
                   "Cannot parse NightlyStartTime: " << start << std::endl);
        return 0;
      }
    }
  }

  this->RunScratchCustomFiles();
  if (!this->ProduceXML) {
    return 1;
  }

  std::string testingDir = this->BinaryDir + "/Testing";
  if (!this->MakeTestingDirectory(testingDir)) {
    return 0;
  }
  bool createNewTag = command ? command->ShouldCreateNewTag() : true;
  std::string tag;
  if (!this->SettleTag(testingDir, createNewTag, tag)) {
    return 0;
  }
  if (createNewTag &&
      (tag.empty() || command || this->Parts[PartStart].IsEnabled())) {
    if (!this->MakeNewTag(testingDir, command != nullptr, tag)) {
      return 0;
    }
  }
  this->CurrentTag = tag;
  return 1;
}

bool plVardo::MakeNewTag(const std::string& testingDir, bool fromCommand,
                         std::string& tag)
{
  plVardoLog(this, DEBUG,
             "TestModel: " << this->GetTestModelString() << std::endl
                           << "TestModel: " << this->TestModel << std::endl);
  time_t tctime = this->Now();
  if (this->TomorrowTag) {
    tctime += Day;
  }
  struct tm lctime = *gmtime(&tctime);
  if (this->TestModel == NIGHTLY) {
    lctime = this->GetNightlyTime(
      this->GetVardoConfiguration("NightlyStartTime"), this->TomorrowTag);
  }
  tag = FormatTag(lctime);
  std::string tagfile = testingDir + "/TAG";
  plsys::ofstream ofs(tagfile.c_str());
  ofs << tag << std::endl << this->GetTestModelString() << std::endl;
  ofs.close();
  if (!ofs) {
    plVardoLog(this, ERROR_MESSAGE,
               "Cannot write TAG file: " << tagfile << std::endl);
    return false;
  }
  if (!fromCommand) {
    plVardoLog(this, OUTPUT,
               "Create new tag: " << tag << " - "
                                  << this->GetTestModelString()
                                  << std::endl);
  }
  return true;
}

bool plVardo::InitializeFromCommand(plVardoStartCommand* command)
{
  std::string src_dir = this->GetVardoConfiguration("SourceDirectory");
  std::string bld_dir = this->GetVardoConfiguration("BuildDirectory");
  this->TolvaVersion = 1;
  for (PartInfo& part : this->Parts) {
    part.SubmitFiles.clear();
  }

  plMakefile* mf = command->GetMakefile();
  std::string fname = src_dir + "/VardoConfig.plimo";
  plsys::SystemTools::ConvertToUnixSlashes(fname);
  if (plsys::SystemTools::FileExists(fname.c_str())) {
    plVardoLog(this, OUTPUT,
               "   Reading vardo configuration file: " << fname
                                                       << std::endl);
    if (!mf->ReadListFile(mf->GetCurrentListFile(), fname.c_str())) {
      command->SetError("Could not find include file: " + fname);
      return false;
    }
  } else {
    plVardoLog(this, WARNING,
               "Cannot locate Vardo configuration: " << fname << std::endl);
  }

  this->SetVardoConfigurationFromPlimoVariable(mf, "NightlyStartTime",
                                               "VARDO_NIGHTLY_START_TIME");
  this->SetVardoConfigurationFromPlimoVariable(mf, "Site", "VARDO_SITE");
  this->SetVardoConfigurationFromPlimoVariable(mf, "BuildName",
                                               "VARDO_BUILD_NAME");
  if (const char* dartVersion =
        mf->GetDefinition("VARDO_TOLVA_SERVER_VERSION")) {
    this->TolvaVersion = atoi(dartVersion);
    if (this->TolvaVersion < 0) {
      plVardoLog(this, ERROR_MESSAGE,
                 "Invalid Tolva server version: "
                   << dartVersion << ". Please specify the version number."
                   << std::endl);
      return false;
    }
  }

  if (!this->Initialize(bld_dir.c_str(), command)) {
    return false;
  }
  plVardoLog(this, OUTPUT,
             "   Use " << this->GetTestModelString() << " tag: "
                       << this->GetCurrentTag() << std::endl);
  return true;
}
