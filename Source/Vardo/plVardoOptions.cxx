/*
 * Turns command line words into settings of the plVardo object and its handlers.
 * HandleCommandLineArguments looks a word up in a table of options and HandleScriptArguments
 * collects scripts; both move the index i onto a value they take, so the caller's loop goes on
 * behind it. The words of -M, -T and -D come in through their own methods, which set the test
 * model or enable parts and, on an unknown word, log the choices and return false.
 * AddTestsForDashboardType resolves the -D words from the tables at the top.
 */
#include "Vardo/plVardo.h"

#include "System/plSystemTools.h"
#include "Vardo/plVardoGenericHandler.h"
#include "Vardo/plVardoScriptHandler.h"

#include "ostra/SystemTools.h"

#include <cstdlib>
#include <cstring>

namespace {

// One model of "-D" with the parts it enables.
struct DashboardRow
{
  const char* Type;
  int Model;
  // Entries a row leaves out are null pointers, which the reader has to skip; the longest row uses
  // 7 of the 8.
  const char* Parts[8];
};

// These names are matched whole and with their case. The two rows with the EXPERIMENTAL model have
// no Update part, and the MemoryCheck rows put MemCheck in the place of Test.
const DashboardRow DashboardTypes[] = {
  { "Experimental",
    plVardo::EXPERIMENTAL,
    { "Start", "Configure", "Build", "Test", "Coverage", "Submit" } },
  { "Nightly",
    plVardo::NIGHTLY,
    { "Start", "Update", "Configure", "Build", "Test", "Coverage",
      "Submit" } },
  { "Continuous",
    plVardo::CONTINUOUS,
    { "Start", "Update", "Configure", "Build", "Test", "Coverage",
      "Submit" } },
  { "MemoryCheck",
    plVardo::EXPERIMENTAL,
    { "Start", "Configure", "Build", "MemCheck", "Coverage", "Submit" } },
  { "NightlyMemoryCheck",
    plVardo::NIGHTLY,
    { "Start", "Update", "Configure", "Build", "MemCheck", "Coverage",
      "Submit" } }
};

// The step words that follow a model word, with the part each enables.
const char* const StepWords[][2] = {
  { "Start", "Start" },   { "Update", "Update" },
  { "Configure", "Configure" }, { "Build", "Build" },
  { "Test", "Test" },     { "MemCheck", "MemCheck" },
  { "Purify", "MemCheck" }, { "Coverage", "Coverage" },
  { "Submit", "Submit" }
};

// No word is the beginning of another, so at most one can match the start of a -D value.
const struct
{
  const char* Word;
  int Model;
} ModelWords[] = { { "Experimental", plVardo::EXPERIMENTAL },
                   { "Nightly", plVardo::NIGHTLY },
                   { "Continuous", plVardo::CONTINUOUS } };

// The value of an option at i, which must not be the last argument.
bool TakeValue(size_t& i, const std::vector<std::string>& args)
{
  // Adding on the left avoids size() - 1, which would wrap for an empty list. On false i is
  // unchanged.
  if (i + 1 < args.size()) {
    ++i;
    return true;
  }
  return false;
}

} // namespace

bool plVardo::CheckArgument(const std::string& arg, const char* first,
                            const char* second)
{
  // Either spelling may be null, as for options with one form only. The null test comes first
  // because comparing a std::string with a null pointer is undefined.
  return (first && arg == first) || (second && arg == second);
}

void plVardo::SetTestPersistentOption(const std::string& value,
                                      const char* optionName)
{
  // Both handlers get the value, so a filter such as -R holds whichever of the two steps runs.
  this->GetHandler("test")->SetPersistentOption(optionName, value.c_str());
  this->GetHandler("memcheck")->SetPersistentOption(optionName,
                                                    value.c_str());
}

