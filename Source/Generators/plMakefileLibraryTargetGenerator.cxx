/*
 * Writes the build rules of a static, shared or module library, including a framework on Apple
 * platforms. WriteRuleFiles picks a writer by target type; that writer settles the link rule
 * variable and the extra flags, and WriteLibraryRules does the rest for all of them. There the
 * commands are gathered in the order the build runs them and end up in one rule for the real file.
 * Framework paths come from the constructor, and CleanFiles is filled by the library rules before
 * the clean rules are written.
 */
#include "Generators/plMakefileLibraryTargetGenerator.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

plMakefileLibraryTargetGenerator::plMakefileLibraryTargetGenerator(
  plTarget* target)
  : plMakefileTargetGenerator(target)
{
  this->CustomCommandMode = DriveFromDepend;
  this->Target->GetLibraryNames(this->NameOut, this->NameSO, this->NameReal,
                                this->NameImport, this->NamePDB,
                                this->ConfigName.c_str());
  if (this->Target->IsFrameworkOnApple()) {
    // For directory /b, name foo and version A the folder is /b/foo.framework/Versions/A/. The
    // version is kept because CreateFramework makes the version folder and the Current link from
    // it.
    this->FrameworkVersion = this->Target->GetFrameworkVersion();
    this->BundleContentDirectory =
      this->Target->GetDirectory(this->ConfigName.c_str());
    this->BundleContentDirectory += "/";
    this->BundleContentDirectory += this->NameOut;
    this->BundleContentDirectory += ".framework/Versions/";
    this->BundleContentDirectory += this->FrameworkVersion;
    this->BundleContentDirectory += "/";
  }
}

void plMakefileLibraryTargetGenerator::WriteRuleFiles()
{
  this->CreateRuleFile();
  this->WriteCommonCodeRules();
  this->WriteTargetBuildRules();
  this->WriteTargetLanguageFlags();
  bool relink =
    this->Target->NeedRelinkBeforeInstall(this->ConfigName.c_str());
  switch (this->Target->GetType()) {
    case plTarget::STATIC_LIBRARY:
      this->WriteStaticLibraryRules();
      break;
    case plTarget::SHARED_LIBRARY:
      this->WriteSharedLibraryRules(false);
      if (relink) {
        this->WriteSharedLibraryRules(true);
      }
      break;
    case plTarget::MODULE_LIBRARY:
      this->WriteModuleLibraryRules(false);
      if (relink) {
        this->WriteModuleLibraryRules(true);
      }
      break;
    default:
      // An unknown type is reported, but the remaining rules are still written and the streams
      // closed.
      plSystemTools::Error("Unknown Library Type");
      break;
  }
  this->WriteTargetRequiresRules();
  this->WriteTargetCleanRules();
  this->WriteTargetDependRules();
  this->CloseFileStreams();
}

void plMakefileLibraryTargetGenerator::WriteStaticLibraryRules()
{
  // With no link language the name comes out as PLIMO__CREATE_STATIC_LIBRARY, but
  // WriteLibraryRules then reports the error and returns before it reads that variable.
  std::string linkRuleVar =
    "PLIMO_" + this->LinkLanguage() + "_CREATE_STATIC_LIBRARY";
  if (this->GetFeatureAsBool("INTERPROCEDURAL_OPTIMIZATION")) {
    std::string linkRuleVarIPO = linkRuleVar + "_IPO";
    // The _IPO rule replaces the ordinary one only if it is defined. For C without
    // PLIMO_C_CREATE_STATIC_LIBRARY_IPO the plain rule stays, although the feature is on.
    if (this->Makefile->GetDefinition(linkRuleVarIPO.c_str())) {
      linkRuleVar = linkRuleVarIPO;
    }
  }
  std::string extraFlags;
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  lg->AppendFlags(extraFlags,
                  this->Target->GetProperty("STATIC_LIBRARY_FLAGS"));
  std::string configProp = "STATIC_LIBRARY_FLAGS_" +
    plsys::SystemTools::UpperCase(this->ConfigName);
  lg->AppendFlags(extraFlags, this->Target->GetProperty(configProp.c_str()));
  this->WriteLibraryRules(linkRuleVar, extraFlags, false);
}

