/*
 * Decides which of the collected tests run, by name, label and number. ComputeTestList drives it:
 * it compiles the patterns, has the list built (AddTest applies the name patterns meanwhile),
 * applies the label filters, expands the number text and keeps the matching records. The filters
 * talk through SelectedByExpressions, which they only clear. Matches on names and labels go
 * through Selects, which records a search that gave up in SelectionFailed, and that makes
 * ComputeTestList return false.
 */
#include "Vardo/plVardoTestHandler.h"

#include "System/plSystemTools.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// Reads the field at pos: 1 when a comma followed it (pos moves past the
// comma), 0 for the last field (pos stays).
int NextField(const std::string& in, std::string& field, size_t& pos)
{
  size_t comma = in.find(',', pos);
  if (comma != std::string::npos) {
    field = in.substr(pos, comma - pos);
    // After a trailing comma pos equals the length, where substr is still valid and gives an empty
    // field. So "3," yields "3" and then an empty last field.
    pos = comma + 1;
    return 1;
  }
  field = in.substr(pos);
  return 0;
}

// The field's leading sign and digits (after blanks) as an int, clamped
// to its range; 0 without digits.
int FieldNumber(const std::string& field)
{
  size_t begin = field.find_first_not_of(" \t\n\v\f\r");
  if (begin == std::string::npos) {
    return 0;
  }
  size_t digits = field.find_first_not_of("+-", begin);
  // More than one sign in front is no number: "-5" has its digits one place after begin, "+-5" two
  // places, which gives 0.
  if (digits == std::string::npos || digits > begin + 1) {
    return 0;
  }
  // Text after the digits is cut off, so "12ab" reads as 12. For "abc" the piece is empty and the
  // default case gives 0.
  size_t end = field.find_first_not_of("0123456789", digits);
  long long value = 0;
  switch (plsys::SystemTools::StringToInteger(
    field.substr(begin, end == std::string::npos ? end : end - begin),
    INT_MIN, INT_MAX, value)) {
    case plsys::SystemTools::IntegerOK:
      return static_cast<int>(value);
    case plsys::SystemTools::IntegerTooLarge:
      return INT_MAX;
    case plsys::SystemTools::IntegerTooSmall:
      return INT_MIN;
    default:
      return 0;
  }
}

// Reads one field of the -I text; an empty field gives -1.
int GetNextNumber(const std::string& in, int& val, size_t& pos)
{
  std::string field;
  int more = NextField(in, field, pos);
  // Here -1 means "not given", and ExpandTestsToRunInformation turns it into a default. A written
  // -1 is treated the same way.
  val = field.empty() ? -1 : FieldNumber(field);
  return more;
}

// The same for the stride, a real number; one that is not a number is
// endless, as an infinite one is.
int GetNextRealNumber(const std::string& in, double& val, size_t& pos)
{
  std::string field;
  int more = NextField(in, field, pos);
  val = field.empty() ? -1.0 : atof(field.c_str());
  // A NaN fails every comparison, so the "stride > 0" tests would take the range as absent.
  if (std::isnan(val)) {
    val = HUGE_VAL;
  }
  return more;
}

// What each selection expression is for, in its messages.
const char* const NamesIncluded = "to select tests by name";
const char* const NamesExcluded = "to exclude tests by name";
const char* const LabelsIncluded = "to select tests by label";
const char* const LabelsExcluded = "to exclude tests by label";

} // namespace

void plVardoTestHandler::UseExcludeRegExp()
{
  this->ExcludeNamesActive = true;
  // The order of calls matters: exclusion goes first only if no include pattern was active when
  // this was called. AddTest then drops excluded tests instead of marking them.
  this->ExcludeNamesFirst = !this->IncludeNamesActive;
}

void plVardoTestHandler::SetTestsToRunInformation(const char* in)
{
  if (!in) {
    return;
  }
  this->TestsToRunSpec = in;
  // If the text names an existing file, the first line of that file takes its place. An empty
  // first line leaves no restriction by number.
  if (plsys::SystemTools::FileExists(in)) {
    plsys::ifstream fin(in);
    std::string line;
    std::getline(fin, line);
    this->TestsToRunSpec = line;
  }
}

