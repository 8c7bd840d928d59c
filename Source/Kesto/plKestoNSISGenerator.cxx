// The NSIS generator: the makensis checks, the uninstall lists, icons,
// shortcuts and the run of makensis.  The component text is in
// plKestoNSISGeneratorComponents.cxx.
#include "Kesto/plKestoNSISGenerator.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/RegularExpression.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Builds an NSIS installer by turning options and the staged file tree into script text and
// running makensis on it. InitializeInternal has to come first: it stores the makensis path and
// the shortcut lines as options. PackageFiles then adds the uninstall lists, the icon code and the
// section text, configures both templates into the top-level directory and compiles the script.
// Results travel between the steps as options, mostly through SetOptionIfNotSet, so a value the
// project set beforehand wins. Configured text bound for a quoted script string passes through
// Escaped by way of QuotedText, and file paths by way of QuotedPath.
std::string Backslashes(std::string path)
{
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The value inside a quoted string of a script line: a quote or a line
// break written the NSIS way, so that it ends neither the string nor the
// line.  A "$" is written as "$$" when the value is literal text.
std::string Escaped(const char* value, bool literal)
{
  std::string text;
  // One pass over the original characters: the "$" and backslash that an escape adds are not
  // looked at again, as they would be with one replacement after another. The value say "hi"
  // becomes say $\"hi$\".
  for (const char* c = value; *c; ++c) {
    switch (*c) {
      case '"': text += "$\\\""; break;
      case '\n': text += "$\\n"; break;
      case '\r': text += "$\\r"; break;
      case '$': text += literal ? "$$" : "$"; break;
      default: text += *c;
    }
  }
  return text;
}

// A configured value keeps its "$": values such as $PROGRAMFILES are meant
// for NSIS.
std::string InsideString(const char* value)
{
  return Escaped(value, false);
}

// Stands beside InsideString in ConfigureScript's choice, where both operands need the same
// function type; it passes generated script lines on with their quotes and line breaks intact.
std::string Unchanged(const char* value)
{
  return value;
}

} // namespace

std::string plKestoNSISGenerator::QuotedText(std::string const& text)
{
  return InsideString(text.c_str());
}

// share/a$b.txt comes out as share\a$$b.txt. In a staged name the "$" belongs to the name and must
// not be read as the start of an NSIS variable.
std::string plKestoNSISGenerator::QuotedPath(std::string const& path)
{
  return Escaped(Backslashes(path).c_str(), true);
}

bool plKestoNSISGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoNSISGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

int plKestoNSISGenerator::InitializeInternal()
{
  this->IgnoreIncludeToplevelDirectory("NSIS");
  plKestoLogger(MSG_DEBUG, "plKestoNSISGenerator::Initialize()");
  std::string nsis = plsys::SystemTools::FindProgram(
    "makensis", std::vector<std::string>(), false);
  if (nsis.empty()) {
    plKestoLogger(MSG_ERROR, "Cannot find NSIS compiler makensis: likely it "
                             "is not installed, or not in your PATH");
    return 0;
  }
  if (!this->CheckVersion(nsis)) {
    return 0;
  }
  // PackageFiles takes the compiler's path from this option, so it is stored once the version
  // check has passed.
  this->SetOptionIfNotSet("KESTO_INSTALLER_PROGRAM", nsis.c_str());
  // Needed before CreateExecutableLinks, which puts this directory into the shortcut targets;
  // SetIconDefaults uses it too.
  this->SetOptionIfNotSet("KESTO_NSIS_EXECUTABLES_DIRECTORY", "bin");
  std::ostringstream create;
  std::ostringstream remove;
  // Both calls append to the same two streams, so executable shortcuts come before menu links in
  // each text. A list of odd length or a line break stops initialization even when the project
  // supplies its own icon lines.
  if (!this->CreateExecutableLinks(create, remove) ||
      !this->CreateMenuLinks(create, remove)) {
    return 0;
  }
  this->SetOptionIfNotSet("KESTO_NSIS_CREATE_ICONS", create.str().c_str());
  this->SetOptionIfNotSet("KESTO_NSIS_DELETE_ICONS", remove.str().c_str());
  this->SetOptionIfNotSet("KESTO_NSIS_COMPRESSOR", "lzma");
  return this->plKestoGenerator::InitializeInternal();
}

