/*
 * Holds one GoogleTest case and no main, so it must be linked with one, such as gtest_main.
 */
#include <gtest/gtest.h>

TEST(Sweep, Adds)
{
  EXPECT_EQ(4, 2 + 2);
}
