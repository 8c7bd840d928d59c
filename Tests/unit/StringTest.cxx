/*
 * Checks the sign, not the exact value, of the case-insensitive comparisons, whole and limited to
 * a prefix.
 */
#include "ostra/String.h"

#include <gtest/gtest.h>

TEST(String, CaseInsensitiveCompare)
{
  EXPECT_EQ(plsysString_strcasecmp("ABC", "abc"), 0);
  EXPECT_LT(plsysString_strcasecmp("a", "B"), 0);
  EXPECT_GT(plsysString_strcasecmp("abc", "ab"), 0);
  EXPECT_LT(plsysString_strcasecmp("", "a"), 0);
  // Bytes above 127 are not folded.
  EXPECT_NE(plsysString_strcasecmp("\xc4", "\xe4"), 0);
}

TEST(String, CaseInsensitiveCompareOfPrefix)
{
  EXPECT_EQ(plsysString_strncasecmp("ABCx", "abcy", 3), 0);
  // The fourth characters decide: x sorts before y.
  EXPECT_LT(plsysString_strncasecmp("ABCx", "abcy", 4), 0);
  EXPECT_EQ(plsysString_strncasecmp("x", "y", 0), 0);
  // A limit beyond both strings stops at their ends.
  EXPECT_EQ(plsysString_strncasecmp("ab", "AB", 10), 0);
}
