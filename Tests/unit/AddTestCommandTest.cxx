// add_test(): the two forms, their errors, and the lines they give in the
// directory's test list.
#include "CommandsTest.h"

#include "Language/plExecutionStatus.h"
#include "Model/plTest.h"

#include <memory>

namespace {

// Fixture that shows a test from two sides: Command reads it from the makefile object, TestList
// from the generated file.
class AddTestCommandTest : public CommandsTest
{
protected:
  std::string TestList()
  {
    // Generating writes the file, so it has to come before the read.
    this->LG->GenerateTestFiles();
    std::ifstream in((this->Dir + "/build/VardoTestfile.plimo").c_str());
    std::string all((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
    // With the path replaced, the text does not depend on where the test ran.
    plsys::SystemTools::ReplaceString(all, this->Dir.c_str(), "<DIR>");
    return all;
  }

  std::string Command(const char* test)
  {
    std::string all;
    // The brackets show where words end: x and y give [x][y], one word "x y" would give [x y]. The
    // test must exist, as the result of GetTest is used unchecked.
    for (std::string const& w : this->MF->GetTest(test)->GetCommand()) {
      all += "[" + w + "]";
    }
    return all;
  }
};

TEST_F(AddTestCommandTest, BothFormsInTheTestList)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/build").c_str());
  this->Run("enable_testing()\n"
            "add_test(plain prog a \"b c\" \"q\\\"uote\")\n"
            "add_test(again first)\n"
            "add_test(again second)\n"
            "add_test(NAME named COMMAND x y CONFIGURATIONS Debug "
            "WORKING_DIRECTORY w)\n"
            "set_tests_properties(named PROPERTIES WILL_FAIL 1)\n"
            "add_test(NAME single COMMAND COMMAND b)\n");
  EXPECT_EQ(this->Reported(), "");
  // A second old-form call with the same name replaces the command and is no error.
  EXPECT_EQ(this->Command("again"), "[second]");
  EXPECT_EQ(this->Command("named"), "[x][y]");
  // A COMMAND directly after COMMAND adds no word and is accepted, unlike "COMMAND a COMMAND b" in
  // the Errors test.
  EXPECT_EQ(this->Command("single"), "[b]");
  EXPECT_TRUE(this->MF->GetTest("plain")->GetOldStyle());
  EXPECT_FALSE(this->MF->GetTest("named")->GetOldStyle());
  EXPECT_STREQ(this->MF->GetTest("named")->GetProperty("WORKING_DIRECTORY"),
               "w");
  std::string list = this->TestList();
  // The old form is written with every word after the name quoted and the inner quote escaped.
  EXPECT_NE(list.find("ADD_TEST(plain \"prog\" \"a\" \"b c\" \"q\\\"uote\")"),
            std::string::npos)
    << list;
  EXPECT_NE(list.find("ADD_TEST(again \"second\")"), std::string::npos)
    << list;
  // The replaced command must be gone from the file altogether.
  EXPECT_EQ(list.find("first"), std::string::npos) << list;
  // The configuration becomes a pattern with both cases of each letter, so DEBUG matches too; the
  // indented ADD_TEST stands under that condition.
  EXPECT_NE(list.find("MATCHES \"^([Dd][Ee][Bb][Uu][Gg])$\")\n"
                      "  ADD_TEST(named \"x\" \"y\")\n"),
            std::string::npos)
    << list;
  // WILL_FAIL was set after WORKING_DIRECTORY yet is listed before it, so the order is not that of
  // setting.
  EXPECT_NE(list.find("SET_TESTS_PROPERTIES(named PROPERTIES  WILL_FAIL "
                      "\"1\" WORKING_DIRECTORY \"w\")"),
            std::string::npos)
    << list;
}

TEST_F(AddTestCommandTest, TestsWithoutEnableTestingAreKept)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/build").c_str());
  this->Run("add_test(t prog)\n");
  EXPECT_NE(this->MF->GetTest("t"), nullptr);
  this->LG->GenerateTestFiles();
  // The build directory exists, so the file is absent for want of enable_testing(), not because it
  // could not be written.
  EXPECT_FALSE(plsys::SystemTools::FileExists(
    (this->Dir + "/build/VardoTestfile.plimo").c_str()));
}

TEST_F(AddTestCommandTest, Errors)
{
  // One test of each form comes first, because the duplicate errors depend on both forms: the old
  // form may reuse an old-form name, but not that of a NAME test.
  this->Run("add_test(old prog)\nadd_test(NAME new COMMAND x)\n");
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  Case const cases[] = {
    { "add_test(t)", "add_test called with incorrect number of arguments" },
    { "add_test(new prog)",
      "add_test  given test name \"new\" which already exists in this "
      "directory." },
    { "add_test(NAME old COMMAND prog)",
      "add_test  given test NAME \"old\" which already exists in this "
      "directory." },
    { "add_test(NAME new COMMAND prog)",
      "add_test  given test NAME \"new\" which already exists in this "
      "directory." },
    { "add_test(NAME t a COMMAND b)",
      "add_test  given unknown argument:\n    a\n" },
    { "add_test(NAME COMMAND b)", "add_test  must be given non-empty NAME." },
    { "add_test(NAME t)", "add_test  must be given non-empty COMMAND." },
    { "add_test(NAME t COMMAND a COMMAND b)",
      "add_test  may be given at most one COMMAND." },
    { "add_test(NAME t CONFIGURATIONS a CONFIGURATIONS b COMMAND c)",
      "add_test  may be given at most one set of CONFIGURATIONS." },
    { "add_test(NAME t WORKING_DIRECTORY a WORKING_DIRECTORY b COMMAND c)",
      "add_test  may be given at most one WORKING_DIRECTORY." },
  };
  for (Case const& c : cases) {
    // record(next) shows that the script goes on after the failed call.
    this->Run(std::string(c.Call) + "\nrecord(next)\n");
    EXPECT_NE(Flat(this->Reported()).find(Flat(c.Error)), std::string::npos)
      << c.Call << "\n" << this->Reported();
    EXPECT_EQ(this->Recorded.back(), "[next]");
  }
  // The failed calls must neither leave a test behind nor change the existing one.
  EXPECT_EQ(this->MF->GetTest("t"), nullptr);
  EXPECT_EQ(this->Command("old"), "[prog]");
  // The texts begin with a blank of their own.
  std::unique_ptr<plCommand> c(this->Plimo->GetCommand("add_test")->Clone());
  // Running a clone directly, outside a script, gives the bare error text, so its double blank can
  // be compared exactly.
  c->SetMakefile(this->MF);
  plExecutionStatus status;
  EXPECT_FALSE(c->InitialPass({ "NAME", "t" }, status));
  EXPECT_STREQ(c->GetError(), "add_test  must be given non-empty COMMAND.");
}

} // namespace
