#ifndef plUseMangledMesaCommand_h
#define plUseMangledMesaCommand_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// use_mangled_mesa(): copies the headers of a mangled Mesa into an output
// directory, pointing every include of a GL header at the copies.
class plUseMangledMesaCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plUseMangledMesaCommand, plCommand)

  // False for a wrong argument count, a missing gl.h or no header at all;
  // a header that cannot be copied is reported and skipped.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plUseMangledMesaCommand; }
  bool IsDiscouraged() override { return true; }
  const char* GetName() override { return "use_mangled_mesa"; }
  const char* GetTerseDocumentation() override
  {
    return "Copy mesa headers for use in combination with system GL.";
  }
  const char* GetFullDocumentation() override;

  // Writes the rewritten copy of one header into outdir, replacing the
  // destination only when it changes; reports its own errors and leaves
  // no temporary file behind.
  static void CopyAndFullPathMesaHeader(const char* source,
                                        const char* outdir);
};

#endif
