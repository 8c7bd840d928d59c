// What the editor's main form computes without a screen: the values it
// writes into the cache and the places of rows on pages.
#include "CursesDialog/plCursesMainForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef plCacheManager CM;

TEST(CursesMainForm, FixValue)
{
  struct Case
  {
    CM::CacheEntryType Type;
    const char* In;
    const char* Out;
  };
  const Case cases[] = {
    { CM::STRING, "hello   ", "hello" },
    { CM::STRING, "  a b  ", "  a b" },
    { CM::STRING, "    ", "" },
    { CM::STRING, "", "" },
    { CM::STRING, "tab\t", "tab\t" },
    { CM::STRING, "C:\\dir\\ ", "C:\\dir\\" },
    { CM::PATH, "C:\\dir\\sub\\   ", "C:/dir/sub" },
    { CM::PATH, "/a//b/", "/a/b" },
    { CM::PATH, "/", "/" },
    { CM::FILEPATH, "a\\ b", "a\\ b" },
    { CM::FILEPATH, "   ", "" },
    { CM::BOOL, "ON", "ON" },
    { CM::BOOL, "yes  ", "ON" },
    { CM::BOOL, "maybe", "ON" },
    { CM::BOOL, "OFF  ", "OFF" },
    { CM::BOOL, "ignore", "OFF" },
    { CM::BOOL, "X-NOTFOUND", "OFF" },
    { CM::BOOL, "   ", "OFF" },
  };
  plCursesMainForm form(std::vector<std::string>(1, "/usr/bin/tplimo"), 80);
  for (Case const& c : cases) {
    std::string out = "stale";
    form.FixValue(c.Type, c.In, out);
    EXPECT_EQ(c.Out, out) << CM::TypeToString(c.Type) << " '" << c.In << "'";
  }
}

TEST(CursesMainForm, RowPlacement)
{
  struct Case
  {
    int Index;
    int RowsPerPage;
    int Row;
    int Page;
  };
  // 24 screen rows hold 17 entry rows a page.
  const Case cases[] = {
    { 0, 17, 1, 1 },  { 16, 17, 17, 1 }, { 17, 17, 1, 2 },
    { 33, 17, 17, 2 }, { 34, 17, 1, 3 }, { 0, 1, 1, 1 },
    { 1, 1, 1, 2 },   { 5, 2, 2, 3 },
  };
  for (Case const& c : cases) {
    int row = 0;
    int page = 0;
    plCursesMainForm::GetRowPlacement(c.Index, c.RowsPerPage, row, page);
    EXPECT_EQ(c.Row, row) << c.Index << " of " << c.RowsPerPage;
    EXPECT_EQ(c.Page, page) << c.Index << " of " << c.RowsPerPage;
  }
  // A row that is first on a later page starts that page: 18 to 34 rows
  // make two pages.
  for (int rows : { 17, 18, 34, 35 }) {
    int pages = 1;
    for (int i = 0; i < rows; ++i) {
      int row = 0;
      int page = 0;
      plCursesMainForm::GetRowPlacement(i, 17, row, page);
      pages += page > 1 && row == 1 ? 1 : 0;
    }
    EXPECT_EQ(rows <= 17 ? 1 : rows <= 34 ? 2 : 3, pages) << rows;
  }
}

} // namespace
