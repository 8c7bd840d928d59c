/*
 * Runs one file(INSTALL) call on top of the copy engine. Parse lets the base class read the words,
 * checks RENAME, and then HandleInstallDestination puts DESTDIR in front of the destination, tests
 * the targets against the staging root and creates the directory, in that order. Copying follows
 * target by target through InstallTarget, which repeats the staging check only where the first one
 * is not enough. The staging checks share cached verdicts per directory, so they rely on a
 * directory keeping its place during the call. ReportCopy gathers the manifest text along the way,
 * and the destructor hands it to the script variable.
 */
#include "Commands/plFileInstaller.h"

#include "ostra/SystemTools.h"
#include "Commands/plFileCommand.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const char ManifestVariable[] = "PLIMO_INSTALL_MANIFEST_FILES";
const char StagingRootVariable[] = "KESTO_STAGING_ROOT";

// True when a ".." of the full path climbs above the root, where collapsing
// would stop it.
bool ClimbsAboveRoot(std::string const& path)
{
  // Element 0 is the root part, so the count starts at 1. Depth is the number of names below the
  // root: "/a/../../b" goes 1, 0, -1 and is reported, while "/a/../b" goes 1, 0, 1 and is not.
  // Empty parts and "." leave the depth alone.
  std::vector<std::string> parts;
  plsys::SystemTools::SplitPath(path.c_str(), parts, false);
  int depth = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "..") {
      if (--depth < 0) {
        return true;
      }
    } else if (!parts[i].empty() && parts[i] != ".") {
      ++depth;
    }
  }
  return false;
}

} // namespace

plFileInstaller::plFileInstaller(plFileCommand* command)
  : plFileCopier(command, "INSTALL")
  , TargetKind(plTarget::INSTALL_FILES)
  , MissingOk(false)
  , StagingPrefixLength(0)
{
  // The list is read, as every use reads it, but not copied: the entries
  // of this call are appended when it ends.
  this->DirState->GetDefinition(ManifestVariable);
  this->KeepSourceModes = false;
  this->CopyAlways =
    plSystemTools::IsOn(plsys::SystemTools::GetEnv("PLIMO_INSTALL_ALWAYS"));
  const char* root = this->DirState->GetDefinition(StagingRootVariable);
  // An empty value counts like an unset one: StagingRoot stays empty, and the staging checks take
  // that as "not staging".
  if (root && *root) {
    this->StagingRoot = plsys::SystemTools::CollapseFullPath(root);
    // Two forms are kept because two questions are asked: the path as written is compared with
    // StagingRoot, the path with its links resolved with PhysicalStagingRoot. Mixing them would
    // refuse good paths whenever the root itself is reached through a link.
    this->PhysicalStagingRoot =
      plsys::SystemTools::GetPhysicalPath(this->StagingRoot);
  }
}

plFileInstaller::~plFileInstaller()
{
  // Each entry in ManifestList already brings its own leading ";", so the text can follow an
  // existing list as it is. A call that installed nothing appends an empty text.
  this->DirState->AppendDefinition(ManifestVariable, this->ManifestList);
}

// Parsing ---------------------------------------------------------------------

bool plFileInstaller::CheckKeyword(std::string const& arg)
{
  // These words are still keywords, so the answer is true in both branches. With
  // PLIMO_INSTALL_SELF_2_4 on, the state makes CheckValue swallow the values that follow, up to
  // the next keyword; otherwise parsing ends here.
  if (arg == "COMPONENTS" || arg == "CONFIGURATIONS" || arg == "PROPERTIES") {
    if (this->DirState->IsOn("PLIMO_INSTALL_SELF_2_4")) {
      this->ParseState = SkipOldStyleValues;
    } else {
      this->SetError("INSTALL called with old-style " + arg +
                     " argument.  This script was generated with an older "
                     "version of Plimo.  Re-run this plimo version on your "
                     "build tree.");
      this->ParseState = ParseFailed;
    }
    return true;
  }
  // Before the first match rule, PERMISSIONS sets the mode of the files. After one it belongs to
  // that rule, and since it is not among the known words below, it falls through to the base
  // class.
  if (arg == "PERMISSIONS" && !this->LastRule) {
    this->ParseState = ExpectFileModes;
    this->FileModeGiven = true;
    return true;
  }
  bool known = arg == "TYPE" || arg == "FILES" || arg == "RENAME" ||
    arg == "OPTIONAL" || arg == "DIR_PERMISSIONS";
  if (!known) {
    return this->plFileCopier::CheckKeyword(arg);
  }
  // These options describe the whole call, so they are refused once a match rule has begun;
  // LastRule is null until then.
  if (this->LastRule) {
    this->NotAfterMatch(arg);
  } else if (arg == "TYPE") {
    this->ParseState = ExpectType;
  } else if (arg == "FILES") {
    this->ParseState = ExpectFiles;
  } else if (arg == "RENAME") {
    this->ParseState = ExpectRename;
  } else if (arg == "OPTIONAL") {
    this->MissingOk = true;
    // OPTIONAL takes no value, so the state is reset; otherwise the next word would still go to
    // the option before it.
    this->ParseState = ExpectNothing;
  } else {
    this->ParseState = ExpectDirectoryModes;
    this->DirectoryModeGiven = true;
  }
  return true;
}

