/*
 * Fixes how nested plDefinitions scopes look up, hide and merge names. A scope built on another
 * passes a read it cannot answer to that one and keeps the answer, a miss included, so later
 * changes there go unseen. Closure flattens the chain into one scope with the nearest value of
 * each name, leaving out removed ones.
 */
#include "Language/plDefinitions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

typedef std::set<std::string> Names;

TEST(DefinitionsTest, LookupFallsThroughAndCachesTheAnswer)
{
  plDefinitions root;
  root.Set("X", "1");
  plDefinitions fn(&root);
  EXPECT_STREQ(fn.Get("X"), "1");
  // The read stored a copy in the nested scope.
  EXPECT_EQ(fn.LocalKeys(), Names{ "X" });
  // Later changes below are not seen through the copy.
  root.Set("X", "2");
  EXPECT_STREQ(fn.Get("X"), "1");
}

TEST(DefinitionsTest, UndefinedAnswersAreCachedBelowTheRootOnly)
{
  plDefinitions root;
  plDefinitions mid(&root);
  plDefinitions top(&mid);
  EXPECT_EQ(top.Get("U"), nullptr);
  // Defining U in the root now is hidden by the cached misses above it.
  root.Set("U", "late");
  EXPECT_EQ(mid.Get("U"), nullptr);
  EXPECT_EQ(top.Get("U"), nullptr);
  EXPECT_STREQ(root.Get("U"), "late");
  // A cached miss answers later reads but is no key.
  EXPECT_TRUE(mid.LocalKeys().empty());
}

TEST(DefinitionsTest, RemovalInNestedScopeHides)
{
  plDefinitions root;
  root.Set("X", "1");
  root.Set("Y", "2");
  plDefinitions fn(&root);
  // Setting null here records a removal that hides the root's value and leaves the root alone.
  EXPECT_EQ(fn.Set("X", nullptr), nullptr);
  EXPECT_EQ(fn.Get("X"), nullptr);
  EXPECT_EQ(fn.ClosureKeys(), Names{ "Y" });
  plDefinitions closure = fn.Closure();
  EXPECT_EQ(closure.LocalKeys(), Names{ "Y" });
  EXPECT_EQ(closure.Get("X"), nullptr);
  EXPECT_STREQ(root.Get("X"), "1");
}

TEST(DefinitionsTest, RemovalInRootErases)
{
  plDefinitions root;
  root.Set("X", "1");
  // With no parent there is nothing to hide, so the key itself goes.
  root.Set("X", nullptr);
  EXPECT_EQ(root.Get("X"), nullptr);
  EXPECT_TRUE(root.LocalKeys().empty());
  EXPECT_TRUE(root.ClosureKeys().empty());
}

TEST(DefinitionsTest, ClosureTakesTheNearestDefinition)
{
  plDefinitions root;
  root.Set("A", "root");
  root.Set("B", "root");
  plDefinitions fn(&root);
  fn.Set("A", "fn");
  fn.Set("E", "");
  plDefinitions c = fn.Closure();
  EXPECT_STREQ(c.Get("A"), "fn");
  EXPECT_STREQ(c.Get("B"), "root");
  // An empty value is defined.
  EXPECT_STREQ(c.Get("E"), "");
  EXPECT_EQ(c.LocalKeys(), (Names{ "A", "B", "E" }));
}

TEST(DefinitionsTest, ValuesStayInPlaceUntilTheyChange)
{
  plDefinitions root;
  // Set returns where the value is stored; a hundred more keys must not move it, so the pointer
  // stays good while X is unchanged.
  const char* x = root.Set("X", "value");
  for (int i = 0; i < 100; ++i) {
    root.Set(("V" + std::to_string(i)).c_str(), "filler");
  }
  EXPECT_EQ(root.Get("X"), x);
  EXPECT_STREQ(x, "value");
}

} // namespace
