#ifndef plPendingCommand_h
#define plPendingCommand_h

#include "Language/plCommand.h"

#include <cstddef>
#include <string>
#include <vector>

// Stands in the command table for a built-in command whose class is not in
// the tree yet: it carries the real command's name and flags and fails
// when called.
class plPendingCommand : public plCommand
{
public:
  // One row of a registration list.  A null Create makes a placeholder
  // with the row's name and flags.
  struct Row
  {
    const char* Name;
    plCommand* (*Create)();
    bool Scriptable;
    bool Discouraged;
    bool FinalPass;
  };

  // Appends one new object per row, in row order; the list's owner owns
  // them.
  static void AppendRows(Row const* rows, std::size_t count,
                         std::vector<plCommand*>& commands);

  plPendingCommand(std::string name, bool scriptable, bool discouraged,
                   bool finalPass)
    : Name(std::move(name))
    , Scriptable(scriptable)
    , Discouraged(discouraged)
    , FinalPassFlag(finalPass)
  {
  }

  PL_COMMAND_TYPE(plPendingCommand, plCommand)

  // Always fails: "<name> is not available yet."
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override
  {
    return new plPendingCommand(this->Name, this->Scriptable,
                                this->Discouraged, this->FinalPassFlag);
  }
  bool IsScriptable() override { return this->Scriptable; }
  bool IsDiscouraged() override { return this->Discouraged; }
  bool HasFinalPass() const override { return this->FinalPassFlag; }
  const char* GetName() override { return this->Name.c_str(); }
  const char* GetTerseDocumentation() override
  {
    return "Not available yet.";
  }
  const char* GetFullDocumentation() override
  {
    return "This command is not available yet.";
  }

private:
  std::string Name;
  bool Scriptable;
  bool Discouraged;
  bool FinalPassFlag;
};

#endif
