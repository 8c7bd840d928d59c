/*
 * Checks that the version text joins the major, minor and patch numbers with dots and reads 2.8.4.
 */
#include "System/plVersion.h"

#include <gtest/gtest.h>

TEST(Version, TextMatchesNumbers)
{
  EXPECT_EQ(plVersion::GetPlimoVersion(),
            std::to_string(plVersion::GetMajorVersion()) + "." +
              std::to_string(plVersion::GetMinorVersion()) + "." +
              std::to_string(plVersion::GetPatchVersion()));
  EXPECT_EQ(plVersion::GetPlimoVersion(), "2.8.4");
}
