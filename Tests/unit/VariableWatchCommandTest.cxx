// variable_watch(): messages, callback commands, re-entry and the life of
// the registrations.
#include "MakefileTestCommand.h"

#include "Commands/plSetCommand.h"
#include "Commands/plVariableWatchCommand.h"

namespace {

// Runs variable_watch() in scripts together with set(), which changes or removes a variable, and a
// small get() command, which reads one. Callback calls are seen through record() in Recorded,
// printed reports in Messages.
class VariableWatchCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plVariableWatchCommand);
    this->Plimo->AddCommand(new plSetCommand);
    // get(NAME) reads the variable and notes the list file stack then.
    this->AddCommand("get", [this](TestCommand& c, auto const& args, auto&) {
      plMakefile* mf = c.GetMakefile();
      const char* stack = mf->GetProperty("LISTFILE_STACK");
      this->Stack = stack ? stack : "";
      // The value is dropped; the read itself is what triggers a watch.
      mf->GetDefinition(args[0].c_str());
      return true;
    });
  }

  std::string Script() const { return this->Dir + "/t.plimo"; }

  // What record() receives for one access of W.
  std::string Call(const char* access, const char* value) const
  {
    // Lists the five arguments of a callback: variable, access, value, file and list file stack.
    // Call("MODIFIED_ACCESS", "a;b") gives "[W][MODIFIED_ACCESS][a;b]" followed by the script path
    // and the stack. It uses Stack, so it may be called only after the script has run.
    return std::string("[W][") + access + "][" + value + "][" +
      this->Script() + "][" + this->Stack + "]";
  }

  // Filled by get(). A script that does not call get() leaves it empty, and the test then has to
  // set it by hand.
  std::string Stack;
};

TEST_F(VariableWatchCommandTest, ClassAndNames)
{
  plVariableWatchCommand c;
  EXPECT_STREQ(c.GetName(), "variable_watch");
  EXPECT_TRUE(c.IsA("plVariableWatchCommand"));
  EXPECT_TRUE(c.IsA("plObject"));
  EXPECT_TRUE(c.IsScriptable());
  EXPECT_TRUE(c.HasFinalPass());
}

TEST_F(VariableWatchCommandTest, ArgumentErrors)
{
  this->RunScript("t.plimo",
                  "variable_watch()\n"
                  "variable_watch(PLIMO_CURRENT_LIST_FILE record)\n");
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (variable_watch):\n"
            "  variable_watch must be called with at least one argument.\n\n");
  EXPECT_EQ(this->Messages[1],
            "Plimo Error at t.plimo:2 (variable_watch):\n"
            "  variable_watch cannot be set on the variable: "
            "PLIMO_CURRENT_LIST_FILE\n\n");
  // Nothing was registered.
  this->Messages.clear();
  // Had the refused call registered its watch after all, this definition would run record().
  this->MF->AddDefinition("PLIMO_CURRENT_LIST_FILE", "x");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  EXPECT_TRUE(this->Recorded.empty());
}

TEST_F(VariableWatchCommandTest, WithoutCommandPrintsAMessage)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "variable_watch(W)\n"
                                         "set(W v)\n"
                                         "get(W)\n"));
  // One message for set() and one for get(); registering the watch does not count as an access.
  ASSERT_EQ(this->Messages.size(), 2u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0],
            "* Variable \"W\" was accessed using MODIFIED_ACCESS in: " +
              this->Script() +
              "\n  The value of the variable: \"v\"\n"
              "  The list file stack: " +
              this->Stack);
  EXPECT_EQ(this->Messages[1],
            "* Variable \"W\" was accessed using READ_ACCESS in: " +
              this->Script() +
              "\n  The value of the variable: \"v\"\n"
              "  The list file stack: " +
              this->Stack);
  // The report is a plain message without a title, not a warning or an error.
  EXPECT_EQ(this->Titles[0], "");
}

