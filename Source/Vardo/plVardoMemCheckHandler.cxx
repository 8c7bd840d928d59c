/*
 * Runs the tests of a step under a memory checker and turns its reports into DynamicAnalysis XML.
 * PreProcessHandler has InitializeMemoryChecking choose the checker and its arguments; per test,
 * GenerateTestCommand supplies the checker's arguments and PostProcessTest merges a separate
 * checker log into the test's output; GenerateTolvaOutput then writes the defects per test and in
 * total. CheckerKind, set at the start, steers the later steps, and the test number ties a test to
 * its log file.
 */
#include "Vardo/plVardoMemCheckHandler.h"

#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// ORDER DEFECTS: one code and one display name per defect type.
const char* const ResultStrings[] = {
  "ABR", "ABW", "ABWL", "COR", "EXU", "FFM", "FIM", "FMM",
  "FMR", "FMW", "FUM",  "IPR", "IPW", "MAF", "MLK", "MPK",
  "NPR", "ODS", "PAR",  "PLK", "UMC", "UMR", nullptr
};

// Indexed by defect type like the codes above, so both tables need the same order and length:
// "MLK" and "Memory Leak" are both at index 14. The loops over the types stop at the null in the
// code table.
const char* const ResultLongStrings[] = { "Threading Problem",
                                          "ABW",
                                          "ABWL",
                                          "COR",
                                          "EXU",
                                          "FFM",
                                          "FIM",
                                          "Mismatched deallocation",
                                          "FMR",
                                          "FMW",
                                          "FUM",
                                          "IPR",
                                          "IPW",
                                          "MAF",
                                          "Memory Leak",
                                          "Potential Memory Leak",
                                          "NPR",
                                          "ODS",
                                          "Invalid syscall param",
                                          "PLK",
                                          "Uninitialized Memory Conditional",
                                          "Uninitialized Memory Read",
                                          nullptr };

// Different categories may share a defect type: "Write Overrun" and "Memory Overrun" both map to
// ABW. The null name marks the end for whoever walks the table.
const plVardoMemCheckHandler::Category Categories[] = {
  { "Write Overrun", plVardoMemCheckHandler::ABW },
  { "Read Overrun", plVardoMemCheckHandler::ABR },
  { "Memory Overrun", plVardoMemCheckHandler::ABW },
  { "Allocation Conflict", plVardoMemCheckHandler::FMM },
  { "Bad Pointer Use", plVardoMemCheckHandler::FMW },
  { "Dangling Pointer", plVardoMemCheckHandler::FMR },
  { nullptr, 0 }
};

// Indexed by CheckerKind, so a new kind needs its name at the matching position and a wider range
// check in GenerateTolvaOutput.
const char* const CheckerNames[] = { "Unknown", "Valgrind", "Purify",
                                     "BoundsChecker" };

const char* const BoundsCheckerMarker =
  "******######*****Begin BOUNDS CHECKER XML******######******";

} // namespace

const plVardoMemCheckHandler::Category*
plVardoMemCheckHandler::BoundsCheckerCategories()
{
  return Categories;
}

plVardoMemCheckHandler::plVardoMemCheckHandler()
  : CheckerKind(NO_CHECKER)
{
  this->MemoryCheckMode = true;
  this->PassedOutputLimit = 0;
  this->FailedOutputLimit = 0;
  memset(this->DefectTotals, 0, sizeof(this->DefectTotals));
}

plVardoMemCheckHandler::~plVardoMemCheckHandler() = default;

// Answers to its own name and to those the base class accepts; a null type gives false.
bool plVardoMemCheckHandler::IsA(const char* type)
{
  return type &&
    (strcmp(type, "plVardoMemCheckHandler") == 0 ||
     this->plVardoTestHandler::IsA(type));
}

void plVardoMemCheckHandler::Initialize()
{
  // The base class goes first, so the values set below stand whatever it sets.
  this->plVardoTestHandler::Initialize();
  this->PassedOutputLimit = 0;
  this->FailedOutputLimit = 0;
  this->CheckerCommand.clear();
  this->CheckerArguments.clear();
  this->CheckerKind = NO_CHECKER;
  this->CheckerOutputFile.clear();
  memset(this->DefectTotals, 0, sizeof(this->DefectTotals));
  // The lists are read anew for every step, or they would run once more.
  this->PreMemCheckCommands.clear();
  this->PostMemCheckCommands.clear();
}

