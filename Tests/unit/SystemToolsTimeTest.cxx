#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using plsys::SystemTools;
using sttest::EnvGuard;

namespace {

typedef std::vector<std::string> Strings;

// Runs the body with TZ=UTC, restoring the zone afterwards.
class UtcZone
{
public:
  UtcZone()
    : Guard(new EnvGuard("TZ", "UTC"))
  {
    tzset();
  }
  ~UtcZone()
  {
    this->Guard.reset();
    tzset();
  }

private:
  std::unique_ptr<EnvGuard> Guard;
};

struct Line
{
  bool ok;
  std::string text;
  bool newline;
};

std::vector<Line> ReadAll(std::istream& in, long limit = -1)
{
  std::vector<Line> lines;
  for (int i = 0; i < 10; ++i) {
    Line l;
    l.newline = true;
    l.ok = SystemTools::GetLineFromStream(in, l.text, &l.newline, limit);
    lines.push_back(l);
    if (!l.ok) {
      break;
    }
  }
  return lines;
}

} // namespace

TEST(SystemToolsTime, GetTime)
{
  double t1 = SystemTools::GetTime();
  SystemTools::Delay(30);
  double t2 = SystemTools::GetTime();
  EXPECT_GE(t2 - t1, 0.025);
  EXPECT_LT(t2 - t1, 5.0);
  EXPECT_NEAR(t1, static_cast<double>(time(nullptr)), 2.0);
}

TEST(SystemToolsTime, Delay)
{
  double t1 = SystemTools::GetTime();
  SystemTools::Delay(1200);
  double elapsed = SystemTools::GetTime() - t1;
  EXPECT_GE(elapsed, 1.19);
  EXPECT_LT(elapsed, 3.0);
}

TEST(SystemToolsTime, DateMacros)
{
  UtcZone utc;
  long t = -1;
  EXPECT_TRUE(SystemTools::ConvertDateMacroString("Mar  5 2011", &t));
  EXPECT_EQ(t, 1299283200L);
  EXPECT_TRUE(SystemTools::ConvertDateMacroString("Dec 31 1999", &t));
  EXPECT_EQ(t, 946598400L);

  t = -1;
  const char* bad[] = { "xyz 05 2011", "Mar  5 20111", "anF 05 2011", "Ma",
                        "" };
  for (const char* text : bad) {
    EXPECT_FALSE(SystemTools::ConvertDateMacroString(text, &t)) << text;
  }
  EXPECT_EQ(t, -1);
  EXPECT_FALSE(SystemTools::ConvertDateMacroString(nullptr, &t));
  EXPECT_FALSE(SystemTools::ConvertDateMacroString("Mar  5 2011", nullptr));

  EXPECT_TRUE(
    SystemTools::ConvertTimeStampMacroString("Sat Mar 05 14:02:59 2011", &t));
  EXPECT_EQ(t, 1299283200L + 14 * 3600 + 2 * 60 + 59);
  t = -1;
  EXPECT_FALSE(
    SystemTools::ConvertTimeStampMacroString("Sat Foo 05 14:02:59 2011", &t));
  EXPECT_FALSE(SystemTools::ConvertTimeStampMacroString(
    "Sat Mar 05 14:02:59 2011 and more", &t));
  EXPECT_FALSE(SystemTools::ConvertTimeStampMacroString(nullptr, &t));
  EXPECT_EQ(t, -1);
}

TEST(SystemToolsTime, CurrentDateTime)
{
  UtcZone utc;
  time_t before = time(nullptr);
  std::string now = SystemTools::GetCurrentDateTime("%s");
  long value = atol(now.c_str());
  EXPECT_GE(value, static_cast<long>(before));
  EXPECT_LE(value, static_cast<long>(before) + 2);
  EXPECT_EQ(SystemTools::GetCurrentDateTime("year %Y").size(), 9u);
  EXPECT_EQ(SystemTools::GetCurrentDateTime(std::string(1100, 'x').c_str()),
            "");
}

