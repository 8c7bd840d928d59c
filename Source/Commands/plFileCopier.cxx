/*
 * Copies files, directories, symbolic links and named pipes below one destination directory, as
 * told by a list of words. Run parses the words in one pass, with ParseState saying what the next
 * plain word means, then makes the source and target pairs once and installs them in order until
 * one fails. Install examines an entry and hands it to the method for its kind, and
 * InstallDirectory calls Install again for what it holds. A mode of 0 stands for "not given" all
 * the way through. Failures put their text on the owning command and travel back as false.
 */
#include "Commands/plFileCopier.h"

#include "ostra/Directory.h"
#include "ostra/Glob.h"
#include "ostra/SystemTools.h"
#include "Commands/plFileCommand.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cerrno>
#include <cstring>

namespace {

// ORDER PERMISSIONS: the words the install commands write.
struct PermissionWord
{
  const char* Word;
  unsigned int Bits;
};
// The values are chmod's octal mode bits, so several words combine with a plain OR. The sticky
// bit, 01000, has no word.
const PermissionWord PermissionWords[] = {
  { "OWNER_READ", 0400 }, { "OWNER_WRITE", 0200 }, { "OWNER_EXECUTE", 0100 },
  { "GROUP_READ", 040 },  { "GROUP_WRITE", 020 },  { "GROUP_EXECUTE", 010 },
  { "WORLD_READ", 04 },   { "WORLD_WRITE", 02 },   { "WORLD_EXECUTE", 01 },
  { "SETUID", 04000 },    { "SETGID", 02000 },
};

std::string Quoted(std::string const& s)
{
  return "\"" + s + "\"";
}

// The permission bits of the file; 0 when it cannot be examined.
unsigned int ModeOf(std::string const& path)
{
  unsigned long mode = 0;
  if (!plsys::SystemTools::GetPermissions(path.c_str(), mode)) {
    // Callers read 0 as "no mode known", the same value that stands for a mode not given.
    return 0;
  }
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: 040755
  // becomes 0755.
  return static_cast<unsigned int>(mode & 07777);
}

// A copy keeps its source's time: any other time is another text.  A
// missing destination differs.
bool TimesDiffer(plsys::SystemTools::FileStatus const& from,
                 plsys::SystemTools::FileStatus const& to)
{
  // The test is for a different time, not a newer one, so a source set back to an older time is
  // copied too.
  return !to.Exists || from.ModifiedNanoseconds != to.ModifiedNanoseconds;
}

// Only a regular file is a copy of a regular file: a link, named pipe or
// other entry at the destination is replaced, never followed.
bool IsRegularFile(plsys::SystemTools::FileStatus const& status)
{
  return status.Exists && !status.IsLink && !status.IsDirectory &&
    status.Special == plsys::SystemTools::NotSpecial;
}

} // namespace

// The command must already have its makefile, since DirState is read from it here. Both modes
// start at 0 and KeepSourceModes at true, so without any permission option a copy takes the mode
// of its source. KeepUnmatched stays true until FILES_MATCHING is read.
plFileCopier::plFileCopier(plFileCommand* command, const char* name)
  : OwnerCommand(command)
  , DirState(command->GetMakefile())
  , SubcommandName(name)
  , CopyAlways(false)
  , KeepUnmatched(true)
  , FileMode(0)
  , DirectoryMode(0)
  , LastRule(nullptr)
  , FileModeGiven(false)
  , DirectoryModeGiven(false)
  , KeepSourceModes(true)
  , ParseState(ExpectNothing)
{
}

plFileCopier::~plFileCopier() {}

void plFileCopier::SetError(std::string const& text)
{
  // Setting the text does not stop anything by itself: the caller still has to return false or set
  // ParseFailed.
  this->OwnerCommand->SetError(text.c_str());
}

// Parsing ---------------------------------------------------------------------

