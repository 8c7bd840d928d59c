#include "Generators/plDependsMakeLines.h"

#include "Generators/plDependsHeaderRules.h"

namespace {

// The end of the rule's target: the first colon after an even number of
// backslashes, or npos.
std::size_t TargetEnd(std::string_view line)
{
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++backslashes;
      continue;
    }
    if (line[i] == ':' && backslashes % 2 == 0) {
      return i;
    }
    backslashes = 0;
  }
  return std::string_view::npos;
}

} // namespace

plDependsMakeLines::plDependsMakeLines(std::string const& text)
  : Text(text)
  , RulesBegin(plDependsHeaderRules::Find(text))
{
}

void plDependsMakeLines::Index() const
{
  this->Indexed = true;
  std::string_view text(this->Text);
  std::size_t stop =
    this->RulesBegin == std::string::npos ? text.size() : this->RulesBegin;
  std::size_t begin = 0;
  while (begin < stop) {
    std::size_t end = text.find('\n', begin);
    end = end == std::string_view::npos || end > stop ? stop : end;
    std::string_view line = text.substr(begin, end - begin);
    std::size_t colon = line.empty() || line[0] == '#' || line[0] == '\t'
      ? std::string_view::npos
      : TargetEnd(line);
    if (colon != std::string_view::npos) {
      auto entry =
        this->Lines.emplace(line.substr(0, colon), std::make_pair(begin, end));
      if (!entry.second) {
        entry.first->second.second = std::string::npos;
      }
    }
    begin = end + 1;
  }
}

bool plDependsMakeLines::Find(std::string_view target, std::size_t& begin,
                              std::size_t& end) const
{
  // A few targets are looked for in the text; more through an index of
  // it.
  if (!this->Indexed && ++this->Lookups <= 16) {
    return this->Search(target, begin, end);
  }
  if (!this->Indexed) {
    this->Index();
  }
  auto known = this->Lines.find(target);
  if (known == this->Lines.end() ||
      known->second.second == std::string::npos) {
    return false;
  }
  begin = known->second.first;
  end = known->second.second;
  return true;
}

bool plDependsMakeLines::Search(std::string_view target, std::size_t& begin,
                                std::size_t& end) const
{
  // The target at a line's start with the colon that ends it: a colon
  // after the target's own text is never one a backslash quotes.
  std::string needle = "\n";
  needle.append(target.data(), target.size());
  needle += ':';
  std::string_view text(this->Text);
  std::size_t stop =
    this->RulesBegin == std::string::npos ? text.size() : this->RulesBegin;
  std::size_t at = text.find(needle);
  if (at == std::string_view::npos || at >= stop ||
      text.find(needle, at + 1) < stop) {
    return false;
  }
  begin = at + 1;
  end = text.find('\n', begin);
  end = end == std::string_view::npos || end > stop ? stop : end;
  return true;
}
