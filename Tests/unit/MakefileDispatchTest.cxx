// Reading list files, dispatching calls and the messages about scripts.
#include "MakefileTestCommand.h"

namespace {

// Reads list files from start to end and checks which calls ran, through Recorded, what was
// reported, through Messages and Titles, and which error flags were raised. Commands registered on
// the spot succeed, fail, warn or open blocks as a test needs. Failures end differently: an
// unknown command stops the file, a command returning false stops it in script mode, and a command
// that issues its own error but returns true lets it go on. Later tests cover list file variables,
// the final pass and the minimum version check.
typedef MakefileTest MakefileDispatchTest;

TEST_F(MakefileDispatchTest, CallsRunInOrderWithExpandedWords)
{
  ASSERT_TRUE(this->RunScript("t.plimo",
                              "record(a;b c)\n"
                              "record(\"a;b\" c)\n"
                              "record(\"\" x)\n"));
  // A semicolon splits an unquoted word, so a;b c gives three words, while the quoted "a;b" stays
  // one.
  std::vector<std::string> expected = { "[a][b][c]", "[a;b][c]", "[][x]" };
  EXPECT_EQ(this->Recorded, expected);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileDispatchTest, UnknownCommandStopsTheFileOnce)
{
  this->RunScript("t.plimo", "record(1)\nnosuch(x)\nrecord(2)\nother()\n");
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[1]" });
  // other() isn't registered in this test either. It adds no second message, because reading ended
  // at nosuch.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:2 (nosuch):\n"
            "  Unknown Plimo command \"nosuch\".\n"
            "\n");
  EXPECT_EQ(this->Titles[0], "Error");
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
}

TEST_F(MakefileDispatchTest, CommandNamesAreCaseInsensitive)
{
  ASSERT_TRUE(this->RunScript("t.plimo", "RECORD(x)\nRecord(y)\n"));
  EXPECT_EQ(this->Recorded.size(), 2u);
}

