#ifndef plCustomCommandGenerator_h
#define plCustomCommandGenerator_h

#include <memory>
#include <string>

class plCustomCommand;
class plGeneratorExpression;
class plLocalGenerator;
class plMakefile;

// The command lines of one custom command as written for one configuration:
// a program word naming an executable target becomes its file, generator
// expressions are evaluated and arguments escaped for the shell.
class plCustomCommandGenerator
{
public:
  // The command and the configuration text must outlive the view.
  plCustomCommandGenerator(const plCustomCommand& cc, const char* config,
                           plMakefile* mf);
  ~plCustomCommandGenerator();
  plCustomCommandGenerator(const plCustomCommandGenerator&) = delete;
  plCustomCommandGenerator& operator=(const plCustomCommandGenerator&) =
    delete;

  unsigned int GetNumberOfCommands() const;
  // The program of line c, not escaped.
  std::string GetCommand(unsigned int c) const;
  // Appends a blank and each escaped argument of line c.
  void AppendArguments(unsigned int c, std::string& cmd) const;

private:
  const plCustomCommand& CC;
  const char* Config;
  plMakefile* Makefile;
  plLocalGenerator* LG;
  bool OldStyle;
  bool MakeVars;
  std::unique_ptr<plGeneratorExpression> GE;
};

#endif
