/*
 * Writes the build rules that link one executable and, when the target needs it, a second set that
 * relinks it before installing. WriteRuleFiles fixes the sequence. WriteExecutableRule collects
 * commands and dependencies in two lists that its steps extend, then writes them as one rule for
 * the real file, on which a differing plain name depends. The rule stream and CleanFiles are
 * shared with the base class, so the order of the calls matters.
 */
#include "Generators/plMakefileExecutableTargetGenerator.h"

#include "Generators/plLocalUnixMakefileGenerator3.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

plMakefileExecutableTargetGenerator::plMakefileExecutableTargetGenerator(
  plTarget* target)
  : plMakefileTargetGenerator(target)
{
  this->CustomCommandMode = DriveFromDepend;
  this->Target->GetExecutableNames(this->NameOut, this->NameReal,
                                   this->NameImport, this->NamePDB,
                                   this->ConfigName.c_str());
  // With directory /b and name app this gives /b/app.app/Contents/. CreateAppBundle appends to it
  // directly and relies on the trailing slash.
  if (this->Target->IsAppBundleOnApple()) {
    this->BundleContentDirectory =
      this->Target->GetDirectory(this->ConfigName.c_str());
    this->BundleContentDirectory += "/";
    this->BundleContentDirectory += this->NameOut;
    this->BundleContentDirectory += ".app/Contents/";
  }
}

void plMakefileExecutableTargetGenerator::WriteRuleFiles()
{
  this->CreateRuleFile();
  this->WriteCommonCodeRules();
  this->WriteTargetBuildRules();
  this->WriteTargetLanguageFlags();
  // The link rules come before the clean rules because they add their outputs to CleanFiles; a
  // relink adds its own paths as well.
  this->WriteExecutableRule(false);
  if (this->Target->NeedRelinkBeforeInstall(this->ConfigName.c_str())) {
    this->WriteExecutableRule(true);
  }
  this->WriteTargetRequiresRules();
  this->WriteTargetCleanRules();
  this->WriteTargetDependRules();
  this->CloseFileStreams();
}

std::string plMakefileExecutableTargetGenerator::ExecutableLinkFlags(
  std::string const& linkLanguage)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  std::string configUpper = plsys::SystemTools::UpperCase(this->ConfigName);
  std::string linkFlags;
  // Order matters where a later flag overrides an earlier one: the general flags come first, then
  // the target's LINK_FLAGS, then those of the configuration, such as LINK_FLAGS_DEBUG for Debug.
  lg->AddConfigVariableFlags(linkFlags, "PLIMO_EXE_LINKER_FLAGS",
                             this->ConfigName.c_str());
  lg->AppendFlags(linkFlags,
                  this->Makefile->GetDefinition(
                    this->Target->GetPropertyAsBool("WIN32_EXECUTABLE")
                      ? "PLIMO_CREATE_WIN32_EXE"
                      : "PLIMO_CREATE_CONSOLE_EXE"));
  if (this->Target->IsExecutableWithExports()) {
    std::string exportFlagVar = "PLIMO_EXE_EXPORTS_" + linkLanguage + "_FLAG";
    lg->AppendFlags(linkFlags,
                    this->Makefile->GetDefinition(exportFlagVar.c_str()));
  }
  lg->AppendFlags(linkFlags, this->Target->GetProperty("LINK_FLAGS"));
  std::string linkFlagsConfig = "LINK_FLAGS_" + configUpper;
  lg->AppendFlags(linkFlags,
                  this->Target->GetProperty(linkFlagsConfig.c_str()));
  this->AddModuleDefinitionFlag(linkFlags);
  return linkFlags;
}

