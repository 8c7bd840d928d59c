#include "Commands/plBlockRecorder.h"

#include "ostra/SystemTools.h"

bool plBlockRecorder::Record(const plListFileFunction& lff)
{
  if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), this->OpenName)) {
    ++this->NestingDepth;
  } else if (!plsys::SystemTools::Strucmp(lff.Name.c_str(),
                                          this->CloseName)) {
    if (this->NestingDepth == 0) {
      return false;
    }
    --this->NestingDepth;
  }
  this->Calls.push_back(lff);
  return true;
}