TEST_F(MakefileDispatchTest, FailureWithoutTextReportsUnknownError)
{
  this->RunScript("t.plimo", "fail()\nrecord(after)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (fail):\n  fail unknown error.\n\n");
  // Outside script mode a failed command does not stop the file.
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[after]" });
  // An ordinary failure raises the plain error flag alone; the fatal one is what an unknown
  // command sets.
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(MakefileDispatchTest, FailureInScriptModeStopsTheScript)
{
  // Script mode is what makes the difference here: the same kind of failure that let the file go
  // on in the previous test now ends it before record(after).
  this->Plimo->SetScriptMode(true);
  this->AddCommand("seterr", [](TestCommand& c, auto const&, auto&) {
    c.SetError("called with bad arguments.");
    return false;
  });
  this->RunScript("t.plimo", "seterr()\nrecord(after)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], "Plimo Error at t.plimo:1 (seterr):\n"
                               "  seterr called with bad arguments.\n\n");
  EXPECT_TRUE(this->Recorded.empty());
}

TEST_F(MakefileDispatchTest, NotScriptableInScriptMode)
{
  this->Plimo->SetScriptMode(true);
  // The final false registers the command as not scriptable. Its body would succeed, so the error
  // can come only from the check made before the command runs.
  this->AddCommand("add_executable",
                   [](TestCommand&, auto const&, auto&) { return true; },
                   false);
  this->RunScript("t.plimo", "add_executable(x)\nrecord(after)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (add_executable):\n"
            "  Command add_executable() is not scriptable\n\n");
  EXPECT_TRUE(this->Recorded.empty());
}

TEST_F(MakefileDispatchTest, ReturnEndsOnlyTheIncludedFile)
{
  this->Write("inc.plimo", "record(in)\nreturn()\nrecord(not)\n");
  // The return() in inc.plimo must be used up when that file ends: [back] shows that it did not
  // end t.plimo as well. The second return() then stops t.plimo before record(no).
  ASSERT_TRUE(this->RunScript(
    "t.plimo", "include(inc.plimo)\nrecord(back)\nreturn()\nrecord(no)\n"));
  std::vector<std::string> expected = { "[in]", "[back]" };
  EXPECT_EQ(this->Recorded, expected);
}

TEST_F(MakefileDispatchTest, TraceEchoesCallsBeforeExpansion)
{
  this->Plimo->SetTrace(true);
  std::string path = this->Write("t.plimo", "\n\nrecord(X \"a b\")\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, path.c_str()));
  ASSERT_EQ(this->Messages.size(), 1u);
  // The trace prints the words without their quotes and a space after each, hence the space before
  // the closing parenthesis.
  EXPECT_EQ(this->Messages[0], path + "(3):  record(X a b )");
  EXPECT_EQ(this->Titles[0], "");
}

TEST_F(MakefileDispatchTest, MessageOutsideCallsNamesTheFile)
{
  // No file has been read at this point, so the message falls back to the name PlimoLists.txt.
  this->MF->IssueMessage(plimo::WARNING, "nothing read");
  std::string path = this->Write("t.plimo", "warnlater()\n");
  this->AddCommand("warnlater", [](TestCommand& c, auto const&, auto&) {
    // Queue a block that is never closed: reported after the last call.
    c.GetMakefile()->AddFunctionBlocker(
      new TestBlocker(std::vector<plListFileArgument>()));
    return true;
  });
  this->MF->ReadListFile(nullptr, path.c_str());
  ASSERT_EQ(this->Messages.size(), 2u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning in PlimoLists.txt:\n  nothing read\n\n");
  EXPECT_EQ(this->Messages[1], "Plimo Error in t.plimo:\n"
                               "  A logical block opening on the line\n"
                               "\n"
                               "    " +
              path + ":1 (warnlater)\n"
                     "\n"
                     "  is not closed.\n\n");
}

TEST_F(MakefileDispatchTest, NestedCallsShowTheCallStack)
{
  this->AddCommand("devwarn", [](TestCommand& c, auto const& args, auto&) {
    c.GetMakefile()->IssueMessage(plimo::AUTHOR_WARNING, args[0]);
    return true;
  });
  this->Write("inc.plimo", "devwarn(hello)\n");
  this->RunScript("t.plimo", "\ninclude(inc.plimo)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Warning (dev) at inc.plimo:1 (devwarn):\n"
            "  hello\n"
            "Call Stack (most recent call first):\n"
            "  t.plimo:2 (include)\n"
            "This warning is for project developers.  "
            "Use -Wno-dev to suppress it.\n");
}

TEST_F(MakefileDispatchTest, DeveloperWarningsCanBeSuppressed)
{
  this->Plimo->GetCacheManager()->AddCacheEntry(
    "PLIMO_SUPPRESS_DEVELOPER_WARNINGS", "TRUE", "", plCacheManager::BOOL);
  // Of the two messages only the author warning is held back; the setting must not touch an
  // ordinary warning.
  this->MF->IssueMessage(plimo::AUTHOR_WARNING, "quiet");
  this->MF->IssueMessage(plimo::WARNING, "loud");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_NE(this->Messages[0].find("loud"), std::string::npos);
}

TEST_F(MakefileDispatchTest, FatalErrorInsideCallMarksNestedError)
{
  this->AddCommand("selferr", [](TestCommand& c, auto const&, auto&) {
    c.GetMakefile()->IssueMessage(plimo::FATAL_ERROR, "own text");
    // Returning true leaves the dispatcher no failure to report, so it adds no "unknown error"
    // message to the text already issued.
    return true;
  });
  this->RunScript("t.plimo", "selferr()\nrecord(after)\n");
  // Reported once, by the command itself; the file goes on.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (selferr):\n  own text\n\n");
  EXPECT_EQ(this->Recorded.size(), 1u);
}

TEST_F(MakefileDispatchTest, ListFileVariablesAreSetAndRestored)
{
  this->AddCommand("show", [this](TestCommand& c, auto const&, auto&) {
    plMakefile* mf = c.GetMakefile();
    this->Recorded.push_back(mf->GetSafeDefinition("PLIMO_CURRENT_LIST_FILE"));
    this->Recorded.push_back(mf->GetSafeDefinition("PLIMO_CURRENT_LIST_DIR"));
    return true;
  });
  std::string inc = this->Write("sub-inc.plimo", "show()\n");
  std::string top = this->Write("t.plimo", "include(sub-inc.plimo)\nshow()\n");
  ASSERT_TRUE(this->MF->ReadListFile(nullptr, top.c_str()));
  // show() runs first inside the included file and again after it, so the third entry proves that
  // the name of the outer file was put back. Both files lie in Dir, so the directory is the same
  // each time.
  std::vector<std::string> expected = { inc, this->Dir, top, this->Dir };
  EXPECT_EQ(this->Recorded, expected);
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_CURRENT_LIST_FILE"), "");
  // Files are listed in the order in which they are opened, so the including file comes before the
  // included one.
  EXPECT_EQ(this->MF->GetListFiles(),
            (std::vector<std::string>{ top, inc }));
}

TEST_F(MakefileDispatchTest, MissingFileRestoresVariables)
{
  // Starting with some text makes it visible whether a failed read still writes to the caller's
  // string.
  std::string full = "unchanged";
  EXPECT_FALSE(
    this->MF->ReadListFile(nullptr, "missing.plimo", &full, true));
  EXPECT_EQ(full, "");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_CURRENT_LIST_FILE"), "");
  // A file that could not be read must not be listed as one of the files this directory depends
  // on.
  EXPECT_TRUE(this->MF->GetListFiles().empty());
  EXPECT_EQ(this->MF->GetListFileStack(), "");
}

TEST_F(MakefileDispatchTest, BackwardsCompatibilityOfOnePointTwo)
{
  struct Case
  {
    const char* Value;
    bool Reported;
  };
  Case const cases[] = { { "1.2", true }, { "", true }, { "1.4", false } };
  for (Case const& c : cases) {
    // Messages would otherwise add up over the cases, and the last one, for 1.4, expects none at
    // all.
    this->Messages.clear();
    this->MF->AddDefinition("PLIMO_BACKWARDS_COMPATIBILITY", c.Value);
    // The check belongs to the final configure step; setting the variable reports nothing by
    // itself.
    this->MF->ConfigureFinalPass();
    EXPECT_EQ(this->Messages.size(), c.Reported ? 1u : 0u) << c.Value;
  }
}

TEST_F(MakefileDispatchTest, FinalPassRunsKeptClones)
{
  int runs = 0;
  // final is an ordinary variable name here, as C++ gives the word a special meaning only in class
  // and virtual function declarations.
  TestCommand* final = new TestCommand(
    "later", [](TestCommand&, auto const&, auto&) { return true; });
  // The hook is set before the command is registered, so the clones made for the calls carry it.
  // They share one counter by reference: two calls of later() give 2, and nothing runs before
  // FinalPass.
  final->FinalPassHook = [&runs]() { ++runs; };
  this->Plimo->AddCommand(final);
  this->RunScript("t.plimo", "later()\nlater()\n");
  EXPECT_EQ(runs, 0);
  this->MF->FinalPass();
  EXPECT_EQ(runs, 2);
}

TEST_F(MakefileDispatchTest, MissingMinimumVersionAtTopLevel)
{
  this->AddCommand("project",
                   [](TestCommand&, auto const&, auto&) { return true; });
  this->AddCommand("other",
                   [](TestCommand&, auto const&, auto&) { return true; });
  this->Write("inc.plimo", "record(inc)\n");
  std::string top =
    this->Write("PlimoLists.txt", "other()\ninclude(inc.plimo)\n");
  // Passing the path as the first argument reads the file as the list file of the directory, where
  // the minimum version is checked. Tests that pass nullptr there and the path second get no such
  // warning.
  ASSERT_TRUE(this->MF->ReadListFile(top.c_str()));
  // inc.plimo lacks the command as well, yet there is one message: included files are not checked
  // on their own.
  ASSERT_EQ(this->Messages.size(), 1u) << this->AllMessages();
  EXPECT_EQ(this->Messages[0].find("Plimo Warning (dev) in PlimoLists.txt:\n"
                                   "  No plimo_minimum_required command is "
                                   "present.  A line of code such as\n\n"
                                   "    plimo_minimum_required(VERSION 2.8)\n"),
            0u)
    << this->Messages[0];
  EXPECT_TRUE(this->MF->GetCheckPLP0000());
  // The implied policy version 2.4 leaves every policy at WARN.
  EXPECT_EQ(this->MF->GetPolicyStatus(plPolicies::PLP0007), plPolicies::WARN);
}

TEST_F(MakefileDispatchTest, MissingMinimumVersionUnderNewIsFatal)
{
  this->AddCommand("project",
                   [](TestCommand&, auto const&, auto&) { return true; });
  this->AddCommand("other",
                   [](TestCommand&, auto const&, auto&) { return true; });
  // The implied policy version would reset a plain setting.
  this->MF->AddDefinition("PLIMO_POLICY_DEFAULT_PLP0000", "NEW");
  std::string top = this->Write("PlimoLists.txt", "other()\n");
  // The read still returns true, so a caller learns of the problem from the fatal flag and the
  // message, not from the result.
  ASSERT_TRUE(this->MF->ReadListFile(top.c_str()));
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0].find("Plimo Error in PlimoLists.txt:\n"), 0u);
  EXPECT_TRUE(plSystemTools::GetFatalErrorFlag());
}

} // namespace
