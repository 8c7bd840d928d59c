#ifndef plVardoMemCheckHandler_h
#define plVardoMemCheckHandler_h

#include "Vardo/plVardoTestHandler.h"

#include <string>
#include <vector>

// The memory-check step, handler "memcheck": the test step with every test
// started under valgrind, Purify or BoundsChecker, whose reports it reads
// into DynamicAnalysis.xml.
class plVardoMemCheckHandler : public plVardoTestHandler
{
public:
  // ORDER DEFECTS: keep the enum and both name tables in step.
  enum
  {
    ABR = 0,
    ABW,
    ABWL,
    COR,
    EXU,
    FFM,
    FIM,
    FMM,
    FMR,
    FMW,
    FUM,
    IPR,
    IPW,
    MAF,
    MLK,
    MPK,
    NPR,
    ODS,
    PAR,
    PLK,
    UMC,
    UMR,
    NO_MEMORY_FAULT
  };
  static const int NO_DEFECT = NO_MEMORY_FAULT;

  enum
  {
    NO_CHECKER = 0,
    VALGRIND,
    PURIFY,
    BOUNDS_CHECKER
  };

  // One bounds-checker category and the defect it counts as.
  struct Category
  {
    const char* Text;
    int Defect;
  };
  // Ends with a null text.
  static const Category* BoundsCheckerCategories();

  plVardoMemCheckHandler();
  ~plVardoMemCheckHandler() override;

  const char* GetNameOfClass() override { return "plVardoMemCheckHandler"; }
  bool IsA(const char* type) override;
  void PopulateCustomVectors(plMakefile* mf) override;
  void Initialize() override;
  // 1 when the checker is ready and the pre-memcheck commands ran.
  int PreProcessHandler() override;
  int PostProcessHandler() override;
  // The checker's arguments, with the log and data files of that test.
  void GenerateTestCommand(std::vector<std::string>& args, int test) override;
  void GenerateTolvaOutput(std::ostream& os) override;

  // False after a message when no checker can be used.
  bool InitializeMemoryChecking();
  const std::string& GetCheckerCommand() const { return this->CheckerCommand; }
  // Appends the log of a Purify or BoundsChecker run to the result's
  // output and deletes the test's files; nothing for valgrind.
  void PostProcessTest(plVardoTestResult& result);
  void PostProcessPurifyTest(plVardoTestResult& result);
  void PostProcessBoundsCheckerTest(plVardoTestResult& result);

  // The parsers: fill the 22 counts and the log text; true when the
  // output held no defect.
  bool ProcessMemCheckOutput(const std::string& str, std::string& log,
                             int* results);
  bool ProcessMemCheckPurifyOutput(const std::string& str, std::string& log,
                                   int* results);
  bool ProcessMemCheckValgrindOutput(const std::string& str,
                                     std::string& log, int* results);
  bool ProcessMemCheckBoundsCheckerOutput(const std::string& str,
                                          std::string& log, int* results);

private:
  // The per-test files; one test never reads another's report.
  std::string LogFile(int test) const;
  std::string DataFile(int test) const;
  // The lines of the test's log file; false after a message.
  bool ReadLogFile(plVardoTestResult& result, std::string& text);
  void WriteDefects(std::ostream& os, plVardoTestResult& result, int* counts,
                    const std::string& log);

  std::string CheckerCommand;
  std::vector<std::string> CheckerArguments;
  int CheckerKind;
  std::string CheckerOutputFile;
  int DefectTotals[NO_MEMORY_FAULT];
  std::vector<std::string> PreMemCheckCommands;
  std::vector<std::string> PostMemCheckCommands;
};

#endif
