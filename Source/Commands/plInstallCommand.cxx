/*
 * Turns install calls into generator objects that are handed to the makefile. InitialPass looks up
 * the first argument in the mode table and calls the handler through its member pointer, passing
 * the whole argument list because a handler may serve two modes. The files and export handlers
 * declare their keywords on a shared parser, then call ParseModeArguments and
 * FinalizeWithDestination before they create a generator. The script handler scans its words by
 * hand, since SCRIPT and CODE may be repeated in one call.
 */
#include "Commands/plInstallCommand.h"

#include "Commands/plInstallCommandArguments.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plInstallExportGenerator.h"
#include "Generators/plInstallFilesGenerator.h"
#include "Generators/plInstallScriptGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "ostra/SystemTools.h"

// ORDER INSTALL MODES: compared in this order, exactly.
const plInstallCommand::ModeTable::Row plInstallCommand::Modes[] = {
  { "SCRIPT", &plInstallCommand::HandleScriptMode },
  { "CODE", &plInstallCommand::HandleScriptMode },
  { "TARGETS", &plInstallCommand::HandleTargetsMode },
  { "FILES", &plInstallCommand::HandleFilesMode },
  { "PROGRAMS", &plInstallCommand::HandleFilesMode },
  { "DIRECTORY", &plInstallCommand::HandleDirectoryMode },
  { "EXPORT", &plInstallCommand::HandleExportMode },
};

bool plInstallCommand::InitialPass(std::vector<std::string> const& args,
                                   plExecutionStatus&)
{
  // A call built from an empty variable installs nothing.
  if (args.empty()) {
    return true;
  }
  // This runs before the mode is known, so a call that fails later has still enabled the install
  // target.
  this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
    ->EnableInstallTarget();
  for (ModeTable::Row const& mode : Modes) {
    if (args[0] == mode.Name) {
      return (this->*mode.Run)(args);
    }
  }
  this->SetError("called with unknown mode " + args[0]);
  return false;
}

bool plInstallCommand::HandleScriptMode(std::vector<std::string> const& args)
{
  // One component applies to every rule of the call, also to those before
  // the COMPONENT keyword.
  std::string component = "Unspecified";
  int componentCount = 0;
  // The bound makes COMPONENT count only when a word follows it, which keeps args[++i] in range.
  // In SCRIPT a COMPONENT dev CODE x the match is at i = 2, and both rules get dev.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "COMPONENT") {
      ++componentCount;
      component = args[++i];
    }
  }
  if (componentCount > 1) {
    this->SetError("given more than one COMPONENT for the SCRIPT or CODE "
                   "signature of the INSTALL command. Use multiple INSTALL "
                   "commands with one COMPONENT each.");
    return false;
  }

  bool doingScript = false;
  bool doingCode = false;
  // At most one flag is set at a time and tells what the next plain word means. A value clears its
  // flag, so a word met with no flag set, such as the component name, creates no rule.
  for (std::string const& arg : args) {
    if (arg == "SCRIPT") {
      doingScript = true;
      doingCode = false;
    } else if (arg == "CODE") {
      doingScript = false;
      doingCode = true;
    } else if (arg == "COMPONENT") {
      doingScript = false;
      doingCode = false;
    } else if (doingScript) {
      doingScript = false;
      std::string script = arg;
      if (!plsys::SystemTools::FileIsFullPath(script.c_str())) {
        script = this->Makefile->GetCurrentDirectory();
        script += "/";
        script += arg;
      }
      // The call fails at once here, but rules made from earlier words of the same call have
      // already been added.
      if (plsys::SystemTools::FileIsDirectory(script.c_str())) {
        this->SetError("given a directory as value of SCRIPT argument.");
        return false;
      }
      this->Makefile->AddInstallGenerator(
        new plInstallScriptGenerator(script.c_str(), false,
                                     component.c_str()));
    } else if (doingCode) {
      // The text after CODE is the script itself and is passed on unchanged; the true argument
      // below tells it from a path.
      doingCode = false;
      this->Makefile->AddInstallGenerator(
        new plInstallScriptGenerator(arg.c_str(), true, component.c_str()));
    }
  }
  // A flag still set after the loop means that its keyword was the last word of the call.
  if (doingScript) {
    this->SetError("given no value for SCRIPT argument.");
    return false;
  }
  if (doingCode) {
    this->SetError("given no value for CODE argument.");
    return false;
  }
  this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
    ->AddInstallComponent(component.c_str());
  return true;
}

