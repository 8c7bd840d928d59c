// The layout of messages about scripts, progress reports and the warning
// about unused command-line variables.
#include "Driver/plCacheManager.h"
#include "Language/plListFileCache.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Captures titles as well as texts; Collect pushes to both vectors on each call, so equal indexes
// belong to the same message.
class MessagesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    plSystemTools::ResetErrorFlags();
    plSystemTools::SetErrorCallback(&MessagesTest::Collect, this);
  }
  void TearDown() override
  {
    plSystemTools::SetErrorCallback(nullptr);
    plSystemTools::ResetErrorFlags();
  }
  static void Collect(const char* m, const char* title, bool&, void* data)
  {
    MessagesTest* self = static_cast<MessagesTest*>(data);
    self->Messages.push_back(m);
    // The title may be null, and a std::string must not be built from a null pointer, so an empty
    // text is stored instead.
    self->Titles.push_back(title ? title : "");
  }
  static plListFileContext At(const char* file, long line, const char* name)
  {
    plListFileContext lfc;
    lfc.FilePath = file;
    lfc.Line = line;
    lfc.Name = name;
    return lfc;
  }

  plimo Plimo;
  std::vector<std::string> Messages;
  std::vector<std::string> Titles;
};

TEST_F(MessagesTest, KindsPositionsAndCallStack)
{
  // Error says whether the kind must raise the ordinary error flag; the two warning kinds must
  // leave it clear.
  struct Case
  {
    plimo::MessageType Kind;
    std::vector<plListFileContext> Stack;
    const char* Expected;
    const char* Title;
    bool Error;
  };
  const Case cases[] = {
    { plimo::FATAL_ERROR,
      { At("/p/PlimoLists.txt", 3, "add_executable") },
      "Plimo Error at /p/PlimoLists.txt:3 (add_executable):\n  T\n\n",
      "Error", true },
    { plimo::WARNING, {}, "Plimo Warning:\n  T\n\n", "Warning", false },
    { plimo::INTERNAL_ERROR, { At("/p/x.plimo", 0, "") },
      "Plimo Internal Error (please report a bug) in /p/x.plimo:\n  T\n\n",
      "Error", true },
    { plimo::AUTHOR_WARNING,
      { At("/p/a.plimo", 5, "include"), At("/p/PlimoLists.txt", 0, "") },
      "Plimo Warning (dev) at /p/a.plimo:5 (include):\n  T\n"
      "Call Stack (most recent call first):\n  /p/PlimoLists.txt\n"
      "This warning is for project developers.  Use -Wno-dev to suppress "
      "it.\n",
      "Warning", false },
  };
  for (Case const& c : cases) {
    // All cases share one fixture, so texts and flags are reset on each pass; otherwise the error
    // flag of the first case would still be set when the warning is checked.
    this->Messages.clear();
    this->Titles.clear();
    plSystemTools::ResetErrorFlags();
    plListFileBacktrace bt;
    bt.insert(bt.end(), c.Stack.begin(), c.Stack.end());
    this->Plimo.IssueMessage(c.Kind, "T", bt);
    ASSERT_EQ(this->Messages.size(), 1u);
    EXPECT_EQ(this->Messages[0], c.Expected);
    EXPECT_EQ(this->Titles[0], c.Title);
    EXPECT_EQ(plSystemTools::GetErrorFlag(), c.Error) << c.Expected;
    // Even FATAL_ERROR sets just the ordinary flag and leaves the separate fatal one alone.
    EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
  }
}

TEST_F(MessagesTest, TextIsWrappedAndPreformattedLinesKept)
{
  std::string words;
  // This gives word0 to word9 twice, then "end". The first output line holds twelve words: 60
  // letters and 11 spaces plus the indent of 2 make 73 columns, and another word would make 79.
  for (int i = 0; i < 20; ++i) {
    words += "word" + std::to_string(i % 10) + " ";
  }
  words += "end";
  // The line that starts with blanks is taken as preformatted: it keeps its double space and its 3
  // leading blanks, which become 5 with the indent.
  this->Plimo.IssueMessage(plimo::WARNING, words + "\n   keep  this\nlast");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning:\n"
            "  word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 "
            "word0 word1\n"
            "  word2 word3 word4 word5 word6 word7 word8 word9 end\n"
            "\n"
            "     keep  this\n"
            "\n"
            "  last\n"
            "\n");
}

TEST_F(MessagesTest, DeveloperWarningsCanBeSuppressed)
{
  this->Plimo.AddCacheEntry("PLIMO_SUPPRESS_DEVELOPER_WARNINGS", "TRUE", "",
                            plCacheManager::INTERNAL);
  this->Plimo.IssueMessage(plimo::AUTHOR_WARNING, "T");
  EXPECT_TRUE(this->Messages.empty());
  EXPECT_FALSE(plSystemTools::GetErrorFlag());

  // Overwriting the entry is enough to bring the warnings back, so the setting is looked up again
  // and not fixed by the first message.
  this->Plimo.AddCacheEntry("PLIMO_SUPPRESS_DEVELOPER_WARNINGS", "FALSE", "",
                            plCacheManager::INTERNAL);
  this->Plimo.IssueMessage(plimo::AUTHOR_WARNING, "T");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Warning (dev):\n  T\n"
                               "This warning is for project developers.  "
                               "Use -Wno-dev to suppress it.\n");
}

TEST_F(MessagesTest, UnusedCommandLineVariablesAreReported)
{
  // Three ways a watched variable can end: USED is marked as used, SETONLY is no longer watched,
  // and NEVER stays and is the one reported.
  this->Plimo.WatchUnusedCli("USED");
  this->Plimo.WatchUnusedCli("NEVER");
  this->Plimo.WatchUnusedCli("SETONLY");
  this->Plimo.MarkCliAsUsed("USED");
  this->Plimo.UnwatchUnusedCli("SETONLY");
  this->Plimo.RunCheckForUnusedVariables("generation");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning: The variable, 'NEVER', specified manually, was "
            "not used during the generation.");

  this->Messages.clear();
  this->Plimo.SetWarnUnusedCli(false);
  this->Plimo.RunCheckForUnusedVariables("generation");
  EXPECT_TRUE(this->Messages.empty());
}

struct Progress
{
  std::vector<std::string> Lines;
  static void Record(const char* m, float, void* data)
  {
    static_cast<Progress*>(data)->Lines.push_back(m);
  }
};

TEST_F(MessagesTest, ProgressIsDroppedInTrialCompilations)
{
  Progress p;
  // No callback is installed yet, so this call must pass quietly, and its text must not be
  // delivered later.
  this->Plimo.UpdateProgress("before", -1);
  this->Plimo.SetProgressCallback(&Progress::Record, &p);
  this->Plimo.UpdateProgress("shown", -1);
  // From here on progress is dropped although the callback is still installed, which leaves
  // "shown" as the sole line.
  this->Plimo.SetIsInTryCompile(true);
  this->Plimo.UpdateProgress("hidden", 0.5f);
  EXPECT_EQ(p.Lines, std::vector<std::string>{ "shown" });
}

} // namespace