// Output such as v2.46 gives the captured text 2.46, which passes; v2.08 gives 2.08, below 2.09,
// and fails with the version named in the error. A failed run and output without a version are
// handled alike: the command and its output go to NSISOutput.log.
bool plKestoNSISGenerator::CheckVersion(const std::string& nsis)
{
  std::string cmd = "\"" + nsis + "\" -VERSION";
  plKestoLogger(MSG_VERBOSE, "Test NSIS version: " << cmd);
  std::string output;
  // Starts as a failure, so a call that leaves it alone cannot pass for success.
  int retVal = 1;
  bool ran = plSystemTools::RunSingleCommand(
    cmd.c_str(), &output, &retVal, nullptr, this->VerboseChildOutput, 0);
  plsys::RegularExpression versionRex("v([0-9]+.[0-9]+)");
  if (!ran || retVal != 0 || !versionRex.find(output)) {
    // Before the package run names the top-level directory the log goes
    // to the package directory, or else to the current one.
    std::string dir;
    if (const char* top = this->GetOption("KESTO_TOPLEVEL_DIRECTORY")) {
      dir = top;
    } else if (const char* pkg = this->GetOption("KESTO_PACKAGE_DIRECTORY")) {
      dir = pkg;
    } else {
      dir = plsys::SystemTools::GetCurrentWorkingDirectory();
    }
    std::string log = this->WriteRunLog(dir + "/NSISOutput.log", cmd, output);
    plKestoLogger(MSG_ERROR, "Problem checking NSIS version with command: "
                    << cmd << "\nPlease check " << log << " for errors");
    return false;
  }
  double version = std::atof(versionRex.match_text(1).c_str());
  plKestoLogger(MSG_DEBUG, "NSIS Version: " << version);
  if (version < 2.09) {
    plKestoLogger(MSG_ERROR, "Kesto requires NSIS Version 2.09 or greater. "
                             "NSIS found on the system was: "
                    << version);
    return false;
  }
  return true;
}

// The stream is closed when the function returns, so the log is complete before the caller names
// it in an error message.
std::string plKestoNSISGenerator::WriteRunLog(const std::string& file,
                                              const std::string& cmd,
                                              const std::string& output)
{
  plGeneratedFileStream log(file.c_str());
  log << "# Run command: " << cmd << std::endl
      << "# Output:" << std::endl
      << output << std::endl;
  return file;
}