TEST(SystemToolsTime, MakeCindentifier)
{
  EXPECT_EQ(SystemTools::MakeCindentifier("3d-view.h"), "_3d_view_h");
  EXPECT_EQ(SystemTools::MakeCindentifier("my var"), "my_var");
  EXPECT_EQ(SystemTools::MakeCindentifier("ok_Name9"), "ok_Name9");
  EXPECT_EQ(SystemTools::MakeCindentifier("\xc3\xa9t\xc3\xa9"), "__t__");
  EXPECT_EQ(SystemTools::MakeCindentifier(""), "");
}

TEST(SystemToolsTime, GetLineFromStream)
{
  std::istringstream in("a b\r\nc");
  std::vector<Line> lines = ReadAll(in);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].ok);
  EXPECT_EQ(lines[0].text, "a b");
  EXPECT_TRUE(lines[0].newline);
  EXPECT_TRUE(lines[1].ok);
  EXPECT_EQ(lines[1].text, "c");
  EXPECT_FALSE(lines[1].newline);
  EXPECT_FALSE(lines[2].ok);
  EXPECT_EQ(lines[2].text, "");
  EXPECT_FALSE(lines[2].newline);

  std::istringstream blank("\n\nx\n");
  std::string line = "junk";
  EXPECT_TRUE(SystemTools::GetLineFromStream(blank, line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(SystemTools::GetLineFromStream(blank, line));
  EXPECT_TRUE(SystemTools::GetLineFromStream(blank, line));
  EXPECT_EQ(line, "x");
  EXPECT_FALSE(SystemTools::GetLineFromStream(blank, line));
  EXPECT_FALSE(SystemTools::GetLineFromStream(blank, line));

  std::istringstream nul(std::string("a\0b\n", 4));
  EXPECT_TRUE(SystemTools::GetLineFromStream(nul, line));
  EXPECT_EQ(line, std::string("a\0b", 3));
}

TEST(SystemToolsTime, GetLineFromStreamLongLines)
{
  std::string longLine;
  for (int i = 0; i < 3000; ++i) {
    longLine += static_cast<char>('a' + i % 26);
  }
  std::istringstream in(longLine + "\nnext\n");
  std::string line;
  bool newline = false;
  EXPECT_TRUE(SystemTools::GetLineFromStream(in, line, &newline));
  EXPECT_EQ(line, longLine);
  EXPECT_TRUE(newline);

  // The size limit cuts the first chunk; the rest of that chunk is gone.
  std::istringstream limited(longLine + "\n");
  EXPECT_TRUE(SystemTools::GetLineFromStream(limited, line, &newline, 10));
  EXPECT_EQ(line, longLine.substr(0, 10));
  EXPECT_FALSE(newline);
  EXPECT_TRUE(SystemTools::GetLineFromStream(limited, line, &newline));
  EXPECT_EQ(line, longLine.substr(1023));

  // A carriage return inside a long line stays wherever the 1023-byte
  // chunks end; only the one right before the line feed, or at the end of
  // the input, goes.
  struct
  {
    size_t At;         // offset of the carriage return
    const char* Tail;  // what follows it
    long Limit;
    std::string First; // the first line read
    bool Newline;
  } const crCases[] = {
    { 1022, "more\nnext", -1, "\rmore", true },
    { 1023, "more\nnext", -1, "\rmore", true },
    { 1024, "more\nnext", -1, "\rmore", true },
    { 1022, "\nnext", -1, "", true },
    { 1023, "\nnext", -1, "", true },
    { 1022, "", -1, "", false },
    { 1022, "more\nnext", 1023, "\r", false },
  };
  for (auto const& c : crCases) {
    std::istringstream cr(std::string(c.At, 'z') + "\r" + c.Tail);
    EXPECT_TRUE(SystemTools::GetLineFromStream(cr, line, &newline, c.Limit));
    EXPECT_EQ(line, std::string(c.At, 'z') + c.First) << c.At << c.Tail;
    EXPECT_EQ(newline, c.Newline) << c.At << c.Tail;
  }

  // Exactly one buffer of text, then the line feed.
  std::istringstream exact(std::string(1023, 'e') + "\nz");
  EXPECT_TRUE(SystemTools::GetLineFromStream(exact, line, &newline));
  EXPECT_EQ(line, std::string(1023, 'e'));
  EXPECT_TRUE(newline);
  EXPECT_TRUE(SystemTools::GetLineFromStream(exact, line, &newline));
  EXPECT_EQ(line, "z");

  std::istringstream none("abc");
  EXPECT_FALSE(SystemTools::GetLineFromStream(none, line, &newline, 0));
}

TEST(SystemToolsTime, TerminalWidth)
{
  int natural;
  {
    EnvGuard columns("COLUMNS", nullptr);
    natural = SystemTools::GetTerminalWidth();
  }
  struct Case
  {
    const char* columns;
    int expected;
  };
  const Case cases[] = {
    { "120", 120 },      { "5", -1 },          { "0x50", 80 },
    { "010", -1 },       { "080", natural },   { "999", 999 },
    { "1000", natural }, { "80x", natural },   { "", natural },
    { "0", natural },
  };
  for (const Case& c : cases) {
    EnvGuard columns("COLUMNS", c.columns);
    EXPECT_EQ(SystemTools::GetTerminalWidth(), c.expected) << c.columns;
  }
}

TEST(SystemToolsTime, WindowsCommandLine)
{
  struct Case
  {
    const char* line;
    Strings args;
  };
  const Case cases[] = {
    { "a \"b c\" d", { "", "a", "b c", "d" } },
    { "  ", { "" } },
    { "x\"y z", { "", "x\"y", "z" } },
    { "\"q\"r \"open", { "", "q", "r", "open" } },
    { "\t1\t\t2 ", { "", "1", "2" } },
  };
  for (const Case& c : cases) {
    int argc = -1;
    char** argv = nullptr;
    SystemTools::ConvertWindowsCommandLineToUnixArguments(c.line, &argc,
                                                          &argv);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, static_cast<int>(c.args.size())) << c.line;
    Strings got(argv, argv + argc);
    EXPECT_EQ(got, c.args) << c.line;
    EXPECT_EQ(argv[argc], nullptr);
    for (int i = 0; i < argc; ++i) {
      delete[] argv[i];
    }
    delete[] argv;
  }
  int argc = -1;
  SystemTools::ConvertWindowsCommandLineToUnixArguments("a", &argc, nullptr);
  EXPECT_EQ(argc, -1);
}

