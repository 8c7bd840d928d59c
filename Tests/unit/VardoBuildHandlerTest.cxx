/*
 * Feeds invented build output to the build handler and checks which lines it takes for errors and
 * warnings, and which context, totals and XML it makes of them. A scan runs in a fixed order:
 * custom settings are handed over, the expressions are compiled, the text is fed in chunks, and a
 * null chunk ends it. Unfinished lines wait in one queue per stream, while the log and the
 * progress count are shared by both streams. The handler keeps its settings and results between
 * calls, so a test that scans twice calls Initialize in between. The XML tests use the same scan
 * and then write out the entries found.
 */
#include "Vardo/plVardoBuildHandler.h"

#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "VardoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>

#include <sys/time.h>

namespace {

// Plays the part of the code that runs the build: it holds the queues, the progress count and the
// log that ProcessBuffer works on, so that a test decides how the output is cut into chunks.
class BuildScan : public VardoFixture
{
protected:
  void SetUp() override
  {
    VardoFixture::SetUp();
    this->Handler =
      static_cast<plVardoBuildHandler*>(this->Vardo->GetHandler("build"));
  }

  // Custom settings, as a custom file would set them.
  void Custom(const std::vector<std::pair<const char*, const char*>>& defs)
  {
    // The interpreter lives just for this call, while the settings handed over are used by later
    // scans.
    VardoScratchInterpreter in;
    for (auto const& d : defs) {
      in.Mf->AddDefinition(d.first, d.second);
    }
    this->Handler->PopulateCustomVectors(in.Mf);
  }

  // Scans the text as standard output, in one chunk.
  void Scan(const std::string& text)
  {
    this->Handler->CompileExpressions();
    this->Feed(text);
    this->Finish();
  }
  // The two streams have separate queues, so half a line of one is not joined with text of the
  // other. Both go to the same log. 1024 is the number of bytes per progress symbol.
  void Feed(const std::string& text, bool err = false)
  {
    this->Handler->ProcessBuffer(text.data(), text.size(), this->Tick, 1024,
                                 this->Log, err ? &this->ErrQ : &this->OutQ);
  }
  // A null chunk of length 0 marks the end of the output. It is given the queue of standard output
  // alone, and a last line without a newline stays there until a newline is added.
  void Finish()
  {
    this->Handler->ProcessBuffer(nullptr, 0, this->Tick, 1024, this->Log,
                                 &this->OutQ);
  }
  // Refers to the handler's own list and is not a copy, so a later scan or run changes what it
  // shows.
  const std::vector<plVardoBuildHandler::plVardoBuildErrorWarning>& Found()
  {
    return this->Handler->GetErrorsAndWarnings();
  }
  // n bytes of short unclassified lines.
  static std::string Filler(size_t n)
  {
    std::string s;
    while (s.size() < n) {
      // The last line is shortened so that the total is exactly n: 601 gives six lines of 100
      // bytes and one bare newline. The length is at least 1, so len - 1 cannot wrap around.
      size_t len = std::min<size_t>(100, n - s.size());
      s += std::string(len - 1, 'f') + "\n";
    }
    return s;
  }
  // Both ends are included, and every line ends in a newline.
  static std::string Lines(int from, int to)
  {
    std::string s;
    for (int i = from; i <= to; ++i) {
      s += "line " + std::to_string(i) + "\n";
    }
    return s;
  }

