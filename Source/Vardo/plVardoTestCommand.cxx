/*
 * Turns the arguments of a vardo_test() call into settings on the driver and text options on a
 * test handler. The constructor enters the keyword names in a table, and InitializeHandler reads
 * the values back through the same slots. The time limit and the stop time go to the driver; the
 * selection and scheduling values become named options, which plVardoTestHandler::ApplyOptions
 * picks up when the handler runs. A derived command can swap the handler by overriding
 * InitializeActualHandler and keep the rest.
 */
#include "Vardo/plVardoTestCommand.h"

#include "Language/plMakefile.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoGenericHandler.h"

#include <cstdlib>

plVardoTestCommand::plVardoTestCommand()
{
  // Each name sits at the slot of its enum value, so a new keyword needs both an enumerator before
  // KeywordTestLast and an entry here.
  this->KeywordTable[KeywordStart] = "START";
  this->KeywordTable[KeywordEnd] = "END";
  this->KeywordTable[KeywordStride] = "STRIDE";
  this->KeywordTable[KeywordExclude] = "EXCLUDE";
  this->KeywordTable[KeywordInclude] = "INCLUDE";
  this->KeywordTable[KeywordExcludeLabel] = "EXCLUDE_LABEL";
  this->KeywordTable[KeywordIncludeLabel] = "INCLUDE_LABEL";
  this->KeywordTable[KeywordParallelLevel] = "PARALLEL_LEVEL";
  this->KeywordTable[KeywordScheduleRandom] = "SCHEDULE_RANDOM";
  this->KeywordTable[KeywordStopTime] = "STOP_TIME";
  this->KeywordCount = KeywordTestLast;
}

const char* plVardoTestCommand::GetFullDocumentation()
{
  return "  vardo_test([BUILD build_dir] [APPEND]\n"
         "             [START start number] [END end number]\n"
         "             [STRIDE stride number] [EXCLUDE exclude regex ]\n"
         "             [INCLUDE include regex] [RETURN_VALUE res] \n"
         "             [EXCLUDE_LABEL exclude regex] \n"
         "             [INCLUDE_LABEL label regex] \n"
         "             [PARALLEL_LEVEL level] \n"
         "             [SCHEDULE_RANDOM on] \n"
         "             [STOP_TIME time of day]) \n"
         "Tests the given build directory and stores results in Test.xml. "
         "The second argument is a variable that will hold value. "
         "Optionally, you can specify the starting test number START, the "
         "ending test number END, the number of tests to skip between each "
         "test STRIDE, a regular expression for tests to run INCLUDE, or a "
         "regular expression for tests to not run EXCLUDE. EXCLUDE_LABEL and "
         "INCLUDE_LABEL are regular expression for test to be included or "
         "excluded by the test property LABEL. PARALLEL_LEVEL should be set "
         "to a positive number representing the number of tests to be run "
         "in parallel. SCHEDULE_RANDOM will launch tests in a random order, "
         "and is typically used to detect implicit test dependencies. "
         "STOP_TIME is the time of day at which the tests should all stop "
         "running.\n"
         "The APPEND option marks results for append to those previously "
         "submitted to a dashboard server since the last vardo_start.  "
         "Append semantics are defined by the dashboard server in use.";
}

plVardoGenericHandler* plVardoTestCommand::InitializeActualHandler()
{
  return this->Driver->GetInitializedHandler("test");
}

plVardoGenericHandler* plVardoTestCommand::InitializeHandler()
{
  // A defined variable wins even over a limit set earlier. Without it a positive limit on the
  // driver is kept, and 600 is used only when there is none.
  if (const char* timeout =
        this->Makefile->GetDefinition("VARDO_TEST_TIMEOUT")) {
    this->Driver->SetTimeOut(atof(timeout));
  } else if (this->Driver->GetTimeOut() <= 0) {
    this->Driver->SetTimeOut(600);
  }

  plVardoGenericHandler* handler = this->InitializeActualHandler();
  const char* start = this->Value(KeywordStart);
  const char* end = this->Value(KeywordEnd);
  const char* stride = this->Value(KeywordStride);
  if (start || end || stride) {
    // Both commas are written even for absent values, because the position tells which number is
    // meant: START 3 with STRIDE 2 gives "3,,2". The leading std::string makes the + operators
    // join text instead of adding pointers.
    std::string range = std::string(start ? start : "") + "," +
      (end ? end : "") + "," + (stride ? stride : "");
    handler->SetOption("TestsToRunInformation", range.c_str());
  }
  // The option names must match the ones ApplyOptions asks for; note that INCLUDE_LABEL is stored
  // as plain "LabelRegularExpression". Values travel as text and are converted there.
  static const struct
  {
    unsigned Slot;
    const char* Option;
  } Options[] = {
    { KeywordExclude, "ExcludeRegularExpression" },
    { KeywordInclude, "IncludeRegularExpression" },
    { KeywordExcludeLabel, "ExcludeLabelRegularExpression" },
    { KeywordIncludeLabel, "LabelRegularExpression" },
    { KeywordParallelLevel, "ParallelLevel" },
    { KeywordScheduleRandom, "ScheduleRandom" },
  };
  for (const auto& o : Options) {
    // A keyword that was not given leaves its option unset, which the handler treats as no filter
    // or setting.
    if (const char* value = this->Value(o.Slot)) {
      handler->SetOption(o.Option, value);
    }
  }
  if (const char* stop = this->Value(KeywordStopTime)) {
    this->Driver->SetStopTime(stop);
  }
  return handler;
}
