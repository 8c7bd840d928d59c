// create_test_sourcelist(): the driver source, the list and a driver built
// and run with the C and C++ compilers.
#include "CommandsTest.h"

#include "Model/plSourceFile.h"

namespace {

class CreateTestSourceListTest : public CommandsTest
{
protected:
  void SetUp() override
  {
    CommandsTest::SetUp();
    // The driver is generated from Templates/TestDriver.cxx.in below this root.
    this->MF->AddDefinition("PLIMO_ROOT", PLIMO_SOURCE_TREE_ROOT);
  }

  std::string ReadBuild(std::string const& name) const
  {
    std::ifstream in((this->Dir + "/build/" + name).c_str());
    // A file that cannot be opened reads as empty, so a missing driver shows up in the checks on
    // its text.
    return std::string((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
  }

  // Runs a shell command in the build directory; its exit status, with its
  // output in out.
  int Shell(std::string const& command, std::string& out)
  {
    // The redirection puts compiler and driver errors into out as well, where the assertions print
    // them. The quotes keep a directory with spaces in one piece.
    std::string full = "cd '" + this->Dir + "/build' && " + command + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    char buf[256];
    out.clear();
    // Read to the end before pclose, or a command with much output could be cut off by the closed
    // pipe.
    while (fgets(buf, sizeof(buf), p)) {
      out += buf;
    }
    // pclose gives a wait status; the macro takes the exit code from it, such as the 3 that
    // sub_two returns.
    return WEXITSTATUS(pclose(p));
  }

  // Writes a test function returning code that prints its arguments.
  void WriteTest(std::string const& file, std::string const& func, int code)
  {
    // Brackets round each argument, av[0] included, make the output show exactly what the driver
    // passed on: "one x y" prints [one][x][y].
    this->Write(file, "#include <stdio.h>\n"
                      "int " + func + "(int ac, char* av[])\n{\n"
                      "  int i;\n  for (i = 0; i < ac; ++i) {\n"
                      "    printf(\"[%s]\", av[i]);\n  }\n"
                      "  printf(\"\\n\");\n  return " + std::to_string(code) +
                        ";\n}\n");
  }
};

TEST_F(CreateTestSourceListTest, ListAndFragments)
{
  // A test's name is its path without the extension; the function name also turns slashes and
  // spaces into underscores, so "my test.c" gives "my test" and my_test. The two keywords and
  // their values stay out of the list.
  this->Run("create_test_sourcelist(SRCS driver.c a.c dir/b.c \"my test.c\" "
            "EXTRA_INCLUDE inc.h FUNCTION setup)\n");
  EXPECT_EQ(this->Reported(), "");
  EXPECT_STREQ(this->MF->GetDefinition("SRCS"),
               "driver.c;a.c;dir/b.c;my test.c");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_FORWARD_DECLARE_TESTS"),
               "int a(int, char*[]);\nint dir_b(int, char*[]);\n"
               "int my_test(int, char*[]);\n");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_FUNCTION_TABLE_ENTIRES"),
               "  {\n    \"a\",\n    a\n  },\n"
               "  {\n    \"dir/b\",\n    dir_b\n  },\n"
               "  {\n    \"my test\",\n    my_test\n  },\n");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_TESTDRIVER_EXTRA_INCLUDES"),
               "#include \"inc.h\"\n");
  EXPECT_STREQ(this->MF->GetDefinition("PLIMO_TESTDRIVER_ARGVC_FUNCTION"),
               "setup(&ac, &av);\n");
  std::string driver = this->ReadBuild("driver.c");
  EXPECT_NE(driver.find("#include \"inc.h\"\n"), std::string::npos);
  EXPECT_NE(driver.find("setup(&ac, &av);"), std::string::npos);
  // An @ left in the driver would be a template placeholder that nothing replaced.
  EXPECT_EQ(driver.find('@'), std::string::npos);
  plSourceFile* sf =
    this->MF->GetSource((this->Dir + "/build/driver.c").c_str());
  ASSERT_NE(sf, nullptr);
  EXPECT_STREQ(sf->GetProperty("ABSTRACT"), "0");
  EXPECT_STREQ(this->MF->GetSource("dir/b.c")->GetProperty("ABSTRACT"), "0");
}

