// The two registration lists.
#include "Commands/plBootstrapCommands.h"
#include "Language/plCommand.h"
#include "Commands/plCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Counts
{
  int Scriptable = 0;
  int Discouraged = 0;
  int FinalPass = 0;
};

// Counts over the half-open range [first, last), so the calls with 0 to 70 and 70 to 95 meet
// without overlap. Each flag that is true adds one.
Counts CountFlags(std::vector<plCommand*> const& commands, std::size_t first,
                  std::size_t last)
{
  Counts counts;
  for (std::size_t i = first; i < last; ++i) {
    counts.Scriptable += commands[i]->IsScriptable();
    counts.Discouraged += commands[i]->IsDiscouraged();
    counts.FinalPass += commands[i]->HasFinalPass();
  }
  return counts;
}

TEST(BootstrapCommands, BothListsGiveEveryBuiltInInOrder)
{
  std::vector<plCommand*> commands;
  plCommand* earlier = nullptr;
  // A null entry put in beforehand shows that the two functions append to the vector and leave
  // what it already holds alone.
  commands.push_back(earlier);
  GetBootstrapCommands(commands);
  GetPredefinedCommands(commands);
  // One null entry, 70 bootstrap commands and 25 predefined ones make 96.
  ASSERT_EQ(commands.size(), 96u);
  EXPECT_EQ(commands[0], nullptr); // kept in place
  // With the null gone, indexes 0 to 69 are the bootstrap list and 70 to 94 the predefined one;
  // the checks below rely on this split.
  commands.erase(commands.begin());
  // Frees the commands when the test ends; the raw pointers in the vector stay valid for the
  // checks until then.
  std::vector<std::unique_ptr<plCommand>> owned(commands.begin(),
                                                commands.end());

  EXPECT_STREQ(commands[0]->GetName(), "add_custom_command");
  EXPECT_STREQ(commands[8]->GetName(), "break");
  EXPECT_STREQ(commands[61]->GetName(), "get_test_property");
  EXPECT_STREQ(commands[69]->GetName(), "unset");
  EXPECT_STREQ(commands[70]->GetName(), "aux_source_directory");
  EXPECT_STREQ(commands[94]->GetName(), "write_file");

  std::set<std::string> names;
  for (plCommand* c : commands) {
    std::string name = c->GetName();
    // The set spans both lists, so a name registered in one and again in the other fails here too.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    EXPECT_EQ(c->GetMakefile(), nullptr);
  }

  Counts bootstrap = CountFlags(commands, 0, 70);
  EXPECT_EQ(bootstrap.Scriptable, 40);
  EXPECT_EQ(bootstrap.Discouraged, 5);
  EXPECT_EQ(bootstrap.FinalPass, 1); // install_files until a FILES call
  Counts predefined = CountFlags(commands, 70, 95);
  EXPECT_EQ(predefined.Scriptable, 7);
  EXPECT_EQ(predefined.Discouraged, 10);
  EXPECT_EQ(predefined.FinalPass, 4);
}

TEST(BootstrapCommands, EachCallMakesNewObjects)
{
  std::vector<plCommand*> first;
  std::vector<plCommand*> second;
  GetPredefinedCommands(first);
  GetPredefinedCommands(second);
  ASSERT_EQ(first.size(), 25u);
  ASSERT_EQ(second.size(), 25u);
  // The same position must hold the same name but a different object. The caller owns what the
  // lists return, so both copies are deleted here.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_NE(first[i], second[i]);
    EXPECT_STREQ(first[i]->GetName(), second[i]->GetName());
    delete first[i];
    delete second[i];
  }
}

} // namespace
