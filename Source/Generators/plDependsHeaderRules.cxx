#include "Generators/plDependsHeaderRules.h"

#include "Generators/plDependsInternal.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plLocalGenerator.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

const char Comment[] =
  "# Each header named above as a target of its own: one removed is no "
  "error.\n";

} // namespace

plDependsHeaderRules::plDependsHeaderRules(plLocalGenerator* lg,
                                           plDependsTarget& target)
  : LocalGenerator(lg)
  , Target(target)
{
}

std::string plDependsHeaderRules::RuleLine(std::string_view name)
{
  std::string path(name);
  if (plLocalGenerator::FindRuleNameProblem(path) ||
      this->Target.IsSource(path)) {
    return std::string();
  }
  return this->LocalGenerator->ConvertToRuleName(path, true) + ":";
}

std::string plDependsHeaderRules::Write(plDependsInternal const& internal)
{
  std::unordered_set<std::string_view> seen;
  std::set<std::string> lines;
  for (plDependsInternal::Block const& block : internal.GetBlocks()) {
    for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
      std::string_view name = internal.GetDependee(i);
      if (seen.insert(name).second) {
        std::string line = this->RuleLine(name);
        if (!line.empty()) {
          lines.insert(std::move(line));
        }
      }
    }
  }
  std::string text = Comment;
  for (std::string const& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::size_t plDependsHeaderRules::Find(std::string const& makeDepends)
{
  std::string needle = "\n";
  needle += Comment;
  std::size_t at = makeDepends.rfind(needle);
  return at == std::string::npos ? at : at + 1;
}

std::string plDependsHeaderRules::Update(
  std::string_view old, std::vector<std::string_view> const& added,
  std::vector<std::string_view> const& removed)
{
  std::string_view comment(Comment);
  std::set<std::string> lines;
  std::size_t begin = old.compare(0, comment.size(), comment) == 0
    ? comment.size()
    : old.size();
  while (begin < old.size()) {
    std::size_t end = old.find('\n', begin);
    end = end == std::string_view::npos ? old.size() : end;
    lines.emplace(old.substr(begin, end - begin));
    begin = end + 1;
  }
  for (std::string_view name : removed) {
    lines.erase(this->RuleLine(name));
  }
  for (std::string_view name : added) {
    std::string line = this->RuleLine(name);
    if (!line.empty()) {
      lines.insert(std::move(line));
    }
  }
  std::string text(comment);
  for (std::string const& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}