  plVardoBuildHandler* Handler = nullptr;
  // Progress symbols shown so far; it must carry over from chunk to chunk for the symbols to
  // follow the total size.
  size_t Tick = 0;
  std::ostringstream Log;
  std::deque<char> OutQ;
  std::deque<char> ErrQ;
};

TEST_F(BuildScan, ClassifiesLines)
{
  struct
  {
    const char* Line;
    // 2 is an error, 1 a warning and 0 neither. A line that matches an error expression counts as
    // one unless an exception matches too, and can then still be a warning.
    int Class;
  } const cases[] = {
    { "a.c:3: error: x", 2 },
    { "a.c:3: warning: x", 1 }, // the exception ": warning" cancels
    { "a.c:3: note: see here", 1 },
    { "Plimo Error at PlimoLists.txt:3 (foo):", 2 },
    { "Plimo Warning at PlimoLists.txt:3 (foo):", 1 },
    { "collect2: ld returned 1 exit status", 2 },
    { "make[2]: *** [all] Error 2", 2 },
    { "make: *** No rule to make target `x'.  Stop", 2 },
    { "Segmentation fault", 2 },
    { "/usr/include/X11/Xlib.h:12: warning: ANSI C++ forbids declaration", 0 },
    { "warning:  Clock skew detected.  Your build may be incomplete.", 0 },
    { "[ 50%] Building C object a.o", 0 },
    { "", 0 },
  };
  this->Handler->CompileExpressions();
  for (auto const& c : cases) {
    EXPECT_EQ(this->Handler->ProcessSingleLine(c.Line), c.Class) << c.Line;
  }
  // With launchers in use the scan finds nothing: the line that gave 2 in the table now gives 0.
  this->Handler->SetLaunchersInUse(true);
  EXPECT_EQ(this->Handler->ProcessSingleLine("a.c:3: error: x"), 0);
}

// The second line matches a built-in error expression, but the custom exception cancels it. The
// semicolon after ^HMM leaves an empty list item, which must not become an expression that matches
// everything: the cancelled line stays at 0 and does not turn into a warning.
TEST_F(BuildScan, CustomExpressionsComeFirstAndExceptionsCancel)
{
  this->Custom({ { "VARDO_CUSTOM_ERROR_MATCH", "^BAD" },
                 { "VARDO_CUSTOM_ERROR_EXCEPTION", "harmless" },
                 { "VARDO_CUSTOM_WARNING_MATCH", "^HMM;" } });
  this->Handler->CompileExpressions();
  EXPECT_EQ(this->Handler->ProcessSingleLine("BAD thing"), 2);
  EXPECT_EQ(this->Handler->ProcessSingleLine("a.c:1: error: harmless"), 0);
  EXPECT_EQ(this->Handler->ProcessSingleLine("HMM odd"), 1);
}

// "(a|b)*c" matches a's followed by a c, but over 600 000 of them the
// engine gives up: the line keeps the class it may have, and says so.
TEST_F(BuildScan, MatchesGivenUpOnKeepTheClass)
{
  const std::string many(600000, 'a');
  const std::string deep = "Regular expression \"(a|b)*c\" could not be "
                           "matched against line 1 of the build output (";
  struct
  {
    // The variable decides what giving up means. A match given up on counts as a match, and an
    // exception given up on does not cancel, so in both cases the line is reported and not lost.
    const char* Variable;
    std::string Line;
    // The lengths in the messages are those of the whole line: 600000 + 1 for the c, and 7 more
    // with "Error: " in front.
    int Class;
    const char* Tail; // of the message; null for none
  } const cases[] = {
    { "VARDO_CUSTOM_ERROR_MATCH", many + "c", 2,
      "600001 characters): it needs too much backtracking; the line counts "
      "as an error.\n" },
    { "VARDO_CUSTOM_ERROR_EXCEPTION", "Error: " + many + "c", 2,
      "600008 characters): it needs too much backtracking; the line still "
      "counts as an error.\n" },
    { "VARDO_CUSTOM_WARNING_MATCH", many + "c", 1,
      "600001 characters): it needs too much backtracking; the line counts "
      "as a warning.\n" },
    // A definite answer of another expression decides: nothing to say.
    { "VARDO_CUSTOM_ERROR_MATCH", "Error: " + many + "c", 2, nullptr },
    { "VARDO_CUSTOM_ERROR_EXCEPTION", "a.c:1: warning: " + many + "c", 1,
      nullptr },
  };
  for (auto const& c : cases) {
    // Custom lists grow with each call, so the expression of the case before has to be forgotten
    // first. The error text is emptied for the same reason.
    this->Handler->Initialize();
    this->Err.str("");
    this->Custom({ { c.Variable, "(a|b)*c" } });
    this->Handler->CompileExpressions();
    EXPECT_EQ(this->Handler->ProcessSingleLine(c.Line.c_str()), c.Class)
      << c.Variable;
    EXPECT_EQ(this->Err.str(), c.Tail ? deep + c.Tail : "") << c.Variable;
  }
}

// A second custom file adds to the expressions of the first and does not replace them.
TEST_F(BuildScan, CustomListsAccumulateOverCustomFiles)
{
  this->Custom({ { "VARDO_CUSTOM_ERROR_MATCH", "^FIRST" } });
  this->Custom({ { "VARDO_CUSTOM_ERROR_MATCH", "^SECOND" } });
  this->Handler->CompileExpressions();
  EXPECT_EQ(this->Handler->ProcessSingleLine("FIRST one"), 2);
  EXPECT_EQ(this->Handler->ProcessSingleLine("SECOND one"), 2);
  // Initialize forgets them.
  this->Handler->Initialize();
  this->Handler->CompileExpressions();
  EXPECT_EQ(this->Handler->ProcessSingleLine("FIRST one"), 0);
}

TEST_F(BuildScan, ContextBeforeAndAfter)
{
  this->Scan(Lines(1, 12) + "e.c:1: error: one\n" + Lines(13, 27) +
             "e.c:2: error: two\n" + Lines(28, 30) + "e.c:3: error: three\n");
  auto const& f = this->Found();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[0].IsError);
  EXPECT_EQ(f[0].BuildLogLine, 13);
  EXPECT_EQ(f[0].PreContext, Lines(3, 12));
  // Ten lines after, no newline after the tenth; the rest is pre-context
  // of the next entry.
  std::string post = Lines(13, 22);
  post.pop_back();
  EXPECT_EQ(f[0].PostContext, post);
  EXPECT_EQ(f[1].PreContext, Lines(23, 27));
  EXPECT_EQ(f[1].PostContext, Lines(28, 30));
  // The three lines before this error already belong to the second one.
  EXPECT_EQ(f[2].PreContext, "");
  EXPECT_EQ(f[2].BuildLogLine, 32 + 1);
}

