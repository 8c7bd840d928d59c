// The NSIS script text of components: sections, groups, installation
// types, descriptions, dependency macros and downloaded components.
#include "Kesto/plKestoNSISGenerator.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/SHA256.h"

#include <cstdint>
#include <sstream>

// Writes the NSIS text for component installs: sections, groups, installation types, descriptions
// and the macros that keep dependent sections in step. SetComponentDefaults drives it, walking
// groups from the top and then ungrouped components, and hands the collected text to the script
// template as options. CreateComponentDescription returns a section and appends its macros to a
// shared stream, which is placed after the sections. A downloaded component is zipped during this
// pass, so producing the text also writes archives to the upload directory. UninstallDirectories
// must have run before, since the Remove macros list the directories it recorded.
void plKestoNSISGenerator::SetComponentDefaults()
{
  // NSIS numbers InstType lines by position, counting from 1, and SectionIn refers to those
  // numbers, while the map has its own order. Types with ordinals 2, 3 and 1 go to slots 1, 2 and
  // 0 and so are written in ordinal order. Ordinals need to run from 1 to the number of types
  // without gaps or repeats for the two to agree; one outside that range gets no line.
  std::vector<plKestoInstallationType*> types(this->InstallTypesByName.size());
  for (auto& entry : this->InstallTypesByName) {
    unsigned int ordinal = entry.second.Ordinal;
    if (ordinal >= 1 && ordinal <= types.size()) {
      types[ordinal - 1] = &entry.second;
    }
  }
  std::ostringstream installTypes;
  for (plKestoInstallationType* type : types) {
    if (type) {
      installTypes << "InstType \"" << QuotedText(type->DisplayName)
                   << "\"\n";
    }
  }

  std::ostringstream code;
  std::ostringstream macros;
  std::ostringstream groupDescriptions;
  for (auto& entry : this->GroupsByName) {
    plKestoComponentGroup& group = entry.second;
    // Subgroups are reached through their parent's recursion; starting them here as well would
    // write their sections twice.
    if (!group.ParentGroup) {
      code << this->CreateComponentGroupDescription(&group, macros);
    }
    // TranslateNewlines runs before QuotedText: its $\r$\n contains no real line break and passes
    // through unchanged. The other way round, QuotedText would write each newline as $\n alone and
    // leave nothing to translate.
    if (!group.Description.empty()) {
      groupDescriptions << "  !insertmacro MUI_DESCRIPTION_TEXT ${"
                        << group.Name << "} \""
                        << QuotedText(TranslateNewlines(group.Description))
                        << "\"\n";
    }
  }

  bool anyDownloaded = false;
  std::ostringstream sectionList;
  std::ostringstream selectedVars;
  std::ostringstream componentDescriptions;
  for (auto& entry : this->ComponentsByName) {
    plKestoComponent& component = entry.second;
    // A component without files gets no section, and so no variables, list entry or description,
    // which would refer to a section that is not there. CreateComponentGroupDescription makes the
    // same test.
    if (component.Files.empty()) {
      continue;
    }
    anyDownloaded = anyDownloaded || component.Downloaded;
    // Members of a group are written by the group's own block, in the loop above.
    if (!component.Group) {
      code << this->CreateComponentDescription(&component, macros);
    }
    sectionList << "  !insertmacro \"${MacroName}\" \"" << component.Name
                << "\"\n";
    selectedVars << "Var " << component.Name << "_selected\n"
                 << "Var " << component.Name << "_was_installed\n";
    if (!component.Description.empty()) {
      componentDescriptions << "  !insertmacro MUI_DESCRIPTION_TEXT ${"
                            << component.Name << "} \""
                            << QuotedText(
                                 TranslateNewlines(component.Description))
                            << "\"\n";
    }
  }
  // Gathered apart until now so that the macro definitions stand outside the section and group
  // blocks.
  code << macros.str();

  std::string descriptions =
    componentDescriptions.str() + groupDescriptions.str();
  if (descriptions.empty()) {
    this->SetOptionIfNotSet("KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC",
                            "!define MUI_COMPONENTSPAGE_NODESC");
  } else {
    descriptions = "!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN\n" +
      descriptions + "!insertmacro MUI_FUNCTION_DESCRIPTION_END\n";
    this->SetOptionIfNotSet("KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC",
                            descriptions.c_str());
  }
  std::string defines;
  if (anyDownloaded) {
    defines += "!define KESTO_USES_DOWNLOAD\n";
    if (this->IsOn("KESTO_ADD_REMOVE")) {
      defines += "!define KESTO_NSIS_ADD_REMOVE\n";
    }
  }

  this->SetOptionIfNotSet("KESTO_NSIS_INSTALLATION_TYPES",
                          installTypes.str().c_str());
  this->SetOptionIfNotSet("KESTO_NSIS_PAGE_COMPONENTS",
                          "!insertmacro MUI_PAGE_COMPONENTS");
  this->SetOptionIfNotSet("KESTO_NSIS_FULL_INSTALL", "");
  this->SetOptionIfNotSet("KESTO_NSIS_COMPONENT_SECTIONS", code.str().c_str());
  this->SetOptionIfNotSet("KESTO_NSIS_COMPONENT_SECTION_LIST",
                          sectionList.str().c_str());
  this->SetOptionIfNotSet("KESTO_NSIS_SECTION_SELECTED_VARS",
                          selectedVars.str().c_str());
  // Set outright, unlike the options above, so the defines follow from this run's components even
  // when the text is empty.
  this->SetOption("KESTO_NSIS_DEFINES", defines.c_str());
}

