#include "Documentation/plDocumentationSection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Names(const plDocumentationSection& s)
{
  std::string out;
  for (plDocumentationEntry const& e : s.GetEntries()) {
    out += "[" + e.Name + "|" + e.Brief + "|" + e.Full + "]";
  }
  return out;
}

const char* Rows[][3] = {
  { "A", "a", nullptr },
  { nullptr, "b", nullptr },
  { "", "c", "full" },
  // A null brief ends the table even with a name and a full text.
  { "X", nullptr, "ends" },
  { "Y", "y", nullptr },
};

const char* const EmptyRows[][3] = { { nullptr, nullptr, nullptr } };

TEST(DocumentationSection, Tables)
{
  plDocumentationSection s("See Also", "SEE ALSO");
  EXPECT_STREQ("SEE ALSO", s.GetName(plDocumentationEnums::ManForm));
  EXPECT_STREQ("See Also", s.GetName(plDocumentationEnums::HTMLForm));

  s.Append(EmptyRows);
  s.Prepend(EmptyRows);
  EXPECT_EQ("", Names(s));

  s.Append("C", "c", nullptr);
  s.Prepend(Rows);
  EXPECT_EQ("[A|a|][|b|][|c|full][C|c|]", Names(s));
  s.Append(Rows);
  EXPECT_EQ("[A|a|][|b|][|c|full][C|c|][A|a|][|b|][|c|full]", Names(s));
}

TEST(DocumentationSection, EntryLists)
{
  plDocumentationSection s("S", "S");
  s.Append(plDocumentationEntry("C", "c"));
  std::vector<plDocumentationEntry> list = { { "A", "a" }, { "B", "b" } };
  s.Prepend(list);
  s.Append(list);
  EXPECT_EQ("[A|a|][B|b|][C|c|][A|a|][B|b|]", Names(s));
}

} // namespace