bool plVardo::HandleCommandLineArguments(size_t& i,
                                         std::vector<std::string>& args)
{
  // One row per option; a row with a value sees it, else the option.
  struct Row
  {
    const char* First;
    const char* Second;
    // True makes the row take the next argument whatever it looks like: "-R -V" uses "-V" as the
    // expression.
    bool HasValue;
    // The result goes back to Run, where false marks the command line as invalid; only the
    // --stop-time row, which returns SetStopTime's answer, can give false. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    bool (*Apply)(plVardo& self, const std::string& value);
  };
  // Built once and searched from the top. Each spelling stands in one row only, so the order of
  // the rows carries no meaning.
  static const Row rows[] = {
    { "-F", nullptr, false,
      [](plVardo& s, const std::string&) { return s.Failover = true; } },
    { "-j", "--parallel", true,
      [](plVardo& s, const std::string& v) {
        // Text that does not start with a number becomes 0 and is passed on as such.
        s.SetParallelLevel(atoi(v.c_str()));
        return true;
      } },
    { "--no-compress-output", nullptr, false,
      [](plVardo& s, const std::string&) {
        s.CompressTestOutput = false;
        return true;
      } },
    { "--print-labels", nullptr, false,
      [](plVardo& s, const std::string&) { return s.PrintLabels = true; } },
    { "--http1.0", nullptr, false,
      [](plVardo& s, const std::string&) { return s.UseHTTP10 = true; } },
    { "--timeout", nullptr, true,
      [](plVardo& s, const std::string& v) {
        s.GlobalTimeout = atof(v.c_str());
        return true;
      } },
    { "--stop-time", nullptr, true,
      [](plVardo& s, const std::string& v) { return s.SetStopTime(v); } },
    { "-C", "--build-config", true,
      [](plVardo& s, const std::string& v) {
        s.SetConfigType(v.c_str());
        return true;
      } },
    { "--debug", nullptr, false,
      [](plVardo& s, const std::string&) {
        s.Debug = true;
        // The assignment doubles as the result, so the row switches on line numbers and returns
        // true.
        return s.ShowLineNumbers = true;
      } },
    { "--track", nullptr, true,
      [](plVardo& s, const std::string& v) {
        s.SpecificTrack = v;
        return true;
      } },
    { "--show-line-numbers", nullptr, false,
      [](plVardo& s, const std::string&) {
        return s.ShowLineNumbers = true;
      } },
    { "--no-label-summary", nullptr, false,
      [](plVardo& s, const std::string&) {
        s.LabelSummary = false;
        return true;
      } },
    { "-Q", "--quiet", false,
      [](plVardo& s, const std::string&) { return s.Quiet = true; } },
    { "-V", "--verbose", false,
      [](plVardo& s, const std::string&) { return s.Verbose = true; } },
    { "-B", nullptr, false,
      [](plVardo& s, const std::string&) { return s.BatchJobs = true; } },
    { "-VV", "--extra-verbose", false,
      [](plVardo& s, const std::string&) {
        // -VV includes -V. The two flags stay apart because Run gives them to different handlers
        // in script mode.
        s.ExtraVerbose = true;
        return s.Verbose = true;
      } },
    { "--output-on-failure", nullptr, false,
      [](plVardo& s, const std::string&) {
        return s.OutputTestOutputOnTestFailure = true;
      } },
    { "-N", "--show-only", false,
      [](plVardo& s, const std::string&) { return s.ShowOnly = true; } },
    { "-O", "--output-log", true,
      [](plVardo& s, const std::string& v) {
        s.SetOutputLogFileName(v.c_str());
        return true;
      } },
    { "--tomorrow-tag", nullptr, false,
      [](plVardo& s, const std::string&) { return s.TomorrowTag = true; } },
    { "--force-new-vardo-process", nullptr, false,
      [](plVardo& s, const std::string&) {
        return s.ForceNewVardoProcess = true;
      } },
    { "-W", "--max-width", true,
      [](plVardo& s, const std::string& v) {
        s.MaxTestNameWidth = atoi(v.c_str());
        return true;
      } },
    { "--interactive-debug-mode", nullptr, true,
      [](plVardo& s, const std::string& v) {
        s.InteractiveDebugMode = plSystemTools::IsOn(v.c_str());
        return true;
      } },
    { "--submit-index", nullptr, true,
      [](plVardo& s, const std::string& v) {
        s.SubmitIndex = atoi(v.c_str());
        // Negative numbers are raised to 0: -3 gives 0, while 4 stays 4.
        if (s.SubmitIndex < 0) {
          s.SubmitIndex = 0;
        }
        return true;
      } },
    { "--overwrite", nullptr, true,
      [](plVardo& s, const std::string& v) {
        s.AddVardoConfigurationOverwrite(v.c_str());
        return true;
      } },
    { "-A", "--add-notes", true,
      [](plVardo& s, const std::string& v) {
        // Notes need no -T or -D: the option itself asks for XML and enables the part.
        s.ProduceXML = true;
        s.SetTest("Notes");
        s.SetNotesFiles(v.c_str());
        return true;
      } },
    { "-I", "--tests-information", true,
      [](plVardo& s, const std::string& v) {
        s.SetTestPersistentOption(v, "TestsToRunInformation");
        return true;
      } },
    { "-U", "--union", false,
      [](plVardo& s, const std::string&) {
        // The option has no value of its own, so a fixed "true" is stored.
        s.SetTestPersistentOption("true", "UseUnion");
        return true;
      } },
    { "-R", "--tests-regex", true,
      [](plVardo& s, const std::string& v) {
        s.SetTestPersistentOption(v, "IncludeRegularExpression");
        return true;
      } },
    { "-L", "--label-regex", true,
      [](plVardo& s, const std::string& v) {
        s.SetTestPersistentOption(v, "LabelRegularExpression");
        return true;
      } },
    { "-LE", "--label-exclude", true,
      [](plVardo& s, const std::string& v) {
        // Words are compared whole, so "-LE" does not fall to the "-L" row.
        s.SetTestPersistentOption(v, "ExcludeLabelRegularExpression");
        return true;
      } },
    { "-E", "--exclude-regex", true,
      [](plVardo& s, const std::string& v) {
        s.SetTestPersistentOption(v, "ExcludeRegularExpression");
        return true;
      } },
  };

  // A copy, since TakeValue moves i and args[i] then names the value.
  std::string arg = args[i];
  for (const Row& row : rows) {
    if (!CheckArgument(arg, row.First, row.Second)) {
      continue;
    }
    if (!row.HasValue) {
      return row.Apply(*this, arg);
    }
    // An option that needs a value but stands last is accepted without effect.
    return TakeValue(i, args) ? row.Apply(*this, args[i]) : true;
  }
  // "-j4"; a "-j" without a value gives 1.
  if (arg.compare(0, 2, "-j") == 0) {
    // Only words that no row matched get here: for "-j4", substr(2) is "4" and the level becomes
    // 4.
    this->SetParallelLevel(atoi(arg.substr(2).c_str()));
  }
  // An unknown word is no error at this point, because Run offers it to the other parsers as well.
  return true;
}

