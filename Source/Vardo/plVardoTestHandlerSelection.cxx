#include "Vardo/plVardoTestHandler.h"

#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <algorithm>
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
    pos = comma + 1;
    return 1;
  }
  field = in.substr(pos);
  return 0;
}

// What each selection expression is for, in its messages.
const char* const NamesIncluded = "to select tests by name";
const char* const NamesExcluded = "to exclude tests by name";
const char* const LabelsIncluded = "to select tests by label";
const char* const LabelsExcluded = "to exclude tests by label";

} // namespace

// Both read one field of the -I text; an empty field gives -1.
int GetNextNumber(const std::string& in, int& val, size_t& pos,
                  size_t& pos2)
{
  std::string field;
  int more = NextField(in, field, pos);
  pos2 = pos;
  val = field.empty() ? -1 : atoi(field.c_str());
  return more;
}

int GetNextRealNumber(const std::string& in, double& val, size_t& pos,
                      size_t& pos2)
{
  std::string field;
  int more = NextField(in, field, pos);
  pos2 = pos;
  val = field.empty() ? -1.0 : atof(field.c_str());
  return more;
}

void plVardoTestHandler::UseExcludeRegExp()
{
  this->ExcludeNamesActive = true;
  this->ExcludeNamesFirst = !this->IncludeNamesActive;
}

void plVardoTestHandler::SetTestsToRunInformation(const char* in)
{
  if (!in) {
    return;
  }
  this->TestsToRunSpec = in;
  if (plsys::SystemTools::FileExists(in)) {
    std::ifstream fin(in);
    std::string line;
    std::getline(fin, line);
    this->TestsToRunSpec = line;
  }
}

void plVardoTestHandler::ExpandTestsToRunInformation(size_t numTests)
{
  const std::string& spec = this->TestsToRunSpec;
  if (spec.empty()) {
    return;
  }
  int start;
  int end = -1;
  double stride = -1;
  size_t pos = 0;
  size_t pos2;
  if (GetNextNumber(spec, start, pos, pos2) &&
      GetNextNumber(spec, end, pos, pos2) &&
      GetNextRealNumber(spec, stride, pos, pos2)) {
    int val;
    while (GetNextNumber(spec, val, pos, pos2)) {
      this->TestNumbersToRun.push_back(val);
    }
    this->TestNumbersToRun.push_back(val);
  }
  if (start == -1) {
    start = 1;
  }
  if (end == -1) {
    end = static_cast<int>(numTests);
  }
  if (stride == -1) {
    stride = 1;
  }
  if (stride > 0) {
    for (int i = 0; start + i * stride <= end; ++i) {
      this->TestNumbersToRun.push_back(static_cast<int>(start + i * stride));
    }
  }
  std::vector<int>& nums = this->TestNumbersToRun;
  std::sort(nums.begin(), nums.end());
  nums.erase(std::unique(nums.begin(), nums.end()), nums.end());
}

void plVardoTestHandler::CheckLabelFilterInclude(plVardoTestProperties& it)
{
  if (!this->IncludeLabelsActive) {
    return;
  }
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
  this->SelectionFailed = !this->CompileExpressions();
  if (this->SelectionFailed) {
    return false;
  }
  this->GetListOfTests();
  this->TestPositions.clear();
  size_t all = this->Tests.size();
  size_t selected = 0;
  for (plVardoTestProperties& p : this->Tests) {
    this->CheckLabelFilter(p);
    selected += p.SelectedByExpressions ? 1 : 0;
  }
  this->ExpandTestsToRunInformation(this->UnionMode ? all : selected);

  const std::vector<int>& nums = this->TestNumbersToRun;
  auto listed = [&nums](int n) {
    return std::binary_search(nums.begin(), nums.end(), n);
  };
  std::vector<plVardoTestProperties> kept;
  int position = 0;
  int selectedPosition = 0;
  for (plVardoTestProperties& p : this->Tests) {
    ++position;
    selectedPosition += p.SelectedByExpressions ? 1 : 0;
    bool keep = this->UnionMode
      ? nums.empty() || listed(position) || p.SelectedByExpressions
      : p.SelectedByExpressions && (nums.empty() || listed(selectedPosition));
    if (keep) {
      p.Index = position;
      kept.push_back(p);
    }
  }
  this->TotalTestCount = static_cast<int>(all);
  this->Tests.swap(kept);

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