TEST_F(VariableWatchCommandTest, CommandReceivesTheAccess)
{
  // The argument after the command name is not passed on. Reading W before it is set is an unknown
  // read with an empty value, the list "a;b" arrives as one argument, and set() without a value
  // counts as removal.
  ASSERT_TRUE(this->RunScript("t.plimo", "variable_watch(W record ignored)\n"
                                         "get(W)\n"
                                         "set(W \"a;b\")\n"
                                         "set(W)\n"));
  std::vector<std::string> expected = {
    this->Call("UNKNOWN_READ_ACCESS", ""),
    this->Call("MODIFIED_ACCESS", "a;b"),
    this->Call("REMOVED_ACCESS", ""),
  };
  EXPECT_EQ(this->Recorded, expected);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(VariableWatchCommandTest, CommandDoesNotRunItselfAgain)
{
  int calls = 0;
  // The callback changes the very variable it watches. Without protection against re-entry, each
  // change would start the callback again without end.
  this->AddCommand("again", [&calls](TestCommand& c, auto const&, auto&) {
    ++calls;
    c.GetMakefile()->AddDefinition("W", "again");
    return true;
  });
  ASSERT_TRUE(this->RunScript("t.plimo", "variable_watch(W again)\n"
                                         "set(W v)\n"));
  EXPECT_EQ(calls, 1);
  // The inner assignment took effect even though it started no second callback. This read is a new
  // access outside the callback, so it raises the count to 2 and must come after the check for 1.
  EXPECT_STREQ(this->MF->GetDefinition("W"), "again");
  EXPECT_EQ(calls, 2);
}

TEST_F(VariableWatchCommandTest, LaterWatchReplacesTheEarlier)
{
  // Leaves a trace in Recorded if the replaced watch still runs, which would break the comparison
  // with a single entry.
  this->AddCommand("first", [this](TestCommand&, auto const&, auto&) {
    this->Recorded.push_back("first");
    return true;
  });
  ASSERT_TRUE(this->RunScript("t.plimo", "variable_watch(W first)\n"
                                         "variable_watch(W record)\n"
                                         "set(W v)\n"));
  // The watch ran while only t.plimo was being read.
  this->Stack = this->Script();
  EXPECT_EQ(this->Recorded,
            std::vector<std::string>{ this->Call("MODIFIED_ACCESS", "v") });
}

TEST_F(VariableWatchCommandTest, FailingCommandIsReported)
{
  // The callback's name is not checked when the watch is registered; the unknown command shows up
  // only when W is accessed.
  this->RunScript("t.plimo", "variable_watch(W nosuch)\nset(W v)\n");
  ASSERT_EQ(this->Messages.size(), 2u) << this->AllMessages();
  // The callback has no line of its own in a script, so it is reported under a made-up location.
  // The call stack below it leads to the set() that caused the access.
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at Some weird path:9999 (nosuch):\n"
            "  Unknown Plimo command \"nosuch\".\n"
            "Call Stack (most recent call first):\n"
            "  t.plimo:2 (set)\n\n");
  EXPECT_EQ(this->Messages[1],
            "Plimo Error: Error in plimo code at\nUnknown:0:\n"
            "A command failed during the invocation of callback\"nosuch\".");
  // The assignment stands although its callback failed. This read is a watched access as well, so
  // it has to follow the checks on Messages.
  EXPECT_STREQ(this->MF->GetDefinition("W"), "v");
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(VariableWatchCommandTest, WatchEndsWithItsDirectory)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "variable_watch(W)\n"));
  // Configuring again replaces every directory state; the watch must not
  // reach the destroyed command.
  this->Plimo->SetGlobalGenerator(new plGlobalGenerator);
  plGlobalGenerator* gg = this->Plimo->GetGlobalGenerator();
  plLocalGenerator* lg = gg->CreateLocalGenerator();
  gg->AddLocalGenerator(lg);
  // The makefile used so far belonged to the replaced generator, so the fixture must point to the
  // new one before it is used again.
  this->MF = lg->GetMakefile();
  // A write and a read: either would print a message if the watch had outlived its directory.
  this->MF->AddDefinition("W", "v");
  this->MF->GetDefinition("W");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
