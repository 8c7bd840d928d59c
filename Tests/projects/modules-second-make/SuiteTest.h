/*
 * A CxxTest suite with one test; CxxTest's generator picks methods by their test prefix, so the
 * name must keep it.
 */
#include <cxxtest/TestSuite.h>

class SuiteTest : public CxxTest::TestSuite
{
public:
  void testSum() { TS_ASSERT_EQUALS(1 + 1, 2); }
};
