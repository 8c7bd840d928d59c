#include "Kesto/plKestoRPMGenerator.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/pl_utf8.h"

#include <cstring>

namespace {

// rpm refuses a file name with a control character or with bytes that are
// not UTF-8; returns why, or null when the name is one rpm holds.
const char* UnheldNameReason(const std::string& name)
{
  const char* first = name.data();
  const char* last = first + name.size();
  while (first != last) {
    unsigned char byte = static_cast<unsigned char>(*first);
    if (byte < 0x20 || byte == 0x7F) {
      return "rpm takes no control characters in file names";
    }
    unsigned int ch = 0;
    const char* next = pl_utf8_decode_character(first, last, &ch);
    if (!next || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
      return "rpm takes only UTF-8 file names";
    }
    first = next;
  }
  return nullptr;
}

// The line of the %files section that names exactly the file.  rpmbuild
// expands the macros of the line more than once, splits it into words at
// blanks, and reads a word with a glob character as a pattern, which it
// splits again as popt does (quotes and backslashes) and expands with
// braces.  A name that none of this touches stays as it is; any other
// becomes a pattern in which each of these characters is a set that
// matches it alone: a "%" in a set is followed by "]" and starts no macro,
// and "{" is the set of the bytes neither blank nor printable but "{",
// which matches no other byte of a UTF-8 name in the C locale rpmbuild
// runs in.
std::string FilesEntry(const std::string& path)
{
  std::string::size_type open = path.find('{');
  bool braces = open != std::string::npos &&
    path.find('}', open) != std::string::npos;
  if (!braces && path.find_first_of("%*?[] ") == std::string::npos) {
    return path;
  }
  std::string entry;
  for (char c : path) {
    switch (c) {
      case '%': case '*': case '?': case '[': case ']':
        entry += std::string("[") + c + "]";
        break;
      case ' ': entry += "[[:blank:]]"; break;
      case '\\': entry += "\\\\\\\\"; break;
      case '\'': case '"': entry += std::string("\\") + c; break;
      case '{': entry += braces ? "[![:space:]!-z|-~]" : "{"; break;
      default: entry += c;
    }
  }
  return entry;
}

} // namespace

bool plKestoRPMGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoRPMGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

int plKestoRPMGenerator::InitializeInternal()
{
  // A system package installs at /.
  this->IgnoreIncludeToplevelDirectory("RPM");
  this->SetOptionIfNotSet("KESTO_PACKAGING_INSTALL_PREFIX", "/usr");
  if (plSystemTools::IsOff(this->GetOption("KESTO_SET_DESTDIR"))) {
    this->SetOption("KESTO_SET_DESTDIR", "I_ON");
  }
  return this->plKestoGenerator::InitializeInternal();
}

bool plKestoRPMGenerator::SupportsComponentInstallation()
{
  return this->IsOn("KESTO_RPM_COMPONENT_INSTALL");
}

bool plKestoRPMGenerator::RunScript()
{
  if (this->ReadListFile("KestoRPM.plimo")) {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Error while execution KestoRPM.plimo");
  return false;
}

bool plKestoRPMGenerator::AddFilesEntry(std::string& list,
                                        const std::string& name,
                                        const char* directive)
{
  std::string path = "/" + name;
  if (const char* why = UnheldNameReason(path)) {
    plKestoLogger(MSG_ERROR, "Cannot package \"" << ShownName(path)
                                                  << "\": " << why);
    return false;
  }
  list += directive + FilesEntry(path) + "\n";
  return true;
}

bool plKestoRPMGenerator::SetFileList(
  const std::vector<std::string>& names,
  const std::vector<std::string>& folders)
{
  std::string list;
  for (std::string const& name : names) {
    if (!this->AddFilesEntry(list, name, "")) {
      return false;
    }
  }
  // rpm makes the folders of the files it installs, and only those: an
  // empty folder is in the package as a folder of its own.
  for (std::string const& folder : folders) {
    if (!this->AddFilesEntry(list, folder, "%dir ")) {
      return false;
    }
  }
  this->SetOption("KESTO_RPM_FILE_LIST", list.c_str());
  return true;
}

std::vector<std::string> plKestoRPMGenerator::EmptyFoldersBelow(
  const std::string& dir) const
{
  std::string top = dir + "/";
  std::vector<std::string> names;
  for (std::string const& folder : this->EmptyStagedFolders) {
    if (folder.compare(0, top.size(), top) == 0) {
      names.push_back(folder.substr(top.size()));
    }
  }
  return names;
}

int plKestoRPMGenerator::PackageFiles()
{
  int result = this->PrepareGroupingKind();
  // The script, which finds rpmbuild, runs only for a listed tree.
  bool ran = false;
  plKestoLogger(MSG_DEBUG, "Toplevel: " << this->PackagingRoot);
  // The staging install put each component below a directory of its name
  // whenever it recorded components, groups or not: each has its package.
  if (this->SupportsComponentInstallation() &&
      !this->ComponentsByName.empty()) {
    this->PackageFilePaths.clear();
    std::string first =
      this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
    std::string fileName =
      this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_FILE_NAME");
    for (auto const& entry : this->ComponentsByName) {
      std::string const& name = entry.second.Name;
      std::string package =
        plsys::SystemTools::GetParentDirectory(this->PackagingRoot.c_str());
      std::string componentFile =
        fileName + "-" + name + this->GetOutputExtension();
      this->SetOption("KESTO_TEMPORARY_DIRECTORY",
                      (first + "/" + name).c_str());
      package += "/" + componentFile;
      this->SetOption("KESTO_OUTPUT_FILE_NAME", componentFile.c_str());
      this->SetOption("KESTO_TEMPORARY_PACKAGE_FILE_NAME", package.c_str());
      this->SetOption("KESTO_RPM_PACKAGE_COMPONENT", name.c_str());
      bool listed = this->SetFileList(entry.second.Files,
                                      this->EmptyFoldersBelow(first + "/" +
                                                              name));
      ran = ran || listed;
      if (!listed || !this->RunScript()) {
        result = 0;
      }
      this->PackageFilePaths.push_back(package);
    }
  } else {
    std::string dir =
      this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
    // The staged files were found below the directory: most names only
    // lose it in front.
    std::string top = dir + "/";
    std::vector<std::string> names;
    for (std::string const& file : this->StagedFiles) {
      names.push_back(file.compare(0, top.size(), top) == 0
                        ? file.substr(top.size())
                        : plSystemTools::RelativePath(dir.c_str(),
                                                      file.c_str()));
    }
    ran = this->SetFileList(names, this->EmptyFoldersBelow(dir));
    if (!ran || !this->RunScript()) {
      result = 0;
    }
  }
  if (ran && !this->IsSet("RPMBUILD_EXECUTABLE")) {
    plKestoLogger(MSG_ERROR, "Cannot find rpmbuild");
    result = 0;
  }
  return result;
}
