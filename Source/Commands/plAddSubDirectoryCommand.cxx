#include "Commands/plAddSubDirectoryCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"

bool plAddSubDirectoryCommand::InitialPass(std::vector<std::string> const& args,
                                           plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& srcArg = args[0];
  std::string binArg;
  bool excludeFromAll = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "EXCLUDE_FROM_ALL") {
      excludeFromAll = true;
    } else if (binArg.empty()) {
      binArg = args[i];
    } else {
      this->SetError("called with incorrect number of arguments");
      return false;
    }
  }

  std::string srcPath = srcArg;
  if (!plsys::SystemTools::FileIsFullPath(srcPath.c_str())) {
    srcPath = std::string(this->Makefile->GetCurrentDirectory()) + "/" + srcArg;
  }
  if (!plsys::SystemTools::FileIsDirectory(srcPath.c_str())) {
    this->SetError("given source \"" + srcArg +
                   "\" which is not an existing directory.");
    return false;
  }
  srcPath = plsys::SystemTools::CollapseFullPath(srcPath.c_str());

  std::string binPath;
  if (binArg.empty()) {
    if (!this->BinaryPathInTree(srcPath, binPath)) {
      return false;
    }
  } else if (plsys::SystemTools::FileIsFullPath(binArg.c_str())) {
    binPath = binArg;
  } else {
    binPath =
      std::string(this->Makefile->GetCurrentOutputDirectory()) + "/" + binArg;
  }
  binPath = plsys::SystemTools::CollapseFullPath(binPath.c_str());
  std::string msg;
  if (!this->Makefile->EnforceRuleDirectory(binPath, msg)) {
    this->SetError(msg);
    return false;
  }

  // A binary directory already in use is reported by the directory state
  // and is no failure of the command.
  this->Makefile->AddSubDirectory(srcPath.c_str(), binPath.c_str(),
                                  excludeFromAll, false, true);
  return true;
}

bool plAddSubDirectoryCommand::BinaryPathInTree(std::string const& srcPath,
                                                std::string& binPath)
{
  std::string current = this->Makefile->GetCurrentDirectory();
  if (!plsys::SystemTools::LiesInside(srcPath, current,
                                      plsys::SystemTools::Textual)) {
    this->SetError("not given a binary directory but the given source "
                   "directory \"" +
                   srcPath + "\" is not a subdirectory of \"" + current +
                   "\".  When specifying an out-of-tree source a binary "
                   "directory must be explicitly specified.");
    return false;
  }
  binPath = std::string(this->Makefile->GetCurrentOutputDirectory()) +
    srcPath.substr(current.size());
  return true;
}

const char* plAddSubDirectoryCommand::GetFullDocumentation()
{
  return "  add_subdirectory(source_dir [binary_dir] \n"
         "                   [EXCLUDE_FROM_ALL])\n"
         "Adds a subdirectory to the build and configures it at once: its "
         "PlimoLists.txt runs before the next command of the caller.  A "
         "relative source_dir is taken from the current source directory; "
         "binary_dir, relative to the current binary directory, defaults "
         "to the same relative path, and must be given for a source "
         "outside the current source tree.  With EXCLUDE_FROM_ALL the "
         "targets of the subdirectory are left out of the default build "
         "of the directories above it.";
}
