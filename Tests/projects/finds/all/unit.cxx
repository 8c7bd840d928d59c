#include <gtest/gtest.h>

TEST(Finds, Adds)
{
  EXPECT_EQ(4, 2 + 2);
}
