#include "SystemToolsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using plsys::SystemTools;
using sttest::EnvGuard;

namespace {

typedef std::vector<std::string> Strings;

std::string Owned(char* text)
{
  std::unique_ptr<char[]> owner(text);
  return text ? std::string(text) : std::string("<null>");
}

int Estimate(const char* format, ...)
{
  va_list ap;
  va_start(ap, format);
  int n = SystemTools::EstimateFormatLength(format, ap);
  va_end(ap);
  return n;
}

} // namespace

TEST(SystemToolsEnv, GetEnvAndPutEnv)
{
  EnvGuard guard("PLSYS_TEST_VAR", nullptr);
  std::string value = "untouched";
  EXPECT_EQ(SystemTools::GetEnv("PLSYS_TEST_VAR"), nullptr);
  EXPECT_FALSE(SystemTools::GetEnv("PLSYS_TEST_VAR", value));
  EXPECT_EQ(value, "untouched");

  std::string assignment = "PLSYS_TEST_VAR=one";
  EXPECT_TRUE(SystemTools::PutEnv(assignment.c_str()));
  // The environment must not depend on the caller's buffer.
  assignment.assign(assignment.size(), 'x');
  EXPECT_STREQ(SystemTools::GetEnv("PLSYS_TEST_VAR"), "one");
  EXPECT_TRUE(SystemTools::PutEnv("PLSYS_TEST_VAR="));
  EXPECT_TRUE(SystemTools::GetEnv("PLSYS_TEST_VAR", value));
  EXPECT_EQ(value, "");
}

TEST(SystemToolsEnv, GetPath)
{
  struct Case
  {
    const char* value;
    Strings expected;
  };
  const Case cases[] = {
    { "/a:/b/", { "/a", "/b" } },
    { "::", { "", "" } },
    { "", { "" } },
    { "/x", { "/x" } },
  };
  for (const Case& c : cases) {
    EnvGuard guard("PLSYS_TEST_PATH", c.value);
    Strings dirs;
    SystemTools::GetPath(dirs, "PLSYS_TEST_PATH");
    EXPECT_EQ(dirs, c.expected) << "value: " << c.value;
  }
  EnvGuard guard("PLSYS_TEST_PATH", nullptr);
  Strings dirs = { "/old/" };
  SystemTools::GetPath(dirs, "PLSYS_TEST_PATH");
  EXPECT_EQ(dirs, Strings{ "/old/" }) << "unset leaves the list alone";
  EnvGuard set("PLSYS_TEST_PATH", "/n");
  SystemTools::GetPath(dirs, "PLSYS_TEST_PATH");
  EXPECT_EQ(dirs, (Strings{ "/old", "/n" }));
}

TEST(SystemToolsString, ReplaceString)
{
  struct Case
  {
    const char* source;
    const char* what;
    const char* with;
    const char* expected;
  };
  const Case cases[] = {
    { "aaa", "aa", "b", "ba" },
    { "abc", "", "x", "abc" },
    { "a.b.c", ".", "::", "a::b::c" },
    { "xyz", "q", "r", "xyz" },
    { "aXbX", "X", "XX", "aXXbXX" },
  };
  for (const Case& c : cases) {
    std::string s = c.source;
    SystemTools::ReplaceString(s, c.what, c.with);
    EXPECT_EQ(s, c.expected) << c.source << " / " << c.what;
  }
}

TEST(SystemToolsString, CaseChanges)
{
  EXPECT_EQ(SystemTools::Capitalized("hELLO"), "Hello");
  EXPECT_EQ(SystemTools::Capitalized(""), "");
  EXPECT_EQ(SystemTools::CapitalizedWords("hello  big\tworld"),
            "Hello  Big\tWorld");
  EXPECT_EQ(SystemTools::CapitalizedWords("1abc x"), "1abc X");
  EXPECT_EQ(SystemTools::UnCapitalizedWords("Hello BIG World"),
            "hello bIG world");
  EXPECT_EQ(SystemTools::AddSpaceBetweenCapitalizedWords("FooBar"),
            "Foo Bar");
  EXPECT_EQ(SystemTools::AddSpaceBetweenCapitalizedWords("FOOBar"), "FOOBar");
  EXPECT_EQ(SystemTools::AddSpaceBetweenCapitalizedWords("a Bc"), "a Bc");
  EXPECT_EQ(SystemTools::LowerCase("MiXeD1"), "mixed1");
  EXPECT_EQ(SystemTools::UpperCase("MiXeD1"), "MIXED1");
  EXPECT_EQ(SystemTools::Strucmp("Hello", "hELLO"), 0);
  EXPECT_LT(SystemTools::Strucmp("abc", "abd"), 0);
  EXPECT_GT(SystemTools::Strucmp("abc", "ab"), 0);
  EXPECT_LT(SystemTools::Strucmp("ab", "abc"), 0);
}

