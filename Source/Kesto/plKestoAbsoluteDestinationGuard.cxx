#include "Kesto/plKestoAbsoluteDestinationGuard.h"

#include "Kesto/plKestoLog.h"
#include "Language/plMakefile.h"
#include "Language/plVariableWatch.h"
#include "System/plSystemTools.h"

#include <vector>

namespace {

const char ListName[] = "KESTO_ABSOLUTE_DESTINATION_FILES";

std::vector<std::string> Items(const char* value)
{
  std::vector<std::string> items;
  if (value) {
    plSystemTools::ExpandListArgument(value, items);
  }
  return items;
}

} // namespace

plKestoAbsoluteDestinationGuard::plKestoAbsoluteDestinationGuard(
  plMakefile* mf, plKestoLog* log)
  : Watches(mf->GetVariableWatch())
  , Log(log)
  , Known(Items(mf->GetDefinition(ListName)).size())
{
  if (this->Watches) {
    this->Watches->AddWatch(ListName, &Watch, this);
  }
}

plKestoAbsoluteDestinationGuard::~plKestoAbsoluteDestinationGuard()
{
  if (this->Watches) {
    this->Watches->RemoveWatch(ListName, &Watch, this);
  }
}

void plKestoAbsoluteDestinationGuard::Watch(const std::string&, int access,
                                            void* self, const char* newValue,
                                            const plMakefile*)
{
  if (access == plVariableWatch::MODIFIED_ACCESS ||
      access == plVariableWatch::REMOVED_ACCESS) {
    static_cast<plKestoAbsoluteDestinationGuard*>(self)->Changed(newValue);
  }
}

void plKestoAbsoluteDestinationGuard::Changed(const char* value)
{
  std::vector<std::string> items = Items(value);
  std::size_t known = this->Known;
  this->Known = items.size();
  if (items.size() <= known) {
    return;
  }
  plKesto_Log(this->Log, plKestoLog::MSG_ERROR,
              "Cannot stage " << items[known]
                << ": its absolute destination is outside the staging "
                   "tree; set KESTO_SET_DESTDIR to ON to package it");
  plSystemTools::SetFatalErrorFlag();
}
