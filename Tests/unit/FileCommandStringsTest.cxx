// file(STRINGS) and the conversion of Intel HEX and S-record files.
#include "FileCommandTest.h"

#include "System/plHexFileConverter.h"

#include <algorithm>

namespace {

typedef std::vector<std::string> Args;

class FileStringsTest : public FileCommandTest
{
protected:
  // STRINGS of a file holding the text, with the options.
  std::string Strings(std::string const& text, Args const& options)
  {
    this->Write("in.txt", text);
    Args args = { "STRINGS", "in.txt", "v" };
    args.insert(args.end(), options.begin(), options.end());
    this->MF->RemoveDefinition("v");
    EXPECT_TRUE(this->Call(args)) << this->Error;
    return this->Var("v");
  }

  // The Intel HEX data record of the bytes (address and checksum unused).
  static std::string IntelRecord(std::string const& bytes)
  {
    char head[16];
    snprintf(head, sizeof(head), ":%02X000000", unsigned(bytes.size()));
    return head + Hex(bytes) + "FF\n";
  }
  // The lines of the text as STRINGS lists them.
  static std::string AsList(std::string text)
  {
    text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
  }
  static std::string Hex(std::string const& bytes)
  {
    std::string out;
    for (unsigned char c : bytes) {
      char h[3];
      snprintf(h, sizeof(h), "%02X", c);
      out += h;
    }
    return out;
  }
};

TEST_F(FileStringsTest, ScanCases)
{
  struct Case
  {
    std::string Text;
    Args Options;
    std::string Expected;
  } cases[] = {
    { "one\ntwo\nthree\n", {}, "one;two;three" },
    { "one\n\ntwo\nthree\n", {}, "one;;two;three" },
    { "one\n\ntwo\nthree\n", { "LENGTH_MINIMUM", "1" }, "one;two;three" },
    { "one\ntwo", {}, "one;two" },
    { "\n", {}, "" },
    { "a\r\nb\r\n", {}, "a;b" },
    { "a\rb\n", {}, "ab" },
    { std::string("ab\0\0c", 5), {}, "ab;c" },
    { std::string("ab\xff\x01", 4), {}, "ab" },
    { "x;y\n", {}, "x\\;y" },
    { "a\tb\n", {}, "a\tb" },
    { "one\ntwo\n", { "NEWLINE_CONSUME" }, "one\ntwo\n" },
    { std::string("one\ntwo\0x", 9), { "NEWLINE_CONSUME" }, "one\ntwo;x" },
    { "abcdefgh", { "LENGTH_MAXIMUM", "3" }, "abc;def;gh" },
    { "abcdef\n", { "LENGTH_MAXIMUM", "3" }, "abc;def;" },
    { "abcdefgh\n", { "LENGTH_MINIMUM", "5", "LENGTH_MAXIMUM", "3" }, "" },
    { "a\nb\nc\n", { "LIMIT_COUNT", "2" }, "a;b" },
    { "a\nb\nc\n", { "LIMIT_COUNT", "0" }, "a;b;c" },
    { "a\nb\nc\n", { "LIMIT_COUNT" }, "a;b;c" },
    { "a\nb\nc\n", { "LIMIT_COUNT", "2x" }, "a;b" },
    { "abcdefgh\n", { "LIMIT_INPUT", "0" }, "" },
    { "abcdefgh\n", { "LIMIT_INPUT", "5" }, "abcde" },
    { "ab\nc\n", { "LIMIT_OUTPUT", "4" }, "ab" },
    { "ab\nc\n", { "LIMIT_OUTPUT", "3" }, "" },
    { "ab\nc\n", { "LIMIT_OUTPUT", "3", "LIMIT_OUTPUT", "6" }, "ab;c" },
    { "apple\nbanana\navocado\n", { "REGEX", "^a" }, "apple;avocado" },
    { "x\nyy\n", { "LIMIT_COUNT", "REGEX", "x" }, "x" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(this->Strings(c.Text, c.Options), c.Expected)
      << "text: " << c.Text;
  }
}

TEST_F(FileStringsTest, Errors)
{
  this->Write("in.txt", "a\n");
  struct Case
  {
    Args Words;
    std::string Error;
  } cases[] = {
    { { "STRINGS", "in.txt" },
      "file STRINGS requires a file name and output variable" },
    { { "STRINGS", "in.txt", "v", "LIMIT_COUNT", "-1" },
      "file STRINGS option LIMIT_COUNT value \"-1\" is not an unsigned "
      "integer." },
    { { "STRINGS", "in.txt", "v", "LENGTH_MAXIMUM", "x" },
      "file STRINGS option LENGTH_MAXIMUM value \"x\" is not an unsigned "
      "integer." },
    { { "STRINGS", "in.txt", "v", "REGEX", "a(" },
      "file STRINGS option REGEX value \"a(\" could not be compiled." },
    { { "STRINGS", "in.txt", "v", "NEWLINE_CONSUME", "3" },
      "file STRINGS given unknown argument \"3\"" },
    { { "STRINGS", "missing.txt", "v" },
      "file STRINGS file \"" + this->Path("missing.txt") +
        "\" cannot be read." },
  };
  for (Case const& c : cases) {
    EXPECT_FALSE(this->Call(c.Words));
    EXPECT_EQ(this->Error, c.Error);
  }
  EXPECT_FALSE(this->Defined("v"));
}

TEST_F(FileStringsTest, IntelHexIsConverted)
{
  this->MakeDir("build/PlimoFiles");
  std::string hex = IntelRecord("hello") + IntelRecord(std::string("\0", 1)) +
    IntelRecord("world") + ":020000040000FA\n:00000001FF\n";
  EXPECT_EQ(this->Strings(hex, {}), "hello;world");
  std::string converted = this->Bin("PlimoFiles/FileCommandStringsBinaryFile");
  EXPECT_EQ(Read(converted), std::string("hello\0world", 11));
  EXPECT_EQ(this->Strings(hex, { "NO_HEX_CONVERSION" }), AsList(hex));
}

TEST_F(FileStringsTest, WithoutPlimoFilesHexIsReadAsText)
{
  std::string hex = IntelRecord("hi");
  EXPECT_EQ(this->Strings(hex, {}), AsList(hex));
}

TEST_F(FileStringsTest, SrecordsAndAddressesIgnored)
{
  this->MakeDir("build/PlimoFiles");
  // Two S1 records for the same address, an S2 and an S3, then S9.
  std::string srec = "S1070000" + Hex("abc") + "FF\n" + "S1070000" +
    Hex("def") + "FF\n" + "S208000000" + Hex("gh") + "FF\n" + "S30800000000" +
    Hex("i") + "FF\nS9030000FC\n";
  EXPECT_EQ(this->Strings(srec, {}), "abcdefghi");
}

TEST_F(FileStringsTest, BadRecordStopsConversion)
{
  this->MakeDir("build/PlimoFiles");
  std::string converted = this->Bin("PlimoFiles/FileCommandStringsBinaryFile");
  // An S0 header is not converted at all.
  std::string header = "S00600004844521B\nS1070000" + Hex("abc") + "FF\n";
  EXPECT_EQ(this->Strings(header, {}), "S00600004844521B;S1070000616263FF");
  // A record type outside the table ends the conversion; the bytes of the
  // lines before it stay in the converted file.
  std::string bad = IntelRecord("xy") + ":0200000600007F00F8\n";
  EXPECT_EQ(this->Strings(bad, {}), AsList(bad));
  EXPECT_EQ(Read(converted), "xy");
}

TEST_F(FileStringsTest, FileTypeDetection)
{
  struct Case
  {
    std::string Text;
    plHexFileConverter::FileType Type;
  } cases[] = {
    { ":0100000041BE\n", plHexFileConverter::IntelHex },
    { ":0100000041BE\r\n", plHexFileConverter::IntelHex },
    { ":01000000G1BE\n", plHexFileConverter::FileTypeUnknown },
    { ":01000041\n", plHexFileConverter::FileTypeUnknown },
    { "S1040000410A\n", plHexFileConverter::MotorolaSrec },
    { "S10400", plHexFileConverter::FileTypeUnknown },
    { "hello\n", plHexFileConverter::FileTypeUnknown },
    { "", plHexFileConverter::FileTypeUnknown },
  };
  for (Case const& c : cases) {
    std::string f = this->Write("t.hex", c.Text);
    EXPECT_EQ(plHexFileConverter::DetermineFileType(f.c_str()), c.Type)
      << c.Text;
  }
  EXPECT_EQ(plHexFileConverter::DetermineFileType(this->Path("no").c_str()),
            plHexFileConverter::FileTypeUnknown);
}

} // namespace