void plVardoTestHandler::ExpandTestsToRunInformation(size_t numTests)
{
  this->TestNumbersToRun.clear();
  // A stride of 0 stands for "no range", which is what an empty text leaves behind.
  this->RangeStride = 0;
  const std::string& spec = this->TestsToRunSpec;
  if (spec.empty()) {
    return;
  }
  int start;
  int end = -1;
  double stride = -1;
  size_t pos = 0;
  // The chain stops at the first field with no comma after it, and the variables after that keep
  // -1. "3,7" sets start and end only. start is set in any case because the first operand is
  // always evaluated.
  if (GetNextNumber(spec, start, pos) && GetNextNumber(spec, end, pos) &&
      GetNextRealNumber(spec, stride, pos)) {
    int val;
    while (GetNextNumber(spec, val, pos)) {
      this->TestNumbersToRun.push_back(val);
    }
    // The last number ends the loop without being stored there, so it is added here. "1,5,2,7,9"
    // gives the range 1, 3, 5 and the single numbers 7 and 9.
    this->TestNumbersToRun.push_back(val);
  }
  // Fills in what was left out: ",,3" with 10 tests becomes start 1, end 10, stride 3.
  this->RangeStart = start == -1 ? 1 : start;
  this->RangeEnd = end == -1 ? static_cast<int>(numTests) : end;
  this->RangeStride = stride == -1 ? 1 : stride;
  std::vector<int>& nums = this->TestNumbersToRun;
  // IsNumberToRun uses a binary search, which needs this order.
  std::sort(nums.begin(), nums.end());
  nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
}

bool plVardoTestHandler::HasNumbersToRun() const
{
  // When this is false, ComputeTestList applies no restriction by number at all.
  return !this->TestNumbersToRun.empty() ||
    (this->RangeStride > 0 && this->RangeStart <= this->RangeEnd);
}

bool plVardoTestHandler::IsNumberToRun(int n) const
{
  const std::vector<int>& nums = this->TestNumbersToRun;
  if (std::binary_search(nums.begin(), nums.end(), n)) {
    return true;
  }
  double stride = this->RangeStride;
  if (!(stride > 0) || n < 1 || n > this->RangeEnd) {
    return false;
  }
  // The start belongs to every range; an endless stride leaves it alone.
  if (n == this->RangeStart || !std::isfinite(stride)) {
    return n == this->RangeStart;
  }
  // Members are computed from their index rather than by repeated adding, so rounding errors do
  // not pile up.
  auto at = [this, stride](long long i) {
    return this->RangeStart + static_cast<double>(i) * stride;
  };
  // The first member of the range not below n, found from the quotient
  // and mended for its rounding: n is listed when that member cuts to n.
  double first = std::ceil((n - static_cast<double>(this->RangeStart)) / stride);
  // The cap keeps the cast within long long, whose maximum is about 9.22e18. A number below the
  // start begins at index 0.
  long long i = first > 0 ? static_cast<long long>(std::min(first, 9e18)) : 0;
  for (int k = 0; k < 4 && i > 0 && at(i - 1) >= n; ++k) {
    --i;
  }
  for (int k = 0; k < 4 && at(i) < n; ++k) {
    ++i;
  }
  double value = at(i);
  // With start 1 and stride 1.5 the members are 1, 2.5, 4 and so on. For n = 2 the member is 2.5,
  // which cuts to 2, so 2 is listed; for n = 3 it is 4, so 3 is not. With an end of 2 the member
  // 2.5 lies outside.
  return value >= n && value < n + 1.0 && value <= this->RangeEnd;
}

void plVardoTestHandler::CheckLabelFilterInclude(plVardoTestProperties& it)
{
  if (!this->IncludeLabelsActive) {
    return;
  }
  // A test without labels never enters the loop and is deselected, whatever the pattern is.
  bool found = false;
  for (const std::string& label : it.Labels) {
    found = found ||
      this->Selects(this->IncludeLabelExpression, this->IncludeLabelPattern,
                    LabelsIncluded, label);
  }
  if (!found) {
    it.SelectedByExpressions = false;
  }
}

void plVardoTestHandler::CheckLabelFilterExclude(plVardoTestProperties& it)
{
  if (!this->ExcludeLabelsActive) {
    return;
  }
  for (const std::string& label : it.Labels) {
    if (this->Selects(this->ExcludeLabelExpression, this->ExcludeLabelPattern,
                      LabelsExcluded, label)) {
      it.SelectedByExpressions = false;
      return;
    }
  }
}

void plVardoTestHandler::CheckLabelFilter(plVardoTestProperties& it)
{
  this->CheckLabelFilterInclude(it);
  this->CheckLabelFilterExclude(it);
}

