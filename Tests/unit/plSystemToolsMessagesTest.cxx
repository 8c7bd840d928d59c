/*
 * Checks how plSystemTools reports to the user: errors and messages, standard output, escaping of
 * text for display, and the wrapper that turns exceptions into an exit status. The collecting
 * callbacks get a Sink through their data pointer and copy what they receive into it, where the
 * tests read it back. Callbacks and flags are static state shared by the whole process, so the
 * fixture resets them before and after its tests. Where no callback is set, the tests capture the
 * real streams.
 */
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Delivered
{
  std::string Message;
  std::string Title;
  // Title is a std::string and cannot hold null, so this tells a null title from an empty one.
  bool TitleWasNull = false;
};

struct Sink
{
  std::vector<Delivered> Messages;
  std::string Out;
  // Holds one entry for each call, so a test sees how the output was divided as well as its bytes.
  std::vector<int> Lengths;
  bool SilenceAfterFirst = false;
};

void CollectMessage(const char* m, const char* title, bool& disable,
                    void* data)
{
  Sink* sink = static_cast<Sink*>(data);
  Delivered d;
  d.Message = m;
  d.TitleWasNull = !title;
  d.Title = title ? title : "";
  sink->Messages.push_back(d);
  // The flag is a reference into the sender. Setting it drops later messages, while the current
  // one is already stored.
  if (sink->SilenceAfterFirst) {
    disable = true;
  }
}

void CollectStdout(const char* text, int length, void* data)
{
  Sink* sink = static_cast<Sink*>(data);
  // Copies by length and not up to a terminator, so zero bytes arrive in Out.
  sink->Out.append(text, length);
  sink->Lengths.push_back(length);
}

// Every test starts and ends with no callbacks and clear flags.
class plSystemToolsMessages : public ::testing::Test
{
protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The registered data pointer is the address of S, which dies with the fixture, so TearDown must
  // unregister the callbacks. s_DisableMessages needs clearing too, as one test sets it and
  // another has the callback set it, and later messages would then be lost.
  static void Reset()
  {
    plSystemTools::SetErrorCallback(nullptr, nullptr);
    plSystemTools::SetStdoutCallback(nullptr, nullptr);
    plSystemTools::s_DisableMessages = false;
    plSystemTools::ResetErrorFlags();
  }
  Sink S;
};

} // namespace

TEST_F(plSystemToolsMessages, ErrorJoinsPartsSkippingNullAndSetsFlag)
{
  plSystemTools::SetErrorCallback(CollectMessage, &S);
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
  plSystemTools::Error("a", nullptr, "b");
  ASSERT_EQ(S.Messages.size(), 1u);
  EXPECT_EQ(S.Messages[0].Message, "Plimo Error: ab");
  EXPECT_EQ(S.Messages[0].Title, "Error");
  // A plain error sets s_ErrorOccured and leaves the fatal flag alone.
  EXPECT_TRUE(plSystemTools::s_ErrorOccured);
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());

  plSystemTools::Error("1", "2", "3", "4");
  EXPECT_EQ(S.Messages.back().Message, "Plimo Error: 1234");
}

TEST_F(plSystemToolsMessages, SuppressionLosesMessagesButKeepsErrorFlag)
{
  plSystemTools::SetErrorCallback(CollectMessage, &S);
  plSystemTools::s_DisableMessages = true;
  plSystemTools::Error("lost");
  plSystemTools::Message("lost too", "T");
  EXPECT_TRUE(S.Messages.empty());
  // Suppression stops the delivery, not the record, so a caller that asks for the flag still
  // learns of the failure.
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(plSystemToolsMessages, CallbackCanSilenceLaterMessages)
{
  S.SilenceAfterFirst = true;
  plSystemTools::SetErrorCallback(CollectMessage, &S);
  plSystemTools::Message("first");
  plSystemTools::Message("second", "T");
  ASSERT_EQ(S.Messages.size(), 1u);
  EXPECT_EQ(S.Messages[0].Message, "first");
  // Message was called without a title here, and the callback sees that as null, not as an empty
  // string.
  EXPECT_TRUE(S.Messages[0].TitleWasNull);
  EXPECT_TRUE(plSystemTools::s_DisableMessages);
}

TEST_F(plSystemToolsMessages, WithoutCallbackMessageGoesToStderrWithoutTitle)
{
  // Without a callback the title is dropped and a newline is added. "Plimo Error: " still shows
  // because it is part of the message text.
  testing::internal::CaptureStderr();
  plSystemTools::Message("hello", "Some Title");
  plSystemTools::Error("x", "y");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "hello\nPlimo Error: xy\n");
}

