/*
 * Checks how ParseCostLine splits a line of cost data into name, run count and cost.
 */
#include "Vardo/plVardoMultiProcessHandler.h"

#include <gtest/gtest.h>

TEST(VardoCostData, LineTable)
{
  const struct
  {
    const char* Line;
    bool Ok;
    const char* Name;
    int Runs;
    // The last two words are the numbers, so a name may contain blanks. Words that are not numbers
    // read as 0, but a missing field or empty name is refused.
    float Cost;
  } cases[] = { { "parse 3 0.25", true, "parse", 3, 0.25f },
                { "two words 2 1.5", true, "two words", 2, 1.5f },
                { "big 1 3.40282e+38", true, "big", 1, 3.40282e+38f },
                { "odd x y", true, "odd", 0, 0.0f },
                { "net 1", false, "", 0, 0 },
                { "old", false, "", 0, 0 },
                { " 1 2", false, "", 0, 0 },
                { "", false, "", 0, 0 } };
  for (const auto& c : cases) {
    std::string name;
    int runs = -1;
    float cost = -1;
    ASSERT_EQ(c.Ok, plVardoMultiProcessHandler::ParseCostLine(c.Line, name,
                                                              runs, cost))
      << c.Line;
    if (c.Ok) {
      EXPECT_EQ(c.Name, name);
      EXPECT_EQ(c.Runs, runs);
      EXPECT_FLOAT_EQ(c.Cost, cost);
    }
  }
}
