/*
 * Passes each directory of the call to the makefile as a link directory, with forward slashes.
 * Full paths go straight through; for a relative one, policy PLP0015 decides whether the current
 * source directory is put in front and whether a message is issued.
 */
#include "Commands/plLinkDirectoriesCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"

bool plLinkDirectoriesCommand::InitialPass(std::vector<std::string> const& args,
                                           plExecutionStatus&)
{
  for (std::string const& dir : args) {
    this->AddLinkDir(dir);
  }
  return true;
}

void plLinkDirectoriesCommand::AddLinkDir(std::string const& dir)
{
  std::string unixPath = dir;
  plsys::SystemTools::ConvertToUnixSlashes(unixPath);
  if (!plsys::SystemTools::FileIsFullPath(unixPath.c_str())) {
    bool convertToAbsolute = false;
    // Built before the switch because the warning and the error both start with this text; OLD and
    // NEW leave it unused.
    std::string e = "This command specifies the relative path\n  " +
      unixPath + "\nas a link directory.\n";
    plPolicies* policies = this->Makefile->GetPolicies();
    switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0015)) {
      case plPolicies::WARN:
        e += policies->GetPolicyWarning(plPolicies::PLP0015);
        this->Makefile->IssueMessage(plimo::AUTHOR_WARNING, e);
        break;
      case plPolicies::OLD:
        break;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        e += policies->GetRequiredPolicyError(plPolicies::PLP0015);
        this->Makefile->IssueMessage(plimo::FATAL_ERROR, e);
        // The error is issued as a message, not through SetError, so the directory is still added,
        // as a full path, and InitialPass still returns true.
        convertToAbsolute = true;
        break;
      case plPolicies::NEW:
        convertToAbsolute = true;
        break;
    }
    if (convertToAbsolute) {
      // In the source directory /src, "lib" becomes "/src/lib" under NEW; under OLD and WARN it is
      // added as "lib".
      unixPath = std::string(this->Makefile->GetCurrentDirectory()) + "/" +
        unixPath;
    }
  }
  this->Makefile->AddLinkDirectory(unixPath.c_str());
}

const char* plLinkDirectoriesCommand::GetFullDocumentation()
{
  return "  link_directories(directory1 directory2 ...)\n"
         "Adds directories in which the linker looks for libraries, for the "
         "targets declared afterwards in this directory and the "
         "directories below it.  Policy PLP0015 decides whether a relative "
         "path is taken from the current source directory.  Full paths to "
         "libraries in target_link_libraries() are usually the better "
         "choice.";
}
