#include "Language/plRecordedCalls.h"

#include "Language/plMakefile.h"

void plRecordedCalls::Append(const plListFileFunction& call,
                             Storage const* storage)
{
  if (storage) {
    std::size_t index =
      static_cast<std::size_t>(&call - (*storage)->data());
    if (!this->Runs.empty() && this->Runs.back().Calls == *storage &&
        this->Runs.back().End == index) {
      ++this->Runs.back().End;
    } else {
      this->Runs.push_back(Run{ *storage, index, index + 1 });
    }
    return;
  }
  // The copies grow in place only while this object alone holds them: a
  // copy of this object, or a body that runs, may see them.
  bool growLast = this->Copies && this->Copies.use_count() == 2 &&
    !this->Runs.empty() && this->Runs.back().Calls == this->Copies &&
    this->Runs.back().End == this->Copies->size();
  if (!growLast) {
    this->Copies = std::make_shared<std::vector<plListFileFunction>>();
  }
  this->Copies->push_back(call);
  if (growLast) {
    ++this->Runs.back().End;
  } else {
    this->Runs.push_back(Run{ this->Copies, 0, 1 });
  }
}

const plListFileFunction& plRecordedCalls::Front() const
{
  Run const& first = this->Runs.front();
  return (*first.Calls)[first.Begin];
}

bool plRecordedCalls::ForEach(
  plMakefile& mf,
  std::function<bool(const plListFileFunction&)> const& visit) const
{
  for (Run const& run : this->Runs) {
    // Held here too: a call may drop the body that records it (a function
    // that defines itself anew).
    Storage calls = run.Calls;
    plMakefile::SharedCallsScope scope(&mf, &calls);
    for (std::size_t i = run.Begin; i < run.End; ++i) {
      if (!visit((*calls)[i])) {
        return false;
      }
    }
  }
  return true;
}