std::string plMakefileLibraryTargetGenerator::LinkFlagsWith(
  const char* linkerFlagsVar)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::string extraFlags;
  // The target's flags come first here and those of the given variable last, the reverse of the
  // executable generator. Changing the order can change which of two conflicting flags takes
  // effect.
  lg->AppendFlags(extraFlags, this->Target->GetProperty("LINK_FLAGS"));
  std::string configProp =
    "LINK_FLAGS_" + plsys::SystemTools::UpperCase(this->ConfigName);
  lg->AppendFlags(extraFlags, this->Target->GetProperty(configProp.c_str()));
  lg->AddConfigVariableFlags(extraFlags, linkerFlagsVar,
                             this->ConfigName.c_str());
  return extraFlags;
}

void plMakefileLibraryTargetGenerator::WriteSharedLibraryRules(bool relink)
{
  if (this->Target->IsFrameworkOnApple()) {
    this->WriteFrameworkRules(relink);
    return;
  }
  std::string linkRuleVar =
    "PLIMO_" + this->LinkLanguage() + "_CREATE_SHARED_LIBRARY";
  std::string extraFlags = this->LinkFlagsWith("PLIMO_SHARED_LINKER_FLAGS");
  this->AddModuleDefinitionFlag(extraFlags);
  this->WriteLibraryRules(linkRuleVar, extraFlags, relink);
}

void plMakefileLibraryTargetGenerator::WriteModuleLibraryRules(bool relink)
{
  std::string linkRuleVar =
    "PLIMO_" + this->LinkLanguage() + "_CREATE_SHARED_MODULE";
  std::string extraFlags = this->LinkFlagsWith("PLIMO_MODULE_LINKER_FLAGS");
  this->AddModuleDefinitionFlag(extraFlags);
  this->WriteLibraryRules(linkRuleVar, extraFlags, relink);
}

void plMakefileLibraryTargetGenerator::WriteFrameworkRules(bool relink)
{
  std::string linkRuleVar =
    "PLIMO_" + this->LinkLanguage() + "_CREATE_MACOSX_FRAMEWORK";
  std::string extraFlags =
    this->LinkFlagsWith("PLIMO_MACOSX_FRAMEWORK_LINKER_FLAGS");
  this->WriteLibraryRules(linkRuleVar, extraFlags, relink);
}

