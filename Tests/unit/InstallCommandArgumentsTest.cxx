// The argument group of the install modes.
#include "Commands/plInstallCommandArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Strings;

std::string Join(Strings const& v)
{
  std::string out;
  for (std::string const& s : v) {
    // The brackets keep word limits visible, so an empty word shows as [] and not as nothing.
    out += "[" + s + "]";
  }
  return out;
}

TEST(InstallCommandArguments, DefaultsWithoutValues)
{
  plInstallCommandArguments group;
  Strings none;
  group.Parse(&none, nullptr);
  ASSERT_TRUE(group.Finalize());
  EXPECT_EQ(group.GetDestination(), "");
  EXPECT_EQ(group.GetComponent(), "Unspecified");
  EXPECT_EQ(group.GetRename(), "");
  EXPECT_EQ(group.GetPermissions(), "");
  EXPECT_TRUE(group.GetConfigurations().empty());
  EXPECT_FALSE(group.GetOptional());
  EXPECT_FALSE(group.GetNamelinkOnly());
  EXPECT_FALSE(group.GetNamelinkSkip());
}

TEST(InstallCommandArguments, ValuesAndUnconsumedWords)
{
  plInstallCommandArguments group;
  // Words before the first keyword, and words after a keyword that already has its one value, are
  // left over: stray and, after COMPONENT dev, extra. Parse appends them, so the entry already in
  // the list stays. The destination a\b/ becomes a/b, and the repeated SETUID is kept twice.
  Strings args = { "stray",         "DESTINATION", "a\\b/",  "COMPONENT",
                   "dev",           "extra",       "PERMISSIONS", "SETUID",
                   "SETUID",        "CONFIGURATIONS", "Debug", "Release",
                   "OPTIONAL",      "RENAME",      "n" };
  Strings unconsumed = { "earlier" };
  group.Parse(&args, &unconsumed);
  EXPECT_EQ(Join(unconsumed), "[earlier][stray][extra]");
  ASSERT_TRUE(group.Finalize());
  EXPECT_EQ(group.GetDestination(), "a/b");
  EXPECT_EQ(group.GetComponent(), "dev");
  EXPECT_EQ(group.GetRename(), "n");
  EXPECT_EQ(group.GetPermissions(), " SETUID SETUID");
  EXPECT_EQ(Join(group.GetConfigurations()), "[Debug][Release]");
  EXPECT_TRUE(group.GetOptional());
}

TEST(InstallCommandArguments, InvalidPermissionFailsFinalize)
{
  plInstallCommandArguments group;
  Strings args = { "PERMISSIONS", "OWNER_READ", "owner_write" };
  group.Parse(&args, nullptr);
  // Parse takes the lower-case word as a value; the check happens in Finalize, which fails because
  // permission names are case-sensitive.
  EXPECT_FALSE(group.Finalize());

  std::string text = " X";
  EXPECT_TRUE(plInstallCommandArguments::CheckPermissions("GROUP_READ", text));
  EXPECT_FALSE(plInstallCommandArguments::CheckPermissions("READ", text));
  // A valid name is appended after a blank, and a refused one leaves the text as it was.
  EXPECT_EQ(text, " X GROUP_READ");
}

TEST(InstallCommandArguments, GenericGroupFillsTheGaps)
{
  plInstallCommandArguments generic;
  Strings g = { "DESTINATION", "lib", "COMPONENT", "run", "PERMISSIONS",
                "OWNER_READ", "CONFIGURATIONS", "Debug", "NAMELINK_SKIP",
                "RENAME", "r" };
  generic.Parse(&g, nullptr);
  ASSERT_TRUE(generic.Finalize());
  plInstallCommandArguments specific;
  Strings s = { "COMPONENT", "dev" };
  specific.Parse(&s, nullptr);
  ASSERT_TRUE(specific.Finalize());
  // Values given in the specific group win, here COMPONENT dev over run; the others come from the
  // generic group.
  specific.SetGenericArguments(&generic);
  EXPECT_EQ(specific.GetDestination(), "lib");
  EXPECT_EQ(specific.GetComponent(), "dev");
  EXPECT_EQ(specific.GetRename(), "r");
  EXPECT_EQ(specific.GetPermissions(), " OWNER_READ");
  EXPECT_EQ(Join(specific.GetConfigurations()), "[Debug]");
  // A switch of the generic group cannot be turned off.
  EXPECT_TRUE(specific.GetNamelinkSkip());
  EXPECT_FALSE(specific.GetNamelinkOnly());
}

TEST(InstallCommandArguments, KeywordsAfterAListKeywordDoNotRepeat)
{
  // As a mode builds it: the group follows its list keyword.
  plInstallCommandArguments group;
  plCAStringVector files(&group.Parser, "FILES");
  files.Follows(nullptr);
  // FILES follows nothing and the group follows FILES, the order in which a call is written.
  group.ArgumentGroup.Follows(&files);
  struct Case
  {
    Strings Args;
    const char* Unconsumed;
    const char* Destination;
  };
  // DESTINATION right after its own value is not accepted again, so it and d2 are left over. With
  // COMPONENT in between it is accepted, and the later value wins. The third case ends with a bare
  // DESTINATION and expects an empty one, which also shows that d2 of the case before is not
  // carried over.
  std::vector<Case> cases = {
    { { "FILES", "a", "DESTINATION", "d1", "DESTINATION", "d2" },
      "[DESTINATION][d2]", "d1" },
    { { "FILES", "a", "DESTINATION", "d1", "COMPONENT", "c", "DESTINATION",
        "d2" },
      "", "d2" },
    { { "FILES", "a", "FILES", "b", "DESTINATION" }, "", "" },
  };
  for (Case const& c : cases) {
    Strings unconsumed;
    group.Parse(&c.Args, &unconsumed);
    EXPECT_EQ(Join(unconsumed), c.Unconsumed) << Join(c.Args);
    ASSERT_TRUE(group.Finalize());
    EXPECT_EQ(group.GetDestination(), c.Destination) << Join(c.Args);
  }
  // Holds the values of the last case, where the second FILES was read as a file name.
  EXPECT_EQ(Join(files.GetValues()), "[a][FILES][b]");

  // A repeated list keyword is a value of itself and fails the check.
  Strings perms = { "FILES", "a", "PERMISSIONS", "OWNER_READ", "PERMISSIONS",
                    "GROUP_READ" };
  group.Parse(&perms, nullptr);
  EXPECT_FALSE(group.Finalize());
}

} // namespace
