#include <gtest/gtest.h>

TEST(Finds, Adds)
{
  EXPECT_EQ(4, 2 + 2);
}

class Twice : public ::testing::Test
{
protected:
  int Two = 2;
};

// Not a case of its own: TYPED_TEST(Twice, Typed)
TEST_F(Twice,
       Doubles)
{
  EXPECT_EQ(4, Two * 2);
}
