/*
 * Checks that the password in a URL is replaced by six asterisks, for a URL on its own and for
 * URLs inside longer text. One test takes its URLs from a table file, read line by line and
 * unescaped, and also asks for the bare password; the other uses short texts written here.
 */
#include "System/plPasswordMask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// One table line: a URL as given, and as it may be displayed. Both are equal when there is nothing
// to mask.
struct Row
{
  std::string URL;
  std::string Shown;
};

// "\t" and "\n" of the table as the characters they stand for.
std::string Unescape(std::string text)
{
  // The search goes on behind the character just written, so a backslash produced from a double
  // one does not start a new escape: \\t ends as a backslash and a t, not as a tab.
  for (std::size_t pos = text.find('\\'); pos != std::string::npos;
       pos = text.find('\\', pos + 1)) {
    char c = text[pos + 1];
    text.replace(pos, 2, c == 't' ? "\t" : c == 'n' ? "\n" : "\\");
  }
  return text;
}

// The table that the test of ExternalProject's masker reads too.
std::vector<Row> ReadTable()
{
  std::ifstream in(PLIMO_SOURCE_TREE_ROOT "/Tests/lib/url-passwords.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t tab = line.find('\t');
    // The first tab separates the two columns, so a tab inside the URL has to be written as \t.
    if (line.empty() || line[0] == '#' || tab == std::string::npos) {
      continue;
    }
    rows.push_back(
      { Unescape(line.substr(0, tab)), Unescape(line.substr(tab + 1)) });
  }
  return rows;
}

} // namespace

TEST(PasswordMask, TableOfURLs)
{
  std::vector<Row> rows = ReadTable();
  // A table that cannot be opened yields no rows, and the loop would then pass without checking
  // anything.
  ASSERT_GT(rows.size(), 10u);
  for (Row const& r : rows) {
    EXPECT_EQ(plPasswordMask::MaskURL(r.URL), r.Shown) << r.URL;
    std::string password = plPasswordMask::PasswordOf(r.URL);
    if (r.URL == r.Shown) {
      EXPECT_EQ(password, "") << r.URL;
    } else {
      EXPECT_EQ(r.URL.find(password + "@"), r.Shown.find("******@"))
        << r.URL;
    }
    // In a text the same, as long as the URL is on one line.
    if (r.URL.find('\n') == std::string::npos) {
      // The second line has a colon and an @ of its own, which must not be drawn into the URL
      // before it.
      std::string text = "get " + r.URL + " now\nthen: a@b";
      plPasswordMask::MaskURLPasswords(text);
      EXPECT_EQ(text, "get " + r.Shown + " now\nthen: a@b") << r.URL;
    }
  }
}

TEST(PasswordMask, URLsInText)
{
  // A password runs to the last @ on its line, blanks included, so in the second row all from "p"
  // to "v" is masked. An @ on a later line does not count, as the row with port 80 shows.
  struct
  {
    const char* Text;
    const char* Shown;
  } cases[] = {
    { "a http://u:p@h/x\nb ftp://v:q r@g/y", "a http://u:******@h/x\nb ftp://v:******@g/y" },
    { "a http://u:p@h/x b ftp://v@g/y", "a http://u:******@g/y" },
    { "see https://h/p@q and ftp://a@h", "see https://h/p@q and ftp://a@h" },
    { "http://h:80/a\nmail x@y", "http://h:80/a\nmail x@y" },
    { "http://u:p@h\r\nHost: h\r\n", "http://u:******@h\r\nHost: h\r\n" },
    { "://:@", "://:******@" },
    { "x://", "x://" },
  };
  for (auto const& c : cases) {
    std::string text = c.Text;
    plPasswordMask::MaskURLPasswords(text);
    EXPECT_EQ(text, c.Shown) << c.Text;
  }
}