bool plFileInstaller::CheckValue(std::string const& arg)
{
  switch (this->ParseState) {
    case ExpectType:
      if (!this->GetTargetTypeFromString(arg)) {
        // GetTargetTypeFromString has set the error already; the state stops the parser. The
        // answer stays true because the word was taken as a value, if a bad one.
        this->ParseState = ParseFailed;
      }
      return true;
    case ExpectRename:
      this->NewName = arg;
      return true;
    case SkipOldStyleValues:
      return true;
    default:
      return this->plFileCopier::CheckValue(arg);
  }
}

bool plFileInstaller::GetTargetTypeFromString(std::string const& stype)
{
  // The words are compared exactly, case included. "FILE" gives the same kind the constructor
  // starts with, so a call without TYPE installs plain files.
  static const struct
  {
    const char* Name;
    plTarget::TargetType Kind;
  } types[] = {
    { "EXECUTABLE", plTarget::EXECUTABLE },
    { "FILE", plTarget::INSTALL_FILES },
    { "PROGRAM", plTarget::INSTALL_PROGRAMS },
    { "STATIC_LIBRARY", plTarget::STATIC_LIBRARY },
    { "SHARED_LIBRARY", plTarget::SHARED_LIBRARY },
    { "MODULE", plTarget::MODULE_LIBRARY },
    { "DIRECTORY", plTarget::INSTALL_DIRECTORY },
  };
  for (auto const& t : types) {
    if (stype == t.Name) {
      this->TargetKind = t.Kind;
      return true;
    }
  }
  this->SetError("Option TYPE given uknown value \"" + stype + "\".");
  return false;
}

void plFileInstaller::DefaultFilePermissions()
{
  // Everything starts at 0644; the executable kinds add 0111, which gives 0755. Shared libraries
  // and modules get the execute bits too unless PLIMO_INSTALL_SO_NO_EXE is on. Static libraries
  // and plain files stay at 0644.
  this->FileMode = 0644;
  bool executable = false;
  switch (this->TargetKind) {
    case plTarget::EXECUTABLE:
    case plTarget::INSTALL_PROGRAMS:
      executable = true;
      break;
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      executable = !this->DirState->IsOn("PLIMO_INSTALL_SO_NO_EXE");
      break;
    default:
      break;
  }
  if (executable) {
    this->FileMode |= 0111;
  }
}

bool plFileInstaller::Parse(std::vector<std::string> const& args)
{
  if (!this->plFileCopier::Parse(args)) {
    return false;
  }
  // RENAME is judged after all words are read, because TYPE and FILES may come before or after it.
  if (!this->NewName.empty()) {
    if (this->TargetKind != plTarget::INSTALL_FILES &&
        this->TargetKind != plTarget::INSTALL_PROGRAMS) {
      this->SetError(
        "INSTALL option RENAME may be used only with FILES or PROGRAMS.");
      return false;
    }
    // ToName answers with the same NewName whatever the source, so two sources would land on one
    // file.
    if (this->SourceList.size() > 1) {
      this->SetError("INSTALL option RENAME may be used only with one file.");
      return false;
    }
  }
  // This step comes last since it works out the targets from the finished source list and may
  // create directories; a call refused above leaves the disk untouched.
  return this->HandleInstallDestination();
}

