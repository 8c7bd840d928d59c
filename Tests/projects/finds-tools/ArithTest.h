/*
 * CxxTest suite for add and twice, with one test whose outcome is set at compile time.
 */
#include <cxxtest/TestSuite.h>
#include "arith.h"

#ifndef BROKEN
/* With this default testBroken passes, as twice(1) is 2; another value makes it fail. */
#define BROKEN 1
#endif

class ArithTest : public CxxTest::TestSuite
{
public:
  void testAdd() { TS_ASSERT_EQUALS(add(2, 3), 5); }
  void testTwice() { TS_ASSERT_EQUALS(twice(-4), -8); }
  void testBroken() { TS_ASSERT_EQUALS(twice(BROKEN), 2); }
};