TEST(SystemToolsString, NewArrays)
{
  EXPECT_EQ(Owned(SystemTools::AppendStrings("ab", "cd")), "abcd");
  EXPECT_EQ(Owned(SystemTools::AppendStrings(nullptr, "cd")), "cd");
  EXPECT_EQ(Owned(SystemTools::AppendStrings("ab", nullptr)), "ab");
  EXPECT_EQ(Owned(SystemTools::AppendStrings(nullptr, nullptr)), "<null>");
  EXPECT_EQ(Owned(SystemTools::AppendStrings("a", "b", "c")), "abc");
  EXPECT_EQ(Owned(SystemTools::AppendStrings("a", nullptr, "c")), "ac");
  EXPECT_EQ(Owned(SystemTools::AppendStrings(nullptr, nullptr, nullptr)),
            "<null>");
  EXPECT_EQ(Owned(SystemTools::RemoveChars("a-b_c-d", "-_")), "abcd");
  EXPECT_EQ(Owned(SystemTools::RemoveChars(nullptr, "-")), "<null>");
  EXPECT_EQ(Owned(SystemTools::RemoveCharsButUpperHex("0x1aF-9G:E")), "01F9E");
  EXPECT_EQ(Owned(SystemTools::DuplicateString("dup")), "dup");
  EXPECT_EQ(Owned(SystemTools::DuplicateString(nullptr)), "<null>");

  char text[] = "a,b;c";
  EXPECT_EQ(SystemTools::ReplaceChars(text, ",;", ' '), text);
  EXPECT_STREQ(text, "a b c");
  EXPECT_EQ(SystemTools::ReplaceChars(nullptr, ",", ' '), nullptr);
}

TEST(SystemToolsString, SearchHelpers)
{
  EXPECT_EQ(SystemTools::CountChar("a/b/c", '/'), 2u);
  EXPECT_EQ(SystemTools::CountChar(nullptr, '/'), 0u);
  EXPECT_TRUE(SystemTools::StringStartsWith("prefix.txt", "pre"));
  EXPECT_FALSE(SystemTools::StringStartsWith("pr", "pre"));
  EXPECT_FALSE(SystemTools::StringStartsWith(nullptr, "pre"));
  EXPECT_TRUE(SystemTools::StringEndsWith("file.txt", ".txt"));
  EXPECT_FALSE(SystemTools::StringEndsWith("xt", ".txt"));
  EXPECT_FALSE(SystemTools::StringEndsWith("a", nullptr));

  const char* text = "abcabc";
  EXPECT_EQ(SystemTools::FindLastString(text, "bc"), text + 4);
  EXPECT_EQ(SystemTools::FindLastString(text, "abc"), text + 3);
  EXPECT_EQ(SystemTools::FindLastString(text, "abcabc"), text);
  EXPECT_EQ(SystemTools::FindLastString(text, ""), text + 6);
  EXPECT_EQ(SystemTools::FindLastString(text, "x"), nullptr);
  EXPECT_EQ(SystemTools::FindLastString("ab", "abc"), nullptr);
  EXPECT_EQ(SystemTools::FindLastString(nullptr, "a"), nullptr);

  EXPECT_EQ(SystemTools::EscapeChars("a\"b c", "\" ", '\\'), "a\\\"b\\ c");
  EXPECT_EQ(SystemTools::EscapeChars("abc", nullptr, '\\'), "abc");
  EXPECT_EQ(SystemTools::EscapeChars(nullptr, "a", '\\'), "");
}

TEST(SystemToolsString, CropString)
{
  struct Case
  {
    size_t max;
    const char* expected;
  };
  const Case cases[] = {
    { 5, "a...j" }, { 4, "a..j" }, { 3, "a.j" }, { 2, "aj" },
    { 1, "j" },     { 0, "abcdefghij" }, { 10, "abcdefghij" },
    { 20, "abcdefghij" }, { 6, "ab...j" },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::CropString("abcdefghij", c.max), c.expected)
      << c.max;
  }
  EXPECT_EQ(SystemTools::CropString("", 3), "");
}

TEST(SystemToolsString, SplitString)
{
  struct Case
  {
    const char* text;
    bool isPath;
    Strings expected;
  };
  const Case cases[] = {
    { "a/b/c", false, { "a", "b", "c" } },
    { "/a/b", true, { "/", "a", "b" } },
    { "/a/b", false, { "/a", "b" } },
    { "a//b", false, { "a", "/b" } },
    { "a/", false, { "a", "" } },
    { "/", true, { "/", "" } },
    { "", true, {} },
  };
  for (const Case& c : cases) {
    std::vector<plsys::String> got =
      SystemTools::SplitString(c.text, '/', c.isPath);
    EXPECT_EQ(Strings(got.begin(), got.end()), c.expected) << c.text;
  }
}