bool plFileInstaller::HandleInstallDestination()
{
  std::string& destination = this->DestinationDir;
  // Refuses an empty destination and one of a single character, such as ".", with "/" as the one
  // exception.
  if (destination.size() < 2 && destination != "/") {
    this->SetError(
      "called with inapropriate arguments. No DESTINATION provided or .");
    return false;
  }
  const char* destdir = plsys::SystemTools::GetEnv("DESTDIR");
  // A destination already in the staging tree is left as it is, since a second prefix would stage
  // it twice. StagingPrefixLength then stays 0 and the manifest shows the full path.
  if (destdir && *destdir && !this->InStagingTree(destination)) {
    std::string prefix = destdir;
    plsys::SystemTools::ConvertToUnixSlashes(prefix);
    // skip is the length of the drive part to drop. With DESTDIR "/stage", "/usr/lib" becomes
    // "/stage/usr/lib" and "C:/lib" becomes "/stage/lib". "C:lib" has a drive but no slash after
    // it, so it counts as relative and is refused, as "lib" is.
    std::string::size_type skip = 0;
    char ch1 = destination.size() > 0 ? destination[0] : 0;
    char ch2 = destination.size() > 1 ? destination[1] : 0;
    char ch3 = destination.size() > 2 ? destination[2] : 0;
    bool relative = false;
    if (ch1 == '/') {
      if (ch2 == '/') {
        this->SetError("called with network path DESTINATION. This does not "
                       "make sense when using DESTDIR. Specify local "
                       "absolute path or remove DESTDIR environment "
                       "variable.\nDESTINATION=\n" +
                       destination);
        return false;
      }
    } else if (isalpha(static_cast<unsigned char>(ch1)) && ch2 == ':') {
      skip = 2;
      relative = ch3 != '/';
    } else {
      relative = true;
    }
    if (relative) {
      this->SetError("called with relative DESTINATION. This does not make "
                     "sense when using DESTDIR. Specify absolute path or "
                     "remove DESTDIR environment variable.");
      return false;
    }
    // While staging, a destination counts by where it leads: a ".." after
    // a link that the packager put below DESTDIR would climb out of the
    // link's target instead.  One that climbs above the root keeps its
    // text, and so leaves the staging tree, which is refused below.
    if (!this->StagingRoot.empty() && skip == 0 &&
        !ClimbsAboveRoot(destination)) {
      destination = plsys::SystemTools::CollapseFullPath(destination.c_str());
    }
    destination = prefix + destination.substr(skip);
    // Taken after the slashes were converted, so that it is the exact length ReportCopy must cut
    // off.
    this->StagingPrefixLength = prefix.size();
  }
  // The destination must be final here: the check calls GetTargets, which builds the list once and
  // keeps it. It must also come before the directory is created below, so that a refused call
  // creates nothing.
  if (!this->CheckStagingTargets()) {
    return false;
  }
  if (!plsys::SystemTools::FileExists(destination.c_str()) &&
      !plsys::SystemTools::MakeLiteralDirectory(destination.c_str())) {
    this->SetError("cannot create directory: " + destination +
                   ". Maybe need administrative privileges.");
    return false;
  }
  // FileExists is also true for an ordinary file in the destination's place; that case skips the
  // creation above and is caught here.
  if (!plsys::SystemTools::FileIsDirectory(destination.c_str())) {
    this->SetError("INSTALL destination: " + destination +
                   " is not a directory.");
    return false;
  }
  return true;
}

bool plFileInstaller::InStagingTree(std::string const& destination) const
{
  if (this->StagingRoot.empty()) {
    return false;
  }
  std::string collapsed =
    plsys::SystemTools::CollapseFullPath(destination.c_str());
  return plsys::SystemTools::LiesInside(collapsed, this->StagingRoot,
                                        plsys::SystemTools::Textual);
}