void plVardoMemCheckHandler::PopulateCustomVectors(plMakefile* mf)
{
  this->plVardoTestHandler::PopulateCustomVectors(mf);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_PRE_MEMCHECK",
                                     this->PreMemCheckCommands);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_POST_MEMCHECK",
                                     this->PostMemCheckCommands);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_MEMCHECK_IGNORE",
                                     this->IgnoredTests);
}

int plVardoMemCheckHandler::PreProcessHandler()
{
  // The checker is settled before the custom commands, so a step without a usable checker runs
  // none of them.
  if (!this->InitializeMemoryChecking()) {
    return 0;
  }
  if (!this->ExecuteCommands(this->PreMemCheckCommands)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Problem executing pre-memcheck command(s)." << std::endl);
    return 0;
  }
  return 1;
}

int plVardoMemCheckHandler::PostProcessHandler()
{
  if (!this->ExecuteCommands(this->PostMemCheckCommands)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Problem executing post-memcheck command(s)." << std::endl);
    return 0;
  }
  return 1;
}

bool plVardoMemCheckHandler::InitializeMemoryChecking()
{
  std::string command;
  // The first key whose value names an existing file wins, with the general MemoryCheckCommand
  // ahead of the checker-specific ones. A value that names no file is passed over, so a later key
  // can still supply the checker.
  for (const char* key : { "MemoryCheckCommand", "PurifyCommand",
                           "ValgrindCommand", "BoundsCheckerCommand" }) {
    std::string value = this->Driver->GetVardoConfiguration(key);
    if (plsys::SystemTools::FileExists(value.c_str())) {
      command = value;
      break;
    }
  }
  if (command.empty()) {
    plVardoLog(this->Driver, WARNING,
               "Memory checker (MemoryCheckCommand) not set, or cannot find "
               "the specified program."
                 << std::endl);
    return false;
  }
  this->CheckerCommand = plSystemTools::ConvertToOutputPath(command.c_str());
  std::string& cc = this->CheckerCommand;
  // Quotes around the converted path are stripped so that the bare path is kept. The size test
  // comes first because back() needs a non-empty string and a lone quote is not a pair.
  if (cc.size() >= 2 && cc[0] == '"' && cc.back() == '"') {
    cc = cc.substr(1, cc.size() - 2);
  }
  std::string options =
    this->Driver->GetVardoConfiguration("MemoryCheckCommandOptions");
  // The valgrind-specific options are only a fallback for an empty general setting; the two are
  // not combined.
  if (options.empty()) {
    options = this->Driver->GetVardoConfiguration("ValgrindCommandOptions");
  }
  this->CheckerArguments.clear();
  for (const auto& word : plSystemTools::ParseArguments(options.c_str())) {
    this->CheckerArguments.push_back(word);
  }
  std::string temporary = this->Driver->GetBinaryDir() + "/Testing/Temporary";
  // LogFile and DataFile name files in this same directory, so it has to exist before the first
  // test runs.
  plsys::SystemTools::MakeDirectory(temporary.c_str());
  this->CheckerOutputFile = temporary + "/MemoryChecker.log";

  // The kind is read from the path's text, with letter case respected and in this order:
  // "/usr/bin/valgrind" gives VALGRIND. A path that fits none of the three fails the step.
  if (cc.find("valgrind") != std::string::npos) {
    this->CheckerKind = VALGRIND;
    // These defaults apply only when no options were configured. Setting even one option replaces
    // the whole list, so leak checking, for example, must then be requested explicitly.
    if (this->CheckerArguments.empty()) {
      this->CheckerArguments = { "-q",
                                 "--tool=memcheck",
                                 "--leak-check=yes",
                                 "--show-reachable=yes",
                                 "--workaround-gcc296-bugs=yes",
                                 "--num-callers=50" };
    }
    std::string supp =
      this->Driver->GetVardoConfiguration("MemoryCheckSuppressionFile");
    if (!supp.empty()) {
      // Having no suppression file is fine, but one that is configured and missing stops the step
      // before a test is run.
      if (!plsys::SystemTools::FileExists(supp.c_str())) {
        plVardoLog(this->Driver, ERROR_MESSAGE,
                   "Cannot find memory checker suppression file: "
                     << supp << std::endl);
        return false;
      }
      this->CheckerArguments.push_back("--suppressions=" + supp);
    }
  } else if (cc.find("purify") != std::string::npos) {
    this->CheckerKind = PURIFY;
  } else if (cc.find("BC") != std::string::npos) {
    this->CheckerKind = BOUNDS_CHECKER;
  } else {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Do not understand memory checker: " << cc << std::endl);
    return false;
  }
  memset(this->DefectTotals, 0, sizeof(this->DefectTotals));
  return true;
}

