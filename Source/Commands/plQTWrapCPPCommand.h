#ifndef plQTWrapCPPCommand_h
#define plQTWrapCPPCommand_h

#include "Language/plCommand.h"

#include <string>

class plMakefile;

// qt_wrap_cpp(): adds a rule that runs moc over each header and appends
// the generated sources to a list variable.
class plQTWrapCPPCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plQTWrapCPPCommand, plCommand)

  // False only with fewer than three arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plQTWrapCPPCommand; }
  const char* GetName() override { return "qt_wrap_cpp"; }
  const char* GetTerseDocumentation() override { return "Create Qt Wrappers."; }
  const char* GetFullDocumentation() override;

  // The file a wrapper reads for an argument: as written when full, in the
  // binary directory when the directory marks it generated, else in the
  // source directory.  Shared with qt_wrap_ui.
  static std::string InputPath(plMakefile* mf, std::string const& arg);
  // Whether the directory marks the argument WRAP_EXCLUDE.
  static bool IsExcluded(plMakefile* mf, std::string const& arg);
  // Appends item to a ";" list.
  static void AppendToList(std::string& list, std::string const& item);
};

#endif