void plMakefileLibraryTargetGenerator::WriteLibraryRules(
  std::string const& linkRuleVar, std::string const& extraFlags, bool relink)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  const char* config = this->ConfigName.c_str();
  plTarget::TargetType type = this->Target->GetType();
  std::vector<std::string> commands;
  std::vector<std::string> depends;
  this->AppendLinkDepends(depends);

  std::string linkLanguage = this->LinkLanguage();
  // Tested before this method makes a folder or writes a rule, so a target without a link language
  // gets only the error from it.
  if (linkLanguage.empty()) {
    this->ReportNoLinkLanguage();
    return;
  }

  std::string linkFlags;
  lg->AppendFlags(linkFlags, extraFlags.c_str());
  if (type == plTarget::SHARED_LIBRARY || type == plTarget::MODULE_LIBRARY) {
    this->AppendOSXVerFlag(linkFlags, linkLanguage, "COMPATIBILITY", true);
    this->AppendOSXVerFlag(linkFlags, linkLanguage, "CURRENT", false);
  }

  std::string targetName;
  std::string targetNameSO;
  std::string targetNameReal;
  std::string targetNameImport;
  std::string targetNamePDB;
  this->Target->GetLibraryNames(targetName, targetNameSO, targetNameReal,
                                targetNameImport, targetNamePDB, config);

  std::string outpath;
  std::string outpathImp;
  if (this->Target->IsFrameworkOnApple()) {
    outpath = this->BundleContentDirectory;
    this->CreateFramework(targetName);
  } else {
    // The names are appended to outpath without a separator, so each branch has to leave a
    // trailing slash, and RelinkDirectory must return one.
    if (relink) {
      outpath = this->RelinkDirectory();
    } else {
      outpath = this->Target->GetDirectory(config);
      plsys::SystemTools::MakeDirectory(outpath.c_str());
      outpath += "/";
    }
    outpathImp = this->ImportLibraryDirectory(relink, targetNameImport);
  }

  LinkNames names;
  names.Full = outpath + targetName;
  names.PDB = outpath + targetNamePDB;
  names.SO = outpath + targetNameSO;
  names.Real = outpath + targetNameReal;
  names.Import = outpathImp + targetNameImport;
  this->ConvertLinkNames(names);

  if (!this->SuppressRuleMessages) {
    const char* middle = type == plTarget::STATIC_LIBRARY
      ? " static library "
      : type == plTarget::SHARED_LIBRARY ? " shared library "
                                         : " shared module ";
    lg->AppendEcho(commands, "Linking " + linkLanguage + middle + names.FullOut,
                   plLocalUnixMakefileGenerator3::EchoLink);
  }

  std::vector<std::string> libCleanFiles;
  // Each file is listed once. With libfoo.so, libfoo.so.1 and libfoo.so.1.2 as plain, SO and real
  // names all three go in; when they are equal, just one does.
  libCleanFiles.push_back(this->CurrentBinaryRelative(names.Full));
  if (targetNameReal != targetName) {
    libCleanFiles.push_back(this->CurrentBinaryRelative(names.Real));
  }
  if (targetNameSO != targetName && targetNameSO != targetNameReal) {
    libCleanFiles.push_back(this->CurrentBinaryRelative(names.SO));
  }
  if (!targetNameImport.empty()) {
    libCleanFiles.push_back(this->CurrentBinaryRelative(names.Import));
  }
  // Kept out of libCleanFiles, so the removal step of a static library below does not name it.
  this->CleanFiles.push_back(this->CurrentBinaryRelative(names.PDB));

  // An archive is rebuilt from nothing, never updated in place.
  if (type == plTarget::STATIC_LIBRARY) {
    // The paths to remove are relative, so CreateCDCommand ties the removal to the start output
    // directory. It has to stand ahead of the link commands, or it would delete the new archive.
    std::vector<std::string> cleanCommands;
    lg->AppendCleanCommand(cleanCommands, libCleanFiles, *this->Target,
                           "target");
    lg->CreateCDCommand(cleanCommands,
                        this->Makefile->GetStartOutputDirectory(),
                        plLocalGenerator::RootBinaryTop);
    commands.insert(commands.end(), cleanCommands.begin(),
                    cleanCommands.end());
  }
  if (!relink) {
    this->AppendPreLinkCommands(commands);
  }

  LinkRuleValues values;
  values.LinkLanguage = linkLanguage;
  values.LinkFlags = linkFlags;
  values.Relink = relink;
  std::string langFlags;
  this->AddFeatureFlags(langFlags, linkLanguage.c_str());
  lg->AddArchitectureFlags(langFlags, this->Target, linkLanguage.c_str(),
                           config);
  // Shared libraries and modules each have their own list of flags to drop; for an archive the
  // null suffix skips the step. The removal edits langFlags in place and so must come before
  // values.Flags takes it.
  const char* forbiddenSuffix = type == plTarget::SHARED_LIBRARY
    ? "_CREATE_SHARED_LIBRARY_FORBIDDEN_FLAGS"
    : type == plTarget::MODULE_LIBRARY ? "_CREATE_SHARED_MODULE_FORBIDDEN_FLAGS"
                                       : nullptr;
  if (forbiddenSuffix) {
    this->RemoveForbiddenFlags(forbiddenSuffix, linkLanguage.c_str(),
                               langFlags);
  }
  values.Flags = langFlags;
  // A word of the link command, as the other names are.
  values.SOName = lg->Convert(targetNameSO.c_str(), plLocalGenerator::RootNone,
                              plLocalGenerator::FormatShell);
  // Modules and archives leave the install name fields alone. UseInstallNameDir is set even when
  // the directory is empty, so one field does not imply the other.
  if (type == plTarget::SHARED_LIBRARY) {
    values.UseInstallNameDir = true;
    std::string install_name_dir =
      this->Target->GetInstallNameDirForBuildTree(config);
    if (!install_name_dir.empty()) {
      values.InstallNameDir = lg->Convert(install_name_dir.c_str(),
                                          plLocalGenerator::RootNone,
                                          plLocalGenerator::FormatShell);
    }
  }

  std::vector<std::string> linkRules;
  // If GetArchiveRules sets Use, linkRules stays empty and the archive rules are expanded instead.
  // Otherwise, and for the other library types, the definition of linkRuleVar is required.
  ArchiveRules archive;
  if (type == plTarget::STATIC_LIBRARY) {
    this->GetArchiveRules(linkLanguage, linkRuleVar, archive);
  }
  if (!archive.Use) {
    plSystemTools::ExpandListArgument(
      this->Makefile->GetRequiredDefinition(linkRuleVar.c_str()), linkRules);
  }
  std::vector<std::string> linkCommands;
  this->ExpandLinkRules(linkRules, names, values,
                        archive.Use ? &archive : nullptr, depends,
                        linkCommands);
  this->AppendLinkScript(relink, linkCommands, commands, depends);

  // For the versioned names above the command reads plimo_symlink_library libfoo.so.1.2
  // libfoo.so.1 libfoo.so. It follows the link commands because the real file has to exist first.
  if (names.FullOut != names.RealOut) {
    std::vector<std::string> symlink(
      1, "$(PLIMO_COMMAND) -E plimo_symlink_library " + names.RealOut + " " +
        names.SOOut + " " + names.FullOut);
    lg->CreateCDCommand(symlink, this->Makefile->GetStartOutputDirectory(),
                        plLocalGenerator::RootBinaryTop);
    commands.insert(commands.end(), symlink.begin(), symlink.end());
  }
  // Post-build commands come after the symlinks so that they can use each of the names. A relink
  // runs neither these nor the pre-link commands.
  if (!relink) {
    lg->AppendCustomCommands(commands, this->Target->GetPostBuildCommands(),
                             this->Target);
  }

  lg->WriteMakeRuleOneLine(*this->RuleFileStream, names.Real, depends,
                           commands, false);
  // The rule above names only the real file; the other names are tied to it as extra outputs. The
  // second test leaves out a plain name equal to the SO name, which would otherwise be declared
  // twice.
  if (targetNameSO != targetNameReal) {
    this->GenerateExtraOutput(names.SO.c_str(), names.Real.c_str());
  }
  if (targetName != targetNameSO && targetName != targetNameReal) {
    this->GenerateExtraOutput(names.Full.c_str(), names.Real.c_str());
  }
  this->WriteTargetDriverRule(names.Full.c_str(), relink);
  this->CleanFiles.insert(this->CleanFiles.end(), libCleanFiles.begin(),
                          libCleanFiles.end());
}

