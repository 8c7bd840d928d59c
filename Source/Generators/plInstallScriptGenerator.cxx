#include "Generators/plInstallScriptGenerator.h"

#include <ostream>

plInstallScriptGenerator::plInstallScriptGenerator(const char* script,
                                                   bool code,
                                                   const char* component)
  : plInstallGenerator(nullptr, std::vector<std::string>(), component)
  , Script(script)
  , Code(code)
{
}

plInstallScriptGenerator::~plInstallScriptGenerator()
{
}

void plInstallScriptGenerator::GenerateScript(std::ostream& os)
{
  std::string componentTest = CreateComponentTest(this->Component.c_str());
  os << "IF(" << componentTest << ")\n";
  if (this->Code) {
    // Code is written as the project gave it.
    os << "  " << this->Script << "\n";
  } else {
    os << "  INCLUDE(" << Quote(this->Script) << ")\n";
  }
  os << "ENDIF(" << componentTest << ")\n\n";
}