// A hidden component docs titled Manuals that is off by default starts with Section /o "-Manuals"
// docs. NSIS reads /o as unselected and the leading "-" as hidden, and docs names the section
// index that the macros use as ${docs}.
std::string plKestoNSISGenerator::CreateComponentDescription(
  plKestoComponent* component, std::ostream& macros)
{
  std::string const& name = component->Name;
  std::ostringstream out;
  out << "Section " << (component->DisabledByDefault ? "/o " : "") << "\""
      << (component->Hidden ? "-" : "") << QuotedText(component->DisplayName)
      << "\" "
      << name << "\n";
  // RO makes the section read-only, so the user cannot deselect it; the installation types of a
  // required component are then not written.
  if (component->Required) {
    out << "  SectionIn RO\n";
  } else if (!component->InstallTypes.empty()) {
    out << "  SectionIn";
    for (plKestoInstallationType* type : component->InstallTypes) {
      out << " " << type->Ordinal;
    }
    out << "\n";
  }
  // Jumps over the install lines when the component is marked as already installed, so a repeated
  // run does not install it again.
  out << "  SetOutPath \"$INSTDIR\"\n"
      << "  IntCmp $" << name << "_was_installed ${SF_SELECTED} noinstall_"
      << name << "\n";
  if (!component->Downloaded) {
    out << "  File /r \"${INST_DIR}\\" << name << "\\*.*\"\n";
  } else if (!this->CreateDownloadBlock(component, out)) {
    return std::string();
  }
  out << "  noinstall_" << name << ":\n"
      << "SectionEnd\n";

  macros << "!macro Remove_${" << name << "}\n"
         << "  IntCmp $" << name << "_was_installed 0 noremove_" << name
         << "\n";
  // Files come before directories, and directories stay inner first as recorded, because RMDir
  // leaves a directory that still has content. The jump above skips all of this for a component
  // that was not installed.
  for (std::string const& file : component->Files) {
    macros << "  Delete \"$INSTDIR\\" << QuotedPath(file) << "\"\n";
  }
  for (std::string const& dir : component->Directories) {
    macros << "  RMDir \"$INSTDIR\\" << QuotedPath(dir) << "\"\n";
  }
  macros << "  noremove_" << name << ":\n"
         << "!macroend\n";
  std::set<plKestoComponent*> visited;
  macros << "!macro Select_" << name << "_depends\n"
         << this->CreateSelectionDependenciesDescription(component, visited)
         << "!macroend\n";
  // The first walk left the component in the set; without clearing it the second would return at
  // once with no lines.
  visited.clear();
  macros << "!macro Deselect_required_by_" << name << "\n"
         << this->CreateDeselectionDependenciesDescription(component, visited)
         << "!macroend\n";
  return out.str();
}