bool plFileInstaller::CheckStagingTargets()
{
  if (this->StagingRoot.empty()) {
    return true;
  }
  // Every file is named before anything is created.  A target named twice
  // is checked again when it is copied, since the first copy may have put
  // a link there.
  std::vector<Target> const& targets = this->GetTargets();
  this->CheckedTargets.assign(targets.size(), false);
  std::unordered_map<std::string_view, std::size_t> first;
  first.reserve(targets.size());
  bool inside = true;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!this->CheckStagingRoot(targets[i].To, targets[i].From, true)) {
      inside = false;
      break;
    }
    // Only a target named once keeps true. For A, B, A the third entry is not inserted, so it gets
    // false, and the entry of the first A is set back to false through the stored index; B alone
    // skips the later check. The keys are views into the target strings, which do not change
    // during the loop.
    auto named = first.emplace(targets[i].To, i);
    this->CheckedTargets[i] = named.second;
    this->CheckedTargets[named.first->second] = named.second;
  }
  // Done after a failure too. A folder still marked missing would make LiesPhysicallyInside skip
  // the link test on paths below it once the copy has filled it.
  for (auto& folder : this->PhysicalDirectories) {
    folder.second.Missing = false;
  }
  // The destination is checked on its own because a call may have no sources. The empty link
  // source makes a link in its place count by where it leads.
  return inside &&
    this->CheckStagingRoot(this->DestinationDir, std::string(), false);
}

bool plFileInstaller::CheckStagingRoot(std::string const& path,
                                       std::string const& linkSource,
                                       bool beforeCopy)
{
  if (this->StagingRoot.empty()) {
    return true;
  }
  // The collapsed form serves the textual test and the message. The physical test gets the path as
  // given, because collapsing "link/.." would drop the link before it could be resolved.
  std::string collapsed = plsys::SystemTools::CollapseFullPath(path.c_str());
  const char* reason = nullptr;
  if (!this->LiesTextuallyInside(collapsed)) {
    reason = "it lies";
  } else if (!this->LiesPhysicallyInside(path, linkSource, beforeCopy)) {
    reason = "a symbolic link leads it";
  } else {
    return true;
  }
  this->SetError(std::string("INSTALL cannot stage \"") + collapsed + "\": " +
                 reason + " outside the staging tree \"" + this->StagingRoot +
                 "\".");
  // The packager's install scripts do not run in script mode, where a
  // failed command ends the script by itself.
  plSystemTools::SetFatalErrorFlag();
  return false;
}

// As written, ".." is a name like any other: every path below a folder
// inside the root lies inside it too.
bool plFileInstaller::LiesTextuallyInside(std::string const& collapsed)
{
  std::string::size_type slash = collapsed.rfind('/');
  // The verdict on the last folder is reused while the folder stays the same; sizes are compared
  // first, so most changes are seen without comparing text.
  if (slash != std::string::npos && slash != 0) {
    if (slash != this->TextualFolder.size() ||
        collapsed.compare(0, slash, this->TextualFolder) != 0) {
      this->TextualFolder.assign(collapsed, 0, slash);
      this->TextualFolderInside =
        plsys::SystemTools::LiesInside(this->TextualFolder, this->StagingRoot,
                                       plsys::SystemTools::Textual);
    }
    if (this->TextualFolderInside) {
      return true;
    }
  }
  // A folder outside does not settle it: for the root "/s/root", the path "/s/root" has the folder
  // "/s", which lies outside, yet the path is the root itself.
  return plsys::SystemTools::LiesInside(collapsed, this->StagingRoot,
                                        plsys::SystemTools::Textual);
}

// The entries of one directory share its resolution and its verdict, so
// that a large install resolves and judges each directory once.
plFileInstaller::Folder const& plFileInstaller::FolderOf(
  std::string const& path, std::size_t slash, bool beforeCopy)
{
  // The remembered entry is tried before the map, without building a parent string. Map iterators
  // and references survive later insertions, so both LastFolder and the returned reference stay
  // usable as the map grows.
  auto known = this->LastFolder;
  if (known != this->PhysicalDirectories.end() &&
      known->first.size() == slash &&
      path.compare(0, slash, known->first) == 0) {
    return known->second;
  }
  std::string parent = path.substr(0, slash);
  known = this->PhysicalDirectories.find(parent);
  if (known == this->PhysicalDirectories.end()) {
    Folder folder;
    folder.Physical = plsys::SystemTools::GetPhysicalPath(parent);
    folder.Inside = plsys::SystemTools::LiesInside(
      folder.Physical, this->PhysicalStagingRoot, plsys::SystemTools::Textual);
    folder.Missing = beforeCopy &&
      !plsys::SystemTools::GetFileStatus(parent.c_str(), true).Exists;
    known =
      this->PhysicalDirectories.emplace(std::move(parent), std::move(folder))
        .first;
  }
  this->LastFolder = known;
  return known->second;
}

