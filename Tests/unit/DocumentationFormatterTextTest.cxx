/*
 * Checks the text and usage formatters, from the split of a text into blocks through line wrapping
 * to whole sections, and also the link prefix derived from a section name. A recording subclass
 * catches the blocks that PrintFormatted hands out, without any layout, while the other layout
 * tests compare what a formatter writes to a string stream. PrintColumn wraps words,
 * PrintFormatted builds on the block printers, and PrintSection puts names, briefs and full texts
 * together. The indent set by SetIndent stays with a formatter, so helpers and loops make a new
 * one for each case.
 */
#include "Documentation/plDocumentationFormatterText.h"
#include "Documentation/plDocumentationFormatterUsage.h"
#include "Documentation/plDocumentationSection.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Records how PrintFormatted splits a text.
class RecordingFormatter : public plDocumentationFormatter
{
public:
  plDocumentationEnums::Form GetForm() const override
  {
    return plDocumentationEnums::TextForm;
  }
  void PrintSection(std::ostream&, const plDocumentationSection&,
                    const char*) override
  {
  }
  void PrintPreformatted(std::ostream&, const char* text) override
  {
    this->Calls.push_back(std::string("pre[") + text + "]");
  }
  void PrintParagraph(std::ostream&, const char* text) override
  {
    this->Calls.push_back(std::string("par[") + text + "]");
  }
  // Blocks in call order, each tagged with its kind and bracketed, so that a newline kept at the
  // end of a block shows up in the comparison.
  std::vector<std::string> Calls;
};

std::string Column(const char* indent, const std::string& text)
{
  plDocumentationFormatterText f;
  f.SetIndent(indent);
  std::ostringstream os;
  f.PrintColumn(os, text.c_str());
  return os.str();
}

// A word without blanks, which leaves PrintColumn no place to break; n is chosen to land just on
// or just past the limit.
std::string X(int n)
{
  return std::string(n, 'x');
}

TEST(DocumentationFormatter, PrintFormattedSplitsBlocks)
{
  RecordingFormatter f;
  std::ostringstream os;
  // Neither null nor empty text may produce a block, not even an empty one.
  f.PrintFormatted(os, nullptr);
  f.PrintFormatted(os, "");
  EXPECT_TRUE(f.Calls.empty());

  // Lines that start with a blank are gathered into one preformatted block. A block keeps the
  // newline that ended it, and "last" shows that none is added.
  f.PrintFormatted(os, "First line\n  pre one\n  pre two\nlast");
  std::vector<std::string> expected = { "par[First line\n]",
                                        "pre[  pre one\n  pre two\n]",
                                        "par[last]" };
  EXPECT_EQ(expected, f.Calls);

  f.Calls.clear();
  f.PrintFormatted(os, "  only pre");
  EXPECT_EQ(std::vector<std::string>{ "pre[  only pre]" }, f.Calls);
}

TEST(DocumentationFormatterText, PrintColumnCases)
{
  struct Case
  {
    const char* Indent;
    std::string Text;
    std::string Expected;
  };
  // The limit is 77 columns less the indent. Without indent, "a", a blank and 75 letters make 77
  // and stay on the line, while 76 letters move to the next. An indent of two lowers the limit to
  // 75, so 73 letters stay and 74 move. A first word of 77 letters already gets a line break
  // before it. Only continuation lines receive the indent here. Runs of blanks shrink to one, or
  // two after a full stop, and a tab counts as part of a word.
  const Case cases[] = {
    { "", X(76), X(76) },
    { "", X(77), "\n" + X(77) },
    { "", X(90), "\n" + X(90) },
    { "", "a " + X(75), "a " + X(75) },
    { "", "a " + X(76), "a\n" + X(76) },
    // After a full stop the separator is two blanks, so one column less.
    { "", "a. " + X(73), "a.  " + X(73) },
    { "", "a. " + X(74), "a.\n" + X(74) },
    { "", "One.   Two  three", "One.  Two three" },
    { "", "one\ntwo", "one\ntwo" },
    { "  ", "one\ntwo", "one\n  two" },
    { "  ", "a " + X(73), "a " + X(73) },
    { "  ", "a " + X(74), "a\n  " + X(74) },
    { "\t", "tab\tinside word", "tab\tinside word" },
  };
  for (Case const& c : cases) {
    EXPECT_EQ(c.Expected, Column(c.Indent, c.Text)) << c.Text;
  }
}

