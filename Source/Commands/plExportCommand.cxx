/*
 * Handles both forms of export(): one writes an import file for targets of the current build tree,
 * the other records the current output directory in a per-user registry. InitialPass splits on the
 * first argument: PACKAGE is finished by HandlePackage, while other calls go through the argument
 * helper, whose member objects then hold the parsed values. The TARGETS form checks the file name
 * and the targets before it sets up the writer, so a bad argument ends the command before the
 * writer runs. Complaints of the writer collect in ExportErrorText, which decides the result
 * together with the writer's return value.
 */
#include "Commands/plExportCommand.h"

#include "Driver/plimo.h"
#include "Generators/plExportBuildFileGenerator.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"

#include <cstdlib>

namespace {

// The name becomes one directory below the registry, so the class has no slash, and the anchors
// make the whole name match: "My-Pkg_1.0" passes, "a/b" does not.
const char PackageNamePattern[] = "^[A-Za-z0-9_.-]+$";

// A type that is not listed here makes the whole export call fail, so a new exportable kind of
// target has to be added to this test.
bool IsExportable(plTarget::TargetType type)
{
  return type == plTarget::EXECUTABLE || type == plTarget::STATIC_LIBRARY ||
    type == plTarget::SHARED_LIBRARY || type == plTarget::MODULE_LIBRARY;
}

} // namespace

// The argument objects receive the address of Helper, and the optional ones that of ArgumentGroup
// as well. Members are initialised in the order the class declares them, so both must stay
// declared ahead of the arguments.
plExportCommand::plExportCommand()
  : Targets(&this->Helper, "TARGETS")
  , Append(&this->Helper, "APPEND", &this->ArgumentGroup)
  , Namespace(&this->Helper, "NAMESPACE", &this->ArgumentGroup)
  , Filename(&this->Helper, "FILE", &this->ArgumentGroup)
{
  // TARGETS has no predecessor, and the grouped options are accepted after it.
  this->Targets.Follows(nullptr);
  this->ArgumentGroup.Follows(&this->Targets);
}

bool plExportCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  // The shortest valid call is export(PACKAGE name), with two words. The test also guarantees
  // args[1] to HandlePackage.
  if (args.size() < 2) {
    this->SetError("called with too few arguments");
    return false;
  }
  if (args[0] == "PACKAGE") {
    return this->HandlePackage(args);
  }

  // Words the helper cannot place are collected here, so that a misspelt option fails the call.
  std::vector<std::string> unknownArgs;
  this->Helper.Parse(&args, &unknownArgs);
  if (!unknownArgs.empty()) {
    this->SetError("Unknown arguments.");
    return false;
  }
  if (!this->Targets.WasActivated()) {
    this->SetError("TARGETS option missing.");
    return false;
  }
  std::string file;
  if (!this->ComputeExportFile(file)) {
    return false;
  }

  plGlobalGenerator* gg =
    this->Makefile->GetLocalGenerator()->GetGlobalGenerator();
  // The lookup asks the global generator, not the makefile of this directory.
  std::vector<plTarget*> targets;
  for (std::string const& name : this->Targets.GetValues()) {
    plTarget* target = gg->FindTarget(nullptr, name.c_str());
    // An imported target is refused with the same message as an unknown name, since this project
    // builds neither.
    if (!target || target->IsImported()) {
      this->SetError("given target \"" + name +
                     "\" which is not built by this project.");
      return false;
    }
    if (!IsExportable(target->GetType())) {
      this->SetError("given target \"" + name +
                     "\" which is not an executable or library.");
      return false;
    }
    targets.push_back(target);
  }

  // The writer is given the addresses of targets and ExportErrorText, so both have to stay alive
  // until GenerateImportFile returns.
  plExportBuildFileGenerator writer;
  writer.SetExportFile(file.c_str());
  writer.SetNamespace(this->Namespace.GetValue().c_str());
  writer.SetAppendMode(this->Append.GetFlag());
  writer.SetExports(&targets);
  writer.SetErrorText(&this->ExportErrorText);
  std::vector<std::string> configurations;
  this->Makefile->GetConfigurations(configurations);
  // Without named configurations, one empty name stands in, so that the loop below still adds one
  // configuration to the writer.
  if (configurations.empty()) {
    configurations.push_back("");
  }
  for (std::string const& config : configurations) {
    writer.AddConfiguration(config.c_str());
  }
  // The general message is only for a writer that failed without saying why. A recorded complaint
  // takes precedence, and it fails the command even when the writer returned true.
  if (!writer.GenerateImportFile() && this->ExportErrorText.empty()) {
    this->SetError("could not write export file.");
    return false;
  }
  if (!this->ExportErrorText.empty()) {
    this->SetError(this->ExportErrorText);
    return false;
  }
  return true;
}