TEST(SystemToolsTime, ParseURL)
{
  std::string protocol = "p";
  std::string rest = "r";
  EXPECT_TRUE(SystemTools::ParseURLProtocol("ftp://x/y", protocol, rest));
  EXPECT_EQ(protocol, "ftp");
  EXPECT_EQ(rest, "x/y");
  EXPECT_FALSE(SystemTools::ParseURLProtocol("no-protocol", protocol, rest));
  EXPECT_EQ(protocol, "ftp");

  struct Case
  {
    const char* url;
    bool ok;
    Strings parts;
  };
  const Case cases[] = {
    { "mysql://user:pa ss@host:3306/db", true,
      { "mysql", "user", "pa ss", "host", "3306", "db" } },
    { "mysql://user:pass@host:3306", false, {} },
    { "http://host/db/x", true, { "http", "", "", "host", "", "db/x" } },
    { "http://me@host/", true, { "http", "me", "", "host", "", "" } },
  };
  for (const Case& c : cases) {
    Strings parts(6, "unset");
    EXPECT_EQ(SystemTools::ParseURL(c.url, parts[0], parts[1], parts[2],
                                    parts[3], parts[4], parts[5]),
              c.ok)
      << c.url;
    EXPECT_EQ(parts, c.ok ? c.parts : Strings(6, "unset")) << c.url;
  }
}

TEST(SystemToolsTime, PlatformHooks)
{
  EXPECT_EQ(SystemTools::GetOperatingSystemNameAndVersion(), "");
  SystemTools::EnableMSVCDebugHook();
}
