/*
 * Records a block's calls one by one, using a depth count to tell an inner closing call from the
 * one that ends the block.
 */
#include "Commands/plBlockRecorder.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"

bool plBlockRecorder::Record(const plListFileFunction& lff, plMakefile& mf)
{
  if (!plsys::SystemTools::Strucmp(lff.Name.c_str(), this->OpenName)) {
    ++this->NestingDepth;
  } else if (!plsys::SystemTools::Strucmp(lff.Name.c_str(),
                                          this->CloseName)) {
    // Tested before the decrement, so the unsigned depth cannot wrap. With one inner foreach the
    // depth goes 0, 1, 0, and the second endforeach ends the block.
    if (this->NestingDepth == 0) {
      return false;
    }
    --this->NestingDepth;
  }
  this->Calls.Append(lff, mf.FindSharedCalls(lff));
  return true;
}