TEST_F(plSystemToolsMessages, NullCallbackRestoresStderr)
{
  plSystemTools::SetErrorCallback(CollectMessage, &S);
  plSystemTools::SetErrorCallback(nullptr, nullptr);
  testing::internal::CaptureStderr();
  plSystemTools::Message("back");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "back\n");
  EXPECT_TRUE(S.Messages.empty());
}

TEST_F(plSystemToolsMessages, StdoutKeepsZeroBytes)
{
  const char bytes[] = { 'a', '\0', 'b' };
  plSystemTools::SetStdoutCallback(CollectStdout, &S);
  plSystemTools::Stdout(bytes, 3);
  plSystemTools::Stdout("text");
  // The length 7 is given because a std::string built from the bare literal would end at its zero
  // byte. It is 3 bytes from the first call and 4 from "text", whose length Stdout works out
  // itself.
  EXPECT_EQ(S.Out, std::string("a\0btext", 7));
  EXPECT_EQ(S.Lengths, (std::vector<int>{ 3, 4 }));

  plSystemTools::SetStdoutCallback(nullptr, nullptr);
  testing::internal::CaptureStdout();
  plSystemTools::Stdout(bytes, 3);
  plSystemTools::Stdout("!");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("a\0b!", 4));
}

TEST_F(plSystemToolsMessages, ReportLastSystemError)
{
  plSystemTools::SetErrorCallback(CollectMessage, &S);
  errno = ENOENT;
  std::string expected = "Plimo Error: op: System Error: " +
    plsys::SystemTools::GetLastSystemError();
  // Set again because the calls that built the expected text may have changed errno, and both
  // texts must describe ENOENT.
  errno = ENOENT;
  plSystemTools::ReportLastSystemError("op");
  ASSERT_EQ(S.Messages.size(), 1u);
  EXPECT_EQ(S.Messages[0].Message, expected);
  // Guards the comparison above, which would also pass if both sides held the same wrong system
  // text.
  EXPECT_NE(expected.find("No such file"), std::string::npos);
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
}

TEST_F(plSystemToolsMessages, EscapeQuotes)
{
  // Each quote gets a backslash, whether or not one already stands before it: a"b\"c becomes
  // a\"b\\"c. Backslashes themselves are not doubled, as "plain\\" shows.
  EXPECT_EQ(plSystemTools::EscapeQuotes("a\"b\\\"c"), "a\\\"b\\\\\"c");
  EXPECT_EQ(plSystemTools::EscapeQuotes("\"\""), "\\\"\\\"");
  EXPECT_EQ(plSystemTools::EscapeQuotes("plain\\"), "plain\\");
  EXPECT_EQ(plSystemTools::EscapeQuotes(""), "");
}