bool plInstallCommand::ParseModeArguments(
  plInstallCommandArguments& ica, plCommandArgument& modeKeyword,
  std::vector<std::string> const& args)
{
  // The order must be set before Parse runs: the mode keyword follows no other argument, and the
  // shared options follow the mode keyword.
  modeKeyword.Follows(nullptr);
  ica.ArgumentGroup.Follows(&modeKeyword);
  std::vector<std::string> unknownArgs;
  ica.Parse(&args, &unknownArgs);
  // Only the first unknown word is named in the error, even if there are several.
  if (!unknownArgs.empty()) {
    this->SetError(args[0] + " given unknown argument \"" + unknownArgs[0] +
                   "\".");
    return false;
  }
  return true;
}

// This step is separate from parsing so that a handler can return early, as HandleFilesMode does
// for an empty list, before a DESTINATION is demanded.
bool plInstallCommand::FinalizeWithDestination(plInstallCommandArguments& ica,
                                               std::string const& mode)
{
  if (!ica.Finalize()) {
    return false;
  }
  if (ica.GetDestination().empty()) {
    this->SetError(mode + " given no DESTINATION!");
    return false;
  }
  return true;
}

bool plInstallCommand::HandleFilesMode(std::vector<std::string> const& args)
{
  // FILES and PROGRAMS differ only in this flag, which picks the keyword to parse and is handed to
  // the generator.
  bool programs = args[0] == "PROGRAMS";
  plInstallCommandArguments ica;
  plCAStringVector files(&ica.Parser, programs ? "PROGRAMS" : "FILES");
  if (!this->ParseModeArguments(ica, files, args)) {
    return false;
  }

  std::vector<std::string> const& filesVector = files.GetValues();
  // A list that came out empty, for example from an empty variable, is a success that adds no
  // rule.
  if (filesVector.empty()) {
    return true;
  }
  // One new name cannot serve several files, so RENAME is accepted with a single file only.
  if (!ica.GetRename().empty() && filesVector.size() > 1) {
    this->SetError(args[0] +
                   " given RENAME option with more than one file.");
    return false;
  }
  std::vector<std::string> absFiles;
  // The paths are checked first, so a directory in the list is reported before a missing
  // DESTINATION.
  if (!this->MakeFilesFullPath(args[0].c_str(), filesVector, absFiles) ||
      !this->FinalizeWithDestination(ica, args[0])) {
    return false;
  }
  this->Makefile->AddInstallGenerator(
    CreateInstallFilesGenerator(absFiles, ica, programs));
  this->Makefile->GetLocalGenerator()->GetGlobalGenerator()
    ->AddInstallComponent(ica.GetComponent().c_str());
  return true;
}

