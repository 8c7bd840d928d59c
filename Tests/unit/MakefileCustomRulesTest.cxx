// Custom commands, their carriers in the directory, and their view per
// configuration.
#include "MakefileTestCommand.h"

#include "Language/plListFileCache.h"
#include "Model/plCustomCommand.h"
#include "Model/plCustomCommandGenerator.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"

namespace {

// Checks how custom rules are stored on source files and targets, found again by the name of an
// output, and turned into command text for one configuration. The fixture's Carrier and FirstWord
// both go through GetSourceFileWithOutput, so they test storage and lookup together. Rules pile up
// in the makefile during a test: earlier ones decide where later ones are kept, which one answers
// and what is reported, so the steps can't be reordered freely. The last tests build
// plCustomCommand records directly and read them through plCustomCommandGenerator.
plCustomCommandLines Lines(std::vector<std::string> const& words)
{
  return CommandLinesOf(words);
}

class MakefileCustomRulesTest : public MakefileTest
{
protected:
  std::string Out(std::string const& name) const
  {
    // Only the path is formed; the tests need no file on disk, because rules are stored and found
    // by name.
    return this->Dir + "/build/" + name;
  }
  // The name of the record that carries the rule producing the file.
  std::string Carrier(std::string const& output)
  {
    plSourceFile* sf = this->MF->GetSourceFileWithOutput(output.c_str());
    return sf ? sf->GetLocation().GetName() : "<none>";
  }
  // The output must have a rule with at least one command line, since nothing is checked on the
  // way; use Carrier where the rule may be absent. The tests give competing rules different first
  // words, so this word tells which rule answered.
  std::string FirstWord(std::string const& output)
  {
    plSourceFile* sf = this->MF->GetSourceFileWithOutput(output.c_str());
    return sf->GetCustomCommand()->GetCommandLines()[0][0];
  }
};

TEST_F(MakefileCustomRulesTest, CarrierOfARule)
{
  std::vector<std::string> none;
  std::string a = this->Out("a.h");
  // The main dependency carries the first rule.
  this->MF->AddCustomCommandToOutput(a.c_str(), none, "gen.in",
                                     Lines({ "one" }), nullptr, nullptr);
  // The rule was added for the full path Dir/build/a.h, so finding it by the bare name already
  // relies on matching the end of a path.
  EXPECT_EQ(this->Carrier("a.h"), "gen.in");
  // The same rule again changes nothing.
  this->MF->AddCustomCommandToOutput(a.c_str(), none, "gen.in",
                                     Lines({ "one" }), nullptr, nullptr);
  // Another rule for the same main dependency goes onto a rule file.
  std::string b = this->Out("b.h");
  // gen.in already carries the rule for a.h and replace was not asked for. The new rule therefore
  // moves to a record named after its own output, b.h plus .rule, and gen.in keeps "one".
  this->MF->AddCustomCommandToOutput(b.c_str(), none, "gen.in",
                                     Lines({ "two" }), nullptr, nullptr);
  EXPECT_EQ(this->Carrier("b.h"), "b.h.rule");
  EXPECT_EQ(this->FirstWord("a.h"), "one");
  // With replace the carrier takes the new rule.
  this->MF->AddCustomCommandToOutput(a.c_str(), none, "gen.in",
                                     Lines({ "three" }), nullptr, nullptr,
                                     true);
  EXPECT_EQ(this->FirstWord("a.h"), "three");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // Without a main dependency: identical again is silent, different is an
  // error and the first rule stays.
  std::string c = this->Out("c.h");
  this->MF->AddCustomCommandToOutput(c.c_str(), none, nullptr,
                                     Lines({ "four" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput(c.c_str(), none, "", Lines({ "four" }),
                                     nullptr, nullptr);
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  this->MF->AddCustomCommandToOutput(c.c_str(), none, nullptr,
                                     Lines({ "five" }), nullptr, nullptr);
  // The text names c.h.rule, the record that carries the rule, and not c.h itself, although the
  // caller passed c.h.
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Attempt to add a custom rule to output \"" + c +
              ".rule\" which already has a custom rule.");
  EXPECT_EQ(this->FirstWord("c.h"), "four");

  std::vector<std::string> noOutputs;
  this->MF->AddCustomCommandToOutput(noOutputs, none, nullptr,
                                     Lines({ "x" }), nullptr, nullptr);
  // The error about c.h.rule is still in Messages, so the new one is read from the end.
  EXPECT_EQ(this->Messages.back(),
            "Plimo Error: Attempt to add a custom rule with no output!");
}

TEST_F(MakefileCustomRulesTest, OutputsAndDepends)
{
  // The source is created under its bare name before any rule exists. The rule added next has the
  // output Dir/build/out.c and must mark this same record GENERATED, so a bare name and a full
  // path have to meet in one record.
  plSourceFile* plain = this->MF->GetOrCreateSource("out.c");
  EXPECT_FALSE(plain->GetPropertyAsBool("GENERATED"));
  std::vector<std::string> outs{ this->Out("out.c"), this->Out("out2.c") };
  this->MF->AddCustomCommandToOutput(outs, { "d1", "d2" }, "main.in",
                                     Lines({ "gen" }), "", "");
  EXPECT_TRUE(plain->GetPropertyAsBool("GENERATED"));
  EXPECT_TRUE(this->MF->GetSource(outs[1].c_str())
                ->GetPropertyAsBool("GENERATED"));
  plCustomCommand const* cc =
    this->MF->GetSourceFileWithOutput("out2.c")->GetCustomCommand();
  // The main dependency is put after the depends the caller listed, so it is a real depend of the
  // rule as well as its carrier.
  EXPECT_EQ(cc->GetDepends(),
            (std::vector<std::string>{ "d1", "d2", "main.in" }));
  EXPECT_STREQ(cc->GetComment(), "");
  EXPECT_EQ(cc->GetWorkingDirectory(), nullptr);
  // The mark goes to the outputs alone: main.in carries the rule but is an input.
  EXPECT_FALSE(this->MF->GetSource("main.in")->GetPropertyAsBool(
    "GENERATED"));

  // An output of an earlier rule may be listed again by a rule on another
  // carrier; the first carrier in the list answers.
  this->MF->AddCustomCommandToOutput(outs[1].c_str(), {}, nullptr,
                                     Lines({ "again" }), nullptr, nullptr);
  // out2.c now belongs to two rules. main.in became a record with the first rule, before the
  // second rule needed a carrier, so it comes first.
  EXPECT_EQ(this->Carrier("out2.c"), "main.in");
}

TEST_F(MakefileCustomRulesTest, FindingTheRuleOfAFile)
{
  this->MF->AddCustomCommandToOutput("/a/b/foo.h", {}, nullptr,
                                     Lines({ "x" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput("/a/b/xfoo.h", {}, nullptr,
                                     Lines({ "y" }), nullptr, nullptr);
  // Matching goes by whole path components from the end. The text of /a/b/xfoo.h ends in foo.h as
  // well, but there the match would begin inside a file name, so only /a/b/foo.h fits.
  EXPECT_EQ(this->Carrier("foo.h"), "foo.h.rule");
  EXPECT_EQ(this->FirstWord("foo.h"), "x");
  EXPECT_EQ(this->Carrier("b/foo.h"), "foo.h.rule");
  EXPECT_EQ(this->Carrier("/a/b/xfoo.h"), "xfoo.h.rule");
  // oo.h is a textual ending of both outputs, yet it begins in the middle of a component in each,
  // so no rule answers.
  EXPECT_EQ(this->Carrier("oo.h"), "<none>");
  // A leading part of a path doesn't fit either: the name has to reach the end of the output.
  EXPECT_EQ(this->Carrier("/a/b"), "<none>");
}

// The lookup after rules come, go and repeat outputs.
TEST_F(MakefileCustomRulesTest, FindingTheRuleAfterChanges)
{
  // Asking before the rule exists is deliberate: a lookup that remembered this miss would give the
  // wrong answer after the rule is added.
  EXPECT_EQ(this->Carrier("late.h"), "<none>");
  this->MF->AddCustomCommandToOutput("/x/late.h", {}, nullptr,
                                     Lines({ "late" }), nullptr, nullptr);
  EXPECT_EQ(this->Carrier("late.h"), "late.h.rule");

  // A replaced rule no longer answers for the outputs it dropped.
  this->MF->AddCustomCommandToOutput("/x/old.h", {}, "gen.in",
                                     Lines({ "old" }), nullptr, nullptr);
  // gen.in carries the rule for /x/old.h, and replace swaps that rule for one that makes /x/new.h.
  // Any index from outputs to carriers has to drop old.h at this point, or it would still lead to
  // gen.in.
  this->MF->AddCustomCommandToOutput("/x/new.h", {}, "gen.in",
                                     Lines({ "new" }), nullptr, nullptr,
                                     true);
  EXPECT_EQ(this->Carrier("old.h"), "<none>");
  EXPECT_EQ(this->Carrier("new.h"), "gen.in");

  // Of two rules for one output, the carrier created first answers, even
  // when its rule came second.
  this->MF->GetOrCreateSource("early.in");
  this->MF->AddCustomCommandToOutput("/x/twice.h", {}, nullptr,
                                     Lines({ "first" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput("/y/twice.h", {}, "early.in",
                                     Lines({ "second" }), nullptr, nullptr);
  EXPECT_EQ(this->Carrier("twice.h"), "early.in");
  // A longer name narrows the choice: x/twice.h fits /x/twice.h but not /y/twice.h, so early.in
  // can't answer here even though it was created first.
  EXPECT_EQ(this->Carrier("x/twice.h"), "twice.h.rule");

  // Outputs of one file name in several directories; a name ending in a
  // slash matches an output ending so.
  this->MF->AddCustomCommandToOutput("/a/one/level.h", {}, nullptr,
                                     Lines({ "one" }), nullptr, nullptr);
  this->MF->AddCustomCommandToOutput("/a/two/level.h", {}, nullptr,
                                     Lines({ "two" }), nullptr, nullptr);
  EXPECT_EQ(this->FirstWord("two/level.h"), "two");
  // The bare name fits both outputs, so the order of the carriers decides and the rule for
  // /a/one/level.h wins.
  EXPECT_EQ(this->FirstWord("level.h"), "one");
  // Sharing the file name is not enough; the directory part of the name has to fit too.
  EXPECT_EQ(this->Carrier("three/level.h"), "<none>");
  this->MF->AddCustomCommandToOutput("/a/dir/", {}, nullptr,
                                     Lines({ "dir" }), nullptr, nullptr);
  EXPECT_EQ(this->FirstWord("dir/"), "dir");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(MakefileCustomRulesTest, TargetCommandsAndUtilities)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  // The three calls name three build stages, and each must end up in its own list on the target,
  // as the sizes below show.
  this->MF->AddCustomCommandToTarget("t", { "dep" }, Lines({ "pre" }),
                                     plTarget::PRE_BUILD, nullptr, "/w");
  this->MF->AddCustomCommandToTarget("t", {}, Lines({ "link" }),
                                     plTarget::PRE_LINK, "c", nullptr, false);
  this->MF->AddCustomCommandToTarget("t", {}, Lines({ "post" }),
                                     plTarget::POST_BUILD, nullptr, nullptr);
  // No target called other exists. The call is dropped silently, as the empty Messages further
  // down shows, whereas AddCustomCommandOldStyle reports a missing target.
  this->MF->AddCustomCommandToTarget("other", {}, Lines({ "x" }),
                                     plTarget::POST_BUILD, nullptr, nullptr);
  ASSERT_EQ(t->GetPreBuildCommands().size(), 1u);
  ASSERT_EQ(t->GetPreLinkCommands().size(), 1u);
  ASSERT_EQ(t->GetPostBuildCommands().size(), 1u);
  plCustomCommand const& pre = t->GetPreBuildCommands()[0];
  // A rule tied to a target produces no file, so it has no output name to be found by and is read
  // from the target instead.
  EXPECT_TRUE(pre.GetOutputs().empty());
  EXPECT_STREQ(pre.GetWorkingDirectory(), "/w");
  // Old-style escaping is on unless the caller passes false as the last argument, as the PRE_LINK
  // rule above does.
  EXPECT_TRUE(pre.GetEscapeOldStyle());
  EXPECT_TRUE(pre.GetEscapeAllowMakeVars());
  EXPECT_FALSE(t->GetPreLinkCommands()[0].GetEscapeOldStyle());
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();

  // The second argument keeps the utility out of the default build; it shows up as
  // EXCLUDE_FROM_ALL on the target.
  plTarget* doc = this->MF->AddUtilityCommand("doc", true, nullptr, {},
                                              Lines({ "doxygen" }));
  // A utility has no real output, so its rule gets an invented one below PlimoFiles, marked
  // SYMBOLIC. Two records result: the target lists PlimoFiles/doc as its source, while
  // PlimoFiles/doc.rule carries the command.
  std::string symbolic = this->Dir + "/build/PlimoFiles/doc";
  ASSERT_EQ(doc->GetSourceFiles().size(), 1u);
  plSourceFile* sf = doc->GetSourceFiles()[0];
  EXPECT_EQ(sf->GetFullPath(), symbolic);
  EXPECT_TRUE(sf->GetPropertyAsBool("SYMBOLIC"));
  EXPECT_TRUE(doc->GetPropertyAsBool("EXCLUDE_FROM_ALL"));
  plSourceFile* carrier = this->MF->GetSourceFileWithOutput(symbolic.c_str());
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->GetFullPath(), symbolic + ".rule");
  // A utility without a comment prints none.
  EXPECT_STREQ(carrier->GetCustomCommand()->GetComment(), "");

  // This overload takes the command as separate words. A null word is skipped and doesn't end the
  // list, so echo, a, null, b becomes the line echo a b.
  this->MF->AddUtilityCommand("words", false, {}, nullptr, "echo", "a",
                              nullptr, "b");
  plCustomCommand const* wc =
    this->MF->GetSourceFileWithOutput("PlimoFiles/words")->GetCustomCommand();
  EXPECT_EQ(wc->GetCommandLines(), Lines({ "echo", "a", "b" }));
}

TEST_F(MakefileCustomRulesTest, OldStyleSignature)
{
  plTarget* t = this->MF->AddExecutable("t", {});
  std::vector<std::string> outs{ this->Out("x.c") };
  // The source named here is the target itself. That turns the rule into a post-build command: the
  // outputs are not used and no source file record is created.
  this->MF->AddCustomCommandOldStyle("t", outs, {}, "t", Lines({ "post" }),
                                     nullptr);
  EXPECT_EQ(t->GetPostBuildCommands().size(), 1u);
  EXPECT_EQ(this->MF->GetSourceFiles().size(), 0u);

  // A source-like file carries the rule and joins the target.
  this->MF->AddCustomCommandOldStyle("t", outs, {}, "x.idl", Lines({ "g" }),
                                     nullptr);
  EXPECT_EQ(this->Carrier("x.c"), "x.idl");
  EXPECT_STREQ(t->GetProperty("SOURCES"), "x.idl");
  // Anything else becomes a depend of a rule file.
  std::vector<std::string> outs2{ this->Out("y.c") };
  this->MF->AddCustomCommandOldStyle("t", outs2, { "d" }, "input.dat",
                                     Lines({ "h" }), nullptr);
  EXPECT_EQ(this->Carrier("y.c"), "y.c.rule");
  // The file given as the source follows the depends the caller listed: d first, then input.dat.
  EXPECT_EQ(this->MF->GetSourceFileWithOutput("y.c")
              ->GetCustomCommand()
              ->GetDepends(),
            (std::vector<std::string>{ "d", "input.dat" }));

  this->MF->AddCustomCommandOldStyle("missing", { this->Out("z.c") }, {},
                                     "z.idl", Lines({ "g" }), nullptr);
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error: Attempt to add a custom rule to a target that does "
            "not exist yet for target missing");
}

TEST_F(MakefileCustomRulesTest, CommandRecords)
{
  plCustomCommand none;
  EXPECT_EQ(none.GetComment(), nullptr);
  EXPECT_TRUE(none.GetEscapeOldStyle());
  // This is off in a default-made record but on for the PRE_BUILD rule checked in the test before
  // last, so it can't be taken for granted either way.
  EXPECT_FALSE(none.GetEscapeAllowMakeVars());

  std::unique_ptr<plCustomCommand> cc(new plCustomCommand(
    this->MF, { "o" }, { "a" }, plCustomCommandLines(), nullptr, ""));
  EXPECT_EQ(cc->GetComment(), nullptr);
  EXPECT_EQ(cc->GetWorkingDirectory(), nullptr);
  cc->AppendCommands(Lines({ "x" }));
  // Appending keeps duplicates: a followed by a, b gives a, a, b. The implicit depends below
  // behave alike, and one entry added twice counts as two.
  cc->AppendDepends({ "a", "b" });
  EXPECT_EQ(cc->GetCommandLines(), Lines({ "x" }));
  EXPECT_EQ(cc->GetDepends(), (std::vector<std::string>{ "a", "a", "b" }));
  plCustomCommand::ImplicitDependsList deps;
  deps.push_back({ "C", "a.c" });
  cc->SetImplicitDepends(deps);
  cc->AppendImplicitDepends(deps);
  EXPECT_EQ(cc->GetImplicitDepends().size(), 2u);

  // A copy owns its own call stack.
  this->AddCommand("make_rule", [&cc](TestCommand& c, auto const&, auto&) {
    // A record takes its call stack from the makefile at the moment it is made. Building it inside
    // a running command is what gives it a backtrace with one entry, make_rule.
    cc.reset(new plCustomCommand(c.GetMakefile(), {}, {},
                                 plCustomCommandLines(), "c", nullptr));
    return true;
  });
  this->RunScript("t.plimo", "make_rule()\n");
  ASSERT_EQ(cc->GetBacktrace().size(), 1u);
  plCustomCommand copy(*cc);
  // The original is destroyed before the copy is read, so a copy that merely pointed at the same
  // stack would be left dangling.
  cc.reset();
  ASSERT_EQ(copy.GetBacktrace().size(), 1u);
  EXPECT_EQ(copy.GetBacktrace()[0].Name, "make_rule");
  EXPECT_STREQ(copy.GetComment(), "c");
  // Assignment must also clear: none has no comment and no call stack, so nothing of the old
  // content may remain in the copy.
  copy = none;
  EXPECT_EQ(copy.GetComment(), nullptr);
  EXPECT_TRUE(copy.GetBacktrace().empty());
}

// The per-configuration view ---------------------------------------------------

TEST_F(MakefileCustomRulesTest, ProgramWordsAndEscaping)
{
  plTarget* tool = this->MF->AddExecutable("tool", {});
  tool->SetProperty("RUNTIME_OUTPUT_DIRECTORY", "/out/bin");
  // A library can't be run, so as the first word of a command its name must come through unchanged
  // in all three cases.
  this->MF->AddLibrary("lib", plTarget::STATIC_LIBRARY, {});
  plTarget* imp = this->MF->AddImportedTarget("imp", plTarget::EXECUTABLE);
  imp->SetProperty("IMPORTED_LOCATION", "/usr/bin/imp");

  plCustomCommandLines lines;
  for (const char* program : { "tool", "lib", "imp", "$<CONFIGURATION>" }) {
    plCustomCommandLine line;
    line.push_back(program);
    // The words are chosen for their escaping: the space needs protection, the redirect sign must
    // stay bare to work in a shell, and $<CONFIGURATION> must be replaced inside a longer word
    // too.
    line.push_back("a b");
    line.push_back(">");
    line.push_back("");
    line.push_back("-c$<CONFIGURATION>");
    lines.push_back(line);
  }
  plCustomCommand cc(this->MF, {}, {}, lines, nullptr, nullptr);
  struct Case
  {
    bool OldStyle;
    bool CrossCompiling;
    const char* Programs;
    const char* Arguments;
  };
  static const Case cases[] = {
    { true, false, "/out/bin/tool|lib|/usr/bin/imp|Debug|",
      " a\\ b >  -cDebug" },
    { false, false, "/out/bin/tool|lib|/usr/bin/imp|Debug|",
      " \"a b\" > \"\" -cDebug" },
    { false, true, "tool|lib|/usr/bin/imp|Debug|", " \"a b\" > \"\" -cDebug" },
  };
  for (Case const& c : cases) {
    cc.SetEscapeOldStyle(c.OldStyle);
    this->MF->AddDefinition("PLIMO_CROSSCOMPILING",
                            c.CrossCompiling ? "ON" : "OFF");
    // The generator is made after both settings are changed, so it sees the values of this case.
    // It binds the rule to Debug, which turns $<CONFIGURATION> into Debug and -c$<CONFIGURATION>
    // into -cDebug.
    plCustomCommandGenerator ccg(cc, "Debug", this->MF);
    ASSERT_EQ(ccg.GetNumberOfCommands(), 4u);
    std::string programs;
    for (unsigned int i = 0; i < 4; ++i) {
      programs += ccg.GetCommand(i) + "|";
    }
    EXPECT_EQ(programs, c.Programs);
    std::string args;
    // The expected text starts with a space although args started out empty: the call puts a
    // separator before each word, so its result can follow the program word directly.
    ccg.AppendArguments(0, args);
    EXPECT_EQ(args, c.Arguments);
  }
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
