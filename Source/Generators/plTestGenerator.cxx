/*
 * Writes the ADD_TEST and SET_TESTS_PROPERTIES lines of one test. A new-style test can get one
 * ADD_TEST per configuration type, with its generator expressions evaluated, while an old-style
 * test gets a single line with its words unevaluated. Both writers set TestGenerated, which
 * GenerateScriptConfigs reads once the base class has written the blocks.
 */
#include "Generators/plTestGenerator.h"

#include "Driver/plPropertyMap.h"
#include "Language/plGeneratorExpression.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"
#include "ostra/SystemTools.h"

#include <ostream>

plTestGenerator::plTestGenerator(plTest* test,
                                 std::vector<std::string> const& configurations)
  : plScriptGenerator("VARDO_CONFIGURATION_TYPE", configurations)
  , Test(test)
  , TestGenerated(false)
{
  // Picks the path through the base class: when set, GenerateScriptForConfig writes the test for
  // each configuration that applies; when clear, GenerateScriptActions turns to GenerateOldStyle.
  this->PerConfigActions = !test->GetOldStyle();
}

plTestGenerator::~plTestGenerator()
{
}

void plTestGenerator::GenerateScriptConfigs(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  // Has to come first, since the calls below it set TestGenerated.
  this->plScriptGenerator::GenerateScriptConfigs(os, indent);

  // The properties follow every configuration block, once.
  plPropertyMap const& pm = this->Test->GetProperties();
  // A test limited to Debug in a build whose only type is Release has no ADD_TEST, so no
  // properties are written for it either.
  if (!this->TestGenerated || pm.begin() == pm.end()) {
    return;
  }
  os << "SET_TESTS_PROPERTIES(" << Argument(this->Test->GetName())
     << " PROPERTIES ";
  for (auto const& entry : pm) {
    // A property without a value is written as "", which keeps the names and values paired.
    os << " " << entry.first << " "
       << Quote(entry.second.GetValue() ? entry.second.GetValue() : "");
  }
  os << ")" << std::endl;
}

void plTestGenerator::GenerateScriptActions(
  std::ostream& os, plScriptGeneratorIndent const& indent)
{
  if (this->PerConfigActions) {
    this->plScriptGenerator::GenerateScriptActions(os, indent);
  } else {
    this->GenerateOldStyle(os, indent);
  }
}

void plTestGenerator::GenerateScriptForConfig(
  std::ostream& os, const char* config, plScriptGeneratorIndent const& indent)
{
  this->TestGenerated = true;
  plMakefile* mf = this->Test->GetMakefile();
  plGeneratorExpression ge(mf, config, this->Test->GetBacktrace());

  std::vector<std::string> const& command = this->Test->GetCommand();
  os << indent << "ADD_TEST(" << Argument(this->Test->GetName()) << " ";

  // A program naming an executable target runs that target's file.
  std::string exe = command[0];
  // The lookup takes the word as the project wrote it, before generator expressions are evaluated.
  plTarget* target = mf->FindTargetToUse(exe.c_str());
  if (target && target->GetType() == plTarget::EXECUTABLE) {
    exe = target->GetFullPath(config, false, false);
  } else {
    exe = ge.Process(exe);
    plsys::SystemTools::ConvertToUnixSlashes(exe);
  }
  os << Quote(exe);
  // Starts at 1 because word 0 is the program, written above.
  for (std::size_t i = 1; i < command.size(); ++i) {
    os << " " << Quote(ge.Process(command[i]));
  }
  os << ")\n";
}

void plTestGenerator::GenerateOldStyle(std::ostream& os,
                                       plScriptGeneratorIndent const& indent)
{
  this->TestGenerated = true;
  std::vector<std::string> const& command = this->Test->GetCommand();
  // The command must hold at least the program. No target is looked up here, and only the slashes
  // of the program are changed.
  std::string exe = command[0];
  plsys::SystemTools::ConvertToUnixSlashes(exe);
  // Each word reaches the test as given: the driver reads the line with
  // the language's escapes and variable references.
  os << indent << "ADD_TEST(" << Argument(this->Test->GetName()) << " "
     << Quote(exe);
  for (std::size_t i = 1; i < command.size(); ++i) {
    os << " " << Quote(command[i]);
  }
  os << ")" << std::endl;
}