void plFileCopier::NotBeforeMatch(std::string const& arg)
{
  this->SetError("option " + arg + " may not appear before PATTERN or REGEX.");
  this->ParseState = ParseFailed;
}

void plFileCopier::NotAfterMatch(std::string const& arg)
{
  this->SetError("option " + arg + " may not appear after PATTERN or REGEX.");
  this->ParseState = ParseFailed;
}

bool plFileCopier::CheckPermissions(std::string const& arg,
                                    unsigned int& permissions)
{
  for (PermissionWord const& p : PermissionWords) {
    if (arg == p.Word) {
      // Bits gather over successive words: OWNER_READ, OWNER_WRITE and GROUP_READ give 0400 | 0200
      // | 040 = 0640.
      permissions |= p.Bits;
      return true;
    }
  }
  this->SetError(std::string(this->SubcommandName) +
                 " given invalid permission " + Quoted(arg) + ".");
  // CheckValue ignores the result of this method, so it is this state that makes Parse stop.
  this->ParseState = ParseFailed;
  return false;
}

// Returns true when the word was a keyword, even one in the wrong place. Parse then finds
// ParseFailed and stops with the message set here, where false would let the word be taken as a
// value. Keywords are looked for in every state, so a source file given as plain PATTERN is read
// as the keyword.
bool plFileCopier::CheckKeyword(std::string const& arg)
{
  // Keywords that a rule must precede, with the state they start.
  if (arg == "EXCLUDE" || arg == "PERMISSIONS") {
    if (!this->LastRule) {
      this->NotBeforeMatch(arg);
    } else if (arg == "EXCLUDE") {
      // EXCLUDE takes no value, so a plain word right after it is an unknown argument.
      this->LastRule->RuleProperties.Excluded = true;
      this->ParseState = ExpectNothing;
    } else {
      this->ParseState = ExpectRuleModes;
    }
    return true;
  }
  if (arg == "PATTERN" || arg == "REGEX") {
    this->ParseState = arg == "PATTERN" ? ExpectPattern : ExpectRegex;
    return true;
  }
  // Keywords that may not follow a rule.
  static const char* const before[] = {
    "DESTINATION",           "FILE_PERMISSIONS",
    "DIRECTORY_PERMISSIONS", "USE_SOURCE_PERMISSIONS",
    "NO_SOURCE_PERMISSIONS", "FILES_MATCHING"
  };
  // The index found here selects the case below, so the order of the table and the case numbers
  // must change together.
  int which = -1;
  for (int i = 0; i < 6; ++i) {
    if (arg == before[i]) {
      which = i;
    }
  }
  if (which < 0) {
    return false;
  }
  // LastRule is not cleared during parsing, so the first PATTERN or REGEX closes the door to these
  // options for the rest of the words.
  if (this->LastRule) {
    this->NotAfterMatch(arg);
    return true;
  }
  switch (which) {
    case 0:
      this->ParseState = ExpectDestination;
      break;
    case 1:
      this->ParseState = ExpectFileModes;
      // The flag is set by the keyword itself, before any permission word is seen, and keeps Parse
      // from filling in the default mode.
      this->FileModeGiven = true;
      break;
    case 2:
      this->ParseState = ExpectDirectoryModes;
      this->DirectoryModeGiven = true;
      break;
    case 3:
      this->KeepSourceModes = true;
      this->ParseState = ExpectNothing;
      break;
    case 4:
      this->KeepSourceModes = false;
      this->ParseState = ExpectNothing;
      break;
    default:
      // Index 5, FILES_MATCHING: from now on a file that no rule matches is left out.
      this->KeepUnmatched = false;
      this->ParseState = ExpectNothing;
      break;
  }
  return true;
}