TEST_F(BuildScan, ContextLimitsFromCustomFiles)
{
  this->Custom({ { "VARDO_CUSTOM_ERROR_PRE_CONTEXT", "2" },
                 { "VARDO_CUSTOM_ERROR_POST_CONTEXT", "1" } });
  // -1 and other negative values keep the limits; text gives 0.
  this->Custom({ { "VARDO_CUSTOM_ERROR_PRE_CONTEXT", "-1" },
                 { "VARDO_CUSTOM_ERROR_POST_CONTEXT", "-7" } });
  this->Scan(Lines(1, 5) + "e.c:1: error: x\n" + Lines(6, 8));
  ASSERT_EQ(this->Found().size(), 1u);
  EXPECT_EQ(this->Found()[0].PreContext, Lines(4, 5));
  EXPECT_EQ(this->Found()[0].PostContext, "line 6");

  this->Handler->Initialize();
  this->Custom({ { "VARDO_CUSTOM_ERROR_PRE_CONTEXT", "abc" } });
  this->Scan(Lines(1, 5) + "e.c:1: error: x\n");
  ASSERT_EQ(this->Found().size(), 1u);
  EXPECT_EQ(this->Found()[0].PreContext, "");
}

// The built-in limit is 50 errors. Those beyond it are neither counted nor stored as entries, and
// are treated as ordinary lines: the 51st starts the context after the 50th.
TEST_F(BuildScan, ErrorAndWarningLimits)
{
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "e.c:" + std::to_string(i + 1) + ": error: x\n";
  }
  this->Scan(text);
  EXPECT_EQ(this->Handler->GetErrorTotal(), 50);
  EXPECT_EQ(this->Found().size(), 50u);
  EXPECT_EQ(this->Found()[49].PostContext.substr(0, 13), "e.c:51: error");

  this->Handler->Initialize();
  // A limit of 0 turns errors off altogether. The limit of 1 lets the first warning through, and
  // the second is not counted.
  this->Custom({ { "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_ERRORS", "0" },
                 { "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_WARNINGS", "1" } });
  this->Scan("e.c:1: error: x\nw.c:1: warning: y\nw.c:2: warning: z\n");
  EXPECT_EQ(this->Handler->GetErrorTotal(), 0);
  EXPECT_EQ(this->Handler->GetWarningTotal(), 1);
}