// The order of steps counts: the options must be filled before the templates are configured, and
// UninstallDirectories must run before SetComponentDefaults, whose Remove macros read the
// Directories it records.
int plKestoNSISGenerator::PackageFiles()
{
  std::string in = this->FindTemplate("NSIS.template.in");
  if (in.empty()) {
    plKestoLogger(MSG_ERROR,
                  "Kesto error: Could not find NSIS installer template file.");
    return 0;
  }
  std::string options = this->FindTemplate("NSIS.InstallOptions.ini.in");
  if (options.empty()) {
    plKestoLogger(MSG_ERROR,
                  "Kesto error: Could not find NSIS installer options file.");
    return 0;
  }
  std::string top =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  std::string optionsOut = top + "/NSIS.InstallOptions.ini";
  std::string script = top + "/project.nsi";

  // Taken once before the lists are built, since UninstallDirectories can add entries to
  // ComponentsByName.
  bool componentMode = !this->ComponentsByName.empty();
  std::string files = this->UninstallFiles(componentMode);
  plKestoLogger(MSG_DEBUG, "Uninstall Files: " << files);
  this->SetOptionIfNotSet("KESTO_NSIS_DELETE_FILES", files.c_str());
  std::string dirs = this->UninstallDirectories(componentMode);
  plKestoLogger(MSG_DEBUG, "Uninstall Dirs: " << dirs);
  this->SetOptionIfNotSet("KESTO_NSIS_DELETE_DIRECTORIES", dirs.c_str());

  plKestoLogger(MSG_VERBOSE, "Configure file: " << in << " to " << script);
  if (!this->SetIconDefaults()) {
    return 0;
  }
  if (componentMode) {
    // Comes after UninstallDirectories, so the names of records it added are checked as well, and
    // before any component text is written with those names.
    if (!this->SectionNamesAreIdentifiers()) {
      return 0;
    }
    this->SetComponentDefaults();
  } else {
    // Without components the template's component references still need values: empty ones remove
    // those parts, and one File line installs the whole tree. In component mode the sections carry
    // their own install lines instead.
    for (const char* key :
         { "KESTO_NSIS_INSTALLATION_TYPES",
           "KESTO_NSIS_INSTALLER_MUI_COMPONENTS_DESC",
           "KESTO_NSIS_PAGE_COMPONENTS", "KESTO_NSIS_COMPONENT_SECTIONS",
           "KESTO_NSIS_COMPONENT_SECTION_LIST",
           "KESTO_NSIS_SECTION_SELECTED_VARS" }) {
      this->SetOptionIfNotSet(key, "");
    }
    this->SetOptionIfNotSet("KESTO_NSIS_FULL_INSTALL",
                            "File /r \"${INST_DIR}\\*.*\"");
  }
  this->ConfigureFile(options.c_str(), optionsOut.c_str());
  // The script takes this route rather than ConfigureFile so that a value inside a statement
  // cannot break its quoting or its line.
  this->ConfigureScript(in, script);

  // Both paths are quoted so that spaces in them do not split the command.
  std::string cmd = "\"";
  cmd += this->OptionStore->GetSafeDefinition("KESTO_INSTALLER_PROGRAM");
  cmd += "\" \"" + script + "\"";
  plKestoLogger(MSG_VERBOSE, "Execute: " << cmd);
  std::string output;
  int retVal = 1;
  bool ran = plSystemTools::RunSingleCommand(
    cmd.c_str(), &output, &retVal, nullptr, this->VerboseChildOutput, 0);
  if (!ran || retVal != 0) {
    std::string log = this->WriteRunLog(top + "/NSISOutput.log", cmd, output);
    plKestoLogger(MSG_ERROR, "Problem running NSIS command: "
                    << cmd << "\nPlease check " << log << " for errors");
    return 0;
  }
  return 1;
}

// In component mode the first path element is the component's staging directory, which has no
// counterpart in the installed tree: Runtime/bin/a.exe becomes Delete "$INSTDIR\bin\a.exe". A file
// directly under the root has no slash and keeps its name. Without components the relative path is
// used whole.
std::string plKestoNSISGenerator::UninstallFiles(bool componentMode)
{
  std::ostringstream text;
  for (std::string const& file : this->StagedFiles) {
    std::string rel = plSystemTools::RelativePath(this->PackagingRoot.c_str(),
                                                  file.c_str());
    if (componentMode) {
      std::string::size_type slash = rel.find('/');
      if (slash != std::string::npos) {
        rel = rel.substr(slash + 1);
      }
    }
    text << "  Delete \"$INSTDIR\\" << QuotedPath(rel) << "\"\n";
  }
  return text.str();
}

// Writes RMDir lines in the order of GetListOfSubdirectories, children before parents, because
// RMDir without /r removes a directory only when it is empty. In component mode Runtime/share/doc
// yields RMDir "$INSTDIR\share\doc" and is also recorded under Runtime for that component's Remove
// macro.
std::string plKestoNSISGenerator::UninstallDirectories(bool componentMode)
{
  std::vector<std::string> dirs;
  this->GetListOfSubdirectories(this->PackagingRoot.c_str(), dirs);
  std::ostringstream text;
  for (std::string const& dir : dirs) {
    std::string rel = plSystemTools::RelativePath(this->PackagingRoot.c_str(),
                                                  dir.c_str());
    // The list ends with the packaging root itself, which has no path relative to itself and gets
    // no line.
    if (rel.empty()) {
      continue;
    }
    std::string component;
    std::string::size_type slash = rel.find('/');
    if (componentMode && slash != std::string::npos) {
      component = rel.substr(0, slash);
      rel = rel.substr(slash + 1);
    }
    rel = Backslashes(rel);
    text << "  RMDir \"$INSTDIR\\" << QuotedPath(rel) << "\"\n";
    if (!component.empty()) {
      // A directory of no known component gets an empty record, which
      // writes no text.
      plKestoComponent& record = this->ComponentsByName[component];
      record.Name = component;
      // Stored without escapes, since CreateComponentDescription applies QuotedPath when it prints
      // the path; an escaped copy would have its "$" doubled twice. The inner-first order carries
      // over to the record.
      record.Directories.push_back(rel);
    }
  }
  return text.str();
}