bool plFileCopier::CheckRuleValue(std::string const& expression,
                                  std::string const& value,
                                  const char* kind)
{
  this->RuleList.emplace_back(expression);
  // Taken anew after each append, so that the EXCLUDE and PERMISSIONS that follow reach the rule
  // just added.
  this->LastRule = &this->RuleList.back();
  if (this->LastRule->CompiledExpression.is_compiled()) {
    this->ParseState = ExpectNothing;
  } else {
    this->SetError(std::string("could not compile ") + kind + " " +
                   Quoted(value) + ".");
    this->ParseState = ParseFailed;
  }
  // True even for an expression that does not compile, so that Parse reports this error and not an
  // unknown argument.
  return true;
}

bool plFileCopier::CheckValue(std::string const& arg)
{
  switch (this->ParseState) {
    case ExpectDestination:
      // A relative destination is taken from the current output directory, while relative sources
      // below are taken from the current source directory. An empty one is stored as it is and
      // refused at the end of Parse.
      if (arg.empty() || plsys::SystemTools::FileIsFullPath(arg.c_str())) {
        this->DestinationDir = arg;
      } else {
        this->DestinationDir =
          std::string(this->DirState->GetCurrentOutputDirectory()) + "/" + arg;
      }
      this->ParseState = ExpectNothing;
      return true;
    case ExpectFiles:
      if (!arg.empty() && !plsys::SystemTools::FileIsFullPath(arg.c_str())) {
        this->SourceList.push_back(
          std::string(this->DirState->GetCurrentDirectory()) + "/" + arg);
      } else {
        this->SourceList.push_back(arg);
      }
      // The state stays ExpectFiles, so words go on being sources until a keyword comes. The
      // permission states last in the same way, while DESTINATION, PATTERN and REGEX take one word
      // each.
      return true;
    case ExpectPattern:
      // The leading slash and the final "$" tie the pattern to whole names at the end of the path:
      // "foo.h" matches "/src/foo.h" but not "/src/myfoo.h". A REGEX value gets no such anchors
      // and may match anywhere in the path.
      return this->CheckRuleValue(
        "/" + plsys::Glob::PatternToRegex(arg, false) + "$", arg, "PATTERN");
    case ExpectRegex:
      return this->CheckRuleValue(arg, arg, "REGEX");
    case ExpectFileModes:
      this->CheckPermissions(arg, this->FileMode);
      return true;
    case ExpectDirectoryModes:
      this->CheckPermissions(arg, this->DirectoryMode);
      return true;
    case ExpectRuleModes:
      // LastRule is set here, because CheckKeyword enters this state only when there is a rule.
      this->CheckPermissions(arg, this->LastRule->RuleProperties.ModeBits);
      return true;
    case ExpectNothing:
    case ParseFailed:
      // Parse turns this into the "unknown argument" error.
      return false;
    default:
      return true;
  }
}

bool plFileCopier::Parse(std::vector<std::string> const& args)
{
  // Plain words before the first keyword are the sources. The loop starts at 1, so args[0] is not
  // looked at.
  this->ParseState = ExpectFiles;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    if (!this->CheckKeyword(arg) && !this->CheckValue(arg)) {
      this->SetError("called with unknown argument " + Quoted(arg) + ".");
      return false;
    }
    // Checked after each word, so the first error is the one reported and no later word can
    // overwrite the state.
    if (this->ParseState == ParseFailed) {
      return false;
    }
  }
  if (this->DestinationDir.empty()) {
    this->SetError(std::string(this->SubcommandName) + " given no DESTINATION");
    return false;
  }
  // The defaults serve NO_SOURCE_PERMISSIONS without an explicit mode. When source modes are kept,
  // FileMode has to stay 0, or FilePermissions would not get as far as the source's mode.
  if (!this->FileModeGiven && !this->KeepSourceModes) {
    this->DefaultFilePermissions();
  }
  if (!this->DirectoryModeGiven && !this->KeepSourceModes) {
    this->DefaultDirectoryPermissions();
  }
  return true;
}

void plFileCopier::DefaultFilePermissions()
{
  this->FileMode = 0644;
}

void plFileCopier::DefaultDirectoryPermissions()
{
  // Unlike the file default, this one has the execute bits, without which a directory cannot be
  // entered.
  this->DirectoryMode = 0755;
}

