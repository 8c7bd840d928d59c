/*
 * Runs tables of strings through the truth tests and the list splitter of plSystemTools and
 * compares the results with written expectations. A table row holds one input and the answer of
 * each function under test, so a new case is one more row. The last test covers appending:
 * expansion adds to the vector it is given and leaves the elements already there.
 */
#include "System/plSystemTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Strings;

// On and Off are not opposites. "2" and "maybe" are neither, so a row states both answers.
struct TruthCase
{
  const char* Value;
  bool On;
  bool Off;
  bool NotFound;
  bool InternallyOn;
};

} // namespace

TEST(plSystemToolsLists, TruthValues)
{
  // Words match in any case ("Y", "Off"), but blanks are not trimmed, so " ON" is not on. Null and
  // "" are off. NOTFOUND must be upper case and stand alone or after a dash: "foo-notfound" is off
  // but not NOTFOUND, and "XNOTFOUND" is neither.
  const TruthCase cases[] = {
    // value, IsOn, IsOff, IsNOTFOUND, IsInternallyOn
    { "yes", true, false, false, false },
    { "Y", true, false, false, false },
    { "true", true, false, false, false },
    { "1", true, false, false, false },
    { "on", true, false, false, false },
    { "2", false, false, false, false },
    { " ON", false, false, false, false },
    { "maybe", false, false, false, false },
    { "x", false, false, false, false },
    { "", false, true, false, false },
    { nullptr, false, true, false, false },
    { "no", false, true, false, false },
    { "n", false, true, false, false },
    { "ignore", false, true, false, false },
    { "false", false, true, false, false },
    { "0", false, true, false, false },
    { "Off", false, true, false, false },
    { "NOTFOUND", false, true, true, false },
    { "-NOTFOUND", false, true, true, false },
    { "LIB-NOTFOUND", false, true, true, false },
    { "foo-NOTFOUND", false, true, true, false },
    { "foo-notfound", false, true, false, false },
    { "notfound", false, true, false, false },
    { "XNOTFOUND", false, false, false, false },
    { "NOTFOUN", false, false, false, false },
    { "I_ON", false, false, false, true },
    { "i_on", false, false, false, true },
  };
  for (const TruthCase& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(null)");
    EXPECT_EQ(plSystemTools::IsOn(c.Value), c.On);
    EXPECT_EQ(plSystemTools::IsOff(c.Value), c.Off);
    EXPECT_EQ(plSystemTools::IsNOTFOUND(c.Value), c.NotFound);
    EXPECT_EQ(plSystemTools::IsInternallyOn(c.Value), c.InternallyOn);
  }
}

namespace {

struct ListCase
{
  const char* List;
  Strings Plain;
  Strings KeepEmpty;
};

} // namespace

TEST(plSystemToolsLists, ExpandListArgument)
{
  // The literals double their backslashes. A backslash before a semicolon stops the split and is
  // dropped, while in "a\\\\;b" the two backslashes pair up, stay, and the semicolon splits.
  // Semicolons inside square brackets do not split, an escaped "[" opens nothing, and an unmatched
  // "]" also keeps the rest in one piece.
  const ListCase cases[] = {
    { "a;b;c", { "a", "b", "c" }, { "a", "b", "c" } },
    { "a;;b", { "a", "b" }, { "a", "", "b" } },
    { "a;", { "a" }, { "a", "" } },
    { ";", {}, { "", "" } },
    { "", {}, { "" } },
    { "a\\;b", { "a;b" }, { "a;b" } },
    { "a\\b;c", { "a\\b", "c" }, { "a\\b", "c" } },
    { "a;b\\", { "a", "b\\" }, { "a", "b\\" } },
    { "a\\\\;b", { "a\\\\", "b" }, { "a\\\\", "b" } },
    { "[a;b];c", { "[a;b]", "c" }, { "[a;b]", "c" } },
    { "[a;[b;c]];d", { "[a;[b;c]]", "d" }, { "[a;[b;c]]", "d" } },
    { "\\[a;b", { "\\[a", "b" }, { "\\[a", "b" } },
    { "a]b;c", { "a]b;c" }, { "a]b;c" } },
    { "a\\b[", { "a\\b[" }, { "a\\b[" } },
    { "no semicolon\\", { "no semicolon\\" }, { "no semicolon\\" } },
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.List);
    // Expansion appends, so the second call needs its own vector or it would start with the first
    // result.
    Strings plain;
    plSystemTools::ExpandListArgument(c.List, plain);
    EXPECT_EQ(plain, c.Plain);
    Strings keep;
    // With true, empty elements survive: "a;" gives "a" and "", and the empty list gives one empty
    // element instead of none.
    plSystemTools::ExpandListArgument(c.List, keep, true);
    EXPECT_EQ(keep, c.KeepEmpty);
  }
}

TEST(plSystemToolsLists, ExpansionAppends)
{
  Strings out = { "old" };
  plSystemTools::ExpandListArgument("x;y", out);
  EXPECT_EQ(out, (Strings{ "old", "x", "y" }));

  // Empty elements vanish both inside "a;;b" and as the whole "" argument, so three inputs add
  // just a, b and c.
  plSystemTools::ExpandList({ "a;;b", "", "c" }, out);
  EXPECT_EQ(out, (Strings{ "old", "x", "y", "a", "b", "c" }));
}