bool plExportCommand::ComputeExportFile(std::string& file)
{
  if (!this->Filename.WasActivated()) {
    this->SetError("FILE <filename> option missing.");
    return false;
  }
  std::string const& value = this->Filename.GetValue();
  // Only the last extension counts: "a.b.plimo" is accepted, "a.plimo.in" is not.
  if (plsys::SystemTools::GetFilenameLastExtension(value) != ".plimo") {
    this->SetError("FILE option given filename \"" + value +
                   "\" which does not have an extension of \".plimo\".\n");
    return false;
  }
  // A relative value goes below the current output directory: with /b as that directory,
  // "x/../t.plimo" becomes "/b/t.plimo".
  file = value;
  if (!plsys::SystemTools::FileIsFullPath(value.c_str())) {
    // Collapsed before the guard, so that ".." cannot climb past it.
    file = this->Makefile->GetCurrentOutputDirectory();
    file += "/" + value;
    file = plsys::SystemTools::CollapseFullPath(file.c_str());
  }
  if (!this->Makefile->CanIWriteThisFile(file.c_str())) {
    this->SetError("FILE option given filename \"" + value +
                   "\" which is in the source tree.\n");
    return false;
  }
  return true;
}

// Fails only for bad arguments. Trouble with the registry itself does not fail the call, because
// StorePackageRegistryDir returns nothing.
bool plExportCommand::HandlePackage(std::vector<std::string> const& args)
{
  if (args.size() > 2) {
    this->SetError("PACKAGE given unknown argumsnt: " + args[2]);
    return false;
  }
  std::string const& package = args[1];
  // The pattern would refuse an empty name too; this test gives it a clearer message.
  if (package.empty()) {
    this->SetError("PACKAGE must be given a package name.");
    return false;
  }
  plsys::RegularExpression packageExpr(PackageNamePattern);
  // Only dots would name the registry itself or its parent.
  if (!packageExpr.find(package.c_str()) ||
      package.find_first_not_of('.') == std::string::npos) {
    this->SetError("PACKAGE given invalid package name \"" + package +
                   "\".  Package names must match \"" +
                   PackageNamePattern + "\".");
    return false;
  }
  // The entry is named by the MD5 of the directory, so several build trees of one package keep
  // separate entries, and running again in the same tree leads to the same entry.
  const char* outDir = this->Makefile->GetCurrentOutputDirectory();
  std::string hash = plSystemTools::ComputeStringMD5(outDir);
  this->StorePackageRegistryDir(package, outDir, hash.c_str());
  return true;
}

// Writes one small file that holds the directory, for example $HOME/.plimo/packages/Foo/<hash> for
// package Foo. Without HOME nothing is recorded, and an entry that cannot be created gives only a
// warning.
void plExportCommand::StorePackageRegistryDir(std::string const& package,
                                              const char* content,
                                              const char* hash)
{
  const char* home = getenv("HOME");
  if (!home) {
    return;
  }
  std::string dir = home;
  plsys::SystemTools::ConvertToUnixSlashes(dir);
  dir += "/.plimo/packages/";
  dir += package;
  plsys::SystemTools::MakeDirectory(dir.c_str());
  std::string entry = dir + "/" + hash;
  // The name is derived from the content, so an existing entry is taken to hold this directory
  // already and is not rewritten.
  if (plsys::SystemTools::FileExists(entry.c_str())) {
    return;
  }
  plGeneratedFileStream stream(entry.c_str(), true);
  if (stream) {
    stream << content << "\n";
  } else {
    std::string message = "Cannot create package registry file:\n  ";
    message += entry + "\n" + plsys::SystemTools::GetLastSystemError() + "\n";
    this->Makefile->IssueMessage(plimo::WARNING, message);
  }
}

const char* plExportCommand::GetFullDocumentation()
{
  return "  export(TARGETS [target1 [target2 [...]]] "
         "[NAMESPACE <namespace>]\n"
         "         [APPEND] FILE <filename>)\n"
         "Create a file <filename> that may be included by outside projects "
         "to import targets from the current project's build tree.  This is "
         "useful during cross-compiling to build utility executables that can "
         "run on the host platform in one project and then import them into "
         "another project being compiled for the target platform.  If the "
         "NAMESPACE option is given the <namespace> string will be prepended "
         "to all target names written to the file.  If the APPEND option is "
         "given the generated code will be appended to the file instead of "
         "overwriting it.  If a library target is included in the export but "
         "a target to which it links is not included the behavior is "
         "unspecified.\n"
         "The file created by this command is specific to the build tree and "
         "should never be installed.  See the install(EXPORT) command to "
         "export targets from an installation tree.\n"
         "  export(PACKAGE <name>)\n"
         "Store the current build directory in the user package registry for "
         "package <name>.  The find_package command may consider the "
         "directory while searching for package <name>.  This helps "
         "dependent projects find and use a package from the current "
         "project's build tree without help from the user.  Note that the "
         "entry in the package registry that this command creates works only "
         "in conjunction with a package configuration file "
         "(<name>Config.plimo) that works with the build tree.";
}