// Copying ---------------------------------------------------------------------

bool plFileCopier::Run(std::vector<std::string> const& args)
{
  // Nothing is copied unless all the words were accepted. After that the sources go one by one,
  // and those installed before a failure stay in place.
  if (!this->Parse(args)) {
    return false;
  }
  std::size_t count = this->GetTargets().size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!this->InstallTarget(i)) {
      return false;
    }
  }
  return true;
}

// Makes the pairs at the first call and returns the same list afterwards. It depends on SourceList
// and DestinationDir, so Parse must have run before.
std::vector<plFileCopier::Target> const& plFileCopier::GetTargets()
{
  if (!this->TargetsMade) {
    this->TargetsMade = true;
    this->Targets.resize(this->SourceList.size());
    for (std::size_t i = 0; i < this->SourceList.size(); ++i) {
      this->SourceAndTarget(this->SourceList[i], this->Targets[i]);
    }
  }
  return this->Targets;
}

bool plFileCopier::InstallTarget(std::size_t index)
{
  // Reads the list directly, without making it: GetTargets must have been called and the index
  // must be below its size.
  Target const& target = this->Targets[index];
  return this->Install(target.From, target.To);
}

void plFileCopier::SourceAndTarget(std::string const& source, Target& target)
{
  std::string& fromFile = target.From;
  std::string& toFile = target.To;
  std::string fromName;
  // A full path of a file in a folder, without empty names, is the file as
  // it stands: splitting and joining it would give it back.
  std::string::size_type slash = source.rfind('/');
  // For example "/src/a.txt" with the destination "/out" gives From "/src/a.txt" and To
  // "/out/a.txt". A name directly under the root, a trailing slash or a double slash takes the
  // longer way below.
  if (!source.empty() && source[0] == '/' && slash != 0 &&
      slash + 1 < source.size() && source.find("//") == std::string::npos) {
    fromFile = source;
    fromName = source.substr(slash + 1);
  } else {
    // Only "/" separates: a backslash is part of a file name here. A
    // leading "~" still names a home directory.
    std::vector<std::string> parts;
    if (!source.empty() && source[0] == '~') {
      plsys::SystemTools::SplitPath(source.c_str(), parts, true);
    } else {
      plsys::SystemTools::SplitLiteralPath(source.c_str(), parts);
    }
    fromName = parts.back();
    fromFile = plsys::SystemTools::JoinPath(parts.begin(), parts.end() - 1);
    // With an empty last part nothing is appended here or to the target, so the source's contents
    // go straight into the destination directory instead of a folder of the source's name.
    if (!fromName.empty()) {
      fromFile += "/" + fromName;
    }
  }
  toFile = this->DestinationDir;
  std::string const& toName = this->ToName(fromName);
  if (!toName.empty()) {
    toFile += "/" + toName;
  }
}

std::string const& plFileCopier::ToName(std::string const& fromName)
{
  // The result refers to the caller's string, which must live as long as the result is used;
  // SourceAndTarget keeps it in a local for that.
  return fromName;
}

// Does nothing here. The install methods call it before they touch the destination, with false
// when the entry is already up to date.
void plFileCopier::ReportCopy(std::string const&, Type, bool) {}

bool plFileCopier::ReportMissing(std::string const& fromFile)
{
  this->SetError(std::string(this->SubcommandName) + " cannot find " +
                 Quoted(fromFile) + ".");
  // Install returns this value as its own, so false ends the run at the first missing source.
  return false;
}

