// The package sequence: the names of a run's work tree, staging, listing
// the staged files, PackageFiles and copying the packages out.
#include "Kesto/plKestoGenerator.h"

#include "Driver/plCacheManager.h"
#include "Kesto/plKestoBackgroundRemoval.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plXMLSafe.h"
#include "ostra/DirectoryWalk.h"
#include "ostra/FileStream.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

int plKestoGenerator::DoPackage()
{
  plKestoLogger(MSG_OUTPUT, "Create package using " << this->GeneratorName);
  if (!this->PrepareNames() || !this->CheckWorkDirectories()) {
    return 0;
  }
  // The scratch trees of the staging go while the package is written.
  plKestoBackgroundRemoval removals(
    this->LogSink,
    plsys::SystemTools::CollapseFullPath(
      this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY")));
  this->Removals = &removals;
  int done = this->StageAndPackage();
  this->Removals = nullptr;
  removals.Finish();
  return done;
}

int plKestoGenerator::StageAndPackage()
{
  if (this->IsOn("KESTO_REMOVE_TOPLEVEL_DIRECTORY")) {
    const char* top = this->GetOption("KESTO_TOPLEVEL_DIRECTORY");
    if (top && plsys::SystemTools::FileExists(top)) {
      plKestoLogger(MSG_VERBOSE, "Remove toplevel directory: " << top);
      if (!plSystemTools::RepeatedRemoveDirectory(top)) {
        plKestoLogger(MSG_ERROR, "Problem removing toplevel directory: "
                        << top);
        return 0;
      }
    }
  }
  plKestoLogger(MSG_DEBUG, "About to install project ");
  this->PrefixFolders.clear();
  if (!this->InstallProject()) {
    return 0;
  }
  plKestoLogger(MSG_DEBUG, "Done install project ");

  std::string tempPackage =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_PACKAGE_FILE_NAME");
  std::string tempDirectory =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");

  plKestoLogger(MSG_DEBUG, "Find files");
  std::vector<std::string> files;
  std::vector<std::string> emptyFolders;
  if (!this->FindFilesBelow(tempDirectory, files, &emptyFolders)) {
    return 0;
  }
  if (files.empty()) {
    plKestoLogger(MSG_ERROR, "Cannot find any files in the packaging tree");
    return 0;
  }

  plKestoLogger(MSG_OUTPUT, "Create package");
  plKestoLogger(MSG_VERBOSE, "Package files to: " << tempPackage);
  if (plsys::SystemTools::FileExists(tempPackage.c_str())) {
    plKestoLogger(MSG_VERBOSE, "Remove old package file");
    plsys::SystemTools::RemoveFile(tempPackage.c_str());
  }
  std::string root = tempDirectory;
  if (this->IsOn("KESTO_INCLUDE_TOPLEVEL_DIRECTORY")) {
    root = this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  }
  this->StagedFiles = std::move(files);
  this->DropPrefixFolders(emptyFolders);
  this->EmptyStagedFolders = std::move(emptyFolders);
  if (!this->ComponentsByName.empty()) {
    this->AssignFilesToComponents();
  }
  this->PackageFilePaths.clear();
  this->PackageFilePaths.push_back(tempPackage);
  this->PackagingRoot = root;

  // A failure PackageFiles reported itself is told once, as it said it.
  bool reported = plSystemTools::GetErrorFlag();
  if (!this->PackageFiles() || plSystemTools::GetErrorFlag()) {
    if (reported || !plSystemTools::GetErrorFlag()) {
      plKestoLogger(MSG_ERROR, "Problem compressing the directory");
    }
    return 0;
  }
  return this->CopyPackagesOut();
}

bool plKestoGenerator::FindFilesBelow(const std::string& dir,
                                      std::vector<std::string>& files,
                                      std::vector<std::string>* emptyFolders)
{
  std::string failed;
  if (ListFilesBelow(dir, files, failed, emptyFolders)) {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Cannot list the folder "
                  << failed << ": "
                  << plsys::SystemTools::GetLastSystemError());
  return false;
}

bool plKestoGenerator::ListFilesBelow(const std::string& dir,
                                      std::vector<std::string>& files,
                                      std::string& failed,
                                      std::vector<std::string>* emptyFolders)
{
  // A link to a directory is an entry as a link to a file is: the package
  // holds the link, not what it leads to.
  plsys::DirectoryWalk walk;
  if (!walk.Open(dir, true)) {
    return true;
  }
  // A folder is empty when the walk leaves it right after entering it.
  bool entered = false;
  for (;;) {
    plsys::DirectoryWalk::Step step = walk.Next();
    if (step == plsys::DirectoryWalk::End) {
      return true;
    }
    if (step == plsys::DirectoryWalk::Leave) {
      if (entered && emptyFolders) {
        emptyFolders->push_back(walk.GetPath());
      }
      entered = false;
      continue;
    }
    entered = false;
    if (step == plsys::DirectoryWalk::Entry &&
        walk.GetKind() != plsys::Directory::KindDirectory) {
      files.push_back(walk.GetPath());
    } else if (step == plsys::DirectoryWalk::Failed || !walk.Enter(false)) {
      failed = walk.GetPath();
      return false;
    } else {
      entered = true;
    }
  }
}

void plKestoGenerator::DropPrefixFolders(
  std::vector<std::string>& folders) const
{
  auto made = [this](const std::string& folder) {
    std::string full = plsys::SystemTools::CollapseFullPath(folder.c_str());
    return std::find(this->PrefixFolders.begin(), this->PrefixFolders.end(),
                     full) != this->PrefixFolders.end();
  };
  folders.erase(std::remove_if(folders.begin(), folders.end(), made),
                folders.end());
}

// Each file belongs to the component named by its first path element below
// the staging directory.
void plKestoGenerator::AssignFilesToComponents()
{
  std::string tempDirectory =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
  for (std::string const& file : this->StagedFiles) {
    std::string rel =
      plSystemTools::RelativePath(tempDirectory.c_str(), file.c_str());
    std::string::size_type slash = rel.find('/');
    std::string component = rel.substr(0, slash);
    std::string path =
      slash == std::string::npos ? rel : rel.substr(slash + 1);
    this->ComponentsByName[component].Files.push_back(path);
    plKestoLogger(MSG_DEBUG, "Adding file <" << path << "> to component <"
                                             << component << ">");
  }
}

int plKestoGenerator::CopyPackagesOut()
{
  plKestoLogger(MSG_VERBOSE, "Copying final package(s) ["
                  << this->PackageFilePaths.size() << "]:");
  std::string prefix =
    this->OptionStore->GetSafeDefinition("KESTO_OUTPUT_FILE_PREFIX");
  for (std::string const& package : this->PackageFilePaths) {
    std::string dest =
      prefix + "/" + plsys::SystemTools::GetFilenameName(package);
    plKestoLogger(MSG_DEBUG, "Copy final package(s): " << package << " to "
                                                       << dest);
    if (!plSystemTools::CopyFileIfDifferent(package.c_str(), dest.c_str())) {
      plKestoLogger(MSG_ERROR, "Problem copying the package: "
                      << package << " to " << dest);
      return 0;
    }
    plKestoLogger(MSG_OUTPUT, "- package: " << dest << " generated.");
  }
  return 1;
}

int plKestoGenerator::PrepareNames()
{
  plKestoLogger(MSG_DEBUG, "Create temp directory.");
  std::string dir =
    this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_DIRECTORY");
  std::string temp = dir + "/_Kesto_Packages/";
  if (const char* tag = this->GetOption("KESTO_TOPLEVEL_TAG")) {
    temp += std::string(tag) + "/";
  }
  temp += this->OptionStore->GetSafeDefinition("KESTO_GENERATOR");
  std::string top = temp;

  const char* packageName = this->GetOption("KESTO_PACKAGE_FILE_NAME");
  if (!packageName) {
    plKestoLogger(MSG_ERROR, "KESTO_PACKAGE_FILE_NAME not specified");
    return 0;
  }
  std::string name = packageName;
  // The name makes paths of the work tree and the package: it must be one
  // path component of its own.  The path functions read a backslash as a
  // slash.
  if (name.find_first_of("/\\") != std::string::npos || name.empty() ||
      name == "." || name == "..") {
    plKestoLogger(MSG_ERROR, "KESTO_PACKAGE_FILE_NAME must be a file name "
                             "without \"/\" or \"\\\", and not \".\", "
                             "\"..\" or empty: "
                    << name);
    return 0;
  }
  temp += "/" + name;
  const char* ext = this->GetOutputExtension();
  if (!ext) {
    plKestoLogger(MSG_ERROR, "No output extension specified");
    return 0;
  }
  std::string outName = name + ext;
  if (!this->GetOption("KESTO_PACKAGE_DIRECTORY")) {
    plKestoLogger(MSG_ERROR, "KESTO_PACKAGE_DIRECTORY not specified");
    return 0;
  }
  this->SetOptionIfNotSet("KESTO_OUTPUT_FILE_PREFIX", dir.c_str());
  std::string dest = dir + "/" + outName;
  std::string tmpPackage = top + "/" + outName;
  std::string installPath = this->GetInstallPath();
  this->SetOptionIfNotSet("KESTO_TOPLEVEL_DIRECTORY", top.c_str());
  this->SetOptionIfNotSet("KESTO_TEMPORARY_DIRECTORY", temp.c_str());
  this->SetOptionIfNotSet("KESTO_OUTPUT_FILE_NAME", outName.c_str());
  this->SetOptionIfNotSet("KESTO_OUTPUT_FILE_PATH", dest.c_str());
  this->SetOptionIfNotSet("KESTO_TEMPORARY_PACKAGE_FILE_NAME",
                          tmpPackage.c_str());
  this->SetOptionIfNotSet("KESTO_INSTALL_DIRECTORY", installPath.c_str());
  this->SetOptionIfNotSet(
    "KESTO_NATIVE_INSTALL_DIRECTORY",
    plsys::SystemTools::ConvertToOutputPath(installPath.c_str()).c_str());
  this->SetOptionIfNotSet("KESTO_TEMPORARY_INSTALL_DIRECTORY", temp.c_str());

  plKestoLogger(MSG_DEBUG, "Look for: KESTO_PACKAGE_DESCRIPTION_FILE");
  if (const char* file = this->GetOption("KESTO_PACKAGE_DESCRIPTION_FILE")) {
    std::string descriptionFile = file;
    if (!this->ReadDescriptionFile(descriptionFile.c_str())) {
      return 0;
    }
  }
  if (!this->GetOption("KESTO_PACKAGE_DESCRIPTION")) {
    plKestoLogger(MSG_ERROR,
                  "Project description not specified. Please specify "
                  "KESTO_PACKAGE_DESCRIPTION or "
                  "KESTO_PACKAGE_DESCRIPTION_FILE.");
    return 0;
  }
  this->SetOptionIfNotSet("KESTO_REMOVE_TOPLEVEL_DIRECTORY", "1");
  return 1;
}

namespace {

// The first symbolic link on the way from base down to dir, not following
// any; empty when there is none.  For a dir outside base only its own entry
// is looked at.
std::string FirstLinkBelow(std::string const& base, std::string const& dir)
{
  std::string path = base;
  if (!plsys::SystemTools::IsSubDirectory(dir.c_str(), base.c_str())) {
    path = plsys::SystemTools::GetParentDirectory(dir.c_str());
  }
  // A folder ending in "/" is the root.
  std::size_t skip =
    path.size() + (!path.empty() && path.back() == '/' ? 0 : 1);
  std::string rest = dir.substr(std::min(skip, dir.size()));
  std::string::size_type start = 0;
  while (start < rest.size()) {
    std::string::size_type end = std::min(rest.find('/', start), rest.size());
    path = plsys::SystemTools::JoinFolderAndName(
      path, rest.substr(start, end - start));
    if (plsys::SystemTools::FileIsSymlink(path.c_str())) {
      return path;
    }
    if (!plsys::SystemTools::FileExists(path.c_str())) {
      break;
    }
    start = end + 1;
  }
  return std::string();
}

// A tree of the project that no work directory may hold.
struct ProjectTree
{
  const char* Kind;
  std::string Path;
};

// The build tree, and the source tree and install prefix its cache names;
// nothing when dir holds no cache.
void AddBuildTree(std::string const& dir, std::vector<ProjectTree>& trees)
{
  std::string source;
  std::string prefix;
  if (!plCacheManager::ReadValue(dir.c_str(), "PLIMO_HOME_DIRECTORY",
                                 source)) {
    return;
  }
  trees.push_back({ "source tree", source });
  trees.push_back({ "build tree", dir });
  if (plCacheManager::ReadValue(dir.c_str(), "PLIMO_INSTALL_PREFIX",
                                prefix)) {
    trees.push_back({ "install prefix", prefix });
  }
}

// The trees of the project the options name: the build trees listed for
// installing and the package directory when it is one, with their sources
// and prefixes, and the directories listed for copying.
std::vector<ProjectTree> ProjectTrees(plMakefile const& options)
{
  std::vector<ProjectTree> trees;
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(
    options.GetSafeDefinition("KESTO_INSTALL_PLIMO_PROJECTS"), items);
  for (std::size_t i = 0; i < items.size(); i += 4) {
    AddBuildTree(items[i], trees);
  }
  AddBuildTree(options.GetSafeDefinition("KESTO_PACKAGE_DIRECTORY"), trees);
  items.clear();
  plSystemTools::ExpandListArgument(
    options.GetSafeDefinition("KESTO_INSTALLED_DIRECTORIES"), items);
  for (std::size_t i = 0; i < items.size(); i += 2) {
    trees.push_back({ "installed directory", items[i] });
  }
  return trees;
}

} // namespace

// kesto removes and writes its work directories: none may lead elsewhere
// through a link, nor be or hold a tree of the project.  Each is judged,
// and from here on removed and filled, by one name fixed now: the one the
// system resolves it to (GetPhysicalEntryPath), which the option takes.
int plKestoGenerator::CheckWorkDirectories()
{
  std::string package = plsys::SystemTools::CollapseFullPath(
    this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_DIRECTORY"));
  std::vector<ProjectTree> trees = ProjectTrees(*this->OptionStore);
  int fine = 1;
  for (const char* option :
       { "KESTO_TOPLEVEL_DIRECTORY", "KESTO_TEMPORARY_DIRECTORY",
         "KESTO_TEMPORARY_INSTALL_DIRECTORY" }) {
    std::string given = this->OptionStore->GetSafeDefinition(option);
    std::string dir = plsys::SystemTools::CollapseFullPath(given.c_str());
    // As written, and as resolved, where its own entry may be a link.
    std::string work = plsys::SystemTools::GetPhysicalEntryPath(given);
    std::string link = FirstLinkBelow(package, dir);
    if (link.empty()) {
      link = FirstLinkBelow(package, work);
    }
    if (!link.empty()) {
      plKestoLogger(MSG_ERROR, "Cannot work in " << dir << ": " << link
                                 << " is a symbolic link");
      return 0;
    }
    this->SetOption(option, work.c_str());
    for (ProjectTree const& tree : trees) {
      plsys::SystemTools::PathRelation relation =
        plsys::SystemTools::RelatePath(tree.Path, work,
                                       plsys::SystemTools::Physical);
      if (relation != plsys::SystemTools::PathOutside) {
        plKestoLogger(MSG_ERROR, option << " " << given << " "
                        << (relation == plsys::SystemTools::PathIsFolder
                              ? "is"
                              : "holds")
                        << " the " << tree.Kind << " " << tree.Path
                        << ": kesto clears its work directories, so it "
                           "refuses to package");
        fine = 0;
        break;
      }
    }
  }
  return fine;
}

// The description option defaults to the file's lines, XML-escaped.
int plKestoGenerator::ReadDescriptionFile(const char* file)
{
  plKestoLogger(MSG_DEBUG, "Look for: " << file);
  if (!plsys::SystemTools::FileExists(file)) {
    plKestoLogger(MSG_ERROR, "Cannot find description file name: ["
                    << file << "]");
    return 0;
  }
  plsys::ifstream in(file);
  if (!in) {
    plKestoLogger(MSG_ERROR, "Cannot open description file name: " << file);
    return 0;
  }
  plKestoLogger(MSG_VERBOSE, "Read description file: " << file);
  std::ostringstream description;
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(in, line)) {
    description << plXMLSafe(line) << "\n";
  }
  this->SetOptionIfNotSet("KESTO_PACKAGE_DESCRIPTION",
                          description.str().c_str());
  return 1;
}

int plKestoGenerator::CleanTemporaryDirectory()
{
  std::string dir =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_INSTALL_DIRECTORY");
  if (!plsys::SystemTools::FileExists(dir.c_str())) {
    return 1;
  }
  plKestoLogger(MSG_OUTPUT, "- Clean temporary : " << dir);
  if (!plSystemTools::RepeatedRemoveDirectory(dir.c_str())) {
    plKestoLogger(MSG_ERROR, "Problem removing temporary directory: " << dir);
    return 0;
  }
  return 1;
}