void plVardo::HandleScriptArguments(size_t& i, std::vector<std::string>& args,
                                    bool& runScript)
{
  // The cast does not check the type, so the handler registered as "script" must be a
  // plVardoScriptHandler.
  plVardoScriptHandler* ch =
    static_cast<plVardoScriptHandler*>(this->GetHandler("script"));
  std::string arg = args[i];
  if (CheckArgument(arg, "-SP", "--script-new-process") &&
      TakeValue(i, args)) {
    this->ScriptMode = true;
    // Scripts named before an -SR stay in the list; those of -S and -SP after it are not added,
    // though their values are still consumed.
    if (!runScript) {
      ch->AddConfigurationScript(args[i].c_str(), false);
    }
  } else if (CheckArgument(arg, "-SR", "--script-run") &&
             TakeValue(i, args)) {
    runScript = true;
    this->ScriptMode = true;
    ch->AddConfigurationScript(args[i].c_str(), true);
  } else if (CheckArgument(arg, "-S", "--script") && TakeValue(i, args)) {
    this->ScriptMode = true;
    if (!runScript) {
      ch->AddConfigurationScript(args[i].c_str(), true);
    }
  }
}

bool plVardo::AddTestsForDashboardType(const std::string& type)
{
  // Whole names go first: "NightlyMemoryCheck" also begins with a model word, but its rest,
  // "MemoryCheck", is no step word and would be turned down below.
  for (const DashboardRow& row : DashboardTypes) {
    if (type == row.Type) {
      this->SetTestModel(row.Model);
      for (const char* part : row.Parts) {
        if (part) {
          this->SetTest(part);
        }
      }
      return true;
    }
  }
  for (const auto& model : ModelWords) {
    // Only the leading characters are compared; a type shorter than the model word does not match.
    if (type.compare(0, strlen(model.Word), model.Word) != 0) {
      continue;
    }
    // "NightlyPurify" leaves "Purify", which sets the NIGHTLY model and enables MemCheck.
    std::string step = type.substr(strlen(model.Word));
    for (const auto& word : StepWords) {
      if (step == word[0]) {
        this->SetTestModel(model.Model);
        this->SetTest(word[1]);
        return true;
      }
    }
  }
  // Neither the model nor a part has been changed when this is reached.
  return false;
}