bool plKestoNSISGenerator::CreateDownloadBlock(plKestoComponent* component,
                                               std::ostream& out)
{
  std::string temp =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
  // With a temporary directory ending in Pkg-1.2 and a component docs the name is
  // Pkg-1.2-docs.zip. The added .dummy is the extension that gets cut; without it the ".2" would
  // be lost. The name is stored in the component and used below for both the archive and the
  // script lines.
  if (component->ArchiveFile.empty()) {
    component->ArchiveFile =
      plsys::SystemTools::GetFilenameWithoutLastExtension(temp + ".dummy") +
      "-" + component->Name + ".zip";
  }
  std::string upload;
  if (const char* dir = this->GetOption("KESTO_UPLOAD_DIRECTORY")) {
    upload = dir;
  }
  // An upload directory set to empty text counts as not set.
  if (upload.empty()) {
    upload =
      this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_DIRECTORY") +
      std::string("/KestoUploads");
  }
  if (!plsys::SystemTools::FileExists(upload.c_str()) &&
      !plsys::SystemTools::MakeDirectory(upload.c_str())) {
    plKestoLogger(MSG_ERROR, "Unable to create NSIS upload directory "
                    << upload);
    return false;
  }
  std::string archive = upload + "/" + component->ArchiveFile;
  plKestoLogger(MSG_OUTPUT,
                "-   Building downloaded component archive: " << archive);
  // Zip programs commonly add to an archive that exists, so an old one could carry stale files
  // into the new download.
  if (plsys::SystemTools::FileExists(archive.c_str(), true) &&
      !plsys::SystemTools::RemoveFile(archive.c_str())) {
    plKestoLogger(MSG_ERROR, "Unable to remove archive file " << archive);
    return false;
  }
  if (!this->IsSet("ZIP_EXECUTABLE")) {
    this->ReadListFile("KestoZIP.plimo");
  }
  const char* zipCommand = this->GetOption("KESTO_ZIP_COMMAND");
  if (!this->IsSet("ZIP_EXECUTABLE") || !zipCommand) {
    plKestoLogger(MSG_ERROR, "Unable to find ZIP program");
    return false;
  }
  std::string cmd = zipCommand;

  std::string dir = temp + "/" + component->Name + "/";
  std::string fileList = temp + "/winZip.filelist";
  bool quote = this->IsOn("KESTO_ZIP_NEED_QUOTES");
  std::uint32_t total = 0;
  {
    // The inner block closes the list before the zip program reads it. The names are relative to
    // the component's directory, which is why the command runs there and the lengths are taken
    // with dir in front.
    plGeneratedFileStream list(fileList.c_str());
    for (std::string const& file : component->Files) {
      list << (quote ? "\"" : "") << file << (quote ? "\"" : "") << "\n";
      total += static_cast<std::uint32_t>(
        plsys::SystemTools::FileLength((dir + file).c_str()));
    }
  }
  plsys::SystemTools::ReplaceString(cmd, "<ARCHIVE>", archive.c_str());
  plsys::SystemTools::ReplaceString(cmd, "<FILELIST>", fileList.c_str());
  std::string output;
  int retVal = -1;
  bool ran = plSystemTools::RunSingleCommand(cmd.c_str(), &output, &retVal,
                                             dir.c_str(), false, 0);
  if (!ran || retVal != 0) {
    std::string log = this->WriteRunLog(
      this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY") +
        std::string("/CompressZip.log"),
      cmd, output);
    plKestoLogger(MSG_ERROR, "Problem running zip command: "
                    << cmd << "\nPlease check " << log << " for errors");
    return false;
  }
  // The installer checks what it fetched against this digest.
  std::string digest;
  if (!plsys::SHA256::FileHex(archive, digest)) {
    plKestoLogger(MSG_ERROR, "Unable to read archive file " << archive);
    return false;
  }
  // Bytes to KiB, rounded to the nearest: 1535 gives 1 and 1536 gives 2. 100 bytes would give 0
  // and are written as 1.
  std::uint32_t size = (total + 512) / 1024;
  // The archive name is pushed last and lies on top of the digest when DownloadFile is called, so
  // this order must match the order of its pops. "success" jumps over the message box, and the
  // Delete runs in both cases. These lines do not set $0, so DownloadFile has to leave the
  // archive's name in it.
  out << "  AddSize " << (size == 0 ? 1 : size) << "\n"
      << "  Push \"" << digest << "\"\n"
      << "  Push \"" << QuotedPath(component->ArchiveFile) << "\"\n"
      << "  Call DownloadFile\n"
      << "  ZipDLL::extractall \"$INSTDIR\\"
      << QuotedPath(component->ArchiveFile) << "\" \"$INSTDIR\"\n"
      << "  Pop $2 ; error message\n"
      << "  StrCmp $2 \"success\" +2 0\n"
      << "  MessageBox MB_OK \"Failed to unzip $2\"\n"
      << "  Delete $INSTDIR\\$0\n";
  return true;
}

