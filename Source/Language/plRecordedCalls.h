#ifndef plRecordedCalls_h
#define plRecordedCalls_h

#include "Language/plListFileCache.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class plMakefile;

// The calls an open block recorded, kept as runs of the shared, unchanging
// storage they were parsed into, so that a block nested in others is held
// once however deep it lies and copying a body costs its runs only.  A call
// made on the fly (a macro's body with its arguments put in) is copied.
class plRecordedCalls
{
public:
  typedef std::shared_ptr<const std::vector<plListFileFunction>> Storage;

  // Appends the call: shared when it lies in storage (null: none), copied
  // otherwise.
  void Append(const plListFileFunction& call, Storage const* storage);

  bool Empty() const { return this->Runs.empty(); }
  // Only when not empty.
  const plListFileFunction& Front() const;

  // Calls visit with each call in order until it answers false; false
  // then.  While a call is visited, mf knows the storage it lies in, so
  // that the blocks it opens share what they record (see
  // plMakefile::FindSharedCalls).
  bool ForEach(plMakefile& mf,
               std::function<bool(const plListFileFunction&)> const& visit)
    const;

private:
  struct Run
  {
    Storage Calls;
    std::size_t Begin;
    std::size_t End;
  };
  // A run's storage is shared; only the copies of the last run may grow,
  // and only while no other holder sees them.
  std::vector<Run> Runs;
  std::shared_ptr<std::vector<plListFileFunction>> Copies;
};

#endif
