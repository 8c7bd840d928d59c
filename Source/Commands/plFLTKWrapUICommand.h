#ifndef plFLTKWrapUICommand_h
#define plFLTKWrapUICommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

class plSourceFile;

// fltk_wrap_ui(): adds rules that run fluid over .fl files, puts the
// generated sources in <target>_FLTK_UI_SRCS and, in the final pass, adds
// them to the target when the project forgot to.
class plFLTKWrapUICommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plFLTKWrapUICommand, plCommand)

  // False only with fewer than two arguments.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  // Warns when the target does not exist or lacks the generated sources,
  // and adds them in the second case.
  void FinalPass() override;
  bool HasFinalPass() const override { return true; }
  plCommand* Clone() override { return new plFLTKWrapUICommand; }
  const char* GetName() override { return "fltk_wrap_ui"; }
  const char* GetTerseDocumentation() override
  {
    return "Create FLTK user interfaces Wrappers.";
  }
  const char* GetFullDocumentation() override;

private:
  // The generated .cxx files of this call, in input order; owned by the
  // directory.
  std::vector<plSourceFile*> GeneratedSources;
  std::string TargetName;
};

#endif