bool plFileInstaller::LiesPhysicallyInside(std::string const& path,
                                           std::string const& linkSource,
                                           bool beforeCopy)
{
  auto inside = [this](std::string const& physical) {
    return plsys::SystemTools::LiesInside(
      physical, this->PhysicalStagingRoot, plsys::SystemTools::Textual);
  };
  // The source is looked at only when a link stands in the path's place,
  // which a fresh staging tree never has: there, the path's directory is
  // not there yet either, and the path is not looked at.
  std::string::size_type slash = path.rfind('/');
  // A bare name or an entry directly below "/" has no folder worth sharing, so the whole path is
  // resolved.
  if (slash == std::string::npos || slash == 0) {
    return inside(plsys::SystemTools::GetPhysicalPath(path));
  }
  Folder const& folder = this->FolderOf(path, slash, beforeCopy);
  if (!folder.Missing && plsys::SystemTools::FileIsSymlink(path.c_str()) &&
      (linkSource.empty() ||
       !plsys::SystemTools::FileIsSymlink(linkSource.c_str()))) {
    return inside(plsys::SystemTools::GetPhysicalPath(path));
  }
  // The folder's form holds no link: "." and ".." are taken from it, and a
  // name below it lies inside with it (or is the root, below its parent).
  const char* name = path.c_str() + slash + 1;
  if (!*name || std::strcmp(name, ".") == 0) {
    return folder.Inside;
  }
  // The parent is taken from the resolved folder: if "/s/link" leads to "/s/a/b", then
  // "/s/link/.." is "/s/a", not "/s".
  if (std::strcmp(name, "..") == 0) {
    return inside(plsys::SystemTools::GetLiteralFilenamePath(folder.Physical));
  }
  return folder.Inside ||
    inside(plsys::SystemTools::JoinFolderAndName(folder.Physical, name));
}

// Copying ---------------------------------------------------------------------

bool plFileInstaller::InstallTarget(std::size_t index)
{
  Target const& target = this->GetTargets()[index];
  // Without a staging root CheckedTargets is empty, so the size test sends every target through
  // Install, where the check is passed over.
  if (index < this->CheckedTargets.size() && this->CheckedTargets[index]) {
    return this->InstallChecked(target.From, target.To);
  }
  return this->Install(target.From, target.To);
}

bool plFileInstaller::Install(std::string const& fromFile,
                              std::string const& toFile)
{
  // A link is replaced, not written through.
  if (!this->StagingRoot.empty() &&
      !this->CheckStagingRoot(toFile, fromFile, false)) {
    return false;
  }
  return this->InstallChecked(fromFile, toFile);
}

bool plFileInstaller::InstallChecked(std::string const& fromFile,
                                     std::string const& toFile)
{
  // With TYPE DIRECTORY an empty source asks for just the directory. The base Install chooses by
  // the kind of the source, and here there is none to look at.
  if (this->TargetKind == plTarget::INSTALL_DIRECTORY && fromFile.empty()) {
    return this->InstallDirectory(fromFile, toFile, MatchProperties());
  }
  return this->plFileCopier::Install(fromFile, toFile);
}

// The result refers to the argument or to the member, so the caller must keep fromName alive while
// using it.
std::string const& plFileInstaller::ToName(std::string const& fromName)
{
  if (this->NewName.empty()) {
    return fromName;
  }
  return this->NewName;
}

void plFileInstaller::ReportCopy(std::string const& toFile,
                                 Type type,
                                 bool copy)
{
  std::string message = (copy ? "Installing: " : "Up-to-date: ") + toFile;
  this->DirState->DisplayStatus(message.c_str(), -1);
  // Files and links enter the manifest even when they were up to date; directories do not. With
  // the prefix "/stage", the file "/stage/usr/lib/x" is recorded as "/usr/lib/x", the place it has
  // after staging.
  if (type != DirectoryEntry) {
    this->ManifestList += ";";
    this->ManifestList += toFile.substr(this->StagingPrefixLength);
  }
}

bool plFileInstaller::ReportMissing(std::string const& fromFile)
{
  // MissingOk is tested first, so under OPTIONAL the base class is not called and sets no error.
  return this->MissingOk || this->plFileCopier::ReportMissing(fromFile);
}
