#include "Vardo/plProcess.h"

#include "ostra/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines the buffer gives for the chunks, "|" after each; "+rest" for what
// GetLast returns at the end.
std::string Lines(const std::vector<std::string>& chunks)
{
  plProcess::Buffer buffer;
  std::string got;
  std::string line;
  for (const std::string& chunk : chunks) {
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
    while (buffer.GetLine(line)) {
      got += line + "|";
    }
  }
  if (buffer.GetLast(line)) {
    got += "+" + line;
  }
  return got;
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
  int pipe;
  while ((pipe = p.GetNextOutputLine(line, 5)) != plsysProcess_Pipe_None) {
    if (pipe != plsysProcess_Pipe_Timeout) {
      got += (pipe == plsysProcess_Pipe_STDOUT ? "o:" : "e:") + line + "|";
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

TEST(VardoProcess, ChildLines)
{
  EXPECT_EQ("o:a|o:b|exit 0", RunChild("printf 'a\\r\\nb'"));
  EXPECT_EQ("o:1|o:2|e:3|exit 3",
            RunChild("printf '1\\n2\\n'; printf '3\\n' >&2; sleep 0.1; exit 3"));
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
  EXPECT_EQ(plsysProcess_Pipe_STDOUT, quick.GetNextOutputLine(line, 5));
  EXPECT_EQ("x", line);
  while (quick.GetNextOutputLine(line, 5) != plsysProcess_Pipe_None) {
  }
  // The end of quick woke every child's wait once; a poll takes that up.
  EXPECT_EQ(plsysProcess_Pipe_Timeout, slow.GetNextOutputLine(line, 0));
  EXPECT_FALSE(plProcess::WaitForAny({ &slow }, 0.05));
}