void plMakefileExecutableTargetGenerator::WriteExecutableRule(bool relink)
{
  plLocalUnixMakefileGenerator3* lg = this->LocalGenerator;
  const char* config = this->ConfigName.c_str();
  std::vector<std::string> commands;
  std::vector<std::string> depends;
  this->AppendLinkDepends(depends);

  std::string targetName;
  std::string targetNameReal;
  std::string targetNameImport;
  std::string targetNamePDB;
  this->Target->GetExecutableNames(targetName, targetNameReal,
                                   targetNameImport, targetNamePDB, config);

  std::string outpath = this->Target->GetDirectory(config);
  outpath += "/";
  // CreateAppBundle redirects outpath into the bundle. A relink lays out the bundle too, but its
  // output goes to the relink directory, so the assignment below replaces the path.
  if (this->Target->IsAppBundleOnApple()) {
    this->CreateAppBundle(targetName, outpath);
  }
  if (relink) {
    outpath = this->RelinkDirectory();
  } else {
    plsys::SystemTools::MakeDirectory(outpath.c_str());
  }
  std::string outpathImp =
    this->ImportLibraryDirectory(relink, targetNameImport);

  LinkNames names;
  names.Full = outpath + targetName;
  names.Real = outpath + targetNameReal;
  names.PDB = outpath + targetNamePDB;
  names.Import = outpathImp + targetNameImport;
  this->ConvertLinkNames(names);

  std::string linkLanguage = this->LinkLanguage();
  // This method has written nothing to the rule file yet, so returning here leaves no partial
  // rule.
  if (linkLanguage.empty()) {
    this->ReportNoLinkLanguage();
    return;
  }
  if (!this->SuppressRuleMessages) {
    lg->AppendEcho(commands,
                   "Linking " + linkLanguage + " executable " +
                     names.FullOut,
                   plLocalUnixMakefileGenerator3::EchoLink);
  }

  std::string linkFlags = this->ExecutableLinkFlags(linkLanguage);
  std::string flags;
  this->AddFeatureFlags(flags, linkLanguage.c_str());
  lg->AddArchitectureFlags(flags, this->Target, linkLanguage.c_str(), config);

  // Names that coincide are listed once: for app with the real file app-1.2 both go in, for a
  // plain app only one. The import library is added only when it has a name.
  std::vector<std::string> exeCleanFiles;
  exeCleanFiles.push_back(this->CurrentBinaryRelative(names.Full));
  if (targetNameReal != targetName) {
    exeCleanFiles.push_back(this->CurrentBinaryRelative(names.Real));
  }
  if (!targetNameImport.empty()) {
    exeCleanFiles.push_back(this->CurrentBinaryRelative(names.Import));
  }
  // The program database goes before the outputs.
  this->CleanFiles.push_back(this->CurrentBinaryRelative(names.PDB));

  // Pre-link and post-build commands belong to the normal build; without the test a relink would
  // run them again.
  if (!relink) {
    this->AppendPreLinkCommands(commands);
  }

  std::vector<std::string> linkRules;
  std::string linkRuleVar = "PLIMO_" + linkLanguage + "_LINK_EXECUTABLE";
  plSystemTools::ExpandListArgument(
    this->Makefile->GetRequiredDefinition(linkRuleVar.c_str()), linkRules);
  // The import library rule is optional and is appended after the link rule. The link rule itself
  // is a required definition.
  if (this->Target->IsExecutableWithExports()) {
    std::string implibVar = "PLIMO_" + linkLanguage + "_CREATE_IMPORT_LIBRARY";
    if (const char* rule = this->Makefile->GetDefinition(implibVar.c_str())) {
      plSystemTools::ExpandListArgument(rule, linkRules);
    }
  }

  LinkRuleValues values;
  values.LinkLanguage = linkLanguage;
  values.LinkFlags = linkFlags;
  values.Flags = flags;
  values.Relink = relink;
  std::vector<std::string> linkCommands;
  // This call and the next both receive depends, so they have to precede the writing of the make
  // rule, which takes the list as it stands.
  this->ExpandLinkRules(linkRules, names, values, nullptr, depends,
                        linkCommands);
  this->AppendLinkScript(relink, linkCommands, commands, depends);

  // With RealOut app-1.2 and FullOut app the command is plimo_symlink_executable app-1.2 app. It
  // stands ahead of the post-build commands so that these find the plain name.
  if (names.FullOut != names.RealOut) {
    std::vector<std::string> symlink(
      1, "$(PLIMO_COMMAND) -E plimo_symlink_executable " + names.RealOut +
        " " + names.FullOut);
    lg->CreateCDCommand(symlink, this->Makefile->GetStartOutputDirectory(),
                        plLocalGenerator::RootBinaryTop);
    commands.insert(commands.end(), symlink.begin(), symlink.end());
  }
  if (!relink) {
    lg->AppendCustomCommands(commands, this->Target->GetPostBuildCommands(),
                             this->Target);
  }

  lg->WriteMakeRuleOneLine(*this->RuleFileStream, names.Real, depends,
                           commands, false);
  // The plain name gets a rule without commands: the symlink command in the rule above makes it,
  // so depending on the real file is enough.
  if (names.Full != names.Real) {
    std::vector<std::string> realDepends(1, names.Real);
    lg->WriteMakeRule(*this->RuleFileStream, nullptr, names.Full, realDepends,
                      std::vector<std::string>(), false);
  }
  this->WriteTargetDriverRule(names.Full.c_str(), relink);
  this->CleanFiles.insert(this->CleanFiles.end(), exeCleanFiles.begin(),
                          exeCleanFiles.end());
}

// Works while the makefiles are generated, not as build commands, so the folder is there before
// the first link. The folder is registered as an output before the slash is added, and so is
// recorded without it.
void plMakefileExecutableTargetGenerator::CreateAppBundle(
  std::string const& targetName, std::string& outpath)
{
  outpath = this->BundleContentDirectory;
  outpath += "MacOS";
  plsys::SystemTools::MakeDirectory(outpath.c_str());
  this->Makefile->AddPlimoOutputFile(outpath.c_str());
  outpath += "/";

  std::string plist = this->BundleContentDirectory + "Info.plist";
  this->LocalGenerator->GenerateAppleInfoPList(this->Target,
                                               targetName.c_str(),
                                               plist.c_str());
  this->Makefile->AddPlimoOutputFile(plist.c_str());
}
