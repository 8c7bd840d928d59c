/*
 * Drives plVariableWatch directly through plain callback functions, covering registration,
 * removal, order of delivery and the names of the access codes. First and Second append a line
 * made by Describe to the global Log, which the fixture empties before each test, so comparing Log
 * shows who ran, in which order and with what arguments. SeenMakefile and Registry are further
 * globals: one carries a pointer out of a callback, the other lets a callback reach the watch that
 * is calling it.
 */
#include "Language/plVariableWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Log;

// Gives lines such as "first V 4 new d2": callback, variable, access code, value and client data.
// The data must be null or a null-terminated string because it is cast to one; null data adds
// nothing, while a null value is written as "(null)".
std::string Describe(const char* who, const std::string& var, int access,
                     void* data, const char* value)
{
  std::string s = std::string(who) + " " + var + " " +
    std::to_string(access) + " " + (value ? value : "(null)");
  if (data) {
    s += " ";
    s += static_cast<const char*>(data);
  }
  return s;
}

void First(const std::string& var, int access, void* data, const char* value,
           const plMakefile*)
{
  Log.push_back(Describe("first", var, access, data, value));
}

void Second(const std::string& var, int access, void* data,
            const char* value, const plMakefile*)
{
  Log.push_back(Describe("second", var, access, data, value));
}

const plMakefile* SeenMakefile = nullptr;

void RecordMakefile(const std::string&, int, void*, const char*,
                    const plMakefile* mf)
{
  SeenMakefile = mf;
}

class VariableWatchTest : public ::testing::Test
{
protected:
  void SetUp() override { Log.clear(); }
  // Each test gets a new fixture object, so registrations do not carry over from one test to the
  // next.
  plVariableWatch Watch;
};

TEST_F(VariableWatchTest, SameCallbackRegistersOnceWithTheLatestData)
{
  char d1[] = "d1";
  char d2[] = "d2";
  this->Watch.AddWatch("V", First, d1);
  this->Watch.AddWatch("V", Second);
  // Registering First again replaces its data but keeps its place ahead of Second, and it still
  // runs only once.
  this->Watch.AddWatch("V", First, d2);
  this->Watch.VariableAccessed("V", 4, "new", nullptr);
  std::vector<std::string> expected = { "first V 4 new d2",
                                        "second V 4 new" };
  EXPECT_EQ(Log, expected);
}

TEST_F(VariableWatchTest, OnlyTheExactNameIsWatched)
{
  this->Watch.AddWatch("V", First);
  // The result tells whether a watch was found. Names are compared with case, so "v" does not
  // match "V".
  EXPECT_FALSE(this->Watch.VariableAccessed("v", 0, "x", nullptr));
  EXPECT_FALSE(this->Watch.VariableAccessed("W", 0, "x", nullptr));
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(this->Watch.VariableAccessed("V", 1, nullptr, nullptr));
  EXPECT_EQ(Log, std::vector<std::string>{ "first V 1 (null)" });
}

TEST_F(VariableWatchTest, TheMakefileIsPassedThrough)
{
  // The pointer is stored and compared but not dereferenced, so the address of an int can serve as
  // a makefile.
  int dummy = 0;
  const plMakefile* mf = reinterpret_cast<const plMakefile*>(&dummy);
  this->Watch.AddWatch("V", RecordMakefile);
  this->Watch.VariableAccessed("V", 0, "x", mf);
  EXPECT_EQ(SeenMakefile, mf);
}

TEST_F(VariableWatchTest, Removal)
{
  char d[] = "d";
  this->Watch.AddWatch("V", First);
  this->Watch.AddWatch("V", Second);
  // Never registered for this name, or not at all: nothing changes.
  this->Watch.RemoveWatch("W", First);
  this->Watch.RemoveWatch("V", RecordMakefile);
  // The client data is not compared.
  this->Watch.RemoveWatch("V", First, d);
  this->Watch.RemoveWatch("V", First);
  this->Watch.VariableAccessed("V", 5, nullptr, nullptr);
  EXPECT_EQ(Log, std::vector<std::string>{ "second V 5 (null)" });
  this->Watch.RemoveWatch("V", Second);
  this->Watch.VariableAccessed("V", 5, nullptr, nullptr);
  EXPECT_EQ(Log.size(), 1u);
  // A removed callback can be registered again, at the end.
  this->Watch.AddWatch("V", Second);
  // Second is registered before First this time, and delivery follows that order.
  this->Watch.AddWatch("V", First);
  Log.clear();
  this->Watch.VariableAccessed("V", 0, "x", nullptr);
  std::vector<std::string> expected = { "second V 0 x", "first V 0 x" };
  EXPECT_EQ(Log, expected);
}

// Set only while the test below runs, since the watch it points to dies with the fixture.
plVariableWatch* Registry = nullptr;

// Replaces the Second watch by a First watch while an access is delivered.
void Rewire(const std::string& var, int, void*, const char*,
            const plMakefile*)
{
  Log.push_back("rewire");
  // Removes the callback that is running at this moment, so the delivery under way must not depend
  // on its entry staying in the list.
  Registry->RemoveWatch(var, Rewire);
  Registry->RemoveWatch(var, Second);
  Registry->AddWatch(var, First);
}

TEST_F(VariableWatchTest, CallbacksMayChangeTheListDuringDelivery)
{
  Registry = &this->Watch;
  this->Watch.AddWatch("V", Rewire);
  this->Watch.AddWatch("V", Second);
  // Delivery goes to the list as it stood when the access began.
  this->Watch.VariableAccessed("V", 0, "x", nullptr);
  std::vector<std::string> expected = { "rewire", "second V 0 x" };
  EXPECT_EQ(Log, expected);
  Log.clear();
  this->Watch.VariableAccessed("V", 0, "y", nullptr);
  // The next access uses the changed list: Rewire and Second are gone, and the First added during
  // the earlier delivery runs.
  EXPECT_EQ(Log, std::vector<std::string>{ "first V 0 y" });
  Registry = nullptr;
}

TEST(VariableWatch, AccessNames)
{
  // Codes 0 to 5 have names of their own; the neighbours -1 and 6 and the distant 1000 fall back
  // to NO_ACCESS.
  static const struct
  {
    int Access;
    const char* Name;
  } cases[] = {
    { -1, "NO_ACCESS" },
    { 0, "READ_ACCESS" },
    { 1, "UNKNOWN_READ_ACCESS" },
    { 2, "UNKNOWN_DEFINED_ACCESS" },
    { 3, "ALLOWED_UNKNOWN_READ_ACCESS" },
    { 4, "MODIFIED_ACCESS" },
    { 5, "REMOVED_ACCESS" },
    { 6, "NO_ACCESS" },
    { 1000, "NO_ACCESS" },
  };
  for (auto const& c : cases) {
    EXPECT_STREQ(plVariableWatch::GetAccessAsString(c.Access), c.Name)
      << c.Access;
  }
  // Ties the constants to the plain numbers 4 and 5 that the tests above pass in.
  EXPECT_EQ(plVariableWatch::MODIFIED_ACCESS, 4);
  EXPECT_EQ(plVariableWatch::REMOVED_ACCESS, 5);
}

} // namespace