TEST(DocumentationFormatterText, LongParagraphWraps)
{
  std::string text;
  for (int i = 0; i < 80; ++i) {
    // Every seventh word ends a sentence, as in "word6. ", so the text has both one-blank and
    // two-blank separators.
    text += "word" + std::to_string(i) + (i % 7 == 6 ? ". " : " ");
  }
  for (const char* indent : { "", "       " }) {
    plDocumentationFormatterText f;
    f.SetIndent(indent);
    std::ostringstream os;
    f.PrintFormatted(os, text.c_str());
    std::istringstream lines(os.str());
    std::string line;
    std::string words;
    int count = 0;
    while (std::getline(lines, line)) {
      if (line.empty()) {
        continue;
      }
      ++count;
      // The limit includes the indent: seven blanks leave 70 columns for words.
      EXPECT_LE(line.size(), 77u) << line;
      EXPECT_EQ(indent, line.substr(0, std::string(indent).size()));
      // A separator at a break must vanish, not move to the start of the next line.
      EXPECT_NE(' ', line[std::string(indent).size()]) << line;
      words += line.substr(std::string(indent).size()) + " ";
    }
    // About 560 characters cannot fit into five lines of 77, so fewer lines would mean that
    // wrapping failed.
    EXPECT_GT(count, 5);
    // Both texts are split at white space and joined with single blanks. That cancels out line
    // breaks and double blanks, so only lost, added or reordered words make them differ.
    std::string rejoined;
    std::istringstream in(words);
    for (std::string w; in >> w;) {
      rejoined += w + " ";
    }
    std::string original;
    std::istringstream orig(text);
    for (std::string w; orig >> w;) {
      original += w + " ";
    }
    EXPECT_EQ(original, rejoined);
  }
}

TEST(DocumentationFormatterText, DiagnosticBody)
{
  plDocumentationFormatterText f;
  f.SetIndent("  ");
  std::ostringstream os;
  // Each paragraph line is a block of its own. The printer adds a newline to the one the text
  // brings, which leaves an empty line after the block; "Last" brings none and ends with one. The
  // empty line becomes a paragraph of just the indent. The two blanks of "  hello.c" are kept on
  // top of the indent, which makes four.
  f.PrintFormatted(os, "Cannot find source file.  Tried extensions.\n"
                       "  hello.c\n"
                       "\n"
                       "Last");
  EXPECT_EQ("  Cannot find source file.  Tried extensions.\n"
            "\n"
            "    hello.c\n"
            "\n"
            "  \n"
            "\n"
            "  Last\n",
            os.str());
  std::ostringstream none;
  f.PrintFormatted(none, nullptr);
  EXPECT_EQ("", none.str());
}

TEST(DocumentationFormatterText, PrintSection)
{
  plDocumentationSection section("Options", "OPTIONS");
  section.Append("-a", "Brief a.", "Full a.\n  code");
  section.Append(nullptr, "Plain para.", nullptr);
  section.Append("-b", "Brief b.", nullptr);
  // Names stand at column 2 and their texts at 7, and "  code" keeps its own two blanks and lands
  // at 9. The unnamed entry starts at column 0.
  const std::string entries = "  -a\n"
                              "       Brief a.\n"
                              "\n"
                              "       Full a.\n"
                              "\n"
                              "         code\n"
                              "\n"
                              "Plain para.\n"
                              "\n"
                              "  -b\n"
                              "       Brief b.\n"
                              "\n";
  struct Case
  {
    const char* Name;
    std::string Expected;
  };
  const Case cases[] = {
    { "Options", std::string(78, '-') + "\nOptions\n\n" + entries },
    { "SingleItem", entries },
    { nullptr, entries },
  };
  for (Case const& c : cases) {
    plDocumentationFormatterText f;
    std::ostringstream os;
    f.PrintSection(os, section, c.Name);
    EXPECT_EQ(c.Expected, os.str()) << (c.Name ? c.Name : "null");
  }
}

