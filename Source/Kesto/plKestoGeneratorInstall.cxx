// The staging install: install commands, install scripts and listed
// directories.  The project installs are in plKestoGeneratorProjects.cxx.
#include "Kesto/plKestoGenerator.h"

#include "Kesto/plKestoAbsoluteDestinationGuard.h"
#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/RegularExpression.h"

#include <memory>
#include <utility>

// Keeps the mask change in one place: StageProject can return at several points, and the caller's
// mask is put back after each of them. With 022 a folder requested as 0777 is made as 0755.
int plKestoGenerator::InstallProject()
{
  // Everyone who installs the package reads it: the folders the staging
  // makes on the way get 0755, whatever mask kesto was started under.
  // Modes the project sets itself stay as set.
  this->CallerMask = plsys::SystemTools::SetFileCreationMask(022);
  int done = this->StageProject();
  plsys::SystemTools::SetFileCreationMask(this->CallerMask);
  return done;
}

// Stages by the four ways below in a fixed order and stops at the first that fails. A way whose
// option is unset succeeds without doing anything, so a project may use one or mix several.
int plKestoGenerator::StageProject()
{
  plKestoLogger(MSG_OUTPUT, "Install projects");
  this->CleanTemporaryDirectory();
  std::string root =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_INSTALL_DIRECTORY");
  const char* setDestDir = this->GetOption("KESTO_SET_DESTDIR");
  bool destDirMode = plSystemTools::IsOn(setDestDir) ||
    plSystemTools::IsInternallyOn(setDestDir);
  // Without DESTDIR the packaging prefix becomes part of the staging path: root "/b/stage" and
  // prefix "/usr" give "/b/stage/usr". With it dir stays "/b/stage", since an install that honours
  // DESTDIR puts its own prefix below it.
  std::string dir = root;
  if (!destDirMode) {
    const char* prefix = this->GetPackagingInstallPrefix();
    dir += prefix ? prefix : "";
  }
  if (!plsys::SystemTools::MakeDirectory(root.c_str())) {
    plKestoLogger(MSG_ERROR, "Problem creating temporary directory: " << dir);
    return 0;
  }
  // Outside DESTDIR mode the variable is set to nothing rather than left alone, so a value
  // inherited from the caller's environment cannot send the installs elsewhere.
  std::string destDir = "DESTDIR=" + (destDirMode ? dir : std::string());
  plsys::SystemTools::PutEnv(destDir.c_str());

  // The last way is given root where the others get dir, so it receives the path without the
  // packaging prefix.
  if (!this->InstallProjectViaInstallCommands(destDirMode, dir) ||
      !this->InstallProjectViaInstallScript(destDirMode, dir) ||
      !this->InstallProjectViaInstalledDirectories(destDirMode, dir) ||
      !this->InstallProjectViaInstallPlimoProjects(destDirMode, root)) {
    return 0;
  }
  if (destDirMode) {
    plsys::SystemTools::PutEnv("DESTDIR=");
  }
  return 1;
}

// Runs the listed commands one after another; the first failure ends the staging.
int plKestoGenerator::InstallProjectViaInstallCommands(bool,
                                                       const std::string& dir)
{
  const char* commands = this->GetOption("KESTO_INSTALL_COMMANDS");
  if (!commands || !*commands) {
    return 1;
  }
  // The commands run as child processes and cannot see the options, so they learn the staging
  // directory from the environment.
  std::string prefixEnv = "PLIMO_INSTALL_PREFIX=" + dir;
  plsys::SystemTools::PutEnv(prefixEnv.c_str());
  std::vector<std::string> lines;
  plSystemTools::ExpandListArgument(commands, lines);
  for (std::string const& line : lines) {
    plKestoLogger(MSG_VERBOSE, "Execute: " << line);
    std::string output;
    int retVal = 1;
    bool ran = plSystemTools::RunSingleCommand(
      line.c_str(), &output, &retVal, nullptr, this->VerboseChildOutput, 0);
    // A command that could not be started fails just as one with a nonzero exit code does.
    if (ran && retVal == 0) {
      continue;
    }
    // The log is written for a failed command only, and as the loop ends there, it holds the
    // output of that one command.
    std::string logFile =
      this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
    logFile += "/InstallOutput.log";
    plGeneratedFileStream log(logFile.c_str());
    log << "# Run command: " << line << std::endl
        << "# Output:" << std::endl
        << output << std::endl;
    plKestoLogger(MSG_ERROR, "Problem running install command: "
                    << line << "\nPlease check " << logFile
                    << " for errors");
    return 0;
  }
  return 1;
}