bool plVardo::HandleTestModelArgument(const std::string& value)
{
  // Lower-casing makes -M accept any case, such as NIGHTLY, unlike the words of -D.
  std::string model = plsys::SystemTools::LowerCase(value);
  if (model == "nightly") {
    this->SetTestModel(NIGHTLY);
  } else if (model == "continuous") {
    this->SetTestModel(CONTINUOUS);
  } else if (model == "experimental") {
    this->SetTestModel(EXPERIMENTAL);
  } else {
    // The test model stays as it was. The false result makes Run end with 1 unless a
    // build-and-test was asked for.
    plVardoLog(this, ERROR_MESSAGE,
               "Vardo -M called with incorrect option: " << value
                                                         << std::endl);
    plVardoLog(this, ERROR_MESSAGE,
               "Available options are:" << std::endl
                                        << "  vardo -M Continuous"
                                        << std::endl
                                        << "  vardo -M Experimental"
                                        << std::endl
                                        << "  vardo -M Nightly"
                                        << std::endl);
    return false;
  }
  return true;
}

bool plVardo::HandleTestActionArgument(const std::string& value)
{
  // Set before the word is checked, so it holds for a rejected word too.
  this->ProduceXML = true;
  // The word comes from the user, so the result of SetTest decides; the calls with fixed part
  // names ignore it.
  if (this->SetTest(value.c_str(), false)) {
    return true;
  }
  plVardoLog(this, ERROR_MESSAGE,
             "Vardo -T called with incorrect option: " << value
                                                       << std::endl);
  plVardoLog(this, ERROR_MESSAGE,
             "Available options are:" << std::endl
                                      << "  vardo -T all" << std::endl
                                      << "  vardo -T start" << std::endl
                                      << "  vardo -T update" << std::endl
                                      << "  vardo -T configure"
                                      << std::endl
                                      << "  vardo -T build" << std::endl
                                      << "  vardo -T test" << std::endl
                                      << "  vardo -T coverage"
                                      << std::endl
                                      << "  vardo -T memcheck"
                                      << std::endl
                                      << "  vardo -T notes" << std::endl
                                      << "  vardo -T submit" << std::endl);
  return false;
}

bool plVardo::HandleDashboardArgument(const std::string& value)
{
  this->ProduceXML = true;
  // Case matters here: "Nightly" is taken, "nightly" is rejected.
  if (this->AddTestsForDashboardType(value)) {
    return true;
  }
  plVardoLog(this, ERROR_MESSAGE,
             "Vardo -D called with incorrect option: " << value
                                                       << std::endl);
  // The words in brackets are written directly after the model, as in ContinuousBuild.
  plVardoLog(
    this, ERROR_MESSAGE,
    "Available options are:"
      << std::endl
      << "  vardo -D Continuous" << std::endl
      << "  vardo -D Continuous(Start|Update|Configure|Build)" << std::endl
      << "  vardo -D Continuous(Test|Coverage|MemCheck|Submit)" << std::endl
      << "  vardo -D Experimental" << std::endl
      << "  vardo -D Experimental(Start|Update|Configure|Build)"
      << std::endl
      << "  vardo -D Experimental(Test|Coverage|MemCheck|Submit)"
      << std::endl
      << "  vardo -D Nightly" << std::endl
      << "  vardo -D Nightly(Start|Update|Configure|Build)" << std::endl
      << "  vardo -D Nightly(Test|Coverage|MemCheck|Submit)" << std::endl
      << "  vardo -D NightlyMemoryCheck" << std::endl);
  return false;
}