TEST_F(CreateTestSourceListTest, Errors)
{
  struct Case
  {
    const char* Call;
    const char* Error;
  };
  // In the second call FUNCTION and its value do not count as driver or tests, and in the fourth
  // "driver." has a dot but no extension after it.
  Case const cases[] = {
    { "create_test_sourcelist(SRCS driver.c)",
      "create_test_sourcelist called with wrong number of arguments." },
    { "create_test_sourcelist(SRCS FUNCTION f)",
      "create_test_sourcelist called with wrong number of arguments." },
    { "create_test_sourcelist(SRCS driver a.c)",
      "create_test_sourcelist You must specify a file extenion for the test "
      "driver file." },
    { "create_test_sourcelist(SRCS driver. a.c)",
      "create_test_sourcelist You must specify a file extenion for the test "
      "driver file." },
    { "create_test_sourcelist(SRCS driver.c a.c FUNCTION)",
      "create_test_sourcelist incorrect arguments to FUNCTION" },
    { "create_test_sourcelist(SRCS driver.c a.c EXTRA_INCLUDE)",
      "create_test_sourcelist incorrect arguments to EXTRA_INCLUDE" },
  };
  for (Case const& c : cases) {
    this->Run(std::string(c.Call) + "\nrecord(next)\n");
    EXPECT_NE(Flat(this->Reported()).find(c.Error), std::string::npos)
      << c.Call << "\n" << this->Reported();
    // An argument error must stop the command before it sets the list.
    EXPECT_EQ(this->MF->GetDefinition("SRCS"), nullptr) << c.Call;
  }
  // A missing template is reported and the list is still set.
  this->MF->AddDefinition("PLIMO_ROOT", "/nonexistent");
  this->Run("create_test_sourcelist(SRCS driver.c a.c)\n");
  EXPECT_NE(Flat(this->Reported()).find("/nonexistent/Templates/"
                                        "TestDriver.cxx.in does not exist."),
            std::string::npos)
    << this->Reported();
  EXPECT_NE(Flat(this->Reported()).find("create_test_sourcelist unknown "
                                        "error."),
            std::string::npos);
  EXPECT_STREQ(this->MF->GetDefinition("SRCS"), "driver.c;a.c");
}

TEST_F(CreateTestSourceListTest, DriverBuildsAndRuns)
{
  plsys::SystemTools::MakeDirectory((this->Dir + "/sub").c_str());
  // Different return codes show which test ran. The second function has to be called sub_two,
  // since that is the name the command derives from sub/two.c.
  this->WriteTest("one.c", "one", 0);
  this->WriteTest("sub/two.c", "sub_two", 3);
  for (const char* driver : { "driver.c", "driver.cxx" }) {
    this->Run(std::string("create_test_sourcelist(SRCS ") + driver +
              " one.c sub/two.c)\n");
    ASSERT_EQ(this->Reported(), "");
    std::string out;
    // The C++ driver links C test functions: compile those as C++ too.
    std::string cc = std::string(driver) == "driver.c"
      ? "gcc -Wall -Werror -o drv driver.c ../one.c ../sub/two.c"
      : "g++ -Wall -Werror -x c++ -o drv driver.cxx ../one.c ../sub/two.c";
    ASSERT_EQ(this->Shell(cc, out), 0) << out;
    // The driver drops its own program name, so the test sees the test name as av[0].
    EXPECT_EQ(this->Shell("./drv one x y", out), 0);
    EXPECT_EQ(out, "[one][x][y]\n");
    EXPECT_EQ(this->Shell("./drv sub/two", out), 3);
    EXPECT_EQ(out, "[sub/two]\n");
    // Without a test name, or with an unknown one, the driver ends with 1; the output lists the
    // tests in the first case and repeats the wrong name in the second.
    EXPECT_EQ(this->Shell("./drv", out), 1);
    EXPECT_NE(out.find("one"), std::string::npos) << out;
    EXPECT_NE(out.find("sub/two"), std::string::npos) << out;
    EXPECT_EQ(this->Shell("./drv three", out), 1);
    EXPECT_NE(out.find("three"), std::string::npos) << out;
  }
}

TEST_F(CreateTestSourceListTest, DriverRunsUserCodeAroundTheTest)
{
  this->WriteTest("one.c", "one", 0);
  // The driver calls the function as hook(&ac, &av), hence the extra pointer level.
  this->Write("hook.h", "#include <stdio.h>\n"
                        "static void hook(int* ac, char*** av)\n"
                        "{ printf(\"hook %d %s\\n\", *ac, (*av)[1]); }\n");
  // Both variables must be set before the command, which puts them into the driver. After the C++
  // literal and the script's quoting are undone, the first holds printf("before\n"); as C code.
  this->Run("set(PLIMO_TESTDRIVER_BEFORE_TESTMAIN \"printf(\\\"before\\\\n\\\");"
            "\")\n"
            "set(PLIMO_TESTDRIVER_AFTER_TESTMAIN \"printf(\\\"after\\\\n\\\");\")\n"
            "create_test_sourcelist(SRCS driver.c one.c EXTRA_INCLUDE "
            "../hook.h FUNCTION hook)\n");
  ASSERT_EQ(this->Reported(), "");
  std::string out;
  ASSERT_EQ(this->Shell("gcc -Wall -o drv driver.c ../one.c", out), 0) << out;
  EXPECT_EQ(this->Shell("./drv one", out), 0);
  // The hook runs first and still sees the program name: two arguments, with "one" at av[1]. The
  // test itself gets only "one", and runs between the before and after code.
  EXPECT_EQ(out, "hook 2 one\nbefore\n[one]\nafter\n");
}

} // namespace
