#ifndef plBlockRecorder_h
#define plBlockRecorder_h

#include "Language/plListFileCache.h"
#include "Language/plRecordedCalls.h"

class plMakefile;

// The recording loop of the block commands (foreach, while, function,
// macro): keeps the calls of an open block up to its matching closing call.
// A block of the same kind opened inside it is recorded whole, its closing
// call included.
class plBlockRecorder
{
public:
  // The names are compared in any case; both must outlive the recorder.
  plBlockRecorder(const char* openName, const char* closeName)
    : OpenName(openName)
    , CloseName(closeName)
    , NestingDepth(0)
  {
  }

  // True when the call was recorded; false, recording nothing, for the
  // call that closes the block.  A call run from shared storage in mf is
  // shared, not copied.
  bool Record(const plListFileFunction& lff, plMakefile& mf);

  plRecordedCalls const& GetCalls() const { return this->Calls; }

private:
  const char* OpenName;
  const char* CloseName;
  plRecordedCalls Calls;
  unsigned int NestingDepth; // blocks of the same kind open inside this one
};

#endif
