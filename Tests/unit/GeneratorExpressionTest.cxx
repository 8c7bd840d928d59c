/*
 * Expands generator expressions against a small set of targets and checks the resulting text, the
 * reported error and the targets collected on the way. The fixture adds one target for each kind
 * that the expressions treat differently, and a backtrace that errors have to quote. Expansion
 * goes from the inside out, so an inner result can become the argument of an outer expression.
 * Outside quiet mode the first failure ends the walk through the input.
 */
#include "MakefileTestCommand.h"

#include "Language/plGeneratorExpression.h"
#include "Language/plListFileCache.h"
#include "Model/plTarget.h"

namespace {

// The message formatter wraps lines: compare with every blank run squashed.
std::string Squash(std::string const& text)
{
  // Turns "a \n b" into "a b". A run at the start or end shrinks to one blank and is not removed,
  // so both sides of a comparison need the same treatment.
  std::string out;
  for (char c : text) {
    bool blank = c == ' ' || c == '\n';
    if (!blank) {
      out += c;
    } else if (out.empty() || out.back() != ' ') {
      out += ' ';
    }
  }
  return out;
}

class GeneratorExpressionTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->AddTarget("tool", plTarget::EXECUTABLE, "/out/bin");
    // Named like the configuration, so that an expression whose argument is itself
    // "$<CONFIGURATION>" finds a target.
    this->AddTarget("Debug", plTarget::EXECUTABLE, "/out/dbg");
    this->AddTarget("lib", plTarget::SHARED_LIBRARY, "/out/lib");
    this->AddTarget("st", plTarget::STATIC_LIBRARY, "/out/st");
    this->AddTarget("doc", plTarget::UTILITY, "/out/doc");
    plListFileContext lfc;
    lfc.Name = "add_custom_command";
    lfc.FilePath = this->Dir + "/PlimoLists.txt";
    lfc.Line = 7;
    this->Backtrace.push_back(lfc);
  }

  plTarget* AddTarget(const char* name, plTarget::TargetType type,
                      const char* dir)
  {
    plTarget* t = this->MF->AddNewTarget(type, name);
    // Which of the three properties applies depends on the target's type, so setting them all puts
    // the file in dir for whatever type is given.
    for (const char* kind : { "ARCHIVE", "LIBRARY", "RUNTIME" }) {
      t->SetProperty((std::string(kind) + "_OUTPUT_DIRECTORY").c_str(), dir);
    }
    return t;
  }

  plTarget* Target(const char* name) { return &this->MF->GetTargets()[name]; }

  plListFileBacktrace Backtrace;
};

struct GexCase
{
  const char* In;
  const char* Out;
  const char* Reason; // null: no error
};

