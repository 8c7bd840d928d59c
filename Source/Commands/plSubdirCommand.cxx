/*
 * Adds each named directory to the build through the makefile, pairing a source path with a build
 * path. The arguments are read once from left to right, so the two keywords act as switches for
 * the names that follow them. A name that fails is reported and skipped, and the loop goes on with
 * the next.
 */
#include "Commands/plSubdirCommand.h"

#include "ostra/SystemTools.h"
#include "Language/plMakefile.h"

bool plSubdirCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  bool result = true;
  bool excludeFromAll = false;
  bool preorder = false;
  std::string const srcDir = this->Makefile->GetCurrentDirectory();
  std::string const binDir = this->Makefile->GetCurrentOutputDirectory();
  for (std::string const& name : args) {
    // The flag is never reset: in subdirs(a EXCLUDE_FROM_ALL b c), a is added normally while b and
    // c are both excluded.
    if (name == "EXCLUDE_FROM_ALL") {
      excludeFromAll = true;
      continue;
    }
    if (name == "PREORDER") {
      preorder = true;
      continue;
    }
    std::string srcPath = srcDir + "/" + name;
    std::string binPath;
    if (plsys::SystemTools::FileIsDirectory(srcPath.c_str())) {
      binPath = binDir + "/" + name;
    } else if (plsys::SystemTools::FileIsDirectory(name.c_str())) {
      // Old list files name directories outside the tree, also relative to
      // the working directory of the process; the build directory takes
      // the last component of the name.
      srcPath = name;
      // With the whole name, an outside path such as /opt/extra/foo would be nested under binDir;
      // this gives binDir/foo.
      binPath = binDir + "/" + plsys::SystemTools::GetFilenameName(name);
    } else {
      this->SetError("Incorrect SUBDIRS command. Directory: " + name +
                     " does not exists.");
      result = false;
      continue;
    }
    std::string msg;
    // A refused build directory costs only this name; msg carries the reason.
    if (!this->Makefile->EnforceRuleDirectory(binPath, msg)) {
      this->SetError(msg);
      result = false;
      continue;
    }
    this->Makefile->AddSubDirectory(srcPath.c_str(), binPath.c_str(),
                                    excludeFromAll, preorder, false);
  }
  return result;
}

const char* plSubdirCommand::GetFullDocumentation()
{
  return "  subdirs(dir1 dir2 ...[EXCLUDE_FROM_ALL exclude_dir1 "
         "exclude_dir2 ...] [PREORDER] )\n"
         "Adds directories to the build; they are configured after the "
         "calling list file has been read, in the order given.  The "
         "directories after EXCLUDE_FROM_ALL are left out of the default "
         "build.  New projects use add_subdirectory() instead.";
}