// The first half of the error waits in its queue while the line from the other stream is
// completed. That line is therefore finished earlier and becomes the context before the error.
TEST_F(BuildScan, LinesAcrossChunksAndStreams)
{
  this->Handler->CompileExpressions();
  this->Feed("a.c:1: err");
  this->Feed("noise\n", true);
  this->Feed("or: x\nb.c:2: warn");
  this->Feed("ing: y");
  this->Finish();
  // The last line has no newline; it is classified at the end.
  this->OutQ.push_back('\n');
  this->Finish();
  auto const& f = this->Found();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Text, "a.c:1: error: x");
  EXPECT_EQ(f[0].PreContext, "noise\n");
  EXPECT_EQ(f[1].Text, "b.c:2: warning: y");
  // The log takes the bytes in the order they arrive, so the streams mix in the middle of a line.
  // The newline put straight into the queue does not reach it.
  EXPECT_EQ(this->Log.str(), "a.c:1: errnoise\nor: x\nb.c:2: warning: y");
}

TEST_F(BuildScan, LongAndMalformedLines)
{
  this->Handler->CompileExpressions();
  // A long link line, fed in small pieces, binary bytes and a last line
  // without a newline.
  std::string link = "/usr/bin/c++ -o app";
  // Each name holds the length reached so far, which makes the names differ, until the line is 48
  // KB long.
  while (link.size() < 48 * 1024) {
    link += " PlimoFiles/app.dir/m" + std::to_string(link.size()) + ".o";
  }
  link += ": undefined reference to `f'";
  // Lines no built-in expression matches, however long, cost their length
  // and are never given up on.
  std::string text = link + "\n\x01\xff\x80\r\tx.c:1: error: \xc3\n" +
    std::string(100000, '(') + "\n" + std::string(100000, '(') + ") : note\n" +
    "ld" + std::string(800000, 'x') + "\nlast.c:9: warning: end";
  // Pieces of 1000 bytes cut the lines at arbitrary points, so the long ones have to be put
  // together from many chunks.
  for (size_t i = 0; i < text.size(); i += 1000) {
    this->Feed(text.substr(i, 1000));
  }
  this->OutQ.push_back('\n');
  this->Finish();
  auto const& f = this->Found();
  // The link line, the error among the binary bytes and the last warning are found. The lines of
  // brackets and the long one starting with ld are not.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Text, link);
  EXPECT_TRUE(f[1].IsError);
  EXPECT_EQ(f[1].BuildLogLine, 2);
  EXPECT_FALSE(f[2].IsError);
  EXPECT_EQ(f[2].Text, "last.c:9: warning: end");
  // No expression gave up on a line; that would have left a message here.
  EXPECT_EQ(this->Err.str(), "");
}

// An error shows as !, a warning as * and anything else as a dot. A symbol appears as soon as a
// block of 1024 bytes is begun, and the class is back to the dot once it has been shown.
TEST_F(BuildScan, ProgressSymbols)
{
  this->Options({ "-V" });
  this->Handler->CompileExpressions();
  // One symbol per 1024 bytes, showing the latest class found.
  this->Feed("e.c:1: error: x\n" + Filler(1484));
  // 1500 bytes have begun two blocks. The next chunk brings the total to 2119 and the third block,
  // the one after that to 3120 and the fourth.
  EXPECT_EQ(this->Out.str(), "!!");
  this->Out.str("");
  this->Feed("w.c:1: warning: x\n" + Filler(601));
  EXPECT_EQ(this->Out.str(), "*");
  this->Out.str("");
  this->Feed(Filler(1001));
  EXPECT_EQ(this->Out.str(), ".");
  this->Out.str("");
  // Brings the total to 51200 bytes, exactly 50 blocks. Four symbols are out already, so 46
  // follow, and the full row of 50 ends with the size.
  this->Feed(Filler(51200 - 3120));
  EXPECT_EQ(this->Out.str(), std::string(46, '.') + "  Size: 50K\n    ");
}

