#ifndef plTargetLinkLibrariesCommand_h
#define plTargetLinkLibrariesCommand_h

#include "Language/plCommand.h"
#include "Model/plTarget.h"

// target_link_libraries(): names the libraries a target links, per
// configuration kind, or in interface mode what its users must link too.
class plTargetLinkLibrariesCommand : public plCommand
{
public:
  plTargetLinkLibrariesCommand()
    : Target(nullptr)
    , DoingInterface(false)
  {
  }

  PL_COMMAND_TYPE(plTargetLinkLibrariesCommand, plCommand)

  // False only without arguments; every other problem is reported through
  // the directory and the call answers true.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plTargetLinkLibrariesCommand; }
  const char* GetName() override { return "target_link_libraries"; }
  const char* GetTerseDocumentation() override
  {
    return "Link a target to given libraries.";
  }
  const char* GetFullDocumentation() override;

private:
  // ORDER LINK TYPES: indexed by plTarget::LinkLibraryType.
  static const char* LinkLibraryTypeNames[3];

  // Reports the missing target, as PLP0016 says when it is the only word.
  void ReportMissingTarget(std::vector<std::string> const& args);
  void LinkLibraryTypeSpecifierWarning(int left, int right);
  void HandleLibrary(const char* lib, plTarget::LinkLibraryType llt);

  plTarget* Target; // not owned; the target of the current call
  bool DoingInterface;
};

#endif
