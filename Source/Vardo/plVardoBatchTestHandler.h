#ifndef plVardoBatchTestHandler_h
#define plVardoBatchTestHandler_h

#include "Vardo/plVardoMultiProcessHandler.h"

#include <iosfwd>
#include <string>

// With -B: writes Testing/VardoBatch.txt, one srun line per pending test,
// in place of running the tests.  The script is not submitted here.
class plVardoBatchTestHandler : public plVardoMultiProcessHandler
{
public:
  ~plVardoBatchTestHandler() override;
  void RunTests() override;

  // A word for the script: bare when it holds only safe characters, else
  // in single quotes.
  static std::string Quote(const std::string& word);

private:
  void WriteBatchScript();
  void WriteSrunArgs(int test, std::ostream& file);
  void WriteTestCommand(int test, std::ostream& file);
  void SubmitBatchScript();

  std::string ScriptPath;
};

#endif