// Recurses before appending, so for nested directories a/b/c the list reads a/b/c, a/b, a.
// UninstallDirectories depends on this order.
bool plKestoNSISGenerator::GetListOfSubdirectories(
  const char* dir, std::vector<std::string>& list)
{
  plsys::Directory listing;
  listing.Load(dir);
  for (unsigned long i = 0; i < listing.GetNumberOfFiles(); ++i) {
    const char* entry = listing.GetFile(i);
    // Following these two entries would recurse into the same directory without end or climb out
    // of the tree.
    if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0) {
      continue;
    }
    std::string full = std::string(dir) + "/" + entry;
    // A link to a directory can pass the first test; not following it keeps the walk inside the
    // tree and free of cycles.
    if (plsys::SystemTools::FileIsDirectory(full.c_str()) &&
        !plsys::SystemTools::FileIsSymlink(full.c_str())) {
      this->GetListOfSubdirectories(full.c_str(), list);
    }
  }
  list.push_back(dir);
  return true;
}

// An option that is not set passes, so callers test for presence themselves. Either a carriage
// return or a newline is enough to fail.
bool plKestoNSISGenerator::IsOneLine(const char* option)
{
  const char* value = this->GetOption(option);
  if (!value || !std::strpbrk(value, "\r\n")) {
    return true;
  }
  plKestoLogger(MSG_ERROR, option << " holds a line break: the installer "
                                     "script takes this value on one line");
  return false;
}

// Names are written bare into the script, in section indexes, variables such as Runtime_selected,
// labels and macro names, where escaping cannot help. Run-time is refused for its hyphen. The
// check stops at the first bad name, and it reads the map keys, so a record's Name has to match
// its key.
bool plKestoNSISGenerator::SectionNamesAreIdentifiers()
{
  auto check = [this](const char* kind, std::string const& name) {
    // The empty name needs its own test, because find_first_not_of returns npos for it as well.
    if (!name.empty() &&
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
          std::string::npos) {
      return true;
    }
    plKestoLogger(MSG_ERROR, "Cannot name the installer section of "
                    << kind << " \"" << ShownName(name)
                    << "\": NSIS takes only letters, digits and \"_\" in it");
    return false;
  };
  for (auto const& entry : this->ComponentsByName) {
    if (!check("component", entry.first)) {
      return false;
    }
  }
  for (auto const& entry : this->GroupsByName) {
    if (!check("component group", entry.first)) {
      return false;
    }
  }
  return true;
}

std::string plKestoNSISGenerator::QuotedOption(const char* option)
{
  return QuotedText(this->OptionStore->GetSafeDefinition(option));
}

