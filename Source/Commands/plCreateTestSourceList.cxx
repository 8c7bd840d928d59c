/*
 * Generates the source of a test driver from a template and builds the list of sources that goes
 * with it. InitialPass separates the two keywords from the plain arguments, which are the list
 * variable, the driver and the tests, in that order. The template is filled through variables of
 * the calling directory: DefineFragments and the keyword branches set them, and ConfigureFile then
 * substitutes them. They must all be set before that call, and they stay defined after the
 * command.
 */
#include "Commands/plCreateTestSourceList.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"

namespace {

// The name a test is called by: its directory part and its file name
// without the last extension.
std::string TestName(std::string const& file)
{
  // "sub/my test.cxx" gives "sub/my test", which is the name in the driver's table; FunctionName
  // turns it into "sub_my_test".
  std::string name = plsys::SystemTools::GetFilenameWithoutLastExtension(file);
  std::string path = plsys::SystemTools::GetFilenamePath(file);
  return path.empty() ? name : path + "/" + name;
}

// The C name of a test's function.
std::string FunctionName(std::string const& testName)
{
  std::string func = testName;
  // Has to come first: backslashes become slashes here, and the replacement of "/" below then
  // covers both kinds. Different names may meet in one result, as "a/b" and "a_b" do.
  plsys::SystemTools::ConvertToUnixSlashes(func);
  plsys::SystemTools::ReplaceString(func, " ", "_");
  plsys::SystemTools::ReplaceString(func, "/", "_");
  plsys::SystemTools::ReplaceString(func, ":", "_");
  return func;
}

} // namespace

bool plCreateTestSourceList::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  // A first count that includes keywords and their values; the plain arguments are counted again
  // after the loop.
  if (args.size() < 3) {
    this->SetError("called with wrong number of arguments.");
    return false;
  }
  std::string extraInclude;
  std::string function;
  bool haveExtraInclude = false;
  bool haveFunction = false;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool include = args[i] == "EXTRA_INCLUDE";
    if (include || args[i] == "FUNCTION") {
      // The word after a keyword is taken as its value whatever it says, even another keyword.
      // When a keyword is repeated, the last value stays.
      if (++i == args.size()) {
        this->SetError(include ? "incorrect arguments to EXTRA_INCLUDE"
                               : "incorrect arguments to FUNCTION");
        return false;
      }
      (include ? extraInclude : function) = args[i];
      (include ? haveExtraInclude : haveFunction) = true;
    } else {
      plain.push_back(args[i]);
    }
  }
  // Keywords may leave no list name or no driver name.
  if (plain.size() < 2) {
    this->SetError("called with wrong number of arguments.");
    return false;
  }
  std::string const& driver = plain[1];
  // The extension includes its dot, so fewer than two characters means there is none ("driver") or
  // only a dot ("driver.").
  if (plsys::SystemTools::GetFilenameExtension(driver).size() < 2) {
    this->SetError(
      "You must specify a file extenion for the test driver file.");
    return false;
  }
  plMakefile* mf = this->Makefile;
  std::string driverPath =
    std::string(mf->GetCurrentOutputDirectory()) + "/" + driver;
  std::string configFile = mf->GetRequiredDefinition("PLIMO_ROOT");
  configFile += "/Templates/TestDriver.cxx.in";

  // May be empty, as with "list driver.cxx FUNCTION f"; the driver then gets an empty table and
  // the list holds the driver alone.
  std::vector<std::string> tests(plain.begin() + 2, plain.end());
  // Without the keyword the variable is left alone, so a value set earlier by the project remains
  // in force. The same holds for FUNCTION below.
  if (haveExtraInclude) {
    std::string line = "#include \"" + extraInclude + "\"\n";
    mf->AddDefinition("PLIMO_TESTDRIVER_EXTRA_INCLUDES", line.c_str());
  }
  if (haveFunction) {
    std::string call = function + "(&ac, &av);\n";
    mf->AddDefinition("PLIMO_TESTDRIVER_ARGVC_FUNCTION", call.c_str());
  }
  this->DefineFragments(tests);
  // The flags ask for substitution of @VAR@ references only and no escaping of quotes. The
  // fragments contain double quotes that must reach the C++ source unchanged.
  bool res = mf->ConfigureFile(configFile.c_str(), driverPath.c_str(), false,
                               true, false) != 0;

  // Carried out even when the driver could not be written; the failure shows only in the value
  // returned at the end.
  mf->GetOrCreateSource(driverPath.c_str())->SetProperty("ABSTRACT", "0");
  // The list names the driver as the caller gave it, while its source entry is made under the full
  // path. For the tests a.cxx and b.cxx the value is "driver.cxx;a.cxx;b.cxx".
  std::string sourceListValue = driver;
  for (std::string const& test : tests) {
    mf->GetOrCreateSource(test.c_str())->SetProperty("ABSTRACT", "0");
    sourceListValue += ";" + test;
  }
  mf->AddDefinition(plain[0].c_str(), sourceListValue.c_str());
  return res;
}

// Builds the declarations and the table in one loop, so each function in the table is declared and
// the tests keep the caller's order. Both variables are replaced on each call, which keeps the
// tests of one driver out of the next.
void plCreateTestSourceList::DefineFragments(
  std::vector<std::string> const& tests)
{
  std::string forwardDeclareCode;
  std::string functionMapCode;
  for (std::string const& test : tests) {
    std::string name = TestName(test);
    std::string func = FunctionName(name);
    // For "sub/t.cxx" this adds int sub_t(int, char*[]); and the table pairs "sub/t" with sub_t.
    // The test source must define exactly that function, or the driver does not link.
    forwardDeclareCode += "int " + func + "(int, char*[]);\n";
    functionMapCode += "  {\n    \"" + name + "\",\n    " + func + "\n  },\n";
  }
  this->Makefile->AddDefinition("PLIMO_FORWARD_DECLARE_TESTS",
                                forwardDeclareCode.c_str());
  this->Makefile->AddDefinition("PLIMO_FUNCTION_TABLE_ENTIRES",
                                functionMapCode.c_str());
}

const char* plCreateTestSourceList::GetFullDocumentation()
{
  return "  create_test_sourcelist(sourceListName driverName\n"
         "                         test1 test2 test3\n"
         "                         EXTRA_INCLUDE include.h\n"
         "                         FUNCTION function)\n"
         "Writes driverName in the binary directory: a test driver whose "
         "first argument names the test to run.  Each test source must "
         "define a function int <name>(int ac, char* av[]) named after its "
         "file without the extension (blanks, slashes and colons become "
         "underscores); the driver returns its result, and lists the tests "
         "when the name is missing or unknown.  sourceListName becomes the "
         "list of the driver and the test sources, for add_executable().  "
         "EXTRA_INCLUDE adds an include line to the driver; FUNCTION names "
         "a function the driver calls with &ac and &av before the test.  "
         "PLIMO_TESTDRIVER_BEFORE_TESTMAIN and "
         "PLIMO_TESTDRIVER_AFTER_TESTMAIN may hold code to run just before "
         "and after the test.";
}
