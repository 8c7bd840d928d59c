#ifndef plListCommand_h
#define plListCommand_h

#include "Commands/plSubCommandTable.h"
#include "Language/plCommand.h"

#include <string>
#include <vector>

// list(): operations on ";"-separated list variables.  A list is read from
// the current scope, an enclosing scope or the cache, and written to the
// current scope.  Every handler returns false after SetError and then
// changes no variable.
class plListCommand : public plCommand
{
public:
  const char* GetNameOfClass() override { return "plListCommand"; }
  bool IsA(const char* type) override;

  // False for a missing or unknown sub-command or a failing one.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plListCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "list"; }
  const char* GetTerseDocumentation() override { return "List operations."; }
  const char* GetFullDocumentation() override;

private:
  typedef plSubCommandTable<plListCommand> SubCommandTable;
  static const SubCommandTable::Row SubCommands[];

  bool HandleLengthCommand(std::vector<std::string> const& args);
  bool HandleGetCommand(std::vector<std::string> const& args);
  bool HandleAppendCommand(std::vector<std::string> const& args);
  bool HandleFindCommand(std::vector<std::string> const& args);
  bool HandleInsertCommand(std::vector<std::string> const& args);
  bool HandleRemoveAtCommand(std::vector<std::string> const& args);
  bool HandleRemoveItemCommand(std::vector<std::string> const& args);
  bool HandleRemoveDuplicatesCommand(std::vector<std::string> const& args);
  bool HandleSortCommand(std::vector<std::string> const& args);
  bool HandleReverseCommand(std::vector<std::string> const& args);

  // False, leaving the output alone, for a null name or an undefined
  // variable.
  bool GetListString(std::string& listString, const char* var);
  // Appends the elements; false for an undefined list and when PLP0007
  // demands NEW (after a fatal error).  Empty elements survive only under
  // NEW.
  bool GetList(std::vector<std::string>& list, const char* var);
  // Reads an index argument as a whole decimal integer; false after
  // SetError for other text and for a number beyond the type's range.
  bool ReadIndex(std::string const& text, size_t n, long& index);
  // Replaces a negative index by its position from the end; false after
  // SetError when it is out of range for a list of n elements.
  bool NormalizeIndex(long& index, size_t n);
  // "index: <shown> out of range (-n, n - 1)".
  void SetRangeError(std::string const& shown, size_t n);
  // Reads the list a modifying sub-command needs; false after SetError
  // with "sub-command <NAME> requires list to be present." when absent.
  bool GetPresentList(std::vector<std::string>& list,
                      std::vector<std::string> const& args);
  void SetList(std::string const& var, std::vector<std::string> const& list);

  using plCommand::SetError;
  void SetError(std::string const& e) { this->SetError(e.c_str()); }
};

#endif