// The four options are checked for line breaks before any code is built, so a failure leaves the
// three code options as they were. The values go through QuotedOption and keep their "$", so an
// icon path may use NSIS variables.
bool plKestoNSISGenerator::SetIconDefaults()
{
  for (const char* option :
       { "KESTO_NSIS_MUI_ICON", "KESTO_NSIS_MUI_UNIICON", "KESTO_PACKAGE_ICON",
         "KESTO_NSIS_MUI_FINISHPAGE_RUN" }) {
    if (!this->IsOneLine(option)) {
      return false;
    }
  }
  if (this->IsSet("KESTO_NSIS_MUI_ICON") ||
      this->IsSet("KESTO_NSIS_MUI_UNIICON")) {
    std::string code;
    if (this->IsSet("KESTO_NSIS_MUI_ICON")) {
      code += "!define MUI_ICON \"" +
        this->QuotedOption("KESTO_NSIS_MUI_ICON") + "\"\n";
    }
    if (this->IsSet("KESTO_NSIS_MUI_UNIICON")) {
      code += "!define MUI_UNICON \"" +
        this->QuotedOption("KESTO_NSIS_MUI_UNIICON") + "\"\n";
    }
    this->SetOptionIfNotSet("KESTO_NSIS_INSTALLER_MUI_ICON_CODE",
                            code.c_str());
  }
  if (this->IsSet("KESTO_PACKAGE_ICON")) {
    std::string code = "!define MUI_HEADERIMAGE_BITMAP \"" +
      this->QuotedOption("KESTO_PACKAGE_ICON") + "\"\n";
    this->SetOptionIfNotSet("KESTO_NSIS_INSTALLER_ICON_CODE", code.c_str());
  }
  // KESTO_NSIS_EXECUTABLES_DIRECTORY got its default and its line break check during
  // InitializeInternal. With bin and app.exe the define holds $INSTDIR\bin\app.exe.
  if (this->IsSet("KESTO_NSIS_MUI_FINISHPAGE_RUN")) {
    std::string code = "!define MUI_FINISHPAGE_RUN \"$INSTDIR\\" +
      this->QuotedOption("KESTO_NSIS_EXECUTABLES_DIRECTORY") + "\\" +
      this->QuotedOption("KESTO_NSIS_MUI_FINISHPAGE_RUN") + "\"\n";
    this->SetOptionIfNotSet("KESTO_NSIS_INSTALLER_MUI_FINISHPAGE_RUN_CODE",
                            code.c_str());
  }
  return true;
}

// Shortcuts ----------------------------------------------------------------

bool plKestoNSISGenerator::CreateExecutableLinks(std::ostream& create,
                                                 std::ostream& remove)
{
  if (!this->IsOneLine("KESTO_PACKAGE_EXECUTABLES") ||
      !this->IsOneLine("KESTO_NSIS_EXECUTABLES_DIRECTORY")) {
    return false;
  }
  const char* executables = this->GetOption("KESTO_PACKAGE_EXECUTABLES");
  const char* desktop = this->GetOption("KESTO_CREATE_DESKTOP_LINKS");
  std::string dir = this->QuotedOption("KESTO_NSIS_EXECUTABLES_DIRECTORY");
  std::vector<std::string> desktopLinks;
  if (desktop) {
    plKestoLogger(MSG_DEBUG, "KESTO_CREATE_DESKTOP_LINKS: " << desktop);
    plSystemTools::ExpandListArgument(desktop, desktopLinks);
    for (std::string const& link : desktopLinks) {
      plKestoLogger(MSG_DEBUG, "KESTO_CREATE_DESKTOP_LINKS: " << link);
    }
  } else {
    plKestoLogger(MSG_DEBUG, "KESTO_CREATE_DESKTOP_LINKS: "
                    << "not set");
  }
  // No executables means no lines and no error. The desktop list creates nothing by itself, as it
  // only selects among the executables.
  if (!executables) {
    return true;
  }
  plKestoLogger(MSG_DEBUG, "The kestoPackageExecutables: " << executables
                                                           << ".");
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(executables, items);
  // Items alternate between executable and label. Three items, such as app, My App and tool, leave
  // tool without a label, and the loop below would read past the end.
  if (items.size() % 2 != 0) {
    plKestoLogger(MSG_ERROR, "KESTO_PACKAGE_EXECUTABLES should contain pairs "
                             "of <executable> and <icon name>.");
    return false;
  }
  for (std::size_t i = 0; i < items.size(); i += 2) {
    std::string const& exe = items[i];
    std::string link = QuotedText(items[i + 1]);
    // The list names programs without their extension, which is added here: app in bin gives
    // "$INSTDIR\bin\app.exe".
    std::string target =
      "\"$INSTDIR\\" + dir + "\\" + QuotedText(exe) + ".exe\"";
    // The menu folder is $STARTMENU_FOLDER in the create lines and $MUI_TEMP in the delete lines,
    // so the script must hold the folder's name in the matching variable by the time each text
    // runs.
    create << "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\" << link
           << ".lnk\" " << target << "\n";
    remove << "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\" << link << ".lnk\"\n";
    // The desktop list is matched against the executable's name as configured, not against its
    // label.
    if (std::find(desktopLinks.begin(), desktopLinks.end(), exe) !=
        desktopLinks.end()) {
      // StrCmp falls through when the variable is "1" and otherwise jumps two instructions ahead,
      // past the one that follows. Exactly one instruction may stand there; a second would run
      // whatever the variable holds.
      create << "  StrCmp \"$INSTALL_DESKTOP\" \"1\" 0 +2\n"
             << "    CreateShortCut \"$DESKTOP\\" << link << ".lnk\" "
             << target << "\n";
      remove << "  StrCmp \"$INSTALL_DESKTOP\" \"1\" 0 +2\n"
             << "    Delete \"$DESKTOP\\" << link << ".lnk\"\n";
    }
  }
  return true;
}