std::string plKestoNSISGenerator::CreateSelectionDependenciesDescription(
  plKestoComponent* component, std::set<plKestoComponent*>& visited)
{
  if (!visited.insert(component).second) {
    return std::string();
  }
  std::ostringstream out;
  // The lines for a dependency are written wherever it is reached, while its own dependencies are
  // followed on the first visit only, which also ends cycles. If A needs B and C and both need D,
  // D's lines appear twice. The OR sets the selected bit and leaves the other flags alone.
  for (plKestoComponent* d : component->Depends) {
    out << "  SectionGetFlags ${" << d->Name << "} $0\n"
        << "  IntOp $0 $0 | ${SF_SELECTED}\n"
        << "  SectionSetFlags ${" << d->Name << "} $0\n"
        << "  IntOp $" << d->Name << "_selected 0 + ${SF_SELECTED}\n"
        << this->CreateSelectionDependenciesDescription(d, visited);
  }
  return out.str();
}

std::string plKestoNSISGenerator::CreateDeselectionDependenciesDescription(
  plKestoComponent* component, std::set<plKestoComponent*>& visited)
{
  if (!visited.insert(component).second) {
    return std::string();
  }
  std::ostringstream out;
  for (plKestoComponent* r : component->DependedOnBy) {
    // $1 becomes the complement of the selected bit, so the AND clears that bit alone: with a
    // selected bit of 1, flags of 9 become 8.
    out << "  SectionGetFlags ${" << r->Name << "} $0\n"
        << "  IntOp $1 ${SF_SELECTED} ~\n"
        << "  IntOp $0 $0 & $1\n"
        << "  SectionSetFlags ${" << r->Name << "} $0\n"
        << "  IntOp $" << r->Name << "_selected 0 + 0\n"
        << this->CreateDeselectionDependenciesDescription(r, visited);
  }
  return out.str();
}

std::string plKestoNSISGenerator::CreateComponentGroupDescription(
  plKestoComponentGroup* group, std::ostream& macros)
{
  // Looks at the members, not at their files, so a group whose members all lack files still gets a
  // block with no sections of its own.
  if (group->Members.empty() && group->SubGroups.empty()) {
    return std::string();
  }
  std::ostringstream out;
  // NSIS shows a group with /e expanded and one whose title starts with "!" in bold.
  out << "SectionGroup " << (group->Expanded ? "/e " : "") << "\""
      << (group->BoldTitle ? "!" : "") << QuotedText(group->DisplayName)
      << "\" "
      << group->Name << "\n";
  // Subgroups are written first and so are listed above the group's own components.
  for (plKestoComponentGroup* sub : group->SubGroups) {
    out << this->CreateComponentGroupDescription(sub, macros);
  }
  for (plKestoComponent* component : group->Members) {
    if (!component->Files.empty()) {
      out << this->CreateComponentDescription(component, macros);
    }
  }
  out << "SectionGroupEnd\n";
  return out.str();
}

std::string plKestoNSISGenerator::TranslateNewlines(std::string text)
{
  plsys::SystemTools::ReplaceString(text, "\n", "$\\r$\\n");
  return text;
}
