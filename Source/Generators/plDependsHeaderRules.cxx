/*
 * Turns the dependees of parsed blocks into make rules without prerequisites, and finds such rules
 * again in a written text. AddNames gathers views into the text held by the plDependsInternal,
 * which must stay in place until Write has made its own strings of them.
 */
#include "Generators/plDependsHeaderRules.h"

#include "Generators/plDependsInternal.h"
#include "Generators/plDependsTarget.h"
#include "Generators/plLocalGenerator.h"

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

void plDependsHeaderRules::AddNames(plDependsInternal const& internal,
                                    std::vector<std::string_view>& dependees)
{
  for (plDependsInternal::Block const& block : internal.GetBlocks()) {
    for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
      dependees.push_back(internal.GetDependee(i));
    }
  }
}

std::string plDependsHeaderRules::Write(
  std::vector<std::string_view> const& dependees)
{
  // The first set drops repeated names before the checks and the conversion; the second sorts the
  // rules and merges names that convert alike.
  std::unordered_set<std::string_view> seen;
  std::set<std::string> rules;
  for (std::string_view name : dependees) {
    if (!seen.insert(name).second) {
      continue;
    }
    std::string path(name);
    if (!plLocalGenerator::FindRuleNameProblem(path) &&
        !this->Target.IsSource(path)) {
      rules.insert(this->LocalGenerator->ConvertToFileRuleName(path, true));
    }
  }
  std::string text = Comment;
  for (std::string const& rule : rules) {
    text += rule;
    text += ":\n";
  }
  return text;
}

std::size_t plDependsHeaderRules::Find(std::string const& makeDepends)
{
  // The leading line break lets the comment match only at the start of a line. After "a: b" the
  // break is at 4, so 5 is returned.
  std::string needle = "\n";
  needle += Comment;
  std::size_t at = makeDepends.rfind(needle);
  return at == std::string::npos ? at : at + 1;
}
