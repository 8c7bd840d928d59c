/*
 * Collects the words of an install_programs() call in the initial pass and turns them into one
 * plInstallFilesGenerator in the final pass. Argument checking, file lookup, globbing and the
 * destination rule come from the static helpers of plInstallFilesCommand, so a change there
 * changes this command as well. Destination and FinalArgs carry the call from one pass to the
 * other.
 */
#include "Commands/plInstallProgramsCommand.h"

#include "Commands/plInstallFilesCommand.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Language/plMakefile.h"

bool plInstallProgramsCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  plGlobalGenerator* gg = plInstallFilesCommand::StartCall(*this, args);
  if (!gg) {
    return false;
  }
  this->Destination = args[0];
  // The words are stored as written and not looked up yet. StartCall has ensured two words, so at
  // least one lands here, which FinalPass relies on when it reads element 0 as an expression.
  this->FinalArgs.insert(this->FinalArgs.end(), args.begin() + 1,
                         args.end());
  gg->AddInstallComponent("Unspecified");
  return true;
}

void plInstallProgramsCommand::FinalPass()
{
  // The keyword is what lets a single file be named: "FILES run.sh" installs run.sh, while
  // "run.sh" alone is used as a regular expression.
  bool filesForm = !this->FinalArgs.empty() && this->FinalArgs[0] == "FILES";
  if (this->FinalArgs.size() > 1 || filesForm) {
    // Starts at 1 to step over the keyword. With FILES and no names the loop does not run, and the
    // generator gets an empty list.
    for (std::size_t i = filesForm ? 1 : 0; i < this->FinalArgs.size(); ++i) {
      this->Files.push_back(plInstallFilesCommand::FindInstallSource(
        this->Makefile, this->FinalArgs[i].c_str()));
    }
  } else {
    std::vector<std::string> names;
    plInstallFilesCommand::GlobSourceDirectory(this->Makefile,
                                               this->FinalArgs[0], names);
    for (std::string const& name : names) {
      this->Files.push_back(plInstallFilesCommand::FindInstallSource(
        this->Makefile, name.c_str()));
    }
  }
  std::string dest =
    plInstallFilesCommand::RelativeDestination(this->Destination);
  // The third argument is true here and false in plInstallFilesCommand; the rest of the call has
  // the same form.
  this->Makefile->AddInstallGenerator(new plInstallFilesGenerator(
    this->Files, dest.c_str(), true, "", std::vector<std::string>(),
    "Unspecified", ""));
}

const char* plInstallProgramsCommand::GetFullDocumentation()
{
  return "This command has been superceded by the install command.  It is "
         "provided for compatibility with older Plimo code.  The FILES form "
         "is directly replaced by the PROGRAMS form of the install command.  "
         "The regexp form can be expressed more clearly using the GLOB form "
         "of the file command.\n"
         "  install_programs(<dir> file1 file2 [file3 ...])\n"
         "  install_programs(<dir> FILES file1 [file2 ...])\n"
         "Installs the named programs into <dir> under the install prefix "
         "held in PLIMO_INSTALL_PREFIX.  A relative name is taken from the "
         "build tree when it exists there, else from the current source "
         "directory.  The FILES form is explicit even for a single file.\n"
         "  install_programs(<dir> regexp)\n"
         "Installs every program of the current source directory whose name "
         "matches the regular expression.\n"
         "The command is meant for programs the project does not build, "
         "such as shell scripts; use install(TARGETS) for the targets it "
         "builds.  The directory <dir> is relative to the installation "
         "prefix.";
}
