/*
 * Holds the data of one declared test and registers the properties a test can have. Writes go to
 * the test's own property map under the TEST scope; reads ask that map first and turn to the
 * makefile when the map says the property chains. DefineProperties stands apart from single tests:
 * it hands the table of names and help texts to the driver.
 */
#include "Model/plTest.h"

#include "Driver/plimo.h"
#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

// mf is dereferenced here and kept for chained property reads, so it must not be null and must
// outlive the test. The property map gets its driver before a caller can set or read a property.
plTest::plTest(plMakefile* mf)
  : OldStyle(true)
  , Makefile(mf)
  , Backtrace(new plListFileBacktrace)
{
  this->Properties.SetPlimoInstance(mf->GetPlimoInstance());
  // Fills the object allocated in the initializer list, so the call stack is the one current at
  // construction; later changes in the makefile's position do not call for another copy here.
  mf->GetBacktrace(*this->Backtrace);
}

// Defaulted here and not in the header, where plListFileBacktrace is only declared: unique_ptr
// needs the complete type to delete it, and this file includes its definition.
plTest::~plTest() = default;

void plTest::SetName(const char* name)
{
  // Assigning a null pointer to a std::string is undefined, hence the test.
  this->Name = name ? name : "";
}

void plTest::SetCommand(std::vector<std::string> const& command)
{
  // Replaces the whole command with a copy, so words from an earlier call do not remain.
  this->Command = command;
}

void plTest::SetProperty(const char* prop, const char* value)
{
  this->Properties.SetProperty(prop, value, plProperty::TEST);
}

void plTest::AppendProperty(const char* prop, const char* value)
{
  this->Properties.AppendProperty(prop, value, plProperty::TEST);
}

const char* plTest::GetProperty(const char* prop) const
{
  // GetPropertyValue reports through chain whether the directory should be asked. When it does,
  // retVal is dropped and the makefile's answer is returned, even if that is null.
  bool chain = false;
  const char* retVal =
    this->Properties.GetPropertyValue(prop, plProperty::TEST, chain);
  if (chain) {
    return this->Makefile->GetProperty(prop, plProperty::TEST);
  }
  return retVal;
}

// Reads through GetProperty, so a value chained from the directory counts just as one set on the
// test.
bool plTest::GetPropertyAsBool(const char* prop) const
{
  return plSystemTools::IsOn(this->GetProperty(prop));
}

namespace {

// ORDER TEST PROPERTIES: name, brief text, full text.
const char* const TestProperties[][3] = {
  { "ATTACHED_FILES", "Attach a list of files to a dashboard submission.",
    "Set this property to a list of files that will be encoded and "
    "submitted to the dashboard as an addition to the test result." },
  { "ATTACHED_FILES_ON_FAIL",
    "Attach a list of files to a dashboard submission if the test fails.",
    "Same as ATTACHED_FILES, but these files will only be included if the "
    "test does not pass." },
  { "COST",
    "Set this to a floating point value. Tests in a test set will be run "
    "in descending order of cost.",
    "This property describes the cost of a test. You can explicitly set "
    "this value; tests with higher COST values will run first." },
  { "DEPENDS",
    "Specifies that this test should only be run after the specified list "
    "of tests.",
    "Set this to a list of tests that must finish before this test is run." },
  { "ENVIRONMENT",
    "Specify environment variables that should be defined for running a "
    "test.",
    "If set to a list of environment variables and values of the form "
    "MYVAR=value those environment variables will be defined while running "
    "the test. The environment is restored to its previous state after the "
    "test is done." },
  { "FAIL_REGULAR_EXPRESSION",
    "If the output matches this regular expression the test will fail.",
    "If set, if the output matches one of specified regular expressions, "
    "the test will fail.For example: PASS_REGULAR_EXPRESSION "
    "\"[^a-z]Error;ERROR;Failed\"" },
  { "LABELS", "Specify a list of text labels associated with a test.",
    "The list is reported in dashboard submissions." },
  { "RESOURCE_LOCK",
    "Specify a list of resources that are locked by this test.",
    "If multiple tests specify the same resource lock, they are guaranteed "
    "not to run concurrently." },
  { "MEASUREMENT",
    "Specify a RINDLE measurement and value to be reported for a test.",
    "If set to a name then that name will be reported to RINDLE as a named "
    "measurement with a value of 1. You may also specify a value by setting "
    "MEASUREMENT to \"measurement=value\"." },
  { "PASS_REGULAR_EXPRESSION",
    "The output must match this regular expression for the test to pass.",
    "If set, the test output will be checked against the specified regular "
    "expressions and at least one of the regular expressions has to match, "
    "otherwise the test will fail." },
  { "PROCESSORS", "How many process slots this test requires",
    "Denotes the number of processors that this test will require. This is "
    "typically used for MPI tests, and should be used in conjunction with "
    "the vardo_test PARALLEL_LEVEL option." },
  { "REQUIRED_FILES", "List of files required to run the test.",
    "If set to a list of files, the test will not be run unless all of the "
    "files exist." },
  { "RUN_SERIAL", "Do not run this test in parallel with any other test.",
    "Use this option in conjunction with the vardo_test PARALLEL_LEVEL "
    "option to specify that this test should not be run in parallel with "
    "any other tests." },
  { "TIMEOUT", "How many seconds to allow for this test.",
    "This property if set will limit a test to not take more than the "
    "specified number of seconds to run. If it exceeds that the test "
    "process will be killed and vardo will move to the next test. This "
    "setting takes precedence over VARDO_TESTING_TIMEOUT." },
  { "WILL_FAIL",
    "If set to true, this will invert the pass/fail flag of the test.",
    "This property can be used for tests that are expected to fail and "
    "return a non zero return code." },
  { "WORKING_DIRECTORY",
    "The directory from which the test executable will be called.",
    "If this is not set it is called from the directory the test "
    "executable is located in." },
};

} // namespace

// Static, as the definitions belong to the driver and need no test object. A row added to the
// table is registered without a change here, but it needs all three texts: with two, row[2] would
// be null.
void plTest::DefineProperties(plimo* cm)
{
  for (auto const& row : TestProperties) {
    // For the first row this passes ATTACHED_FILES as the name, then the one-line summary, then
    // the longer description; swapping the last two would exchange the brief and full help.
    cm->DefineProperty(row[0], plProperty::TEST, row[1], row[2]);
  }
}
