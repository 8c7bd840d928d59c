#include "Generators/plInstallTargetGenerator.h"

#include "Generators/plComputeLinkInformation.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"

#include <map>
#include <ostream>
#include <sstream>

plInstallTargetGenerator::plInstallTargetGenerator(
  plTarget& target, const char* dest, bool implib,
  const char* filePermissions, std::vector<std::string> const& configurations,
  const char* component, bool optional)
  : plInstallGenerator(dest, configurations, component)
  , Target(&target)
  , ImportLibrary(implib)
  , FilePermissions(filePermissions)
  , Optional(optional)
  , NamelinkMode(NamelinkModeNone)
{
  this->PerConfigActions = true;
  // The build model relinks or edits only targets that are installed.
  this->Target->SetHaveInstallRule(true);
}

plInstallTargetGenerator::~plInstallTargetGenerator()
{
}

void plInstallTargetGenerator::GenerateScript(std::ostream& os)
{
  if (this->Target->GetPropertyAsBool("EXCLUDE_FROM_ALL")) {
    std::string msg = "WARNING: Target \"";
    msg += this->Target->GetName();
    msg += "\" has EXCLUDE_FROM_ALL set and will not be built by default "
           "but an install rule has been provided for it.  Plimo does "
           "not define behavior for this case.";
    plSystemTools::Message(msg.c_str(), "Warning");
  }
  this->plInstallGenerator::GenerateScript(os);
}

void plInstallTargetGenerator::GenerateScriptForConfig(
  std::ostream& os, const char* config, plScriptGeneratorIndent const& indent)
{
  std::vector<std::string> filesFrom;
  std::vector<std::string> filesTo;
  int type = this->Target->GetType();
  std::string literalArgs;
  this->ComputeFiles(config, filesFrom, filesTo, type, literalArgs);
  // A name-link-only rule of a library without a name link.
  if (filesFrom.empty()) {
    return;
  }
  this->AddTweak(os, indent, config, filesTo,
                 &plInstallTargetGenerator::PreReplacementTweaks);
  // An import library is not built by every toolchain.
  bool optional = this->Optional || this->ImportLibrary;
  this->AddInstallRule(os, type, filesFrom, optional,
                       this->FilePermissions.c_str(), nullptr, nullptr,
                       literalArgs.c_str(), indent);
  this->AddTweak(os, indent, config, filesTo,
                 &plInstallTargetGenerator::PostReplacementTweaks);
}

void plInstallTargetGenerator::ComputeFiles(
  const char* config, std::vector<std::string>& filesFrom,
  std::vector<std::string>& filesTo, int& type, std::string& literalArgs)
{
  std::string fromDir;
  if (this->Target->NeedRelinkBeforeInstall(config)) {
    // Where the build links the copy meant for installation.
    fromDir = this->Target->GetMakefile()->GetStartOutputDirectory();
    fromDir += "/PlimoFiles/PlimoRelink.dir/";
  } else {
    fromDir = this->Target->GetDirectory(config, this->ImportLibrary) + "/";
  }
  // Script text, with the destination and the names escaped.
  std::string toDir = this->GetInstallDestination() + "/";
  auto add = [&](std::string const& from, std::string const& to) {
    filesFrom.push_back(fromDir + from);
    filesTo.push_back(toDir + to);
  };

  std::string name;
  std::string soName;
  std::string realName;
  std::string impName;
  std::string pdbName;
  bool executable = this->Target->GetType() == plTarget::EXECUTABLE;
  if (executable) {
    this->Target->GetExecutableNames(name, realName, impName, pdbName,
                                     config);
  } else {
    this->Target->GetLibraryNames(name, soName, realName, impName, pdbName,
                                  config);
  }

  if (this->ImportLibrary) {
    add(impName, Escape(impName));
    type = plTarget::STATIC_LIBRARY;
  } else if (executable && this->Target->IsAppBundleOnApple()) {
    type = plTarget::INSTALL_DIRECTORY;
    literalArgs = " USE_SOURCE_PERMISSIONS";
    // The whole bundle is copied; the tweaks edit the binary inside.
    add(name + ".app", Escape(name) + ".app/Contents/MacOS/" + Escape(name));
  } else if (executable) {
    if (realName != name) {
      add(realName, Escape(realName));
    }
    add(name, Escape(name));
  } else if (this->Target->IsFrameworkOnApple()) {
    type = plTarget::INSTALL_DIRECTORY;
    literalArgs = " USE_SOURCE_PERMISSIONS";
    add(name + ".framework",
        Escape(name) + ".framework/Versions/" +
          Escape(this->Target->GetFrameworkVersion()) + "/" + Escape(name));
  } else {
    bool haveSO = soName != name;
    bool haveReal = realName != name && realName != soName;
    bool namelink = haveSO || haveReal;
    if (namelink && this->NamelinkMode == NamelinkModeOnly) {
      add(name, Escape(name));
      return;
    }
    // The real file comes first, before the links to it.
    if (haveReal) {
      add(realName, Escape(realName));
    }
    if (haveSO) {
      add(soName, Escape(soName));
    }
    if ((namelink && this->NamelinkMode != NamelinkModeSkip) ||
        (!namelink && this->NamelinkMode != NamelinkModeOnly)) {
      add(name, Escape(name));
    }
  }
}

