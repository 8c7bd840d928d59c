#ifndef plTestGenerator_h
#define plTestGenerator_h

#include "Generators/plScriptGenerator.h"

class plTest;

// Writes the lines of one test into the test list; the directory that
// holds it deletes it virtually.  The test is not owned.
class plTestGenerator : public plScriptGenerator
{
public:
  explicit plTestGenerator(plTest* test,
                           std::vector<std::string> const& configurations =
                             std::vector<std::string>());
  ~plTestGenerator() override;

protected:
  void GenerateScriptConfigs(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;
  void GenerateScriptActions(std::ostream& os,
                             plScriptGeneratorIndent const& indent) override;
  void GenerateScriptForConfig(std::ostream& os, const char* config,
                               plScriptGeneratorIndent const& indent) override;
  void GenerateOldStyle(std::ostream& os,
                        plScriptGeneratorIndent const& indent);

  plTest* Test;
  bool TestGenerated; // once true, never reset
};

#endif
