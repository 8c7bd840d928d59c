/*
 * Creates one directory for the list-file command, but first asks the current directory state
 * whether the path may be written, so that a refused path never reaches the file system.
 */
#include "Commands/plMakeDirectoryCommand.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

bool plMakeDirectoryCommand::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  if (args.size() != 1) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  if (!this->Makefile->CanIWriteThisFile(args[0].c_str())) {
    this->SetError("attempted to create a directory: " + args[0] +
                   " into a source directory.");
    // The flag is raised on top of the returned error, which the argument count check above does
    // not do.
    plSystemTools::SetFatalErrorFlag();
    return false;
  }
  plsys::SystemTools::MakeDirectory(args[0].c_str());
  return true;
}

const char* plMakeDirectoryCommand::GetFullDocumentation()
{
  return "  make_directory(directory)\n"
         "Creates the directory with all missing parents.  A relative path "
         "is taken relative to the working directory of the process.  This "
         "command is deprecated; use file(MAKE_DIRECTORY).";
}
