/*
 * Supplies the help text of vardo_memcheck and prepares its handler. InitializeActualHandler gets
 * the "memcheck" handler from the driver and copies the script's checker variables into the
 * driver's configuration, where the handler looks them up when the step starts.
 */
#include "Vardo/plVardoMemCheckCommand.h"

#include "Vardo/plVardo.h"

const char* plVardoMemCheckCommand::GetFullDocumentation()
{
  return "  vardo_memcheck([BUILD build_dir] [RETURN_VALUE res] [APPEND]\n"
         "             [START start number] [END end number]\n"
         "             [STRIDE stride number] [EXCLUDE exclude regex ]\n"
         "             [INCLUDE include regex] \n"
         "             [EXCLUDE_LABEL exclude regex] \n"
         "             [INCLUDE_LABEL label regex] \n"
         "             [PARALLEL_LEVEL level] )\n"
         "Tests the given build directory and stores results in "
         "MemCheck.xml. The second argument is a variable that will hold "
         "value. Optionally, you can specify the starting test number START, "
         "the ending test number END, the number of tests to skip between "
         "each test STRIDE, a regular expression for tests to run INCLUDE, "
         "or a regular expression for tests not to run EXCLUDE. "
         "EXCLUDE_LABEL and INCLUDE_LABEL are regular expressions for tests "
         "to be included or excluded by the test property LABEL. "
         "PARALLEL_LEVEL should be set to a positive number representing the "
         "number of tests to be run in parallel.\n"
         "The APPEND option marks results for append to those previously "
         "submitted to a dashboard server since the last vardo_start.  "
         "Append semantics are defined by the dashboard server in use.";
}

// The settings reach the handler only by way of the driver, under the keys that
// plVardoMemCheckHandler::InitializeMemoryChecking asks for, so a key renamed here must be renamed
// there too. The handler pointer is not used here, so a null would go back to the caller
// unchanged.
plVardoGenericHandler* plVardoMemCheckCommand::InitializeActualHandler()
{
  plVardoGenericHandler* handler =
    this->Driver->GetInitializedHandler("memcheck");
  // Each pair holds the configuration key first and the script variable second.
  static const char* const Copied[][2] = {
    { "MemoryCheckCommand", "VARDO_MEMORYCHECK_COMMAND" },
    { "MemoryCheckCommandOptions", "VARDO_MEMORYCHECK_COMMAND_OPTIONS" },
    { "MemoryCheckSuppressionFile", "VARDO_MEMORYCHECK_SUPPRESSIONS_FILE" },
  };
  for (const auto& c : Copied) {
    this->Driver->SetVardoConfigurationFromPlimoVariable(this->Makefile, c[0],
                                                         c[1]);
  }
  return handler;
}