plFileCopier::MatchProperties plFileCopier::CollectMatchProperties(
  std::string const& file)
{
  MatchProperties result;
  bool matched = false;
  for (MatchRule& rule : this->RuleList) {
    // Every matching rule counts, not just the first or last: modes 0400 and 0200 from two rules
    // add up to 0600, and one EXCLUDE is enough to leave the entry out.
    if (rule.CompiledExpression.find(file.c_str())) {
      matched = true;
      result.Excluded |= rule.RuleProperties.Excluded;
      result.ModeBits |= rule.RuleProperties.ModeBits;
    }
  }
  // Without FILES_MATCHING-style selection directories are still entered.
  if (!matched && !this->KeepUnmatched) {
    // A directory has to be entered to find the matching files inside it, so it is also made at
    // the destination when it turns out to hold none.
    result.Excluded = !plsys::SystemTools::FileIsDirectory(file.c_str());
  }
  return result;
}

bool plFileCopier::SetPermissions(std::string const& toFile,
                                  unsigned int permissions)
{
  // Mode 0 means there is nothing to set and counts as success; InstallDirectory relies on this
  // for its last step.
  if (permissions &&
      !plsys::SystemTools::SetPermissions(toFile.c_str(), permissions)) {
    this->SetError(std::string(this->SubcommandName) +
                   " cannot set permissions on " + Quoted(toFile));
    return false;
  }
  return true;
}

bool plFileCopier::Install(std::string const& fromFile,
                           std::string const& toFile)
{
  if (fromFile.empty()) {
    this->SetError("INSTALL encountered an empty string input file name.");
    return false;
  }
  MatchProperties props = this->CollectMatchProperties(fromFile);
  if (props.Excluded) {
    // Leaving an entry out is a success. For a directory this skips the whole tree, as its
    // contents are reached only through InstallDirectory.
    return true;
  }
  // One look at each name serves the checks and the time comparison; a
  // link is followed only to see whether it leads to the destination.  For
  // a file the destination's own entry is judged: a link there is no copy,
  // whatever it leads to.
  Status from = plsys::SystemTools::GetFileStatus(fromFile.c_str(), false);
  if (from.IsLink) {
    // The link leads to the destination itself. Going on would remove that file and put a link to
    // its own name in its place.
    if (plsys::SystemTools::SameFile(fromFile.c_str(), toFile.c_str())) {
      return true;
    }
    return this->InstallSymlink(fromFile, toFile);
  }
  // The destination is followed only for a source directory, so there a link to an existing
  // directory counts as that directory.
  Status to =
    plsys::SystemTools::GetFileStatus(toFile.c_str(), from.IsDirectory);
  // The same device and inode mean that both names are one file, which has nothing to copy.
  if (from.Exists && to.Exists && from.Device == to.Device &&
      from.Inode == to.Inode && from.Size == to.Size) {
    return true;
  }
  if (from.IsDirectory) {
    return this->InstallDirectory(fromFile, toFile, props);
  }
  // Kinds are sorted out before InstallFile because opening a pipe to read it could wait for a
  // writer without end. The other special files are skipped with a warning, and the run goes on.
  if (from.Special == plsys::SystemTools::NamedPipe) {
    return this->InstallNamedPipe(fromFile, toFile, props, from, to);
  }
  if (from.Special != plsys::SystemTools::NotSpecial) {
    this->DirState->IssueMessage(
      plimo::WARNING,
      plSystemTools::SkippedSpecialFile(this->SubcommandName,
                                        fromFile.c_str(), from.Special));
    return true;
  }
  if (from.Exists && plsys::SystemTools::FileExists(fromFile.c_str())) {
    return this->InstallFile(fromFile, toFile, props, from, to);
  }
  return this->ReportMissing(fromFile);
}