TEST_F(GeneratorExpressionTest, Forms)
{
  // In "$<TARGET_FILE:$<CONFIGURATION>>" the inner part becomes "Debug", and the outer part then
  // yields that target's file, /out/dbg/Debug. A ">" with no open expression is plain text, and so
  // is an expression that is never closed. A failed expression is left in the output as it was
  // written.
  static const GexCase cases[] = {
    { "a>b", "a>b", nullptr },
    { "x$<y", "x$<y", nullptr },
    { "$<CONFIGURATION>", "Debug", nullptr },
    { "-c$<CONFIGURATION>>x", "-cDebug>x", nullptr },
    { "$<TARGET_FILE:tool>", "/out/bin/tool", nullptr },
    { "$<TARGET_FILE_DIR:tool>/data", "/out/bin/data", nullptr },
    { "$<TARGET_FILE_NAME:tool>", "tool", nullptr },
    { "$<TARGET_FILE:$<CONFIGURATION>>", "/out/dbg/Debug", nullptr },
    { "$<TARGET_LINKER_FILE:lib>", "/out/lib/lib", nullptr },
    { "$<TARGET_LINKER_FILE_DIR:st>", "/out/st", nullptr },
    { "$<TARGET_SONAME_FILE:lib>", "/out/lib/lib", nullptr },
    { "$<TARGET_SONAME_FILE_NAME:lib>", "lib", nullptr },
    { "$<TARGET_LINKER_FILE:tool>", "$<TARGET_LINKER_FILE:tool>",
      "TARGET_LINKER_FILE is allowed only for libraries and executables "
      "with ENABLE_EXPORTS." },
    { "$<TARGET_SONAME_FILE:st>", "$<TARGET_SONAME_FILE:st>",
      "TARGET_SONAME_FILE is allowed only for SHARED libraries." },
    { "$<TARGET_FILE:doc>", "$<TARGET_FILE:doc>",
      "Target \"doc\" is not an executable or library." },
    { "$<TARGET_FILE:nope>", "$<TARGET_FILE:nope>", "No target \"nope\"" },
    { "$<target_file:tool>", "$<target_file:tool>",
      "Expression syntax not recognized." },
    { "$<TARGET_FILE:my tool>", "$<TARGET_FILE:my tool>",
      "Expression syntax not recognized." },
    { "$<TARGET_FILEX:tool>", "$<TARGET_FILEX:tool>",
      "Expression syntax not recognized." },
    // The walk stops at a failure: the rest of the input is dropped.
    { "pre $<BOGUS> post $<CONFIGURATION>", "pre $<BOGUS>",
      "Expression syntax not recognized." },
    { "$<TARGET_FILE:$<BOGUS>>", "$<TARGET_FILE:$<BOGUS>",
      "Expression syntax not recognized." },
  };
  for (GexCase const& c : cases) {
    this->Messages.clear();
    this->Titles.clear();
    plGeneratorExpression gex(this->MF, "Debug", this->Backtrace);
    EXPECT_STREQ(gex.Process(c.In), c.Out) << "input: " << c.In;
    if (!c.Reason) {
      EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
      continue;
    }
    ASSERT_EQ(this->Messages.size(), 1u) << "input: " << c.In;
    std::string m = Squash(this->Messages[0]);
    EXPECT_EQ(this->Titles[0], "Error");
    EXPECT_NE(m.find("Error evaluating generator expression:"),
              std::string::npos)
      << m;
    // The reason is squashed too, because the formatter may have broken it across lines at any
    // blank.
    EXPECT_NE(m.find(Squash(c.Reason)), std::string::npos) << m;
    EXPECT_NE(m.find("PlimoLists.txt:7"), std::string::npos) << m;
  }
}

TEST_F(GeneratorExpressionTest, ReferencedTargets)
{
  plGeneratorExpression gex(this->MF, "Debug", this->Backtrace);
  gex.Process("$<TARGET_FILE:tool> $<TARGET_FILE:doc>");
  gex.Process("$<TARGET_SONAME_FILE:st>");
  gex.Process(std::string("$<TARGET_FILE_NAME:tool>"));
  // Targets add up over the calls, and "tool" counts once. "st" is collected although its
  // expression is refused for the kind of library, while "doc", which has no file at all, is not.
  std::set<plTarget*> expected = { this->Target("tool"), this->Target("st") };
  EXPECT_EQ(gex.GetTargets(), expected);
}

TEST_F(GeneratorExpressionTest, QuietModeKeepsGoing)
{
  // With no configuration the expression expands to nothing, so "c$<CONFIGURATION>d" becomes "cd".
  // The last argument turns on quiet mode, in which failed expressions stay as text and the walk
  // goes on.
  plGeneratorExpression gex(this->MF, nullptr, this->Backtrace, true);
  EXPECT_STREQ(gex.Process("a $<BOGUS> b $<TARGET_FILE:doc> "
                           "c$<CONFIGURATION>d $<TARGET_FILE:lib>"),
               "a $<BOGUS> b $<TARGET_FILE:doc> cd /out/lib/lib");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
  EXPECT_EQ(gex.GetTargets(), std::set<plTarget*>{ this->Target("lib") });
}

TEST_F(GeneratorExpressionTest, EachProcessStartsAfresh)
{
  plGeneratorExpression gex(this->MF, nullptr, this->Backtrace);
  // Leaves an expression open at the end of its input. If that state survived, the ">" in the next
  // input would close it.
  EXPECT_STREQ(gex.Process("x$<y"), "x$<y");
  EXPECT_STREQ(gex.Process("a>b"), "a>b");
  EXPECT_STREQ(gex.Process(""), "");
  EXPECT_STREQ(gex.Process("[$<CONFIGURATION>]"), "[]");
}

TEST_F(GeneratorExpressionTest, LinkerFileOfExecutableWithExports)
{
  // Without this property the same kind of expression is refused for "tool", as the Forms test
  // shows.
  this->Target("tool")->SetProperty("ENABLE_EXPORTS", "ON");
  plGeneratorExpression gex(this->MF, "Debug", this->Backtrace);
  EXPECT_STREQ(gex.Process("$<TARGET_LINKER_FILE_NAME:tool>"), "tool");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

} // namespace