// Runs real programs, where the handler adds entries of its own to those found in the output. The
// result is 4 for a program that ran and exited, 1 for one that could not be started and 0 for a
// blank command.
TEST_F(BuildScan, TheRunsOwnRecords)
{
  this->Handler->CompileExpressions();
  int retVal = 0;
  // A zero byte ends a line; a last line without a newline counts.
  this->Write("b.sh", "printf 'one\\0two\\nz.c:1: error: last'; exit 2\n");
  EXPECT_EQ(this->Handler->RunMakeCommand("/bin/sh b.sh", &retVal,
                                          this->Dir.c_str(), 0, this->Log),
            4);
  EXPECT_EQ(retVal, 2);
  // The error found in the output comes first. The exit code 2 then adds a warning that names the
  // program.
  ASSERT_EQ(this->Found().size(), 2u);
  EXPECT_EQ(this->Found()[0].Text, "z.c:1: error: last");
  EXPECT_EQ(this->Found()[0].PreContext, "one\ntwo\n");
  EXPECT_FALSE(this->Found()[1].IsError);
  EXPECT_EQ(this->Found()[1].Text,
            "*** WARNING non-zero return value in vardo from: /bin/sh");
  EXPECT_EQ(this->Log.str(), "one\ntwo\nz.c:1: error: last");

  EXPECT_EQ(this->Handler->RunMakeCommand("/no/such/program", &retVal,
                                          this->Dir.c_str(), 0, this->Log),
            1);
  // One entry and a total of one, although the run before also found an error: a run starts with
  // empty records.
  ASSERT_EQ(this->Found().size(), 1u);
  EXPECT_TRUE(this->Found()[0].IsError);
  EXPECT_EQ(this->Found()[0].Text.substr(0, 21), "*** ERROR executing: ");
  EXPECT_EQ(this->Handler->GetErrorTotal(), 1);
  EXPECT_EQ(this->Handler->RunMakeCommand("  ", &retVal, nullptr, 0,
                                          this->Log),
            0);
}

// Scans as BuildScan does and then looks at the XML written from the entries.
class BuildXML : public BuildScan
{
protected:
  std::string Scraped()
  {
    std::ostringstream os;
    this->Handler->GenerateXMLLogScraped(os);
    return os.str();
  }
};

// The shortened /.../proj/ counts as the source directory, so the first file is written as
// src/a.c, while /elsewhere/r.c keeps its full path. A warning without a file and line, such as
// the second entry, has neither of the two source elements. In texts and contexts & and < are
// escaped, but quotes are not.
TEST_F(BuildXML, ScrapedEntries)
{
  this->Vardo->SetVardoConfiguration("SourceDirectory", "/home/u/proj");
  this->Scan("pre & <ctx>\n"
             "/.../proj/src/a.c:3: error: \"x\" & y\n"
             "post\n"
             "nothing matches: warning: here\n"
             "/elsewhere/r.c:4: warning: w & x\n");
  std::string xml = this->Scraped();
  EXPECT_EQ(xml,
            "\t<Error>\n"
            "\t\t<BuildLogLine>2</BuildLogLine>\n"
            "\t\t<Text>/.../proj/src/a.c:3: error: \"x\" &amp; y\n</Text>\n"
            "\t\t<SourceFile>src/a.c</SourceFile>\n"
            "\t\t<SourceLineNumber>3</SourceLineNumber>\n"
            "\t\t<PreContext>pre &amp; &lt;ctx&gt;\n</PreContext>\n"
            "\t\t<PostContext>post\n</PostContext>\n"
            "\t\t<RepeatCount>0</RepeatCount>\n"
            "</Error>\n\n\n"
            "\t<Warning>\n"
            "\t\t<BuildLogLine>4</BuildLogLine>\n"
            "\t\t<Text>nothing matches: warning: here\n</Text>\n"
            "\t\t<PreContext></PreContext>\n"
            "\t\t<PostContext></PostContext>\n"
            "\t\t<RepeatCount>0</RepeatCount>\n"
            "</Warning>\n\n\n"
            "\t<Warning>\n"
            "\t\t<BuildLogLine>5</BuildLogLine>\n"
            "\t\t<Text>/elsewhere/r.c:4: warning: w &amp; x\n</Text>\n"
            "\t\t<SourceFile>/elsewhere/r.c</SourceFile>\n"
            "\t\t<SourceLineNumber>4</SourceLineNumber>\n"
            "\t\t<PreContext></PreContext>\n"
            "\t\t<PostContext></PostContext>\n"
            "\t\t<RepeatCount>0</RepeatCount>\n"
            "</Warning>\n\n\n");
}

// The name is relative to begin with and is kept so. No such file is written here, so it need not
// exist.
TEST_F(BuildXML, RelativeSourceInsideTheSourceDirectory)
{
  this->Vardo->SetVardoConfiguration("SourceDirectory", this->Dir.c_str());
  this->Scan("src/b.c:7: error: x\n");
  EXPECT_NE(this->Scraped().find("<SourceFile>src/b.c</SourceFile>"),
            std::string::npos);
}