bool plFileCopier::InstallSymlink(std::string const& fromFile,
                                  std::string const& toFile)
{
  std::string linkTarget;
  if (!plsys::SystemTools::ReadSymlink(fromFile.c_str(), linkTarget)) {
    this->SetError(std::string(this->SubcommandName) + " cannot read symlink " +
                   Quoted(fromFile) + " to duplicate at " + Quoted(toFile) +
                   ".");
    return false;
  }
  bool copy = true;
  if (!this->CopyAlways) {
    std::string oldTarget;
    // The text of the links is compared, not what they lead to. Reading fails when the destination
    // is missing or no link, and the copy is then made.
    if (plsys::SystemTools::ReadSymlink(toFile.c_str(), oldTarget) &&
        oldTarget == linkTarget) {
      copy = false;
    }
  }
  this->ReportCopy(toFile, LinkEntry, copy);
  if (copy) {
    // A link cannot be created over an existing name. The result is not checked, since there may
    // be nothing to remove; a name that is still taken shows up as a failure of CreateSymlink.
    plsys::SystemTools::RemoveFile(toFile.c_str());
    if (!plsys::SystemTools::CreateSymlink(linkTarget.c_str(),
                                           toFile.c_str())) {
      this->SetError(std::string(this->SubcommandName) +
                     " cannot duplicate symlink " + Quoted(fromFile) + " at " +
                     Quoted(toFile) + ".");
      return false;
    }
  }
  return true;
}

// A named pipe is made again, as cp -R makes one, never opened.
bool plFileCopier::InstallNamedPipe(std::string const& fromFile,
                                    std::string const& toFile,
                                    MatchProperties const& props,
                                    Status const& from, Status const& to)
{
  unsigned int permissions = this->FilePermissions(props, from);
  // A pipe has no content to compare, so one already standing at the destination is kept and at
  // most its mode is changed.
  bool copy = this->CopyAlways || to.Special != plsys::SystemTools::NamedPipe;
  this->ReportCopy(toFile, FileEntry, copy);
  if (copy) {
    if (to.Exists || plsys::SystemTools::FileIsSymlink(toFile.c_str())) {
      plsys::SystemTools::RemoveFile(toFile.c_str());
    }
    if (!plsys::SystemTools::CreateNamedPipe(toFile.c_str(), permissions)) {
      this->SetError(std::string(this->SubcommandName) +
                     " cannot make named pipe " + Quoted(toFile) + " for " +
                     Quoted(fromFile) + ": " +
                     plsys::SystemTools::GetLastSystemError());
      return false;
    }
  }
  // A new pipe gets its mode set once more, because the process's umask can take bits from the
  // mode given at creation. A kept one is touched only when its mode differs.
  return (!copy && to.Mode == permissions) ||
    this->SetPermissions(toFile, permissions);
}

// The rules' permissions, else the ones given for every file, else the
// source's.
unsigned int plFileCopier::FilePermissions(MatchProperties const& props,
                                           Status const& from) const
{
  // The first value that is not 0 wins, and the levels are not merged: with no rule mode, a
  // FileMode of 0644 and a source of 0755 the result is 0644; with a FileMode of 0 it is 0755.
  unsigned int permissions = props.ModeBits;
  if (!permissions) {
    permissions = this->FileMode;
  }
  if (!permissions) {
    permissions = static_cast<unsigned int>(from.Mode);
  }
  return permissions;
}

bool plFileCopier::InstallFile(std::string const& fromFile,
                               std::string const& toFile,
                               MatchProperties const& props,
                               Status const& from, Status const& to)
{
  unsigned int permissions = this->FilePermissions(props, from);
  bool copy = this->CopyAlways || !IsRegularFile(to) || TimesDiffer(from, to);
  this->ReportCopy(toFile, FileEntry, copy);
  if (!copy) {
    // An up to date file can still need another mode, for instance when the permission options
    // have changed since the last run.
    return to.Mode == permissions || this->SetPermissions(toFile, permissions);
  }
  // The copy is made whole beside the destination and then renamed over
  // it: a copy cut short (a full disk) never takes the destination's name,
  // and the destination keeps its old content.  The source's times make
  // the next run find the copy up to date.
  plsys::SystemTools::CopyOptions options;
  options.Mode = permissions;
  // With CopyAlways the times are not consulted, so the source's need not be carried over.
  options.SourceTimes = !this->CopyAlways;
  plsys::SystemTools::CopyStep failed;
  // Cleared so that SetCopyError can tell a reason given by the system during this copy from one
  // left by an earlier call.
  errno = 0;
  if (!plsys::SystemTools::CopyFileIntoPlace(fromFile.c_str(), toFile,
                                             options, &failed)) {
    this->SetCopyFailure(fromFile, toFile, failed);
    return false;
  }
  return true;
}