TEST_F(plSystemToolsMessages, EscapeForDisplay)
{
  // By default tab and newline stay, other control bytes become \xHH, and well-formed UTF-8 passes
  // through. In a malformed sequence each byte is escaped by itself, so a cut three-byte character
  // gives \xE2\x82. The explicit length 8 keeps the zero byte in its row.
  struct
  {
    std::string In;
    std::string Shown;
  } const cases[] = {
    { "plain /a\\b \"q\"", "plain /a\\b \"q\"" },
    { "tab\tand\nline", "tab\tand\nline" },
    { "\x1b[31mred\r", "\\x1B[31mred\\x0D" },
    { std::string("nul\0del\x7f", 8), "nul\\x00del\\x7F" },
    { "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac" },
    // C1 control U+009B, a stray continuation byte, a cut sequence, a
    // surrogate and an over-long form.
    { "\xc2\x9b|\x80|\xe2\x82|\xed\xa0\x80|\xc0\xaf",
      "\\xC2\\x9B|\\x80|\\xE2\\x82|\\xED\\xA0\\x80|\\xC0\\xAF" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(plSystemTools::EscapeForDisplay(c.In), c.Shown) << c.Shown;
  }
}

TEST_F(plSystemToolsMessages, EscapeNameForDisplay)
{
  // In names tab and newline are escaped as well, so a name stays on one line. The literal "b\xef"
  // "d" is split because the hex escape would otherwise take in the d.
  struct
  {
    std::string In;
    std::string Shown;
  } const cases[] = {
    { "tab\tand\nline", "tab\\x09and\\x0Aline" },
    { "t\x1b]0;title\x07", "t\\x1B]0;title\\x07" },
    { "caf\xc3\xa9", "caf\xc3\xa9" },
    // Bytes that are not UTF-8 stay, but for those 8-bit terminals take
    // as C1 controls; a C1 control in UTF-8 is escaped.
    { "b\xef" "d|\x9b|\x80|\xc2\x9b", "b\xef" "d|\\x9B|\\x80|\\xC2\\x9B" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(plSystemTools::EscapeForDisplay(c.In, plSystemTools::DisplayName),
              c.Shown)
      << c.Shown;
  }
}

TEST_F(plSystemToolsMessages, EscapeQuotedNameForDisplay)
{
  // DisplayQuotedName is stricter than DisplayName: a lone \xE9 is escaped here, where the other
  // mode lets a lone \xEF through.
  struct
  {
    std::string In;
    std::string Shown;
  } const cases[] = {
    { "tab\tand\nline", "tab\\x09and\\x0Aline" },
    { "caf\xc3\xa9", "caf\xc3\xa9" },
    // In a message every byte that is not UTF-8 is escaped.
    { "latin\xe9|\x9b|\xc2\x9b", "latin\\xE9|\\x9B|\\xC2\\x9B" },
  };
  for (auto const& c : cases) {
    EXPECT_EQ(
      plSystemTools::EscapeForDisplay(c.In, plSystemTools::DisplayQuotedName),
      c.Shown)
      << c.Shown;
  }
}

TEST_F(plSystemToolsMessages, ErrorFlagAccessors)
{
  // GetErrorFlag answers for both kinds of error. A fatal error leaves s_ErrorOccured false, so
  // code that reads the static directly does not see it.
  plSystemTools::SetFatalErrorFlag();
  EXPECT_TRUE(plSystemTools::GetErrorFlag());
  EXPECT_FALSE(plSystemTools::s_ErrorOccured);
  // Now both flags are set, so the reset has to clear the two of them.
  plSystemTools::SetErrorFlag();
  plSystemTools::ResetErrorFlags();
  EXPECT_FALSE(plSystemTools::GetErrorFlag());
  EXPECT_FALSE(plSystemTools::GetFatalErrorFlag());
}

namespace {

int ThrowsLogicError(int, char const* const*)
{
  // length_error is a std::exception with a text of its own, which RunProgram puts in parentheses
  // in its message.
  throw std::length_error("basic_string::_M_create");
}

int ThrowsBadAlloc(int, char const* const*)
{
  // Running out of memory gets its own wording, without the exception's text.
  throw std::bad_alloc();
}

} // namespace

// An exception at the top of a program ends it with a message naming the
// command line and status 1, not with an abort.
TEST(plSystemToolsRunProgram, ExceptionsBecomeMessages)
{
  // The count passed with this is 3 and leaves out the closing null. The message joins those three
  // arguments with spaces.
  char const* argv[] = { "/bin/plimo", "-E", "plimo_depends", nullptr };
  testing::internal::CaptureStderr();
  EXPECT_EQ(plSystemTools::RunProgram(ThrowsLogicError, 3, argv), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "plimo: internal error (basic_string::_M_create) while running: "
            "/bin/plimo -E plimo_depends\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(plSystemTools::RunProgram(ThrowsBadAlloc, 3, argv), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "plimo: out of memory while running: /bin/plimo -E "
            "plimo_depends\n");
}