std::string plInstallTargetGenerator::GetInstallFilename(const char* config)
  const
{
  return GetInstallFilename(this->Target, config,
                            this->ImportLibrary ? NameImplib : NameNormal);
}

std::string plInstallTargetGenerator::GetInstallFilename(plTarget* target,
                                                         const char* config,
                                                         NameType nameType)
{
  std::string name;
  std::string soName;
  std::string realName;
  std::string impName;
  std::string pdbName;
  if (target->GetType() == plTarget::EXECUTABLE) {
    target->GetExecutableNames(name, realName, impName, pdbName, config);
  } else {
    target->GetLibraryNames(name, soName, realName, impName, pdbName, config);
  }
  switch (nameType) {
    case NameImplib:
      return impName;
    case NameSO:
      return target->GetType() == plTarget::EXECUTABLE ? name : soName;
    case NameReal:
      return realName;
    default:
      return name;
  }
}

void plInstallTargetGenerator::AddTweak(std::ostream& os,
                                        plScriptGeneratorIndent const& indent,
                                        const char* config,
                                        std::string const& file,
                                        TweakMethod tweak)
{
  std::ostringstream tw;
  (this->*tweak)(tw, indent.Next(), config, file);
  std::string tws = tw.str();
  if (tws.empty()) {
    return;
  }
  // Only installed files that exist and are not links are edited.
  os << indent << "IF(EXISTS \"" << file << "\" AND\n"
     << indent << "   NOT IS_SYMLINK \"" << file << "\")\n";
  os << tws;
  os << indent << "ENDIF()\n";
}

void plInstallTargetGenerator::AddTweak(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::vector<std::string> const& files, TweakMethod tweak)
{
  if (files.size() == 1) {
    this->AddTweak(os, indent, config, GetDestDirPath(files[0]), tweak);
    return;
  }
  std::ostringstream tw;
  this->AddTweak(tw, indent.Next(), config, "${file}", tweak);
  std::string tws = tw.str();
  if (tws.empty()) {
    return;
  }
  plScriptGeneratorIndent indent4 = indent.Next(4);
  os << indent << "FOREACH(file\n";
  for (std::string const& file : files) {
    os << indent4 << "\"" << GetDestDirPath(file) << "\"\n";
  }
  os << indent4 << ")\n";
  os << tws;
  os << indent << "ENDFOREACH()\n";
}

std::string plInstallTargetGenerator::GetDestDirPath(std::string const& file)
{
  std::string result = "$ENV{DESTDIR}";
  if (file.empty() || (file[0] != '/' && file[0] != '$')) {
    result += "/";
  }
  return result + file;
}

void plInstallTargetGenerator::PreReplacementTweaks(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::string const& file)
{
  this->AddRPathCheckRule(os, indent, config, file);
}

void plInstallTargetGenerator::PostReplacementTweaks(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::string const& file)
{
  this->AddInstallNamePatchRule(os, indent, config, file);
  this->AddChrpathPatchRule(os, indent, config, file);
  this->AddRanlibRule(os, indent, file);
  this->AddStripRule(os, indent, file);
}