bool plVardoTestHandler::CompileExpressions()
{
  // The rows hold references, so compiling through the table changes the handler's own
  // expressions.
  const struct
  {
    bool Active;
    bool Include;
    const std::string& Pattern;
    plsys::RegularExpression& Expression;
    const char* Purpose;
  } all[] = {
    { this->IncludeLabelsActive, true, this->IncludeLabelPattern,
      this->IncludeLabelExpression, LabelsIncluded },
    { this->ExcludeLabelsActive, false, this->ExcludeLabelPattern,
      this->ExcludeLabelExpression, LabelsExcluded },
    { this->IncludeNamesActive, true, this->IncludeNamePattern,
      this->IncludeNameExpression, NamesIncluded },
    { this->ExcludeNamesActive, false, this->ExcludeNamePattern,
      this->ExcludeNameExpression, NamesExcluded },
  };
  // The loop runs on after a failure, so each active pattern that does not compile gets its
  // message. An inactive one fails silently.
  bool compiled = true;
  for (const auto& e : all) {
    if (e.Pattern.empty()) {
      // Selecting by nothing selects every text; excluding by nothing
      // excludes none.
      e.Expression = e.Include ? plsys::RegularExpression("")
                               : plsys::RegularExpression();
    } else if (!e.Expression.compile(e.Pattern.c_str()) && e.Active) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Regular expression \"" << e.Pattern << "\" " << e.Purpose
                                         << " does not compile."
                                         << std::endl);
      compiled = false;
    }
  }
  return compiled;
}

bool plVardoTestHandler::IncludesName(const std::string& name)
{
  return this->Selects(this->IncludeNameExpression, this->IncludeNamePattern,
                       NamesIncluded, name);
}

bool plVardoTestHandler::ExcludesName(const std::string& name)
{
  return this->Selects(this->ExcludeNameExpression, this->ExcludeNamePattern,
                       NamesExcluded, name);
}

bool plVardoTestHandler::Selects(plsys::RegularExpression& re,
                                 const std::string& pattern,
                                 const char* purpose, const std::string& text)
{
  if (re.find(text)) {
    return true;
  }
  // A search that gives up also returns false from find, so it must be told apart from a plain
  // mismatch. The flag limits the message to one per ComputeTestList call.
  if (re.too_deep() && !this->SelectionFailed) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Regular expression \""
                 << pattern << "\" " << purpose
                 << " needs too much backtracking on a text of "
                 << text.size() << " characters." << std::endl);
    this->SelectionFailed = true;
  }
  return false;
}

bool plVardoTestHandler::ComputeTestList()
{
  this->Tests.clear();
  this->TestPositions.clear();
  // Also resets the flag of an earlier run. It must precede GetListOfTests, because AddTest
  // already matches names with these expressions.
  this->SelectionFailed = !this->CompileExpressions();
  if (this->SelectionFailed) {
    return false;
  }
  this->GetListOfTests();
  // The positions refer to the full list, which is replaced further down, so they would point at
  // wrong records.
  this->TestPositions.clear();
  size_t all = this->Tests.size();
  size_t selected = 0;
  for (plVardoTestProperties& p : this->Tests) {
    this->CheckLabelFilter(p);
    selected += p.SelectedByExpressions ? 1 : 0;
  }
  // The default end of the range must fit the counter used below: all tests in union mode,
  // otherwise just the selected ones.
  this->ExpandTestsToRunInformation(this->UnionMode ? all : selected);

  bool restricts = this->HasNumbersToRun();
  std::vector<plVardoTestProperties> kept;
  int position = 0;
  int selectedPosition = 0;
  for (plVardoTestProperties& p : this->Tests) {
    ++position;
    selectedPosition += p.SelectedByExpressions ? 1 : 0;
    // Say tests 2, 4 and 5 of five are selected and the numbers are "2,3". Normally the numbers
    // count selected tests, which keeps 4 and 5. In union mode they count all tests and add to the
    // selection, which keeps 2, 3, 4 and 5.
    bool keep = this->UnionMode
      ? !restricts || this->IsNumberToRun(position) || p.SelectedByExpressions
      : p.SelectedByExpressions &&
        (!restricts || this->IsNumberToRun(selectedPosition));
    if (keep) {
      // The index is the place in the full list, so a test keeps its number whatever else is
      // selected.
      p.Index = position;
      kept.push_back(p);
    }
  }
  this->TotalTestCount = static_cast<int>(all);
  this->Tests.swap(kept);

  // Starts from the driver's current width, so the width can grow here but never shrink.
  int width = this->Driver->GetMaxTestNameWidth();
  for (const plVardoTestProperties& p : this->Tests) {
    width = std::max(
      width,
      static_cast<int>(plSystemTools::EscapeForDisplay(p.Name).size()));
  }
  if (width != this->Driver->GetMaxTestNameWidth()) {
    this->Driver->SetMaxTestNameWidth(width);
  }
  return !this->SelectionFailed;
}
