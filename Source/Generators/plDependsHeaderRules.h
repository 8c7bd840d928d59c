#ifndef plDependsHeaderRules_h
#define plDependsHeaderRules_h

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class plDependsInternal;
class plDependsTarget;
class plLocalGenerator;

// The rules of depend.make that name each header of its lists as a target
// of its own, without prerequisites or commands: make takes a header that
// is gone for one it has made, and builds again what names it, where
// without a rule it would stop.  They end the file, after a comment line,
// one a line, sorted; a source of the target has none.
class plDependsHeaderRules
{
public:
  // lg converts the names, target tells its sources; neither is owned.
  plDependsHeaderRules(plLocalGenerator* lg, plDependsTarget& target);

  // The rules for the names, the comment line first.
  std::string Write(std::vector<std::string_view> const& dependees);
  // The dependees of the blocks into the list.
  static void AddNames(plDependsInternal const& internal,
                       std::vector<std::string_view>& dependees);
  // Where the rules begin in a depend.make text: their comment line; npos
  // without them.
  static std::size_t Find(std::string const& makeDepends);

private:
  plLocalGenerator* LocalGenerator;
  plDependsTarget& Target;
};

#endif
