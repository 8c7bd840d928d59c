#include "Commands/plPendingCommand.h"

void plPendingCommand::AppendRows(Row const* rows, std::size_t count,
                                  std::vector<plCommand*>& commands)
{
  for (std::size_t i = 0; i < count; ++i) {
    Row const& row = rows[i];
    commands.push_back(row.Create
                         ? row.Create()
                         : new plPendingCommand(row.Name, row.Scriptable,
                                                row.Discouraged,
                                                row.FinalPass));
  }
}

bool plPendingCommand::InitialPass(std::vector<std::string> const&,
                                   plExecutionStatus&)
{
  this->SetError("is not available yet.");
  return false;
}
