#ifndef plInstallScriptGenerator_h
#define plInstallScriptGenerator_h

#include "Generators/plInstallGenerator.h"

// The install rule that includes a script file or runs a piece of code.
class plInstallScriptGenerator : public plInstallGenerator
{
public:
  // code: script is code to run in place, else a file to include.
  plInstallScriptGenerator(const char* script, bool code,
                           const char* component);
  ~plInstallScriptGenerator() override;

protected:
  void GenerateScript(std::ostream& os) override;

  std::string Script;
  bool Code;
};

#endif
