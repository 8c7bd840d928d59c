// variable_requires(): the result variable and the report of unset
// requirements.
#include "MakefileTestCommand.h"

#include "Commands/plVariableRequiresCommand.h"

namespace {

class VariableRequiresCommandTest : public MakefileTest
{
protected:
  void SetUp() override
  {
    MakefileTest::SetUp();
    this->Plimo->AddCommand(new plVariableRequiresCommand);
  }

  // Keeps an undefined variable apart from an empty one, and avoids building a string from a null
  // pointer.
  std::string Def(const char* name)
  {
    const char* v = this->MF->GetDefinition(name);
    return v ? v : "(undefined)";
  }

  // Builds the expected error text. Each name in unset must bring its own newline, as in "A\nB\n";
  // the newline added here then makes the blank line before "Please set them".
  static std::string Report(std::string const& unset, bool advanced)
  {
    return "Plimo Error: Variable assertion failed:\n"
           "USE_X Requires that the following unset variables are set:\n" +
      unset + "\nPlease set them, or set USE_X to false, and re-configure.\n" +
      (advanced ? "One or more of the required variables is advanced.  "
                  "To set the variable, you must turn on advanced mode in "
                  "plimo."
                : "");
  }

  // USE_X is the tested variable, X_OK receives the result, and A and B are the requirements.
  const char* Call = "variable_requires(USE_X X_OK A B)\n";
};

TEST_F(VariableRequiresCommandTest, ClassAndNames)
{
  plVariableRequiresCommand c;
  EXPECT_STREQ(c.GetName(), "variable_requires");
  EXPECT_TRUE(c.IsA("plVariableRequiresCommand"));
  EXPECT_FALSE(c.IsScriptable());
  EXPECT_TRUE(c.IsDiscouraged());
  EXPECT_STREQ(c.GetTerseDocumentation(),
               "Deprecated. Use the if() command instead.");
}

TEST_F(VariableRequiresCommandTest, FalseTestVariableDoesNothing)
{
  // A path is defined but is not a true value, so the command leaves X_OK undefined and does not
  // look into A and B, which are both unset here.
  this->MF->AddDefinition("USE_X", "/some/path");
  ASSERT_TRUE(this->RunScript("t.plimo", this->Call));
  EXPECT_EQ(this->Def("X_OK"), "(undefined)");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(VariableRequiresCommandTest, AllRequirementsMet)
{
  this->MF->AddDefinition("USE_X", "ON");
  this->MF->AddDefinition("A", "yes");
  this->MF->AddDefinition("B", "1");
  ASSERT_TRUE(this->RunScript("t.plimo", this->Call));
  // X_OK was not defined before the call, and only in that case does the command set it to ON.
  EXPECT_EQ(this->Def("X_OK"), "ON");
  // An existing result is never switched on.
  this->MF->AddDefinition("X_OK", "OFF");
  ASSERT_TRUE(this->RunScript("t.plimo", this->Call));
  EXPECT_EQ(this->Def("X_OK"), "OFF");
  EXPECT_TRUE(this->Messages.empty()) << this->AllMessages();
}

TEST_F(VariableRequiresCommandTest, UnsetRequirementsAreReported)
{
  this->MF->AddDefinition("USE_X", "ON");
  // A requirement has to be true, not merely defined: A holds a path and is listed as unset
  // together with the undefined B.
  this->MF->AddDefinition("A", "/a/path");
  this->RunScript("t.plimo", std::string(this->Call) + "record(after)\n");
  EXPECT_EQ(this->Def("X_OK"), "OFF");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], Report("A\nB\n", false));
  // The error does not stop the script, as record() after it still runs, but the error flag stays
  // set.
  EXPECT_EQ(this->Recorded, std::vector<std::string>{ "[after]" });
  EXPECT_TRUE(plSystemTools::GetErrorFlag());

  // A true result is switched off; an advanced entry adds the note.
  this->Messages.clear();
  this->MF->AddDefinition("X_OK", "ON");
  // With A now true, only B is left in the report.
  this->MF->AddDefinition("A", "ON");
  plCacheManager* cache = this->Plimo->GetCacheManager();
  cache->AddCacheEntry("B", "OFF", "doc", plCacheManager::BOOL);
  // The property belongs to the cache entry, so the entry has to be added before the iterator
  // looks it up. One advanced entry among the unset ones is enough for the extra note.
  cache->GetCacheIterator("B").SetProperty("ADVANCED", "1");
  this->RunScript("t.plimo", this->Call);
  EXPECT_EQ(this->Def("X_OK"), "OFF");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0], Report("B\n", true));
}

TEST_F(VariableRequiresCommandTest, ArgumentCount)
{
  // Two arguments name no requirement, which is too few. The message gives the line of the call.
  this->RunScript("t.plimo", "variable_requires(USE_X X_OK)\n");
  ASSERT_EQ(this->Messages.size(), 1u);
  EXPECT_EQ(this->Messages[0],
            "Plimo Error at t.plimo:1 (variable_requires):\n"
            "  variable_requires called with incorrect number of "
            "arguments\n\n");
}

} // namespace