// Reads each script into the generator's own option store, so definitions made here are visible to
// the script. The install prefix is set anew for every script, because in DESTDIR mode it depends
// on the folder the script lies in.
int plKestoGenerator::InstallProjectViaInstallScript(bool destDirMode,
                                                     const std::string& dir)
{
  const char* scripts = this->GetOption("KESTO_INSTALL_SCRIPT");
  if (!scripts || !*scripts) {
    return 1;
  }
  plKestoLogger(MSG_OUTPUT, "- Install scripts: " << scripts);
  std::string staging = FullStagingDirectory(dir);
  std::vector<std::string> paths;
  plSystemTools::ExpandListArgument(scripts, paths);
  for (std::string const& script : paths) {
    plKestoLogger(MSG_OUTPUT, "- Install script: " << script);
    std::string scriptDir = plsys::SystemTools::GetFilenamePath(script);
    if (destDirMode) {
      std::string installPrefix = this->DestDirInstallPrefix(scriptDir);
      this->SetOption("PLIMO_INSTALL_PREFIX", installPrefix.c_str());
      plKestoLogger(MSG_DEBUG, "- Using DESTDIR + KESTO_INSTALL_PREFIX... "
                               "(this->SetOption)");
      plKestoLogger(MSG_DEBUG, "- Setting PLIMO_INSTALL_PREFIX to '"
                      << installPrefix << "'");
    } else {
      // Without DESTDIR the prefix itself points into the staging tree, so what a script installs
      // below its prefix is staged directly.
      this->SetOption("PLIMO_INSTALL_PREFIX", staging.c_str());
      plKestoLogger(MSG_DEBUG, "- Using non-DESTDIR install... "
                               "(this->SetOption)");
      plKestoLogger(MSG_DEBUG, "- Setting PLIMO_INSTALL_PREFIX to '"
                      << staging << "'");
    }
    // These two are only defaults: a value already set stays, and the ones set for the first
    // script serve the later ones as well.
    this->SetOptionIfNotSet("PLIMO_CURRENT_BINARY_DIR", dir.c_str());
    this->SetOptionIfNotSet("PLIMO_CURRENT_SOURCE_DIR", dir.c_str());
    // Declared outside the block below so that the guard lives to the end of this pass and spans
    // the reading of the script. It stays null in DESTDIR mode.
    std::unique_ptr<plKestoAbsoluteDestinationGuard> guard;
    if (!destDirMode) {
      guard.reset(
        new plKestoAbsoluteDestinationGuard(this->OptionStore, this->LogSink,
                                            this->Removals));
      // If the guard cannot start, the script is not run at all.
      if (!guard->Start(staging,
                        this->OptionStore->GetSafeDefinition(
                          "KESTO_TEMPORARY_INSTALL_DIRECTORY"),
                        ProjectInstallPrefix(scriptDir))) {
        return 0;
      }
    }
    // file(INSTALL) refuses every path outside it while the script runs.
    this->OptionStore->AddDefinition(
      "KESTO_STAGING_ROOT",
      this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_INSTALL_DIRECTORY"));
    bool read = this->OptionStore->ReadListFile(nullptr, script.c_str(),
                                                nullptr, true);
    // Removed before the result is looked at, so the definition does not outlast the script on the
    // failure path either.
    this->OptionStore->RemoveDefinition("KESTO_STAGING_ROOT");
    // Both are checked because a script can raise an error even though its file was read.
    if (plSystemTools::GetErrorFlag() || !read) {
      return 0;
    }
  }
  return 1;
}

// Listed directories -------------------------------------------------------

// In DESTDIR mode the directory is the staging root, as for the install
// commands: a listed subdirectory names its place from the root of the
// package ("usr/share/x"), and the same list gives the same tree with the
// defaults of every generator.
int plKestoGenerator::InstallProjectViaInstalledDirectories(
  bool, const std::string& dir)
{
  // The patterns are compiled once and shared by all pairs.
  std::vector<plsys::RegularExpression> ignore;
  if (const char* patterns = this->GetOption("KESTO_IGNORE_FILES")) {
    std::vector<std::string> items;
    plSystemTools::ExpandListArgument(patterns, items);
    for (std::string const& item : items) {
      plKestoLogger(MSG_VERBOSE, "Create ignore files regex for: " << item);
      ignore.emplace_back();
      ignore.back().compile(item.c_str());
    }
  }
  const char* listed = this->GetOption("KESTO_INSTALLED_DIRECTORIES");
  if (!listed || !*listed) {
    return 1;
  }
  std::vector<std::string> items;
  plSystemTools::ExpandListArgument(listed, items);
  // Checked before anything is copied: with three items the last directory would have no
  // subdirectory to go to.
  if (items.size() % 2 != 0) {
    plKestoLogger(MSG_ERROR,
                  "KESTO_INSTALLED_DIRECTORIES should contain pairs of "
                  "<directory> and <subdirectory>. The <subdirectory> can be "
                  "'.' to be installed in the toplevel directory of "
                  "installation.");
    return 0;
  }
  // Items are taken two at a time: the list "a", "usr/share/x", "b", "." installs a into
  // usr/share/x and b into the top of the staging directory.
  for (std::size_t i = 0; i < items.size(); i += 2) {
    if (!this->InstallDirectoryPair(items[i], items[i + 1], dir, ignore)) {
      return 0;
    }
  }
  return 1;
}

// Copies one source tree to its place in the staging directory. Regular files are copied during
// the walk over the list, symbolic links are gathered and made afterwards by CreateDirectoryLinks.
int plKestoGenerator::InstallDirectoryPair(
  const std::string& sourceItem, const std::string& subdir,
  const std::string& stagingDirectory,
  std::vector<plsys::RegularExpression>& ignore)
{
  plKestoLogger(MSG_DEBUG, "Find files");
  plKestoLogger(MSG_OUTPUT, "- Install directory: " << sourceItem);
  // A subdirectory such as "../../x" could lead out of the staging tree, so this comes before the
  // first write. The check reports the reason itself.
  if (!this->IsInsideStagingRoot(stagingDirectory + "/" + subdir)) {
    return 0;
  }
  // A relative directory would give every file the same relative path.
  std::string source = plsys::SystemTools::CollapseFullPath(sourceItem.c_str());
  std::vector<std::string> files;
  // No list of empty folders is asked for, so an empty folder in the source is not staged.
  if (!this->FindFilesBelow(source, files)) {
    return 0;
  }
  // A source that cannot be opened also ends here, because the listing treats it as having no
  // files. The test precedes the ignore patterns: a directory whose files are all ignored is not
  // an error.
  if (files.empty()) {
    plKestoLogger(MSG_ERROR, "Cannot find any files in the installed "
                             "directory");
    return 0;
  }
  std::vector<std::pair<std::string, std::string>> links;
  for (std::string const& file : files) {
    bool skip = false;
    for (plsys::RegularExpression& re : ignore) {
      // The search covers the full path, not the part below the source: "/doc/" skips
      // /src/doc/a.txt even when /src/doc is the listed directory.
      if (re.find(file)) {
        plKestoLogger(MSG_VERBOSE, "Ignore file: " << file);
        skip = true;
      }
    }
    if (skip) {
      continue;
    }
    // For source /src/data and file /src/data/img/a.png this gives "img/a.png", which keeps the
    // folder structure below the subdirectory.
    std::string rel =
      plSystemTools::RelativePath(source.c_str(), file.c_str());
    std::string dest = stagingDirectory + "/" + subdir + "/" + rel;
    plKestoLogger(MSG_DEBUG, "Copy file: " << file << " -> " << dest);
    // Links are tested before copying, so that the link itself is staged and not the contents of
    // its target. The target text is kept as read, so a relative link stays relative.
    if (plsys::SystemTools::FileIsSymlink(file.c_str())) {
      std::string target;
      plsys::SystemTools::ReadSymlink(file.c_str(), target);
      links.emplace_back(target, rel);
      continue;
    }
    if (!plSystemTools::CopyFileIfDifferent(file.c_str(), dest.c_str())) {
      plKestoLogger(MSG_ERROR, "Problem copying file: " << file << " -> "
                                                        << dest);
      return 0;
    }
  }
  if (links.empty()) {
    return 1;
  }
  return this->CreateDirectoryLinks(stagingDirectory + "/" + subdir, links);
}

// Links are made inside the link directory only: it is created when no
// copied file created it, and nothing is linked when it cannot be entered.
int plKestoGenerator::CreateDirectoryLinks(
  const std::string& linkDir,
  const std::vector<std::pair<std::string, std::string>>& links)
{
  // The link names are relative to linkDir, so the process changes into it. The working directory
  // is shared by the whole process and has to be restored on each path that leaves after the
  // change.
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  plKestoLogger(MSG_DEBUG, "Change dir to: " << linkDir);
  if (!plsys::SystemTools::MakeDirectory(linkDir.c_str()) ||
      plsys::SystemTools::ChangeDirectory(linkDir.c_str()) != 0) {
    plKestoLogger(MSG_ERROR, "Cannot change to directory: " << linkDir);
    return 0;
  }
  for (auto const& link : links) {
    plKestoLogger(MSG_DEBUG, "Will create a symlink: " << link.second << "--> "
                                                       << link.first);
    // A folder that holds links alone has no copied file to make it.
    std::string parent = plsys::SystemTools::GetFilenamePath(link.second);
    // For "lib/libx.so" the folder "lib" is made first; a link at the top, such as "libx.so", has
    // an empty parent and needs none.
    if ((!parent.empty() &&
         !plsys::SystemTools::MakeDirectory(parent.c_str())) ||
        !plsys::SystemTools::CreateSymlink(link.first.c_str(),
                                           link.second.c_str())) {
      plKestoLogger(MSG_ERROR, "Cannot create symlink: "
                      << link.second << "--> " << link.first);
      plsys::SystemTools::ChangeDirectory(cwd.c_str());
      return 0;
    }
  }
  plKestoLogger(MSG_DEBUG, "Going back to: " << cwd);
  plsys::SystemTools::ChangeDirectory(cwd.c_str());
  return 1;
}

// Tests a destination twice, by its text and by what is on disk, since either can lead out where
// the other does not. It logs the reason, so callers just return.
bool plKestoGenerator::IsInsideStagingRoot(const std::string& dir)
{
  std::string root = plsys::SystemTools::CollapseFullPath(
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_INSTALL_DIRECTORY"));
  // With root /b/stage, the path /b/stage/usr/../../out collapses to /b/out and fails the textual
  // test.
  std::string collapsed = plsys::SystemTools::CollapseFullPath(dir.c_str());
  // What is staged there is copied: a link on the way counts, and a ".."
  // after it is taken from where it leads.
  const char* reason = nullptr;
  if (!plsys::SystemTools::LiesInside(collapsed, root,
                                      plsys::SystemTools::Textual)) {
    reason = "it lies";
  } else if (!plsys::SystemTools::LiesInside(dir, root,
                                             plsys::SystemTools::Physical)) {
    // Reached when the text looks fine but the disk disagrees, as for /b/stage/share/x where share
    // is a link to a folder elsewhere. This test takes dir uncollapsed, because collapsing would
    // already have removed each ".." together with the link before it.
    reason = "a symbolic link leads it";
  } else {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Cannot stage into " << collapsed << ": " << reason
                  << " outside the staging tree " << root);
  return false;
}