// The test number gives each test its own file, so tests run in parallel do not overwrite each
// other's logs: test 7 gets "MemoryChecker.7.log".
std::string plVardoMemCheckHandler::LogFile(int test) const
{
  return this->Driver->GetBinaryDir() + "/Testing/Temporary/MemoryChecker." +
    std::to_string(test) + ".log";
}

std::string plVardoMemCheckHandler::DataFile(int test) const
{
  return this->Driver->GetBinaryDir() + "/Testing/Temporary/MemoryChecker." +
    std::to_string(test) + ".DPbd";
}

void plVardoMemCheckHandler::GenerateTestCommand(
  std::vector<std::string>& args, int test)
{
  // Works on a copy, because the file names added below differ per test and would otherwise pile
  // up in CheckerArguments.
  std::vector<std::string> words = this->CheckerArguments;
  // Valgrind gets no per-test log file, and accordingly PostProcessTest has nothing to merge for
  // it.
  if (this->CheckerKind == PURIFY) {
    words.push_back("-log-file=" + this->LogFile(test));
  } else if (this->CheckerKind == BOUNDS_CHECKER) {
    words.insert(words.end(), { "/B", this->DataFile(test), "/X",
                                this->LogFile(test), "/M" });
  }
  // The checker program appears only in this logged text; args receives its arguments without the
  // program.
  std::string display = this->CheckerCommand;
  for (const std::string& word : words) {
    args.push_back(word);
    display += " \"" + word + "\"";
  }
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "Memory check command: " << display << std::endl);
}

void plVardoMemCheckHandler::PostProcessTest(plVardoTestResult& result)
{
  if (this->CheckerKind == BOUNDS_CHECKER) {
    this->PostProcessBoundsCheckerTest(result);
  } else if (this->CheckerKind == PURIFY) {
    this->PostProcessPurifyTest(result);
  }
}

// Appends to text without clearing it, so callers pass an empty string. Each line gets a newline,
// even a last one that had none in the file. On false an error has already been logged and text is
// unchanged.
bool plVardoMemCheckHandler::ReadLogFile(plVardoTestResult& result,
                                         std::string& text)
{
  std::string ofile = this->LogFile(result.TestIndex);
  if (!plsys::SystemTools::FileExists(ofile.c_str())) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot find memory tester output file: " << ofile
                                                         << std::endl);
    return false;
  }
  plsys::ifstream ifs(ofile.c_str());
  if (!ifs) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot read memory tester output file: " << ofile
                                                         << std::endl);
    return false;
  }
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(ifs, line)) {
    text += line + "\n";
  }
  return true;
}

void plVardoMemCheckHandler::PostProcessPurifyTest(plVardoTestResult& result)
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "PostProcessPurifyTest for : " << result.Name << std::endl);
  std::string text;
  // The log is deleted only after its text is in the result; one that could not be read is left in
  // place.
  if (this->ReadLogFile(result, text)) {
    result.Output += text;
    plsys::SystemTools::RemoveFile(this->LogFile(result.TestIndex).c_str());
  }
}

