/*
 * Marks existing targets for installation instead of creating a generator of its own. Everything
 * happens in the initial pass: after the shared StartCall check, one walk over the words stores
 * the destination and the current runtime directory on each target.
 */
#include "Commands/plInstallTargetsCommand.h"

#include "Commands/plInstallFilesCommand.h"
#include "Generators/plGlobalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"

bool plInstallTargetsCommand::InitialPass(
  std::vector<std::string> const& args, plExecutionStatus&)
{
  plGlobalGenerator* gg = plInstallFilesCommand::StartCall(*this, args);
  if (!gg) {
    return false;
  }

  // The first word is always the destination.
  std::string runtimeDir = "/bin";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "RUNTIME_DIRECTORY") {
      if (++i >= args.size()) {
        this->SetError(
          "called with RUNTIME_DIRECTORY but no actual directory");
        return false;
      }
      // Applies to the targets after it only. In install_targets(/lib a RUNTIME_DIRECTORY /dlls
      // b), a keeps "/bin" and b gets "/dlls".
      runtimeDir = args[i];
      continue;
    }
    // The lookup happens now, so the target must already be known to the makefile when the command
    // runs.
    plTarget* target = this->Makefile->FindTarget(args[i].c_str());
    if (!target) {
      this->SetError("Cannot find target: \"" + args[i] + "\" to install.");
      return false;
    }
    // The destination is stored as written, without going through RelativeDestination.
    target->SetInstallPath(args[0].c_str());
    target->SetRuntimeInstallPath(runtimeDir.c_str());
    target->SetHaveInstallRule(true);
  }
  gg->AddInstallComponent("Unspecified");
  return true;
}

const char* plInstallTargetsCommand::GetFullDocumentation()
{
  return "This command has been superceded by the install command.  It is "
         "provided for compatibility with older Plimo code.\n"
         "  install_targets(<dir> [RUNTIME_DIRECTORY dir] target target)\n"
         "Creates rules that install the listed targets of the current "
         "directory into <dir>, relative to the installation prefix held in "
         "PLIMO_INSTALL_PREFIX.  On platforms whose shared libraries are "
         "DLLs, RUNTIME_DIRECTORY names the directory that receives the "
         "runtime files.";
}
