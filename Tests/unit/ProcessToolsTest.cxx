/*
 * Checks how line parsers cut a byte stream into lines and how RunProcess feeds a child's two
 * output streams to them. The parser defined here records what each ProcessLine call sees and can
 * answer false to stop. The earlier tests hand it chunks directly; the last one runs /bin/sh and
 * reads the parsers, the process state and the exit value once RunProcess has returned.
 */
#include "Vardo/plProcessTools.h"

#include "ostra/Process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps every line with the byte that ended it; answers false after the
// line numbered StopAt (from 1).
class Lines : public plProcessTools::LineParser
{
public:
  Lines(char sep = '\n', bool ignoreCR = true)
    : LineParser(sep, ignoreCR)
  {
  }
  std::vector<std::string> Seen;
  std::string Ends;
  // Zero never stops: ProcessLine compares it with the count after the push, which is at least 1.
  size_t StopAt = 0;
  // Exposes the text gathered since the last line end; after "x\ny" it is "y".
  std::string const& Pending() const { return this->Line; }

private:
  bool ProcessLine() override
  {
    this->Seen.push_back(this->Line);
    this->Ends += this->LineEnd;
    return this->Seen.size() != this->StopAt;
  }
};

TEST(LineParser, Chunking)
{
  struct
  {
    char Sep;
    bool IgnoreCR;
    std::vector<std::string> Chunks;
    std::vector<std::string> Lines;
    std::string Ends;
    std::string Pending;
  } cases[] = {
    { '\n', true, { "ab\ncd", "e\n" }, { "ab", "cde" }, "\n\n", "" },
    { '\n', true, { "x\ny" }, { "x" }, "\n", "y" },
    { '\n', true, { "a\r\nb\r\n" }, { "a", "b" }, "\n\n", "" },
    { '\n', false, { "a\r\nb\r\n" }, { "a\r", "b\r" }, "\n\n", "" },
    { '\n', true, { std::string("a\0b\n", 4) }, { "a", "b" },
      std::string("\0\n", 2), "" },
    { '\n', true, { "\n\n" }, { "", "" }, "\n\n", "" },
    { '\0', false, { std::string("a\nb\0c", 5), std::string("\0", 1) },
      { "a\nb", "c" }, std::string("\0\0", 2), "" },
  };
  for (auto const& c : cases) {
    Lines p(c.Sep, c.IgnoreCR);
    for (std::string const& chunk : c.Chunks) {
      // The size goes along explicitly because some chunks hold NUL bytes, where a C string would
      // end early.
      EXPECT_TRUE(p.ProcessChunk(chunk.data(), static_cast<int>(chunk.size())));
    }
    EXPECT_EQ(p.Seen, c.Lines) << c.Chunks[0];
    EXPECT_EQ(p.Ends, c.Ends) << c.Chunks[0];
    EXPECT_EQ(p.Pending(), c.Pending) << c.Chunks[0];
  }
}

TEST(LineParser, StopsAndEchoes)
{
  std::ostringstream log;
  Lines p;
  p.SetLog(&log, "out> ");
  p.StopAt = 1;
  // All three lines arrive in one chunk, yet "b" and "c" are dropped once ProcessLine answers
  // false for "a".
  EXPECT_FALSE(p.ProcessChunk("a\nb\nc\n", 6));
  EXPECT_EQ(p.Seen, std::vector<std::string>{ "a" });
  EXPECT_EQ(p.Pending(), "");
  // The line after which it stopped is echoed too.
  EXPECT_EQ(log.str(), "out> a\n");

  std::ostringstream plain;
  Lines q;
  // A null prefix still echoes the line, with nothing in front of it.
  q.SetLog(&plain, nullptr);
  q.ProcessChunk("x\n", 2);
  EXPECT_EQ(plain.str(), "x\n");

  std::ostringstream logged;
  plProcessTools::OutputLogger logger(logged, "err> ");
  // The trailing "3" has no newline, so it is never logged.
  EXPECT_TRUE(logger.ProcessChunk("1\n2\n3", 5));
  EXPECT_EQ(logged.str(), "err> 1\nerr> 2\n");
}

TEST(RunProcess, FeedsBothStreamsAndWaits)
{
  const char* cmd[] = { "/bin/sh", "-c",
                        "printf '1\\n2\\n3\\n'; printf 'e1\\ne2\\n' >&2; exit 3",
                        nullptr };
  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, cmd);
  Lines out;
  out.StopAt = 1;
  Lines err;
  plProcessTools::RunProcess(cp, &out, &err);
  // Standard output stopped after one line; standard error went on.
  EXPECT_EQ(out.Seen, std::vector<std::string>{ "1" });
  EXPECT_EQ(err.Seen, (std::vector<std::string>{ "e1", "e2" }));
  EXPECT_EQ(plsysProcess_GetState(cp), plsysProcess_State_Exited);
  EXPECT_EQ(plsysProcess_GetExitValue(cp), 3);
  plsysProcess_Delete(cp);

  const char* quiet[] = { "/bin/sh", "-c", "echo dropped; exit 4", nullptr };
  cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, quiet);
  // Without parsers the output goes nowhere, but the call still waits, so the exit value can be
  // read.
  plProcessTools::RunProcess(cp, nullptr, nullptr);
  EXPECT_EQ(plsysProcess_GetExitValue(cp), 4);
  plsysProcess_Delete(cp);
}

} // namespace