void plVardoMemCheckHandler::PostProcessBoundsCheckerTest(
  plVardoTestResult& result)
{
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "PostProcessBoundsCheckerTest for : " << result.Name
                                                   << std::endl);
  std::string text;
  if (!this->ReadLogFile(result, text)) {
    return;
  }
  // The marker line separates the test's own output from the checker's log, which is appended to
  // the same string.
  result.Output += std::string(BoundsCheckerMarker) + "\n" + text;
  for (const std::string& file :
       { this->DataFile(result.TestIndex), this->LogFile(result.TestIndex) }) {
    plsys::SystemTools::RemoveFile(file.c_str());
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Remove: " << file << std::endl);
  }
}

void plVardoMemCheckHandler::GenerateTolvaOutput(std::ostream& os)
{
  if (!this->Driver->GetProduceXML()) {
    return;
  }
  this->Driver->StartXML(os, this->AppendMode);
  // A kind outside the name table is shown as "Unknown" instead of indexing past the table's end.
  int kind = this->CheckerKind >= 0 && this->CheckerKind <= BOUNDS_CHECKER
    ? this->CheckerKind
    : NO_CHECKER;
  os << "<DynamicAnalysis Checker=\"" << CheckerNames[kind] << "\">"
     << std::endl;
  this->WriteTestList(os);
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "-- Processing memory checking output: ");
  size_t total = this->Results.size();
  // With 50 results that are all written, step is 5 and a "#" is printed at i = 1, 6, 11 and so on
  // up to 46, ten in all. Below ten results step is 0, so each written result after the first
  // prints one.
  size_t step = total / 10;
  size_t current = 0;
  for (size_t i = 0; i < total; ++i) {
    plVardoTestResult& result = this->Results[i];
    std::string log;
    int counts[NO_MEMORY_FAULT];
    // A test is left out only if ProcessMemCheckOutput returns true and the test completed, so one
    // that did not complete is written even without defects. The call stands first in the
    // condition because log and counts are needed for such a test too.
    if (this->ProcessMemCheckOutput(result.Output, log, counts) &&
        result.Status == COMPLETED) {
      continue;
    }
    this->CleanTestOutput(log, static_cast<size_t>(this->FailedOutputLimit));
    this->WriteDefects(os, result, counts, log);
    if (current < i) {
      plVardoLog(this->Driver, HANDLER_OUTPUT, "#");
      current += step;
    }
  }
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             std::endl
               << "Memory checking results:" << std::endl);
  // The totals are complete only after the loop, since WriteDefects adds to them test by test.
  // Types with a total of 0 are not listed.
  os << "\t<DefectList>" << std::endl;
  for (int t = 0; ResultStrings[t]; ++t) {
    if (this->DefectTotals[t]) {
      plVardoLog(this->Driver, HANDLER_OUTPUT,
                 ResultLongStrings[t] << " - " << this->DefectTotals[t]
                                      << std::endl);
      os << "\t\t<Defect Type=\"" << ResultLongStrings[t] << "\"/>"
         << std::endl;
    }
  }
  os << "\t</DefectList>" << std::endl
     << "\t<EndDateTime>" << this->EndTimeText << "</EndDateTime>"
     << std::endl
     << "\t<EndTestTime>" << this->EndTimeSeconds << "</EndTestTime>"
     << std::endl
     << "<ElapsedMinutes>" << this->ElapsedMinutes() << "</ElapsedMinutes>\n"
     << "</DynamicAnalysis>" << std::endl;
  this->Driver->EndXML(os);
}

// Writes one test's entry and adds its counts to the step's totals. If counts[14] is 2, the entry
// gets a "Memory Leak" defect with the value 2 and DefectTotals[14] grows by 2; types with a count
// of 0 are left out of the entry.
void plVardoMemCheckHandler::WriteDefects(std::ostream& os,
                                          plVardoTestResult& result,
                                          int* counts, const std::string& log)
{
  this->WriteTestResultHeader(os, &result);
  os << "\t\t<Results>" << std::endl;
  for (int t = 0; ResultStrings[t]; ++t) {
    if (counts[t]) {
      os << "\t\t\t<Defect type=\"" << ResultLongStrings[t] << "\">"
         << counts[t] << "</Defect>" << std::endl;
    }
    this->DefectTotals[t] += counts[t];
  }
  os << "\t\t</Results>\n"
     << "\t<Log>\n"
     << log << std::endl
     << "\t</Log>\n";
  this->WriteTestResultFooter(os, &result);
}
