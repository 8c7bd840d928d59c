// Recorded bodies: calls run from shared storage are shared by the blocks
// that record them, however deep; calls made on the fly are copied, and a
// copy of a body never sees what is recorded after it was made.
#include "MakefileTestCommand.h"

#include "Language/plRecordedCalls.h"

#include <memory>

namespace {

plListFileFunction Call(const char* name)
{
  plListFileFunction call;
  call.Name = name;
  call.FilePath = "f.plimo";
  call.Line = 1;
  return call;
}

std::vector<std::string> Names(plRecordedCalls const& calls, plMakefile& mf)
{
  std::vector<std::string> names;
  calls.ForEach(mf, [&](plListFileFunction const& call) {
    names.push_back(call.Name);
    return true;
  });
  return names;
}

class RecordedCallsTest : public MakefileTest
{
};

TEST_F(RecordedCallsTest, NestedRecordingSharesTheParsedCalls)
{
  plRecordedCalls::Storage file =
    std::make_shared<const std::vector<plListFileFunction>>(
      std::vector<plListFileFunction>{ Call("a"), Call("b"), Call("c") });
  plRecordedCalls outer;
  {
    plMakefile::SharedCallsScope scope(this->MF, &file);
    for (plListFileFunction const& call : *file) {
      outer.Append(call, this->MF->FindSharedCalls(call));
    }
  }
  EXPECT_EQ(this->MF->FindSharedCalls((*file)[0]), nullptr);
  // A block that the replay feeds records the file's own calls again.
  plRecordedCalls inner;
  outer.ForEach(*this->MF, [&](plListFileFunction const& call) {
    inner.Append(call, this->MF->FindSharedCalls(call));
    return true;
  });
  EXPECT_EQ(&inner.Front(), &(*file)[0]);
  EXPECT_EQ(Names(inner, *this->MF),
            (std::vector<std::string>{ "a", "b", "c" }));
}

TEST_F(RecordedCallsTest, CallsMadeOnTheFlyAreCopiedAndCopiesStayApart)
{
  plRecordedCalls body;
  {
    plListFileFunction made = Call("made");
    body.Append(made, this->MF->FindSharedCalls(made));
    EXPECT_NE(&body.Front(), &made);
  }
  // The copy a definition keeps is not moved by what the recorder adds.
  plRecordedCalls definition = body;
  const plListFileFunction* kept = &definition.Front();
  plListFileFunction later = Call("later");
  body.Append(later, nullptr);
  EXPECT_EQ(&definition.Front(), kept);
  EXPECT_EQ(Names(definition, *this->MF),
            std::vector<std::string>{ "made" });
  EXPECT_EQ(Names(body, *this->MF),
            (std::vector<std::string>{ "made", "later" }));
  // A visit that answers false ends the walk.
  int seen = 0;
  EXPECT_FALSE(body.ForEach(*this->MF, [&](plListFileFunction const&) {
    return ++seen < 1;
  }));
  EXPECT_EQ(seen, 1);
}

} // namespace
