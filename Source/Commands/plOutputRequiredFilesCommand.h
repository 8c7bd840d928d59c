#ifndef plOutputRequiredFilesCommand_h
#define plOutputRequiredFilesCommand_h

#include "Generators/plDependInformation.h"
#include "Language/plCommand.h"

#include <cstdio>
#include <set>
#include <string>

// output_required_files(): writes the files a source file needs, the files
// it includes with their implementation files, one full path a line.
class plOutputRequiredFilesCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plOutputRequiredFilesCommand, plCommand)

  // False, after SetError, for a wrong argument count or an output file
  // that cannot be written.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plOutputRequiredFilesCommand; }
  const char* GetName() override { return "output_required_files"; }
  const char* GetTerseDocumentation() override
  {
    return "Output a list of required source files for a specified source "
           "file.";
  }
  const char* GetFullDocumentation() override;

  // Writes the dependencies of info depth first, each node once; ".h"
  // files and dropped files are walked but not written.
  void ListDependencies(plDependInformation const* info, FILE* fout,
                        std::set<plDependInformation const*>* visited);

private:
  std::string File;
  std::string OutputFile;
};

#endif
