// Function blockers, their barriers and their messages.
#include "MakefileTestCommand.h"

namespace {

// Checks how a block opened by one call holds back the calls after it, replays them when it is
// closed, and is reported when a file or a barrier ends while it is still open. Scripts use
// block() and endblock(), while some tests put TestBlocker objects straight onto the makefile.
// Recorded tells which calls really ran and Messages what was reported, so the two together show
// order and diagnosis. NotClosed builds the expected text for an unclosed block.
class MakefileBlockerTest : public MakefileTest
{
protected:
  std::string NotClosed(std::string const& where, std::string const& context)
  {
    return "Plimo Error " + where +
      ":\n  A logical block opening on the line\n\n    " + context +
      "\n\n  is not closed.\n\n";
  }
};

TEST_F(MakefileBlockerTest, BlockRecordsAndReplaysCalls)
{
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "record(before)\n"
                              "block()\n"
                              "  record(inside)\n"
                              "  nosuch()\n"
                              "endblock()\n"
                              "record(after)\n"));
  // The unknown call is swallowed while the block is open and fails only
  // when replayed, which stops the file.
  std::vector<std::string> expected = { "[before]", "[inside]" };
  EXPECT_EQ(this->Recorded, expected);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("Unknown Plimo command \"nosuch\"."),
            std::string::npos);
}

TEST_F(MakefileBlockerTest, UnclosedBlockIsReportedAtEndOfFile)
{
  std::string path =
    this->Write("t.plimo", "record(a)\nblock(x)\nrecord(b)\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, path.c_str()));
  // record(b) stands after the open block, so it is held back and, with no closing call to replay
  // it, does not run.
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[a]" });
  ASSERT_EQ(this->Messages.size(), 1u);
  // The header shows the short name t.plimo, while the context line keeps the full path that was
  // given to ReadListFile.
  EXPECT_EQ(this->Messages[0], this->NotClosed("in t.plimo", path + ":2 (block)"));
}

TEST_F(MakefileBlockerTest, OnlyTheInnermostUnclosedBlockIsReported)
{
  std::string path = this->Write("t.plimo", "block()\nblock()\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, path.c_str()));
  // The outer blocker swallowed the second call: one open blocker only.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], this->NotClosed("in t.plimo", path + ":1 (block)"));

  this->Messages.clear();
  plExecutionStatus status;
  // The barrier plays the part of a file boundary: popping it must deal with the blockers added
  // since the push, here two, and report them with a single message.
  this->MF->PushFunctionBlockerBarrier();
  plListFileFunction inner;
  inner.Name = "inner";
  inner.FilePath = "f";
  inner.Line = 7;
  this->MF->AddFunctionBlocker(new TestBlocker({}));
  {
    // While this object lives, inner counts as the running call, so the second blocker takes f:7
    // as its opening line. The first blocker was added outside any call, so finding f:7 in the
    // message shows that the innermost one was reported.
    plMakefileCall call(this->MF, inner, status);
    this->MF->AddFunctionBlocker(new TestBlocker({}));
  }
  this->MF->PopFunctionBlockerBarrier();
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("    f:7 (inner)\n"), std::string::npos);
}

TEST_F(MakefileBlockerTest, IncludedFileCannotCloseOuterBlock)
{
  this->Write("inc.plimo", "endblock()\n");
  // This plain command runs when no blocker takes the endblock() call. Its error text is how the
  // test sees that the call in inc.plimo closed nothing.
  this->AddCommand("endblock", [](TestCommand& c, auto const&, auto&) {
    c.SetError("without block");
    return false;
  });
  // An open block swallows include(), so include from a replayed block.
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "block()\n"
                              "include(inc.plimo)\n"
                              "record(in)\n"
                              "endblock()\n"));
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_NE(this->Messages[0].find("endblock without block"),
            std::string::npos);
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[in]" });
}

TEST_F(MakefileBlockerTest, MismatchedClosingArgumentsWarn)
{
  std::string path =
    this->Write("t.plimo", "block(Y)\nrecord(in)\nendblock(X)\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, path.c_str()));
  // Mismatched arguments bring a warning but don't keep the block open: endblock(X) still closes
  // block(Y) and its content is replayed.
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[in]" });
  ASSERT_EQ(this->Messages.size(), 1u);
  // No call is on the stack while blockers are asked: " in " the file.
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning (dev) in t.plimo:\n"
            "  A logical block opening on the line\n\n"
            "    " + path + ":1 (block)\n\n"
            "  closes on the line\n\n"
            "    " + path + ":3 (endblock)\n\n"
            "  with mis-matching arguments.\n"
            "This warning is for project developers.  "
            "Use -Wno-dev to suppress it.\n");
}

TEST_F(MakefileBlockerTest, RemoveFindsOnlyBlockersAboveTheBarrier)
{
  // The closing call has no arguments and neither has the blocker, so closing gives no mismatch
  // warning, which the last check confirms.
  plListFileFunction close;
  close.Name = "endblock";
  TestBlocker* outer = new TestBlocker({});
  this->MF->AddFunctionBlocker(outer);
  this->MF->PushFunctionBlockerBarrier();
  // The blocker lies below the barrier and is out of reach. The makefile still owns it, so the raw
  // pointer stays valid for the second attempt.
  EXPECT_EQ(this->MF->RemoveFunctionBlocker(outer, close), nullptr);
  this->MF->PopFunctionBlockerBarrier();
  // Removal hands ownership to the caller, so the blocker is destroyed together with back.
  std::unique_ptr<plFunctionBlocker> back =
    this->MF->RemoveFunctionBlocker(outer, close);
  EXPECT_EQ(back.get(), outer);
  EXPECT_TRUE(this->Messages.empty());
}

} // namespace