TEST(SystemToolsString, EstimateFormatLength)
{
  // 14 characters, one %d and one %s of three letters.
  EXPECT_EQ(Estimate("value %d is %s", 42, "abc"), 14 + 64 + 3);
  EXPECT_EQ(Estimate("100%%"), 5);
  EXPECT_EQ(Estimate("%5.2f|%s", 1.5, "xy"), 8 + 64 + 2);
  EXPECT_EQ(Estimate("%s", static_cast<const char*>(nullptr)), 2);
  EXPECT_EQ(Estimate("%-"), 2);
  // Doubles must be taken from the double arguments, or the %s would read
  // a wrong pointer.
  EXPECT_EQ(Estimate("%E %G %s", 1.0, 2.0, "four"), 8 + 64 + 64 + 4);
  EXPECT_EQ(Estimate(nullptr), 0);
}

TEST(SystemToolsConvert, UnixSlashes)
{
  EnvGuard home("HOME", "/home/u");
  struct Case
  {
    const char* in;
    const char* expected;
  };
  const Case cases[] = {
    { "c:\\dir\\file", "c:/dir/file" },
    { "//server/share", "//server/share" },
    { "//a//b", "/a/b" },
    { "a///b", "a//b" },
    { "a\\\\b", "a//b" },
    { "my\\ dir\\x", "my\\ dir/x" },
    { "~", "/home/u" },
    { "~/src/", "/home/u/src" },
    { "/tmp/", "/tmp" },
    { "c:/", "c:/" },
    { "/", "/" },
    { "", "" },
    { "~plsys_no_such_user/x", "~plsys_no_such_user/x" },
  };
  for (const Case& c : cases) {
    std::string path = c.in;
    SystemTools::ConvertToUnixSlashes(path);
    EXPECT_EQ(path, c.expected) << c.in;
  }
}

TEST(SystemToolsConvert, UnixSlashesUserHome)
{
  std::string path = "~root/x";
  SystemTools::ConvertToUnixSlashes(path);
  EXPECT_EQ(path.substr(0, 1), "/");
  EXPECT_EQ(path.substr(path.size() - 2), "/x");
}

TEST(SystemToolsConvert, OutputPaths)
{
  struct Case
  {
    const char* in;
    const char* unixForm;
    const char* windowsForm;
  };
  const Case cases[] = {
    { "/a b//c", "/a\\ b/c", "\"\\a b\\c\"" },
    { "//a//b", "//a/b", "\\\\a\\b" },
    { "a////b", "a/b", "a\\b" },
    { "a\\ b", "a\\ b", "\"a\\ b\"" },
    { "C:/Program Files/x", "C:/Program\\ Files/x",
      "\"C:\\Program Files\\x\"" },
    { "\"C:/a b\"", "\"C:/a\\ b\"", "\"C:\\a b\"" },
    { "\"", "\"", "\"" },
    { " ", "\\ ", " " },
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemTools::ConvertToUnixOutputPath(c.in), c.unixForm) << c.in;
    EXPECT_EQ(SystemTools::ConvertToOutputPath(c.in), c.unixForm) << c.in;
    EXPECT_EQ(SystemTools::ConvertToWindowsOutputPath(c.in), c.windowsForm)
      << c.in;
  }
}

TEST(SystemToolsString, StringToInteger)
{
  typedef plsys::SystemTools T;
  struct Case
  {
    const char* Text;
    long long Min;
    long long Max;
    T::IntegerRead Read;
    long long Value; // the value left in place when the read fails
  };
  const long long lo = LLONG_MIN;
  const long long hi = LLONG_MAX;
  const Case cases[] = {
    { "0", 0, 9, T::IntegerOK, 0 },
    { "-0", 0, 9, T::IntegerOK, 0 },
    { "+9", 0, 9, T::IntegerOK, 9 },
    { "0009", 0, 9, T::IntegerOK, 9 },
    { "10", 0, 9, T::IntegerTooLarge, 7 },
    { "-1", 0, 9, T::IntegerTooSmall, 7 },
    { "9223372036854775807", lo, hi, T::IntegerOK, hi },
    { "-9223372036854775808", lo, hi, T::IntegerOK, lo },
    { "9223372036854775808", lo, hi, T::IntegerTooLarge, 7 },
    { "-9223372036854775809", lo, hi, T::IntegerTooSmall, 7 },
    { "184467440737095516160", lo, hi, T::IntegerTooLarge, 7 },
    { "-99999999999999999999999999", lo, hi, T::IntegerTooSmall, 7 },
    { "", lo, hi, T::IntegerNotANumber, 7 },
    { "-", lo, hi, T::IntegerNotANumber, 7 },
    { "+-1", lo, hi, T::IntegerNotANumber, 7 },
    { " 1", lo, hi, T::IntegerNotANumber, 7 },
    { "1 ", lo, hi, T::IntegerNotANumber, 7 },
    { "0x10", lo, hi, T::IntegerNotANumber, 7 },
    { "1e3", lo, hi, T::IntegerNotANumber, 7 },
    { "99999999999999999999x", lo, hi, T::IntegerNotANumber, 7 },
  };
  for (const Case& c : cases) {
    long long value = 7;
    EXPECT_EQ(T::StringToInteger(c.Text, c.Min, c.Max, value), c.Read)
      << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}