TEST_F(BuildXML, LimitsOfTheReport)
{
  // The second error reaches the limit, and the notice about it goes inside the context after that
  // error. The warning in between does not count towards the limit for errors.
  this->Custom({ { "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_ERRORS", "2" } });
  this->Scan("e.c:1: error: a\nw.c:1: warning: b\ne.c:2: error: c\n"
             "e.c:3: error: d\nw.c:2: warning: e\n");
  std::string xml = this->Scraped();
  EXPECT_NE(xml.find("error: a"), std::string::npos);
  EXPECT_NE(xml.find("warning: b"), std::string::npos);
  EXPECT_NE(xml.find("error: c\n</Text>"), std::string::npos);
  // The third error is no longer an error: it is context.
  EXPECT_NE(xml.find("<PostContext>e.c:3: error: d\n"
                     "\nThe maximum number of reported warnings or errors "
                     "has been reached!!!\n</PostContext>"),
            std::string::npos)
    << xml;
  EXPECT_EQ(xml.find("error: d\n</Text>"), std::string::npos);

  // With both limits at 0 there is nothing to report, not even the notice about the maximum.
  this->Handler->Initialize();
  this->Custom({ { "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_ERRORS", "0" },
                 { "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_WARNINGS", "0" } });
  this->Scan("e.c:1: error: a\n");
  EXPECT_EQ(this->Scraped(), "");
}

// Minutes are cut to one decimal and not rounded: 59 seconds are 0.98 minutes and give 0.9, and 5
// seconds are 0.08 and give 0.
TEST_F(BuildXML, FooterMinutes)
{
  struct
  {
    double Seconds;
    const char* Minutes;
  } const cases[] = { { 125, "2" }, { 59, "0.9" }, { 5, "0" } };
  for (auto const& c : cases) {
    std::ostringstream os;
    this->Handler->GenerateXMLFooter(os, c.Seconds);
    EXPECT_NE(os.str().find(std::string("<ElapsedMinutes>") + c.Minutes +
                            "</ElapsedMinutes></Build>\n"),
              std::string::npos)
      << os.str();
  }
}

// Sets the access and the modification time to whole seconds, so that the order does not depend on
// how fast the files were written. A failed assertion leaves just this helper, not the test that
// called it.
void SetTime(const std::string& path, long seconds)
{
  struct timeval tv[2] = { { seconds, 0 }, { seconds, 0 } };
  ASSERT_EQ(utimes(path.c_str(), tv), 0);
}

// The older file comes first, and files of the same time are ordered by name, as a and b are.
TEST_F(BuildXML, FragmentOrder)
{
  this->Write("old", "");
  this->Write("new", "");
  this->Write("a", "");
  this->Write("b", "");
  SetTime(this->Path("old"), 1000);
  SetTime(this->Path("new"), 2000);
  SetTime(this->Path("a"), 1500);
  SetTime(this->Path("b"), 1500);
  plFileTimeComparison ftc;
  plVardoBuildHandler::FragmentCompare less(&ftc);
  EXPECT_TRUE(less(this->Path("old"), this->Path("new")));
  EXPECT_FALSE(less(this->Path("new"), this->Path("old")));
  EXPECT_TRUE(less(this->Path("a"), this->Path("b")));
  // A file that does not exist has no time to compare, so the names decide.
  EXPECT_TRUE(less(this->Path("missing"), this->Path("new")) ==
              (this->Path("missing") < this->Path("new")));

  // Both the start and the end of the name count: error- or warning- in front and .xml last, which
  // leaves out a name ending in .xml.tmp.
  EXPECT_TRUE(plVardoBuildHandler::IsLaunchedErrorFile("error-ab.xml"));
  EXPECT_FALSE(plVardoBuildHandler::IsLaunchedErrorFile("error-ab.xml.tmp"));
  EXPECT_TRUE(plVardoBuildHandler::IsLaunchedWarningFile("warning-x.xml"));
  EXPECT_FALSE(plVardoBuildHandler::IsLaunchedWarningFile("error-x.xml"));
}

} // namespace
