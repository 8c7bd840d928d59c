#include "Vardo/plProcess.h"

#include "ostra/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines the buffer gives for the chunks, "|" after each and "~" after a
// piece of a longer line; "+rest" for what GetLast returns at the end.
std::string Lines(const std::vector<std::string>& chunks)
{
  plProcess::Buffer buffer;
  std::string got;
  std::string line;
  bool ended;
  for (const std::string& chunk : chunks) {
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
    while (buffer.GetLine(line, ended)) {
      got += line + (ended ? "|" : "~");
    }
  }
  if (buffer.GetLast(line)) {
    got += "+" + line;
  }
  return got;
}

// The text with each run of a byte longer than three written as the byte
// and the run's length, so that long lines compare readably.
std::string Runs(const std::string& text)
{
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find_first_not_of(text[i], i);
    j = j == std::string::npos ? text.size() : j;
    shown += j - i > 3 ? text[i] + std::to_string(j - i)
                       : text.substr(i, j - i);
    i = j;
  }
  return shown;
}

// Every line of a child with the stream it came on.
std::string RunChild(const char* script)
{
  plProcess p;
  p.SetCommand("/bin/sh");
  p.SetCommandArguments({ "-c", script });
  EXPECT_TRUE(p.StartProcess());
  std::string got;
  std::string line;
  bool ended;
  int pipe;
  while ((pipe = p.GetNextOutputLine(line, ended, 5)) !=
         plsysProcess_Pipe_None) {
    if (pipe != plsysProcess_Pipe_Timeout) {
      got += (pipe == plsysProcess_Pipe_STDOUT ? "o:" : "e:") + line +
        (ended ? "|" : "~");
    }
  }
  got += "exit " + std::to_string(p.GetExitValue());
  return got;
}

} // namespace

TEST(VardoProcess, BufferLines)
{
  const struct
  {
    std::vector<std::string> Chunks;
    const char* Lines;
  } cases[] = {
    { { "a\r\nb" }, "a|+b" },
    { { "a\r\r\n" }, "a|" },
    { { std::string("x\0y\n", 4) }, "x|y|" },
    { { "lo", "ng li", "ne\n" }, "long line|" },
    { { "\n\n" }, "||" },
    { { "in\rside\n" }, "in\rside|" },
    { { "" }, "" },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Lines, Lines(c.Chunks));
  }
}

TEST(VardoProcess, LongLinesComeInPieces)
{
  const size_t n = plProcess::Buffer::PieceSize;
  const std::string a(n, 'a');
  const std::string b(n - 1, 'b');
  const struct
  {
    std::vector<std::string> Chunks;
    std::string Lines;
  } cases[] = {
    // Exactly a piece long, the line is whole.
    { { a + "\n" }, a + "|" },
    { { a, "\n" }, a + "|" },
    { { a + "x", "y\n" }, a + "~xy|" },
    { { a + a + "z" }, a + "~" + a + "~+z" },
    // Carriage returns at the cut wait for what follows them.
    { { b + "\r\r", "\n" }, b + "~|" },
    { { b + "\rc\n" }, b + "~\rc|" },
    { { std::string(n + 1, '\r') }, std::string(n, '\r') + "~+\r" },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Runs(c.Lines), Runs(Lines(c.Chunks)));
  }
}

TEST(VardoProcess, ChildLines)
{
  EXPECT_EQ("o:a|o:b|exit 0", RunChild("printf 'a\\r\\nb'"));
  EXPECT_EQ("o:1|o:2|e:3|exit 3",
            RunChild("printf '1\\n2\\n'; printf '3\\n' >&2; sleep 0.1; exit 3"));
  // A long line in pieces, the last one ending it.
  std::string piece(plProcess::Buffer::PieceSize, 'x');
  EXPECT_EQ(Runs("o:" + piece + "~o:x|exit 0"),
            Runs(RunChild("head -c 1048577 /dev/zero | tr '\\0' x; echo")));
}

TEST(VardoProcess, NeverStarted)
{
  plProcess p;
  EXPECT_EQ(plsysProcess_State_Exited, p.GetProcessStatus());
  EXPECT_FALSE(p.StartProcess());
  p.SetCommand("/no/such/program");
  EXPECT_FALSE(p.StartProcess());
  EXPECT_EQ(plsysProcess_State_Error, p.GetProcessStatus());
}

TEST(VardoProcess, WaitForAnyReturnsAtTheFirstReady)
{
  plProcess slow;
  slow.SetCommand("/bin/sleep");
  slow.SetCommandArguments({ "0.3" });
  plProcess quick;
  quick.SetCommand("/bin/echo");
  quick.SetCommandArguments({ "x" });
  ASSERT_TRUE(slow.StartProcess());
  ASSERT_TRUE(quick.StartProcess());
  EXPECT_TRUE(plProcess::WaitForAny({ &slow, &quick }, 5));
  std::string line;
  bool ended;
  EXPECT_EQ(plsysProcess_Pipe_STDOUT, quick.GetNextOutputLine(line, ended, 5));
  EXPECT_EQ("x", line);
  while (quick.GetNextOutputLine(line, ended, 5) != plsysProcess_Pipe_None) {
  }
  // The end of quick woke every child's wait once; a poll takes that up.
  EXPECT_EQ(plsysProcess_Pipe_Timeout,
            slow.GetNextOutputLine(line, ended, 0));
  EXPECT_FALSE(plProcess::WaitForAny({ &slow }, 0.05));
}