void plFileCopier::SetCopyFailure(std::string const& fromFile,
                                  std::string const& toFile, int step)
{
  // The step that failed selects the message. Steps not named here go to SetCopyError, which reads
  // errno, so nothing that may change errno should come between the copy and this call.
  if (step == plsys::SystemTools::CopySetTimes) {
    this->SetError(std::string(this->SubcommandName) +
                   " cannot set modification time on " + Quoted(toFile));
  } else if (step == plsys::SystemTools::CopySetMode) {
    this->SetError(std::string(this->SubcommandName) +
                   " cannot set permissions on " + Quoted(toFile));
  } else if (step == plsys::SystemTools::CopySourceChanged ||
             step == plsys::SystemTools::CopySpecialSource) {
    this->SetError(std::string(this->SubcommandName) + " cannot copy file " +
                   Quoted(fromFile) + " to " + Quoted(toFile) + ".\n" +
                   Quoted(fromFile) +
                   (step == plsys::SystemTools::CopySpecialSource
                      ? " is not a regular file."
                      : " changed while it was copied."));
  } else {
    this->SetCopyError(fromFile, toFile);
  }
}

// The system's reason follows on a line of its own.
void plFileCopier::SetCopyError(std::string const& fromFile,
                                std::string const& toFile)
{
  std::string text = std::string(this->SubcommandName) + " cannot copy file " +
    Quoted(fromFile) + " to " + Quoted(toFile) + ".";
  // Zero means the system gave no reason, and the message then ends with its first line.
  if (errno != 0) {
    text += "\n" + plsys::SystemTools::GetLastSystemError();
  }
  this->SetError(text);
}

bool plFileCopier::InstallDirectory(std::string const& source,
                                    std::string const& destination,
                                    MatchProperties const& props)
{
  this->ReportCopy(destination, DirectoryEntry, true);
  if (!plsys::SystemTools::MakeLiteralDirectory(destination.c_str())) {
    this->SetError(std::string(this->SubcommandName) +
                   " cannot make directory " + Quoted(destination) + ": " +
                   plsys::SystemTools::GetLastSystemError());
    return false;
  }
  unsigned int permissions = props.ModeBits;
  if (!permissions) {
    permissions = this->DirectoryMode;
  }
  if (!permissions) {
    // The same order as for files: the rules' mode, the one given for directories, then the
    // source's own.
    permissions = ModeOf(source);
  }
  // The owner needs full access while the contents go in.
  unsigned int later = 0;
  // For 0555 the directory is first set to 0555 | 0700 = 0755, so that entries can be created in
  // it, and gets 0555 at the end. For 0755 nothing is put off, and later stays 0.
  if ((permissions & 0700) != 0700) {
    later = permissions;
    permissions |= 0700;
  }
  if (!this->SetPermissions(destination, permissions)) {
    return false;
  }
  // With an empty source just the directory is made.
  if (!source.empty()) {
    plsys::Directory dir;
    dir.Load(source.c_str());
    for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
      const char* entry = dir.GetFile(i);
      // "." would lead back into this same directory without end, and ".." would climb out of the
      // source tree.
      if (!strcmp(entry, ".") || !strcmp(entry, "..")) {
        continue;
      }
      // Going through Install applies the rules and the checks for links and special files at
      // every depth, with the full path of the entry.
      if (!this->Install(source + "/" + entry, destination + "/" + entry)) {
        return false;
      }
    }
  }
  // This has to come after the loop: without write permission for the owner, the entries could not
  // have been created.
  return this->SetPermissions(destination, later);
}
