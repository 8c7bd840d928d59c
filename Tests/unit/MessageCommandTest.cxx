// message(): the six kinds and what each does to processing.
#include "MakefileTestCommand.h"

#include "Commands/plMessageCommand.h"

namespace {

// Output arrives by two routes: ordinary messages, warnings and errors in the Messages list of the
// base fixture, status texts in Status through the progress callback. The tests check both lists,
// so text sent the wrong way is noticed.
class MessageCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plMessageCommand);
    // The callback is a static function, so the fixture travels along as the data pointer and
    // Progress casts it back.
    this->Plimo->SetProgressCallback(&MessageCommandTest::Progress, this);
  }

  // Text and progress are stored as one string with the progress cut to an integer, so an empty
  // text with progress -1 becomes "@-1".
  static void Progress(const char* msg, float progress, void* data)
  {
    MessageCommandTest* self = static_cast<MessageCommandTest*>(data);
    self->Status.push_back(std::string(msg) + "@" +
                           std::to_string(int(progress)));
  }

  std::vector<std::string> Status;
};

TEST_F(MessageCommandTest, ClassAndNames)
{
  plMessageCommand c;
  EXPECT_STREQ(c.GetName(), "message");
  EXPECT_TRUE(c.IsA("plMessageCommand"));
  EXPECT_TRUE(c.IsScriptable());
}

TEST_F(MessageCommandTest, PlainMessagesJoinTheirArguments)
{
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "message(a b c)\n"
                              "message(\"a \" b)\n"
                              "message(status x)\n"
                              "message(\"\")\n"));
  // Arguments are joined without a separator, so a blank appears only where a quoted argument
  // holds one. The lower-case "status" is not a keyword and becomes part of the text. One empty
  // argument still yields a message, unlike a call with no arguments.
  std::vector<std::string> expected = { "abc", "a b", "statusx", "" };
  EXPECT_EQ(this->Messages, expected);
  // One empty title for each of the four messages.
  EXPECT_EQ(this->Titles, std::vector<std::string>(4, ""));
  EXPECT_TRUE(this->Status.empty());
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
}

TEST_F(MessageCommandTest, StatusGoesToTheProgressCallback)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "message(STATUS)\n"
                                         "message(STATUS \"a \" b)\n"));
  // STATUS with nothing after it is accepted and reports an empty text. Both calls arrive with a
  // progress of -1.
  std::vector<std::string> expected = { "@-1", "a b@-1" };
  EXPECT_EQ(this->Status, expected);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MessageCommandTest, WarningsCarryThePosition)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "message(WARNING w x)\n"
                                         "message(AUTHOR_WARNING a)\n"));
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning at t.plimo:1 (message):\n  wx\n\n");
  EXPECT_EQ(this->Messages[1],
            "Plimo Warning (dev) at t.plimo:2 (message):\n  a\n"
            "This warning is for project developers.  "
            "Use -Wno-dev to suppress it.\n");
  EXPECT_FALSE(plSystemTools::GetErrorFlag());

  // The list is emptied so that the final check sees only the repeated call, which now has to stay
  // silent because the cache entry suppresses developer warnings.
  this->Messages.clear();
  this->Plimo->GetCacheManager()->AddCacheEntry(
    "PLIMO_SUPPRESS_DEVELOPER_WARNINGS", "TRUE", "", plCacheManager::INTERNAL);
  ASSERT_TRUE(this->RunScript("t.plimo", "message(AUTHOR_WARNING a)\n"));
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MessageCommandTest, SendErrorLetsConfiguringGoOn)
{
  // The run still counts as successful and record is reached; the error shows only in the message
  // and the ordinary error flag, while the fatal flag stays clear.
  ASSERT_TRUE(this->RunScript("t.plimo", "message(SEND_ERROR e)\n"
                                         "record(after)\n"));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (message):\n  e\n\n");
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[after]" });
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
}

TEST_F(MessageCommandTest, ErrorsStopAScript)
{
  // Script mode has to be on before the run. The same two calls reach record when it is off, as
  // the test above shows.
  this->Plimo->SetScriptMode(true);
  this->RunScript("t.plimo", "message(SEND_ERROR e)\nrecord(after)\n");
  EXPECT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_TRUE(this->Recorded.empty());
}

TEST_F(MessageCommandTest, FatalErrorStopsProcessing)
{
  // The result of the run is not checked; the empty Recorded list and the fatal flag show that
  // processing ended at the first call.
  this->RunScript("t.plimo", "message(FATAL_ERROR \"f \" g)\n"
                             "record(after)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (message):\n  f g\n\n");
  EXPECT_TRUE(this->Recorded.empty());
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
}

TEST_F(MessageCommandTest, NoArguments)
{
  // No arguments at all is an error, whereas message("") is a valid call with one empty argument.
  this->RunScript("t.plimo", "message()\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (message):\n"
            "  message called with incorrect number of arguments\n\n");
}

} // namespace
