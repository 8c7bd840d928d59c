#ifndef plCoreTryCompile_h
#define plCoreTryCompile_h

#include "Language/plCommand.h"

#include <string>
#include <vector>

// The trial-compilation machinery of try_compile and try_run: reads the
// shared arguments, writes the scratch project of the source-file form,
// runs the trial build and stores its result.
class plCoreTryCompile : public plCommand
{
public:
  PL_COMMAND_TYPE(plCoreTryCompile, plCommand)

protected:
  // 0 when the build succeeded, the build's result when it failed, -1 after
  // an argument or setup error that has been reported.
  int TryCompileCode(std::vector<std::string> const& argv);
  // Fills OutputFile, or FindErrorMessage with the places searched.
  void FindOutputFile(const char* targetName);
  // Empties a directory at or below a PlimoFiles/PlimoTmp directory;
  // refuses any other.
  void CleanupFiles(const char* binDir);

  std::string BinaryDirectory;
  std::string OutputFile;
  std::string FindErrorMessage;
  bool SrcFileSignature = false;

private:
  struct Arguments;
  bool ScanArguments(std::vector<std::string> const& argv, Arguments& a);
  // Writes the scratch PlimoLists.txt; false after a reported error.
  bool WriteScratchProject(std::vector<std::string> const& argv,
                           Arguments& a);
  void CleanupDirectory(std::string const& dir);
};

#endif
