#ifndef plSubCommandTable_h
#define plSubCommandTable_h

#include "Language/plCommand.h"

#include <cstddef>
#include <string>
#include <vector>

// The dispatch table form of the commands whose first argument names a
// sub-command (string, list): a static array of rows, keyword and handler,
// and one lookup that reports an unknown keyword.
template <class C>
class plSubCommandTable
{
public:
  // A handler gets all the arguments, the keyword first; false after
  // SetError.
  typedef bool (C::*Handler)(std::vector<std::string> const& args);
  struct Row
  {
    const char* Name;
    Handler Run;
  };

  // Runs the first row named args[0] (args is never empty); false, after
  // SetError with "does not recognize sub-command <word>", when none is.
  template <std::size_t N>
  static bool Dispatch(C& command, const Row (&rows)[N],
                       std::vector<std::string> const& args)
  {
    for (Row const& row : rows) {
      if (args[0] == row.Name) {
        return (command.*row.Run)(args);
      }
    }
    plCommand& base = command;
    base.SetError("does not recognize sub-command " + args[0]);
    return false;
  }
};

#endif