TEST(DocumentationFormatterUsage, PrintSection)
{
  // Names are padded to 28 columns after two blanks, which puts "=" at column 30. A name of 28
  // letters just fits; one of 29 pushes "=" to a new line behind 30 blanks.
  const std::string n28 = std::string(28, 'n');
  const std::string n29 = std::string(29, 'm');
  const std::string word = "abcdefghi";
  std::string brief;
  for (int i = 0; i < 10; ++i) {
    brief += word + " ";
  }
  plDocumentationSection section("Usage", "USAGE");
  section.Append("-h", "Help.", "Never printed.");
  section.Append(n28.c_str(), "x", nullptr);
  section.Append(n29.c_str(), "y", nullptr);
  section.Append("-w", brief.c_str(), nullptr);
  section.Append(nullptr, "Text", nullptr);

  plDocumentationFormatterUsage f;
  EXPECT_EQ(plDocumentationEnums::UsageForm, f.GetForm());
  std::ostringstream os;
  f.PrintSection(os, section, "Usage");
  // Brief text starts at column 32 and has 77 - 32 = 45 columns. Four words of nine letters take
  // 39 with their blanks and a fifth would need 49, so ten words wrap as four, four and two.
  const std::string four = word + " " + word + " " + word + " " + word;
  const std::string indent(32, ' ');
  EXPECT_EQ("Usage\n"
            "  -h" + std::string(26, ' ') + "= Help.\n"
            "  " + n28 + "= x\n"
            "  " + n29 + "\n" + std::string(30, ' ') + "= y\n"
            "  -w" + std::string(26, ' ') + "= " + four + "\n" +
              indent + four + "\n" + indent + word + " " + word + "\n"
            "\n"
            "Text\n"
            "\n",
            os.str());
}

TEST(DocumentationFormatter, SectionLinkPrefix)
{
  struct Case
  {
    const char* Name;
    const char* Prefix;
  };
  // Several names contain more than one known word, so the order of matching counts: "Module Name"
  // gives "module" although "Name" alone gives "name", and "Properties on Cache Entries" falls
  // back to the general "property".
  const Case cases[] = {
    { "Compatibility Commands Description", "command" },
    { "Properties Description", "property" },
    { "Properties on Targets", "prop_tgt" },
    { "Properties on Cache Entries", "property" },
    { "Properties of Global Scope", "prop_global" },
    { "Properties on Directories", "prop_dir" },
    { "Properties on Tests", "prop_test" },
    { "Properties on Source Files", "prop_sf" },
    { "Variables That Change Behavior", "variable" },
    { "Policies", "policy" },
    { "Module Name", "module" },
    { "Name", "name" },
    { "Introduction", "name" },
    { "Usage", "usage" },
    { "Description", "desc" },
    { "Generators", "gen" },
    { "Options", "opt" },
    { "Copyright", "copy" },
    { "Standard See Also", "see" },
    { "SingleItem", "single_item" },
  };
  plDocumentationFormatterText f;
  // Captured to show that no known name prints a warning. The capture must be fetched before the
  // next one starts.
  testing::internal::CaptureStderr();
  for (Case const& c : cases) {
    EXPECT_EQ(c.Prefix, f.ComputeSectionLinkPrefix(c.Name)) << c.Name;
  }
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  testing::internal::CaptureStderr();
  EXPECT_EQ("other", f.ComputeSectionLinkPrefix("Author"));
  EXPECT_EQ("WARNING: ComputeSectionLinkPrefix failed for \"Author\"\n",
            testing::internal::GetCapturedStderr());
}

} // namespace
