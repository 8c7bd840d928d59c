#ifndef plDependsMakeLines_h
#define plDependsMakeLines_h

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// The object lines of a depend.make text, found by their targets as the
// scanners write them: each line above the header rules, its target up to
// the first colon that no backslash quotes.
class plDependsMakeLines
{
public:
  // The text is not copied: it must outlive this object.
  explicit plDependsMakeLines(std::string const& text);

  // Where the target's one line begins and ends (before its line end);
  // false without a line, or with several.
  bool Find(std::string_view target, std::size_t& begin,
            std::size_t& end) const;
  std::string_view GetText() const { return this->Text; }
  // Where the header rules begin; npos without them.
  std::size_t GetRulesBegin() const { return this->RulesBegin; }

private:
  void Index() const;
  bool Search(std::string_view target, std::size_t& begin,
              std::size_t& end) const;

  std::string const& Text;
  std::size_t RulesBegin;
  // Target to its line's begin and end; npos as the end for a target of
  // several lines.  Filled on the first Find.
  mutable std::unordered_map<std::string_view,
                             std::pair<std::size_t, std::size_t>>
    Lines;
  mutable bool Indexed = false;
  mutable unsigned Lookups = 0;
};

#endif
