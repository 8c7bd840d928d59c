// The passes of the main form's driver: configure, generate, their
// progress and their messages.
#include "CursesDialog/plCursesMainForm.h"

#include "CursesDialog/plCursesCacheEntryComposite.h"
#include "CursesDialog/plCursesStandardIncludes.h"
#include "CursesDialog/plCursesWidget.h"
#include "Driver/plimo.h"
#include "System/plSystemTools.h"

#include <cstdio>

void plCursesMainForm::BeginPass(const char* status)
{
  move(1, 1);
  this->UpdateStatusBar(status);
  this->PrintKeys(1);
  touchwin(stdscr);
  refresh();
  this->DriverInstance->SetProgressCallback(plCursesMainForm::UpdateProgress,
                                            this);
}

// Shows the pass's messages, if any, and rebuilds the rows unless the
// driver returned -2.
int plCursesMainForm::FinishPass(int retVal, const char* quietTitle)
{
  this->DriverInstance->SetProgressCallback(nullptr, nullptr);
  keypad(stdscr, TRUE);
  if (retVal != 0 || !this->PassMessages.empty()) {
    bool errors = plSystemTools::GetErrorFlag();
    if (errors) {
      this->CanGenerate = false;
    }
    plSystemTools::ResetErrorFlags();
    this->ShowMessages(this->PassMessages,
                       errors ? "Errors occurred during the last pass."
                              : quietTitle);
    if (retVal == -2) {
      return -2;
    }
    this->RenderWholeScreen();
  }
  this->InitializeUI();
  this->RenderWholeScreen();
  return 0;
}

int plCursesMainForm::Configure(int noconfigure)
{
  this->BeginPass("Configuring, please wait...");
  // The cache is saved and configured under the lock; Generate lets it go.
  this->DriverInstance->LockBuildTree(false);
  this->FillCacheManagerFromUI();
  this->DriverInstance->GetCacheManager()->SaveCache(
    this->DriverInstance->GetHomeOutputDirectory());
  this->LoadCache();

  this->PassMessages.clear();
  this->CanGenerate = true;
  int retVal = 0;
  if (noconfigure) {
    retVal = this->DriverInstance->DoPreConfigureChecks();
    this->CanGenerate = false;
    this->DriverInstance->UnlockBuildTree();
    if (retVal > 0) {
      retVal = 0;
    }
  } else {
    retVal = this->DriverInstance->Configure();
  }
  return this->FinishPass(retVal, "Plimo produced the following output.");
}

int plCursesMainForm::Generate()
{
  this->BeginPass("Generating, please wait...");
  this->PassMessages.clear();
  int retVal = this->DriverInstance->Generate();
  return this->FinishPass(retVal, "Messages during last pass.");
}

void plCursesMainForm::UpdateProgress(const char* msg, float prog,
                                      void* clientData)
{
  plCursesMainForm* cm = static_cast<plCursesMainForm*>(clientData);
  if (!cm) {
    return;
  }
  std::string text = msg ? msg : "";
  if (prog >= 0) {
    char tmp[1024];
    snprintf(tmp, sizeof(tmp), "%s %i%%", text.c_str(),
             static_cast<int>(100 * prog));
    text = tmp;
  }
  cm->UpdateStatusBar(text.c_str());
  cm->PrintKeys(1);
  move(1, 1);
  touchwin(stdscr);
  refresh();
}

void plCursesMainForm::FillCacheManagerFromUI()
{
  plCacheManager* cache = this->DriverInstance->GetCacheManager();
  for (auto& row : this->EntryRows) {
    plCacheManager::CacheIterator it =
      cache->GetCacheIterator(row->GetValue().c_str());
    if (it.IsAtEnd() || !row->GetEntry()) {
      continue;
    }
    std::string oldValue;
    std::string newValue;
    this->FixValue(it.GetType(), it.GetValue(), oldValue);
    this->FixValue(it.GetType(), row->GetEntry()->GetValue(), newValue);
    if (oldValue != newValue) {
      it.SetProperty("MODIFIED", true);
      it.SetValue(newValue.c_str());
    }
  }
}

void plCursesMainForm::FixValue(plCacheManager::CacheEntryType type,
                                const std::string& in, std::string& out) const
{
  out = in.substr(0, in.find_last_not_of(' ') + 1);
  if (type == plCacheManager::PATH || type == plCacheManager::FILEPATH) {
    plsys::SystemTools::ConvertToUnixSlashes(out);
  }
  if (type == plCacheManager::BOOL) {
    out = plSystemTools::IsOff(out.c_str()) ? "OFF" : "ON";
  }
}

void plCursesMainForm::AddError(const char* message, const char*)
{
  this->PassMessages.push_back(message);
}