bool plKestoNSISGenerator::CreateMenuLinks(std::ostream& create,
                                           std::ostream& remove)
{
  if (!this->IsOneLine("KESTO_NSIS_MENU_LINKS")) {
    return false;
  }
  const char* links = this->GetOption("KESTO_NSIS_MENU_LINKS");
  if (!links) {
    return true;
  }
  plKestoLogger(MSG_DEBUG, "The kestoMenuLinks: " << links << ".");
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(links, items);
  if (items.size() % 2 != 0) {
    plKestoLogger(MSG_ERROR, "KESTO_NSIS_MENU_LINKS should contain pairs of "
                             "<shortcut target> and <shortcut label>.");
    return false;
  }
  // Decides between an Internet shortcut and a shortcut to an installed file. mailto: stands
  // without slashes, while the other schemes need "://". A source such as doc/index.html matches
  // neither form, gets backslashes and becomes $INSTDIR\doc\index.html; a URL keeps its slashes.
  plsys::RegularExpression urlRex("^(mailto:|(ftps?|https?|news)://).*$");
  for (std::size_t i = 0; i < items.size(); i += 2) {
    std::string source = items[i];
    std::string link = QuotedText(items[i + 1]);
    bool url = urlRex.find(source);
    source = QuotedText(url ? source : Backslashes(source));
    if (url) {
      create << "  WriteINIStr \"$SMPROGRAMS\\$STARTMENU_FOLDER\\" << link
             << ".url\" \"InternetShortcut\" \"URL\" \"" << source << "\"\n";
      remove << "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\" << link << ".url\"\n";
    } else {
      create << "  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\" << link
             << ".lnk\" \"$INSTDIR\\" << source << "\"\n";
      remove << "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\" << link << ".lnk\"\n";
    }
    // The label as configured completes the option name, not its escaped form: the label Help
    // looks at KESTO_CREATE_DESKTOP_LINK_Help.
    std::string desktop = "KESTO_CREATE_DESKTOP_LINK_" + items[i + 1];
    if (this->IsSet(desktop.c_str())) {
      create << "  StrCmp \"$INSTALL_DESKTOP\" \"1\" 0 +2\n"
             << "    CreateShortCut \"$DESKTOP\\" << link
             << ".lnk\" \"$INSTDIR\\" << source << "\"\n";
      remove << "  StrCmp \"$INSTALL_DESKTOP\" \"1\" 0 +2\n"
             << "    Delete \"$DESKTOP\\" << link << ".lnk\"\n";
    }
  }
  return true;
}

// A reference that stands alone on its line is script text and goes in as
// it is; one inside a statement cannot end its string or its line, so that
// no value adds a statement (!system would run a shell command).
void plKestoNSISGenerator::ConfigureScript(std::string const& in,
                                          std::string const& out)
{
  // Matches a line with one reference and nothing but blanks around it. Options that hold whole
  // statements, such as KESTO_NSIS_CREATE_ICONS, therefore have to stand alone on their template
  // line; inside other text InsideString would turn their quotes and line breaks into escapes.
  plsys::RegularExpression alone("^[ \t]*@[A-Za-z_0-9/.+-]+@[ \t]*$");
  plsys::ifstream fin(in.c_str());
  // Closed on return, before PackageFiles starts makensis on the script.
  plGeneratedFileStream fout(out.c_str());
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(fin, line)) {
    fout << this->ConfigureQuoted(line, alone.find(line) ? Unchanged
                                                         : InsideString)
         << "\n";
  }
}