void plMakefileLibraryTargetGenerator::AppendOSXVerFlag(
  std::string& flags, std::string const& lang, const char* kind, bool so)
{
  std::string fvar = "PLIMO_" + lang + "_OSX_" + kind + "_VERSION_FLAG";
  const char* flag = this->Makefile->GetDefinition(fvar.c_str());
  if (!flag) {
    return;
  }
  int major = 0;
  int minor = 0;
  int patch = 0;
  this->Target->GetTargetVersion(so, major, minor, patch);
  if (major > 0 || minor > 0 || patch > 0) {
    std::string vflag = flag;
    vflag += std::to_string(major) + "." + std::to_string(minor) + "." +
      std::to_string(patch);
    this->LocalGenerator->AppendFlags(flags, vflag.c_str());
  }
}

// Lays out the framework while the makefiles are generated, so on a first run the link named after
// the library points at a file that the build has yet to make.
void plMakefileLibraryTargetGenerator::CreateFramework(
  std::string const& targetName)
{
  // Info.plist goes into Resources, so that folder always gets its link below. Headers and
  // PrivateHeaders are linked only if they were put in BundleContentFolders earlier.
  this->BundleContentFolders.insert("Resources");
  std::string plist = this->BundleContentDirectory + "Resources/Info.plist";
  this->LocalGenerator->GenerateFrameworkInfoPList(
    this->Target, targetName.c_str(), plist.c_str());

  std::string top = this->Target->GetDirectory(this->ConfigName.c_str());
  top += "/";
  top += targetName;
  top += ".framework/";
  std::string versions = top + "Versions";
  plsys::SystemTools::MakeDirectory(versions.c_str());
  plsys::SystemTools::MakeDirectory(
    (versions + "/" + this->FrameworkVersion).c_str());

  // The link targets are relative: for version A and name foo, Current holds A and foo holds
  // Versions/Current/foo. The framework can thus be moved as a whole, and the outer links follow
  // Current.
  this->CreateFrameworkLink(this->FrameworkVersion, versions + "/Current");
  this->CreateFrameworkLink("Versions/Current/" + targetName,
                            top + targetName);
  for (const char* folder : { "Resources", "Headers", "PrivateHeaders" }) {
    if (this->BundleContentFolders.count(folder)) {
      this->CreateFrameworkLink(std::string("Versions/Current/") + folder,
                                top + folder);
    }
  }
}

void plMakefileLibraryTargetGenerator::CreateFrameworkLink(
  std::string const& oldName, std::string const& newName)
{
  // A symbolic link cannot be created over an existing name, so one left by an earlier run goes
  // first. This also lets Current follow a changed version.
  plsys::SystemTools::RemoveFile(newName.c_str());
  plsys::SystemTools::CreateSymlink(oldName.c_str(), newName.c_str());
  this->Makefile->AddPlimoOutputFile(newName.c_str());
}