bool plInstallCommand::HandleExportMode(std::vector<std::string> const& args)
{
  // The group is declared first because the arguments below are given its parser; being destroyed
  // in reverse order, they are gone before it.
  plInstallCommandArguments ica;
  plCAString exp(&ica.Parser, "EXPORT");
  // NAMESPACE and FILE join the argument group, so the order set in ParseModeArguments covers them
  // too.
  plCAString name_space(&ica.Parser, "NAMESPACE", &ica.ArgumentGroup);
  plCAString filename(&ica.Parser, "FILE", &ica.ArgumentGroup);
  if (!this->ParseModeArguments(ica, exp, args) ||
      !this->FinalizeWithDestination(ica, args[0])) {
    return false;
  }

  std::string fname = filename.GetValue();
  // A separator or colon would make the name a path: sub/a.plimo is refused here, while a.plimo
  // passes.
  if (fname.find_first_of(":/\\") != std::string::npos) {
    this->SetError(args[0] + " given invalid export file name \"" + fname +
                   "\".  The FILE argument may not contain a path.  "
                   "Specify the path in the DESTINATION argument.");
    return false;
  }
  if (!fname.empty() &&
      plsys::SystemTools::GetFilenameLastExtension(fname) != ".plimo") {
    this->SetError(args[0] + " given invalid export file name \"" + fname +
                   "\".  The FILE argument must specify a name ending in "
                   "\".plimo\".");
    return false;
  }
  // Without FILE the name comes from the export, so mylib gives mylib.plimo. An export name may
  // hold characters that the check above refuses in FILE, hence the second test.
  if (fname.empty()) {
    fname = exp.GetValue() + ".plimo";
    if (fname.find_first_of(":/\\") != std::string::npos) {
      this->SetError(args[0] + " given export name \"" + exp.GetValue() +
                     "\".  This name cannot be safely converted to a file "
                     "name.  Specify a different export name or use the "
                     "FILE option to set a file name explicitly.");
      return false;
    }
  }

  // The set is looked up at generate time: later calls may still fill it.
  this->Makefile->AddInstallGenerator(new plInstallExportGenerator(
    exp.GetValue().c_str(), ica.GetDestination().c_str(),
    ica.GetPermissions().c_str(), ica.GetConfigurations(),
    ica.GetComponent().c_str(), fname.c_str(), name_space.GetValue().c_str(),
    this->Makefile));
  return true;
}

bool plInstallCommand::MakeFilesFullPath(
  const char* modeName, std::vector<std::string> const& relFiles,
  std::vector<std::string>& absFiles)
{
  // Results are appended in the order given. After a failure absFiles holds the names before the
  // bad one, so a caller must not use it then.
  for (std::string const& name : relFiles) {
    std::string file = name;
    if (!plsys::SystemTools::FileIsFullPath(file.c_str())) {
      file = this->Makefile->GetCurrentDirectory();
      file += "/";
      file += name;
    }
    // Only directories are refused; whether the file exists is not tested here.
    if (plsys::SystemTools::FileIsDirectory(file.c_str())) {
      std::string e = modeName;
      e += " given directory \"" + name + "\" to install.";
      this->SetError(e);
      return false;
    }
    absFiles.push_back(file);
  }
  return true;
}

// Returns true when the old behaviour applies. The failure flag is set for the required states and
// is not cleared otherwise, so the caller must initialise it and check it after a false result,
// which by itself selects the new behaviour.
bool plInstallCommand::CheckPLP0006(bool& failure)
{
  switch (this->Makefile->GetPolicyStatus(plPolicies::PLP0006)) {
    case plPolicies::WARN:
      // An unset policy warns and then acts like OLD.
      this->Makefile->IssueMessage(
        plimo::AUTHOR_WARNING,
        this->Makefile->GetPolicies()->GetPolicyWarning(plPolicies::PLP0006));
      return true;
    case plPolicies::OLD:
      return true;
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS:
      failure = true;
      this->Makefile->IssueMessage(
        plimo::FATAL_ERROR,
        this->Makefile->GetPolicies()->GetRequiredPolicyError(
          plPolicies::PLP0006));
      return false;
    default:
      return false;
  }
}

// Carries the parsed options over to the generator's constructor. HandleFilesMode calls it only
// after finalizing the group, when a destination is known to be present.
plInstallFilesGenerator* plInstallCommand::CreateInstallFilesGenerator(
  std::vector<std::string> const& absFiles,
  plInstallCommandArguments const& args, bool programs)
{
  return new plInstallFilesGenerator(
    absFiles, args.GetDestination().c_str(), programs,
    args.GetPermissions().c_str(), args.GetConfigurations(),
    args.GetComponent().c_str(), args.GetRename().c_str(),
    args.GetOptional());
}