void plInstallTargetGenerator::AddInstallNamePatchRule(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::string const& file)
{
  int type = this->Target->GetType();
  if (this->ImportLibrary ||
      !(type == plTarget::SHARED_LIBRARY || type == plTarget::MODULE_LIBRARY ||
        type == plTarget::EXECUTABLE)) {
    return;
  }
  std::string tool =
    this->Target->GetMakefile()->GetSafeDefinition("PLIMO_INSTALL_NAME_TOOL");
  if (tool.empty()) {
    return;
  }

  // The build-tree names of the project's libraries it links, by their
  // installed names; ordered by the old name.
  std::map<std::string, std::string> remap;
  if (plComputeLinkInformation* cli =
        this->Target->GetLinkInformation(config)) {
    for (plTarget* tgt : cli->GetSharedLibrariesLinked()) {
      if (tgt->IsImported()) {
        continue;
      }
      std::string forBuild = tgt->GetInstallNameDirForBuildTree(config);
      std::string forInstall = tgt->GetInstallNameDirForInstallTree(config);
      if (forBuild != forInstall) {
        std::string fname = GetInstallFilename(tgt, config, NameSO);
        remap[forBuild + fname] = forInstall + fname;
      }
    }
  }

  std::string newId;
  if (type == plTarget::SHARED_LIBRARY) {
    std::string forBuild = this->Target->GetInstallNameDirForBuildTree(config);
    std::string forInstall =
      this->Target->GetInstallNameDirForInstallTree(config);
    if (forBuild != forInstall) {
      newId = forInstall + GetInstallFilename(this->Target, config, NameSO);
    }
  }
  if (newId.empty() && remap.empty()) {
    return;
  }

  os << indent << "EXECUTE_PROCESS(COMMAND " << Quote(tool);
  if (!newId.empty()) {
    os << "\n" << indent << "  -id " << Quote(newId);
  }
  for (auto const& entry : remap) {
    os << "\n"
       << indent << "  -change " << Quote(entry.first) << " "
       << Quote(entry.second);
  }
  os << "\n" << indent << "  \"" << file << "\")\n";
}

plComputeLinkInformation* plInstallTargetGenerator::GetChrpathInformation(
  const char* config)
{
  if (this->ImportLibrary || !this->Target->IsChrpathUsed(config)) {
    return nullptr;
  }
  return this->Target->GetLinkInformation(config);
}

void plInstallTargetGenerator::AddRPathCheckRule(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::string const& file)
{
  plComputeLinkInformation* cli = this->GetChrpathInformation(config);
  if (!cli) {
    return;
  }
  // An installed file with another run path is an older copy: removing it
  // lets the install replace it instead of keeping it as up to date.
  os << indent << "FILE(RPATH_CHECK\n"
     << indent << "     FILE \"" << file << "\"\n"
     << indent << "     RPATH " << Quote(cli->GetChrpathString()) << ")\n";
}

void plInstallTargetGenerator::AddChrpathPatchRule(
  std::ostream& os, plScriptGeneratorIndent const& indent, const char* config,
  std::string const& file)
{
  plComputeLinkInformation* cli = this->GetChrpathInformation(config);
  if (!cli) {
    return;
  }
  std::string oldRpath = cli->GetRPathString(false);
  std::string newRpath = cli->GetChrpathString();
  if (oldRpath == newRpath) {
    return;
  }
  if (newRpath.empty()) {
    os << indent << "FILE(RPATH_REMOVE\n"
       << indent << "     FILE \"" << file << "\")\n";
    return;
  }
  os << indent << "FILE(RPATH_CHANGE\n"
     << indent << "     FILE \"" << file << "\"\n"
     << indent << "     OLD_RPATH " << Quote(oldRpath) << "\n"
     << indent << "     NEW_RPATH " << Quote(newRpath) << ")\n";
}

void plInstallTargetGenerator::AddStripRule(
  std::ostream& os, plScriptGeneratorIndent const& indent,
  std::string const& file)
{
  plMakefile* mf = this->Target->GetMakefile();
  if (this->Target->GetType() == plTarget::STATIC_LIBRARY ||
      (mf->IsOn("APPLE") && this->Target->GetPropertyAsBool("MACOSX_BUNDLE")) ||
      !mf->IsSet("PLIMO_STRIP")) {
    return;
  }
  os << indent << "IF(PLIMO_INSTALL_DO_STRIP)\n"
     << indent << "  EXECUTE_PROCESS(COMMAND "
     << Quote(mf->GetDefinition("PLIMO_STRIP")) << " \"" << file << "\")\n"
     << indent << "ENDIF(PLIMO_INSTALL_DO_STRIP)\n";
}

void plInstallTargetGenerator::AddRanlibRule(
  std::ostream& os, plScriptGeneratorIndent const& indent,
  std::string const& file)
{
  plMakefile* mf = this->Target->GetMakefile();
  if (this->Target->GetType() != plTarget::STATIC_LIBRARY ||
      !mf->IsOn("APPLE")) {
    return;
  }
  const char* ranlib = mf->GetRequiredDefinition("PLIMO_RANLIB");
  if (!ranlib || !*ranlib) {
    return;
  }
  os << indent << "EXECUTE_PROCESS(COMMAND " << Quote(ranlib) << " \"" << file
     << "\")\n";
}
