/*
 * Carries out the file() script command: it reads, writes, searches, renames, removes, compares,
 * copies and installs files, and edits the runtime path of binaries. InitialPass finds the first
 * argument in a table and calls one handler with the whole argument vector, so the keyword stays
 * at index 0 and operands start at 1. Handlers return results by defining a variable in the
 * makefile, and report failure by calling SetError and returning false. WRITE normally goes
 * through a temporary file and a rename, while APPEND and special files are written in place. The
 * helpers in the unnamed namespaces keep no state from one call to the next.
 */
#include "Commands/plFileCommand.h"

#include "ostra/FileStream.h"
#include "ostra/Glob.h"
#include "ostra/RegularExpression.h"
#include "ostra/SystemTools.h"
#include "ostra/TreeRemoval.h"
#include "Language/plCommandArgumentsHelper.h"
#include "Commands/plFileInstaller.h"
#include "System/plHexFileConverter.h"
#include "System/plBlockText.h"
#include "Language/plMakefile.h"
#include "Language/plPolicies.h"
#include "System/plSystemTools.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

typedef std::vector<std::string> Args;

// ORDER SUBCOMMANDS: the dispatcher compares the keywords in this order.
struct SubCommand
{
  const char* Keyword;
  // A plain function pointer, so the lambdas in the table must not capture anything; the command
  // object comes in as cmd instead.
  bool (*Run)(plFileCommand& cmd, Args const& args);
};

// Bits added so that a read-only file can be rewritten.
const unsigned long WriteBits = 0200 | 0020;

// The file a WRITE replaces by rename: the file itself, or the one a
// symbolic link names, so that the link stays.  Empty for a device, a pipe
// or a dangling link, which are written in place.
std::string ReplacedFile(std::string const& fileName)
{
  if (plsys::SystemTools::FileIsSymlink(fileName.c_str())) {
    std::string real = plsys::SystemTools::GetRealPath(fileName.c_str());
    return plsys::SystemTools::FileIsRegular(real.c_str()) ? real
                                                            : std::string();
  }
  // A missing file counts as replaceable, since the rename then simply creates it.
  if (plsys::SystemTools::FileIsMissing(fileName.c_str()) ||
      plsys::SystemTools::FileIsRegular(fileName.c_str())) {
    return fileName;
  }
  return std::string();
}

} // namespace

bool plFileCommand::InitialPass(std::vector<std::string> const& args,
                                plExecutionStatus&)
{
  typedef plFileCommand C;
  // Built once and shared by all calls. Some keywords share a handler and differ only in the flag
  // they pass, as GLOB and GLOB_RECURSE do, and CHRPATH is a second name for RPATH_CHANGE.
  static const SubCommand table[] = {
    { "WRITE",
      [](C& c, Args const& a) { return c.HandleWriteCommand(a, false); } },
    { "APPEND",
      [](C& c, Args const& a) { return c.HandleWriteCommand(a, true); } },
    { "DOWNLOAD",
      [](C& c, Args const& a) { return c.HandleDownloadCommand(a); } },
    { "READ", [](C& c, Args const& a) { return c.HandleReadCommand(a); } },
    { "STRINGS",
      [](C& c, Args const& a) { return c.HandleStringsCommand(a); } },
    { "GLOB",
      [](C& c, Args const& a) { return c.HandleGlobCommand(a, false); } },
    { "GLOB_RECURSE",
      [](C& c, Args const& a) { return c.HandleGlobCommand(a, true); } },
    { "MAKE_DIRECTORY",
      [](C& c, Args const& a) { return c.HandleMakeDirectoryCommand(a); } },
    { "RENAME", [](C& c, Args const& a) { return c.HandleRename(a); } },
    { "REMOVE", [](C& c, Args const& a) { return c.HandleRemove(a, false); } },
    { "REMOVE_RECURSE",
      [](C& c, Args const& a) { return c.HandleRemove(a, true); } },
    { "COPY", [](C& c, Args const& a) { return c.HandleCopyCommand(a); } },
    { "INSTALL",
      [](C& c, Args const& a) { return c.HandleInstallCommand(a); } },
    { "DIFFERENT",
      [](C& c, Args const& a) { return c.HandleDifferentCommand(a); } },
    { "RPATH_CHANGE",
      [](C& c, Args const& a) { return c.HandleRPathChangeCommand(a); } },
    { "CHRPATH",
      [](C& c, Args const& a) { return c.HandleRPathChangeCommand(a); } },
    { "RPATH_CHECK",
      [](C& c, Args const& a) { return c.HandleRPathCheckCommand(a); } },
    { "RPATH_REMOVE",
      [](C& c, Args const& a) { return c.HandleRPathRemoveCommand(a); } },
    { "RELATIVE_PATH",
      [](C& c, Args const& a) { return c.HandleRelativePathCommand(a); } },
    { "TO_PLIMO_PATH",
      [](C& c, Args const& a) { return c.HandlePlimoPathCommand(a, false); } },
    { "TO_NATIVE_PATH",
      [](C& c, Args const& a) { return c.HandlePlimoPathCommand(a, true); } },
  };
  // This guarantees args[1] to the handlers; those that need more words check for them themselves.
  if (args.size() < 2) {
    this->SetError("must be called with at least two arguments.");
    return false;
  }
  for (SubCommand const& sub : table) {
    if (args[0] == sub.Keyword) {
      return sub.Run(*this, args);
    }
  }
  std::string e = "does not recognize sub-command " + args[0];
  this->SetError(e.c_str());
  return false;
}

// Joins without collapsing: below /src, "a/../b" becomes "/src/a/../b". An empty path becomes
// "/src/", the source directory itself, so a caller for which that matters has to test for it
// first.
std::string plFileCommand::ResolvePath(std::string const& path) const
{
  if (plsys::SystemTools::FileIsFullPath(path.c_str())) {
    return path;
  }
  return std::string(this->Makefile->GetCurrentDirectory()) + "/" + path;
}

// WRITE and APPEND ------------------------------------------------------------

bool plFileCommand::HandleWriteCommand(std::vector<std::string> const& args,
                                       bool append)
{
  std::string fileName = this->ResolvePath(args[1]);
  std::string message;
  // The words are joined with nothing between them: WRITE f "a" "b" writes "ab". With no words the
  // message is empty, and WRITE leaves an empty file.
  for (std::size_t i = 2; i < args.size(); ++i) {
    message += args[i];
  }
  // The guard comes before the directory is made, so a refused write leaves no new directory
  // behind.
  if (!this->Makefile->CanIWriteThisFile(fileName.c_str())) {
    std::string e =
      "attempted to write a file: " + fileName + " into a source directory.";
    this->SetError(e.c_str());
    plSystemTools::SetFatalErrorFlag();
    return false;
  }
  // The result is not checked here; if the directory is still missing, opening the file below
  // fails and reports it.
  std::string dir = plsys::SystemTools::GetFilenamePath(fileName);
  plsys::SystemTools::MakeDirectory(dir.c_str());
  // An append has to keep the old content, so it skips the replacement and goes to WriteInPlace,
  // as does a WRITE for which ReplacedFile returns an empty name.
  std::string target = append ? std::string() : ReplacedFile(fileName);
  if (!target.empty()) {
    return this->WriteReplacing(fileName, target, message);
  }
  return this->WriteInPlace(fileName, message, append);
}

// Writes the text to a temporary file and renames that over target, so readers see the old content
// or the new, not a half-written file. The two names differ when fileName is a symbolic link:
// target is where the text lands, while fileName is what the messages show.
bool plFileCommand::WriteReplacing(std::string const& fileName,
                                   std::string const& target,
                                   std::string const& message)
{
  // A file that replaces another takes its mode at the rename; until then
  // it is its owner's alone, so that a private file never shows its text.
  unsigned long mode =
    plsys::SystemTools::FileExists(target.c_str()) ? 0600 : 0666;
  std::string temporary;
  // The stream takes over the descriptor of the temporary file, whose name comes back in temporary
  // for the commit below.
  plsys::ofstream file;
  file.attach(
    plsys::SystemTools::CreateTemporaryFile(target, mode, temporary));
  if (!file) {
    // A directory may refuse new files although the file itself can be written, so a permission
    // error falls back to writing in place. The errno tested is the one left by the failed
    // creation, so nothing that could change it may come in between.
    if (errno == EACCES || errno == EPERM) {
      return this->WriteInPlace(fileName, message, false);
    }
    this->SetOpenError(fileName);
    return false;
  }
  // A long message is written before the close flushes the last block;
  // errno tells why either failed.
  errno = 0;
  file << message;
  // The file written anew keeps the mode of the one it replaces.
  bool kept =
    plsys::SystemTools::TakePermissions(file.descriptor(), target);
  // The close has to follow TakePermissions, which needs the open descriptor, and has to precede
  // the question to fail(), because the last flush can still go wrong.
  file.close();
  // A mode that could not be kept counts as a failure, just as text that could not be written
  // does.
  if (!plsys::SystemTools::CommitTemporaryFile(temporary, target,
                                               kept && !file.fail())) {
    this->SetWriteError(fileName, false, errno);
    return false;
  }
  return true;
}

// Writes to the name itself and so reaches devices, pipes and files in directories that take no
// new entries. Without append the old content is gone once the open has truncated the file, even
// if the write then fails.
bool plFileCommand::WriteInPlace(std::string const& fileName,
                                 std::string const& message, bool append)
{
  // A file its owner cannot write is made writable for the write and
  // restored after, and so is one with special bits, which a write clears;
  // another is left alone.
  unsigned long mode = 0;
  // Mode 0444 lacks the owner's write bit, so the file becomes 0664 for the write and 0444 again
  // afterwards; 0644 is left alone. A file that does not exist yet has no permissions to read, so
  // relaxed stays false and nothing is restored.
  bool relaxed =
    plsys::SystemTools::GetPermissions(fileName.c_str(), mode) &&
    ((mode & 0200) == 0 || (mode & 07000) != 0);
  // Keeps just the permission and special bits, the part that is handed back to SetPermissions.
  mode &= 07777;
  if (relaxed) {
    plsys::SystemTools::SetPermissions(fileName.c_str(), mode | WriteBits);
  }
  plsys::ofstream file(fileName.c_str(),
                     append ? std::ios::out | std::ios::app
                            : std::ios::out | std::ios::trunc);
  if (!file) {
    // The mode was already changed, so it has to be put back on this path too.
    if (relaxed) {
      plsys::SystemTools::SetPermissions(fileName.c_str(), mode);
    }
    this->SetOpenError(fileName);
    return false;
  }
  errno = 0;
  file << message;
  file.close();
  // Saved now, because restoring the permissions below may change errno.
  int writeErrno = file.fail() ? errno : 0;
  if (relaxed) {
    plsys::SystemTools::SetPermissions(fileName.c_str(), mode);
  }
  if (file.fail()) {
    this->SetWriteError(fileName, append, writeErrno);
    return false;
  }
  return true;
}

// Shared by both ways of writing. The reason is an errno value; 0 means that none is known, and
// the message then ends after the file name.
void plFileCommand::SetWriteError(std::string const& fileName, bool append,
                                  int reason)
{
  std::string e = std::string(append ? "APPEND" : "WRITE") +
    " could not write file:\n  " + fileName;
  if (reason) {
    e += "\n";
    e += strerror(reason);
  }
  this->SetError(e.c_str());
}

void plFileCommand::SetOpenError(std::string const& fileName)
{
  std::string e = "Internal Plimo error when trying to open file: " +
    fileName + " for writing.";
  this->SetError(e.c_str());
}

// READ ------------------------------------------------------------------------

namespace {

// Gives two lowercase digits for each byte, so a line feed becomes "0a". A negative sizeLimit
// means no limit: it passes the loop test and is not counted down.
void ReadHex(std::istream& in, long sizeLimit, std::string& output)
{
  char c;
  while (sizeLimit != 0 && in.get(c)) {
    // Room for two digits and the terminator. Without the cast, a byte such as 0x80 could be
    // sign-extended and print as "ffffff80", cut to "fff" by the buffer.
    char hex[4];
    snprintf(hex, sizeof(hex), "%.2x", static_cast<unsigned char>(c));
    output += hex;
    if (sizeLimit > 0) {
      --sizeLimit;
    }
  }
}

// Rebuilds the text line by line and adds a line feed only where one was read, so a last line
// without one stays that way. With a limit of 5, "abc" and its line feed use 4 bytes, and the next
// line may give only one more character.
void ReadLines(std::istream& in, long sizeLimit, std::string& output)
{
  std::string line;
  bool hasNewline = false;
  while (
    sizeLimit != 0 &&
    plsys::SystemTools::GetLineFromStream(in, line, &hasNewline, sizeLimit)) {
    if (sizeLimit > 0) {
      sizeLimit -= static_cast<long>(line.size()) + (hasNewline ? 1 : 0);
      // A line feed read after a line that used up the limit takes the count to -1, which would
      // mean "no limit"; setting it to 0 ends the loop instead.
      if (sizeLimit < 0) {
        sizeLimit = 0;
      }
    }
    output += line;
    if (hasNewline) {
      output += "\n";
    }
  }
}

// False, with the message, when an OFFSET or LIMIT value is not a count of
// bytes; an empty value leaves the count as it was.
bool ReadByteCount(const char* option, std::string const& text, long& count,
                   std::string& error)
{
  if (text.empty()) {
    return true;
  }
  long long value = 0;
  // The upper bound is LONG_MAX, so the cast to long below cannot lose anything.
  plsys::SystemTools::IntegerRead read =
    plsys::SystemTools::StringToInteger(text, 0, LONG_MAX, value);
  if (read == plsys::SystemTools::IntegerOK) {
    count = static_cast<long>(value);
    return true;
  }
  error = std::string("READ option ") + option + " value \"" + text +
    (read == plsys::SystemTools::IntegerTooLarge ? "\" is too large."
                                            : "\" is not an unsigned integer.");
  return false;
}

} // namespace

bool plFileCommand::HandleReadCommand(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError(
      "READ must be called with at least two additional arguments");
    return false;
  }
  // The grammar is positional at first: READ, then the file name, then the variable, which have no
  // keyword of their own. The options of the group come after these three. The helper is declared
  // first because the argument objects register with it.
  plCommandArgumentsHelper helper;
  plCAString readArg(&helper, "READ");
  plCAString fileArg(&helper, nullptr);
  plCAString varArg(&helper, nullptr);
  plCommandArgumentGroup group;
  plCAString offsetArg(&helper, "OFFSET", &group);
  plCAString limitArg(&helper, "LIMIT", &group);
  plCAEnabler hexArg(&helper, "HEX", &group);
  readArg.Follows(nullptr);
  fileArg.Follows(&readArg);
  varArg.Follows(&fileArg);
  group.Follows(&varArg);
  helper.Parse(&args, nullptr);

  // ReadByteCount refuses negative numbers, so a script cannot produce this mark itself. LIMIT 0
  // is a real limit and reads nothing.
  long sizeLimit = -1; // no limit
  long offset = 0;
  std::string error;
  if (!ReadByteCount("LIMIT", limitArg.GetValue(), sizeLimit, error) ||
      !ReadByteCount("OFFSET", offsetArg.GetValue(), offset, error)) {
    this->SetError(error);
    return false;
  }
  std::string fileName = this->ResolvePath(fileArg.GetValue());
  // A directory opens but reads as nothing, and a named pipe would wait for
  // a writer; a device such as /dev/null reads as usual.
  if (const char* problem =
        plSystemTools::FileKindProblem(fileName.c_str(), true)) {
    this->SetError("READ file \"" + fileName + "\" " + problem + ".");
    return false;
  }
  // Opened without waiting, and checked again: a pipe put in the file's
  // place meanwhile does not open.
  plsys::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary,
                       plsys::SystemTools::ReadRegularOrDevice);
  if (!file) {
    std::string e =
      "Internal Plimo error when trying to open file: " + fileName +
      " for reading.";
    this->SetError(e.c_str());
    return false;
  }
  // The limit is counted from the offset: OFFSET 2 LIMIT 3 on "abcdef" gives "cde".
  file.seekg(offset, std::ios::beg);

  std::string output;
  if (hexArg.GetFlag()) {
    ReadHex(file, sizeLimit, output);
  } else {
    ReadLines(file, sizeLimit, output);
  }
  this->Makefile->AddDefinition(varArg.GetValue().c_str(), output.c_str());
  return true;
}

// GLOB and GLOB_RECURSE -------------------------------------------------------

bool plFileCommand::HandleGlobCommand(std::vector<std::string> const& args,
                                      bool recurse)
{
  std::string variable = args[1];
  // One object serves all expressions of the call, so RELATIVE and FOLLOW_SYMLINKS act on the
  // expressions that follow them and not on earlier ones.
  plsys::Glob g;
  g.SetRecursive(recurse);
  plPolicies::PolicyStatus status =
    this->Makefile->GetPolicyStatus(plPolicies::PLP0009);
  // Links are followed under every setting but NEW; an unset policy behaves like OLD here and may
  // warn after the search.
  g.SetFollowSymlinks(status != plPolicies::NEW);

  std::string output;
  bool first = true;
  // Set once the script has chosen for itself, which makes the policy check at the end
  // unnecessary.
  bool explicitFollow = false;
  std::string sourceDir = this->Makefile->GetCurrentDirectory();
  for (std::size_t i = 2; i < args.size(); ++i) {
    // When both options stand before one expression, FOLLOW_SYMLINKS has to come first: the word
    // after the RELATIVE directory is taken as the expression, whatever it is.
    if (recurse && args[i] == "FOLLOW_SYMLINKS") {
      explicitFollow = true;
      g.SetFollowSymlinks(true);
      // Steps over the keyword, and has to be tested before args[i] is read again, since the
      // keyword may be the last word.
      if (++i == args.size()) {
        this->SetError(
          "GLOB_RECURSE requires a glob expression after FOLLOW_SYMLINKS");
        return false;
      }
    }
    if (args[i] == "RELATIVE") {
      if (++i == args.size()) {
        this->SetError("GLOB requires a directory after the RELATIVE tag");
        return false;
      }
      g.SetRelative(args[i].c_str());
      if (++i == args.size()) {
        this->SetError("GLOB requires a glob expression after the directory");
        return false;
      }
    }
    std::string expr = args[i];
    if (!plsys::SystemTools::FileIsFullPath(expr.c_str()) &&
        !sourceDir.empty()) {
      expr = sourceDir + "/" + expr;
    }
    g.FindFiles(expr);
    // The first failure ends the command, and the variable is then left undefined by this call,
    // even if earlier expressions found files.
    if (!g.GetFailures().empty()) {
      plsys::Glob::Failure const& f = g.GetFailures().front();
      std::string e = args[0] + " could not search the directory\n  " +
        f.Path + "\nbecause: " + f.Reason + "\n";
      this->SetError(e.c_str());
      return false;
    }
    for (std::string const& link : g.GetSkippedCycles()) {
      this->Makefile->IssueMessage(
        plimo::WARNING,
        "GLOB_RECURSE did not follow the symbolic link\n  " + link +
          "\nbecause it leads back to a directory the search is inside.");
    }
    // Results follow the order of the expressions and are not made unique: a file that two
    // expressions match is listed twice.
    for (std::string const& found : g.GetFiles()) {
      if (!first) {
        output += ";";
      }
      output += found;
      first = false;
    }
  }

  // Comes after the search because the warning depends on how many links were followed. For a
  // required policy the call fails here, before the variable is defined.
  if (recurse && !explicitFollow) {
    switch (status) {
      case plPolicies::WARN:
        // Without a followed link, the old and the new behaviour find the same files, so there is
        // nothing to warn about.
        if (g.GetSymlinksFollowed() != 0) {
          this->Makefile->IssueMessage(
            plimo::AUTHOR_WARNING,
            this->Makefile->GetPolicies()->GetPolicyWarning(
              plPolicies::PLP0009));
        }
        break;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        this->SetError("policy PLP0009 error");
        this->Makefile->IssueMessage(
          plimo::FATAL_ERROR,
          this->Makefile->GetPolicies()->GetRequiredPolicyError(
            plPolicies::PLP0009));
        return false;
      default:
        break;
    }
  }
  this->Makefile->AddDefinition(variable.c_str(), output.c_str());
  return true;
}

// MAKE_DIRECTORY, RENAME, REMOVE ----------------------------------------------

bool plFileCommand::HandleMakeDirectoryCommand(
  std::vector<std::string> const& args)
{
  // The names are handled in order and the first failure ends the call; directories made before it
  // stay.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string path = this->ResolvePath(args[i]);
    if (!this->Makefile->CanIWriteThisFile(path.c_str())) {
      std::string e = "attempted to create a directory: " + path +
        " into a source directory.";
      this->SetError(e.c_str());
      plSystemTools::SetFatalErrorFlag();
      return false;
    }
    // An existing name of any kind counts as made.
    if (!plsys::SystemTools::FileExists(path.c_str()) &&
        !plsys::SystemTools::MakeDirectory(path.c_str())) {
      std::string e = "problem creating directory: " + path;
      this->SetError(e.c_str());
      return false;
    }
  }
  return true;
}

bool plFileCommand::HandleRename(std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("RENAME given incorrect number of arguments.");
    return false;
  }
  std::string oldName = this->ResolvePath(args[1]);
  std::string newName = this->ResolvePath(args[2]);
  if (!plSystemTools::RenameFile(oldName.c_str(), newName.c_str())) {
    // Fetched right after the failed rename, before another call can replace the system error.
    std::string err = plsys::SystemTools::GetLastSystemError();
    std::string e = "RENAME failed to rename\n  " + oldName + "\nto\n  " +
      newName + "\nbecause: " + err + "\n";
    this->SetError(e.c_str());
    return false;
  }
  return true;
}

namespace {

// False, with what stays and why in failure, when the path is still
// there.  A link goes, never what it points to; REMOVE leaves a directory
// alone; a missing name is removed already.
bool RemovePath(std::string const& path, bool recurse,
                plsys::TreeRemoval::Failure& failure)
{
  // Starts from a cleared record that names the path itself; the branches below fill in only the
  // cause, and a tree removal can point to an entry further down.
  failure = plsys::TreeRemoval::Failure();
  failure.Path = path;
  // "link/" names the link as much as "link" does.
  std::string entry = plsys::SystemTools::GetEntryPath(path);
  // The link test comes first, since a link to a directory would otherwise pass as a directory and
  // be treated like one.
  if (!plsys::SystemTools::FileIsSymlink(entry.c_str()) &&
      plsys::SystemTools::FileIsDirectory(entry.c_str())) {
    if (recurse) {
      return plsys::TreeRemoval::Remove(path.c_str(), failure);
    }
    // REMOVE of the root is refused as REMOVE_RECURSE's is.
    if (plsys::SystemTools::IsFileSystemRoot(entry)) {
      failure.Why = failure.Root;
      return false;
    }
    return true;
  }
  // ENOENT means that the name is missing, ENOTDIR that one of its parents is not a directory.
  // Either way nothing of that name exists, which is the wanted result.
  if (plsys::SystemTools::RemoveFile(entry.c_str()) || errno == ENOENT ||
      errno == ENOTDIR) {
    return true;
  }
  // Stored first, because the root test below makes system calls that may change errno.
  failure.Error = errno;
  if (errno == EPERM && plsys::SystemTools::IsFileSystemRoot(entry)) {
    failure.Why = failure.Root;
  }
  return false;
}

} // namespace

bool plFileCommand::HandleRemove(std::vector<std::string> const& args,
                                 bool recurse)
{
  // Every name is tried; those that stay are told together.
  std::string e;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].empty()) {
      // Resolved, it would name the current source directory.
      this->Makefile->IssueMessage(plimo::WARNING,
                                   args[0] + " skipped an empty path.");
      continue;
    }
    std::string path = this->ResolvePath(args[i]);
    plsys::TreeRemoval::Failure failure;
    if (RemovePath(path, recurse, failure)) {
      continue;
    }
    // The root is named as the argument gives it, not resolved.
    std::string failed = failure.Why == failure.Root && failure.Path == path
      ? args[i]
      : failure.Path;
    // The reports are separated by a line feed, with the keyword in each, so REMOVE and
    // REMOVE_RECURSE share this text.
    e += std::string(e.empty() ? "" : "\n") + args[0] +
      " failed to remove\n  " + failed + "\nbecause: " + failure.Reason() +
      "\n";
  }
  // One name that stays fails the whole command, but the others have been removed by then.
  if (!e.empty()) {
    this->SetError(e.c_str());
    return false;
  }
  return true;
}

// DIFFERENT, RELATIVE_PATH, TO_PLIMO_PATH, TO_NATIVE_PATH ---------------------

bool plFileCommand::HandleDifferentCommand(std::vector<std::string> const& args)
{
  // Says what the next word means. For DIFFERENT v FILES a b the states are ExpectVariable,
  // ExpectNothing after v, ExpectFirst after FILES, ExpectSecond after a and ExpectNothing after
  // b. The variable has to come before FILES: after the second file name another word is an error.
  enum
  {
    ExpectVariable,
    ExpectFirst,
    ExpectSecond,
    ExpectNothing
  } state = ExpectVariable;
  // These point into args, which outlives them; null means that the word was not given.
  const std::string* variable = nullptr;
  const std::string* first = nullptr;
  const std::string* second = nullptr;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& word = args[i];
    if (word == "FILES") {
      state = ExpectFirst;
    } else if (state == ExpectVariable) {
      variable = &word;
      state = ExpectNothing;
    } else if (state == ExpectFirst) {
      first = &word;
      state = ExpectSecond;
    } else if (state == ExpectSecond) {
      second = &word;
      state = ExpectNothing;
    } else {
      std::string e = "DIFFERENT given unknown argument " + word;
      this->SetError(e.c_str());
      return false;
    }
  }
  // The loop accepts a call that stops early, so missing words are found here: DIFFERENT v FILES a
  // leaves second null.
  if (!variable) {
    this->SetError("DIFFERENT not given result variable name.");
    return false;
  }
  if (!first || !second) {
    this->SetError("DIFFERENT not given FILES option with two file names.");
    return false;
  }
  // The names are compared as given, without going through ResolvePath.
  bool differ =
    plsys::SystemTools::FilesDiffer(first->c_str(), second->c_str());
  this->Makefile->AddDefinition(variable->c_str(), differ ? "1" : "0");
  return true;
}

bool plFileCommand::HandleRelativePathCommand(
  std::vector<std::string> const& args)
{
  // The keyword, the variable, the directory and the file, in that order; the variable is args[1].
  if (args.size() != 4) {
    this->SetError("RELATIVE_PATH called with incorrect number of arguments");
    return false;
  }
  std::string const& dir = args[2];
  std::string const& file = args[3];
  if (!plsys::SystemTools::FileIsFullPath(dir.c_str())) {
    std::string e =
      "RELATIVE_PATH must be passed a full path to the directory: " + dir;
    this->SetError(e.c_str());
    return false;
  }
  if (!plsys::SystemTools::FileIsFullPath(file.c_str())) {
    std::string e =
      "RELATIVE_PATH must be passed a full path to the file: " + file;
    this->SetError(e.c_str());
    return false;
  }
  // From directory /a/b to file /a/c/f this gives "../c/f".
  std::string res = plSystemTools::RelativePath(dir.c_str(), file.c_str());
  this->Makefile->AddDefinition(args[1].c_str(), res.c_str());
  return true;
}

bool plFileCommand::HandlePlimoPathCommand(std::vector<std::string> const& args,
                                           bool nativePath)
{
  if (args.size() != 3) {
    this->SetError("FILE([TO_PLIMO_PATH|TO_NATIVE_PATH] path result) must be "
                   "called with exactly three arguments.");
    return false;
  }
  // A search path such as "/a:/b" comes in as one word and goes out as the list "/a;/b".
  std::vector<plsys::String> elements =
    plsys::SystemTools::SplitString(args[1].c_str(), ':');
  std::string value;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    std::string element = elements[i];
    if (nativePath) {
      element = plSystemTools::ConvertToOutputPath(element.c_str());
      // The conversion may quote a path for the shell, for example one with a space, but a list
      // element has to be the bare path. The size test keeps a lone quote character from counting
      // as both ends.
      if (element.size() > 1 && element.front() == '"' &&
          element.back() == '"') {
        element = element.substr(1, element.size() - 2);
      }
    } else {
      plsys::SystemTools::ConvertToUnixSlashes(element);
    }
    // Goes by the index and not by whether value is empty, so that an empty first element would
    // keep its place in the list.
    if (i > 0) {
      value += ";";
    }
    value += element;
  }
  this->Makefile->AddDefinition(args[2].c_str(), value.c_str());
  return true;
}

// STRINGS ---------------------------------------------------------------------

namespace {

// What STRINGS collects and when it stops; -1 marks a limit not given.
struct StringsOptions
{
  int LimitInput = -1;
  int LimitOutput = -1;
  // For the count and the maximum length, 0 means no limit. It differs for the two limits above,
  // where LIMIT_INPUT 0 reads nothing at all.
  int LimitCount = 0;
  // With the default of 0 even empty strings are kept, so a blank line of the file gives an empty
  // element.
  int MinLength = 0;
  int MaxLength = 0;
  bool NewlineConsume = false;
  bool HexConversion = true;
  bool HaveRegex = false;
  plsys::RegularExpression Regex;
  // The source text of Regex, kept for the message about too much backtracking.
  std::string RegexText;
};

// The strings found so far, as the list they make, and the current one
// being built.
class StringsScanner
{
public:
  // Holds a reference, so the options have to outlive the scanner. It is not const, because a
  // search changes the state of Regex.
  explicit StringsScanner(StringsOptions& opts)
    : Opts(opts)
  {
  }

  // False when the scan must stop: the output limit was reached or the
  // regular expression gave up as too deep.
  bool Offer()
  {
    std::string s;
    // Empties Current whatever becomes of the string, so the next one starts fresh on every path,
    // and the text is moved rather than copied.
    s.swap(this->Current);
    if (static_cast<int>(s.size()) < this->Opts.MinLength) {
      return true;
    }
    if (this->Opts.HaveRegex && !this->Opts.Regex.find(s)) {
      // A search that gave up also returns no match, so this has to be asked before the string is
      // dropped as not matching.
      if (this->Opts.Regex.too_deep()) {
        this->TooDeepLength = s.size();
        return false;
      }
      return true;
    }
    // Each accepted string counts with one byte more for its separator, and the string that
    // reaches the limit is left out. With LIMIT_OUTPUT 10 and strings of 4 characters, the size is
    // 5 and then 10, so only the first string is kept. Strings dropped by the tests above do not
    // count.
    this->OutputSize += static_cast<long>(s.size()) + 1;
    if (this->Opts.LimitOutput >= 0 &&
        this->OutputSize >= this->Opts.LimitOutput) {
      return false;
    }
    this->AddToList(s);
    return true;
  }

  // Reads the input in blocks and gives it to Take byte by byte. The scan ends at a limit, at the
  // end of the input or when Offer refuses to go on; only the first two leave an unfinished string
  // to be offered at the end.
  void Scan(std::istream& in)
  {
    long bytesRead = 0;
    std::vector<char> buffer(64 * 1024);
    std::streamsize n = 0;
    std::streamsize next = 0;
    for (;;) {
      // Tested before each byte and not for each block, so LIMIT_INPUT 3 uses exactly three bytes
      // even though the block holds more.
      if (this->CountReached() ||
          (this->Opts.LimitInput >= 0 && bytesRead >= this->Opts.LimitInput)) {
        break;
      }
      // The block is used up, or none has been read yet, as both counters start at 0.
      if (next == n) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        n = in.gcount();
        next = 0;
        if (n <= 0) {
          break;
        }
      }
      ++bytesRead;
      if (!this->Take(static_cast<unsigned char>(buffer[next++]))) {
        return;
      }
      // Cuts long strings into pieces: with LENGTH_MAXIMUM 3, the line "abcdefg" gives "abc",
      // "def" and "g". The later pieces still have to pass the minimum length and the regular
      // expression.
      if (this->Opts.MaxLength > 0 &&
          static_cast<int>(this->Current.size()) == this->Opts.MaxLength &&
          !this->Offer()) {
        return;
      }
    }
    // The last string may have no line feed or other byte to end it. It is skipped when the count
    // is already reached, as it would be one too many.
    if (!this->CountReached() && !this->Current.empty()) {
      this->Offer();
    }
  }

  // The length of the string the regular expression gave up on as too
  // deep, which ended the scan; 0 when it never did.
  std::size_t GetTooDeepLength() const { return this->TooDeepLength; }

  // The strings as a list, each ";" escaped; empties the list.
  std::string TakeValue() { return this->List.Take(); }

private:
  // Puts a separator before every string but the first and escapes each semicolon inside: after
  // "x", the string "a;b" makes the list "x;a\;b". Text between semicolons is appended in one
  // piece.
  void AddToList(std::string const& s)
  {
    if (this->Count++ > 0) {
      this->List.Append(";", 1);
    }
    std::size_t from = 0;
    for (std::size_t semi; (semi = s.find(';', from)) != std::string::npos;
         from = semi + 1) {
      this->List.Append(s.data() + from, semi - from);
      this->List.Append("\\;", 2);
    }
    this->List.Append(s.data() + from, s.size() - from);
  }

  bool CountReached() const
  {
    return this->Opts.LimitCount != 0 &&
      this->Count >= static_cast<std::size_t>(this->Opts.LimitCount);
  }

  // False when the scan must stop.
  bool Take(unsigned char c)
  {
    // A line feed offers the string even when it is empty, so "a", two line feeds and "b" give
    // three strings with an empty one in the middle.
    if (c == '\n' && !this->Opts.NewlineConsume) {
      return this->Offer();
    }
    // Dropped without ending the string, so lines that end in CR LF give the same strings as lines
    // that end in LF.
    if (c == '\r') {
      return true;
    }
    // A line feed gets this far only with NEWLINE_CONSUME and is then part of the string.
    if ((c >= 0x20 && c <= 0x7e) || c == '\t' || c == '\n') {
      this->Current += static_cast<char>(c);
      return true;
    }
    // Any other byte ends the string, but a run of such bytes offers nothing more: "a", two NUL
    // bytes and "b" give two strings.
    if (!this->Current.empty()) {
      return this->Offer();
    }
    return true;
  }

  StringsOptions& Opts;
  std::string Current;
  // Built as the strings come, so that the strings are never held twice.
  plBlockText List;
  std::size_t Count = 0;
  long OutputSize = 0;
  std::size_t TooDeepLength = 0;
};

// False, with the message, when the value is not a non-negative number.
bool ReadUnsigned(const char* keyword,
                  std::string const& word,
                  int& out,
                  std::string& error)
{
  int value;
  // Negative numbers are refused, which keeps -1 free as the mark of a limit not given.
  if (sscanf(word.c_str(), "%d", &value) != 1 || value < 0) {
    error = std::string("STRINGS option ") + keyword + " value \"" + word +
      "\" is not an unsigned integer.";
    return false;
  }
  out = value;
  return true;
}

// False, with the message, for an unknown word or a bad value.
bool ParseStringsOptions(std::vector<std::string> const& args,
                         StringsOptions& opts,
                         std::string& error)
{
  // The first five keywords match the entries of numbers below by index, and REGEX, at index 5, is
  // handled apart. A new number option has to go into both arrays at the same place, ahead of
  // REGEX, and the loop bound and the test for 5 have to move with it.
  static const char* const valueKeys[] = { "LIMIT_INPUT",    "LIMIT_OUTPUT",
                                           "LIMIT_COUNT",    "LENGTH_MINIMUM",
                                           "LENGTH_MAXIMUM", "REGEX" };
  int* numbers[] = { &opts.LimitInput,
                     &opts.LimitOutput,
                     &opts.LimitCount,
                     &opts.MinLength,
                     &opts.MaxLength };
  int expected = -1; // index into valueKeys
  // The first three words are the keyword, the file and the variable.
  for (std::size_t i = 3; i < args.size(); ++i) {
    std::string const& word = args[i];
    int key = -1;
    for (int k = 0; k < 6; ++k) {
      if (word == valueKeys[k]) {
        key = k;
      }
    }
    // Keywords are tested before values, so a word that is itself a keyword is not taken as the
    // value of the option before it.
    if (key >= 0) {
      expected = key;
    } else if (word == "NEWLINE_CONSUME") {
      opts.NewlineConsume = true;
      expected = -1;
    } else if (word == "NO_HEX_CONVERSION") {
      opts.HexConversion = false;
      expected = -1;
    } else if (expected == 5) {
      if (!opts.Regex.compile(word.c_str())) {
        error =
          "STRINGS option REGEX value \"" + word + "\" could not be compiled.";
        return false;
      }
      opts.HaveRegex = true;
      opts.RegexText = word;
      expected = -1;
    } else if (expected >= 0) {
      if (!ReadUnsigned(valueKeys[expected], word, *numbers[expected], error)) {
        return false;
      }
      expected = -1;
    } else {
      error = "STRINGS given unknown argument \"" + word + "\"";
      return false;
    }
  }
  return true;
}

} // namespace

bool plFileCommand::HandleStringsCommand(std::vector<std::string> const& args)
{
  if (args.size() < 3) {
    this->SetError("STRINGS requires a file name and output variable");
    return false;
  }
  std::string fileName = this->ResolvePath(args[1]);
  StringsOptions opts;
  std::string error;
  if (!ParseStringsOptions(args, opts, error)) {
    this->SetError(error.c_str());
    return false;
  }
  // When the conversion succeeds, the scan reads the converted bytes in place of the file named by
  // the script. That file has one fixed name in each output directory, so its content is good for
  // this call only.
  if (opts.HexConversion) {
    std::string binary = this->Makefile->GetCurrentOutputDirectory();
    binary += "/PlimoFiles/FileCommandStringsBinaryFile";
    if (plHexFileConverter::TryConvert(fileName.c_str(), binary.c_str())) {
      fileName = binary;
    }
  }
  // Comes after the conversion, so that it tests the file that is opened next.
  if (const char* problem =
        plSystemTools::FileKindProblem(fileName.c_str(), true)) {
    this->SetError("STRINGS file \"" + fileName + "\" " + problem + ".");
    return false;
  }
  plsys::ifstream in(fileName.c_str(), std::ios::in | std::ios::binary,
                     plsys::SystemTools::ReadRegularOrDevice);
  if (!in) {
    std::string e = "STRINGS file \"" + fileName + "\" cannot be read.";
    this->SetError(e.c_str());
    return false;
  }
  StringsScanner scanner(opts);
  scanner.Scan(in);
  // The strings collected before the search gave up are discarded, and the variable is not
  // defined.
  if (scanner.GetTooDeepLength()) {
    std::string e = "STRINGS option REGEX value \"" + opts.RegexText +
      "\" needs too much backtracking on a string of " +
      std::to_string(scanner.GetTooDeepLength()) + " characters.";
    this->SetError(e.c_str());
    return false;
  }
  this->Makefile->AddDefinition(args[2].c_str(), scanner.TakeValue());
  return true;
}

// COPY and INSTALL ------------------------------------------------------------

bool plFileCommand::HandleCopyCommand(std::vector<std::string> const& args)
{
  // The copier is built for this one call and gets the whole argument vector, keyword included;
  // its result is the result of the command. INSTALL works the same way with its own class.
  plFileCopier copier(this, "COPY");
  return copier.Run(args);
}

bool plFileCommand::HandleInstallCommand(std::vector<std::string> const& args)
{
  plFileInstaller installer(this);
  return installer.Run(args);
}

// RPATH_CHANGE, RPATH_REMOVE, RPATH_CHECK -------------------------------------

bool plFileCommand::ParseRPathArguments(std::vector<std::string> const& args,
                                        const char* name,
                                        std::vector<const char*> keys,
                                        std::vector<std::string>& values)
{
  // The values take the order of keys, not that of the arguments: for keys FILE, OLD_RPATH and
  // NEW_RPATH, the words FILE f NEW_RPATH n OLD_RPATH o give f, o, n. Callers index the result by
  // that order.
  values.assign(keys.size(), std::string());
  // Kept apart from the values, so that an empty string counts as given and NEW_RPATH "" is
  // accepted.
  std::vector<bool> given(keys.size(), false);
  int expected = -1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    int key = -1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (args[i] == keys[k]) {
        key = static_cast<int>(k);
      }
    }
    // As a keyword is recognised before a value, no value may be spelt like one of the keys.
    if (key >= 0) {
      expected = key;
    } else if (expected >= 0) {
      values[expected] = args[i];
      given[expected] = true;
      expected = -1;
    } else {
      std::string e = std::string(name) + " given unknown argument " + args[i];
      this->SetError(e.c_str());
      return false;
    }
  }
  // Every key is required; the first one without a value is named in the message.
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (!given[k]) {
      std::string e = std::string(name) + " not given " + keys[k] + " option.";
      this->SetError(e.c_str());
      return false;
    }
  }
  return true;
}

namespace {

// Keeps a file's times across an in-place edit.
class FileTimeKeeper
{
public:
  // The times are read on construction, so the object has to exist before the file is edited.
  explicit FileTimeKeeper(std::string const& file)
    : File(file)
    , Time(plSystemTools::FileTimeNew())
    , Have(plSystemTools::FileTimeGet(file.c_str(), Time))
  {
  }
  ~FileTimeKeeper() { plSystemTools::FileTimeDelete(this->Time); }
  // The destructor frees Time, so a copy would free it a second time.
  FileTimeKeeper(FileTimeKeeper const&) = delete;
  FileTimeKeeper& operator=(FileTimeKeeper const&) = delete;

  // Called explicitly after a successful edit and not by the destructor, so a failed edit does not
  // put the times back. It does nothing when the times could not be read.
  void Restore()
  {
    if (this->Have) {
      plSystemTools::FileTimeSet(this->File.c_str(), this->Time);
    }
  }

private:
  std::string File;
  // Has to stay declared before Have, whose initialiser passes it to FileTimeGet to be filled.
  plSystemToolsFileTime* Time;
  bool Have;
};

} // namespace

bool plFileCommand::HandleRPathChangeCommand(
  std::vector<std::string> const& args)
{
  std::vector<std::string> v;
  if (!this->ParseRPathArguments(
        args, "RPATH_CHANGE", { "FILE", "OLD_RPATH", "NEW_RPATH" }, v)) {
    return false;
  }
  std::string const& file = v[0];
  std::string const& newRPath = v[2];
  if (!plsys::SystemTools::FileExists(file.c_str(), true)) {
    std::string e =
      "RPATH_CHANGE given FILE \"" + file + "\" that does not exist.";
    this->SetError(e.c_str());
    return false;
  }
  // Taken before the edit, since rewriting the file gives it a new modification time.
  FileTimeKeeper times(file);
  std::string emsg;
  bool changed = false;
  if (!plSystemTools::ChangeRPath(file, v[1], newRPath, &emsg, &changed)) {
    std::string e = "RPATH_CHANGE could not write new RPATH:\n  " + newRPath +
      "\nto the file:\n  " + file + "\n" + emsg;
    this->SetError(e.c_str());
    return false;
  }
  // A file that needed no change is a success too, but prints no status line.
  if (changed) {
    std::string m =
      "Set runtime path of \"" + file + "\" to \"" + newRPath + "\"";
    this->Makefile->DisplayStatus(m.c_str(), -1);
  }
  // With the old times back, a comparison by time does not see the edited file as newer than
  // before.
  times.Restore();
  return true;
}

bool plFileCommand::HandleRPathRemoveCommand(
  std::vector<std::string> const& args)
{
  std::vector<std::string> v;
  if (!this->ParseRPathArguments(args, "RPATH_REMOVE", { "FILE" }, v)) {
    return false;
  }
  std::string const& file = v[0];
  if (!plsys::SystemTools::FileExists(file.c_str(), true)) {
    std::string e =
      "RPATH_REMOVE given FILE \"" + file + "\" that does not exist.";
    this->SetError(e.c_str());
    return false;
  }
  // Follows the same order as RPATH_CHANGE: read the times, edit, report a real change, then put
  // the times back.
  FileTimeKeeper times(file);
  std::string emsg;
  bool removed = false;
  if (!plSystemTools::RemoveRPath(file, &emsg, &removed)) {
    std::string e =
      "RPATH_REMOVE could not remove RPATH from file:\n  " + file + "\n" + emsg;
    this->SetError(e.c_str());
    return false;
  }
  if (removed) {
    std::string m = "Removed runtime path from \"" + file + "\"";
    this->Makefile->DisplayStatus(m.c_str(), -1);
  }
  times.Restore();
  return true;
}

bool plFileCommand::HandleRPathCheckCommand(
  std::vector<std::string> const& args)
{
  std::vector<std::string> v;
  if (!this->ParseRPathArguments(args, "RPATH_CHECK", { "FILE", "RPATH" }, v)) {
    return false;
  }
  // A file that is missing passes, and so does one whose runtime path holds the given one. Any
  // other is deleted, and that too counts as success, so the command fails only for bad arguments.
  if (plsys::SystemTools::FileExists(v[0].c_str(), true) &&
      !plSystemTools::CheckRPath(v[0], v[1])) {
    plsys::SystemTools::RemoveFile(v[0].c_str());
  }
  return true;
}

// Documentation ---------------------------------------------------------------

const char* plFileCommand::GetFullDocumentation()
{
  return "  file(WRITE filename \"message to write\"... )\n"
         "  file(APPEND filename \"message to write\"... )\n"
         "  file(READ filename variable [LIMIT numBytes] [OFFSET offset] "
         "[HEX])\n"
         "  file(STRINGS filename variable [LIMIT_COUNT num]\n"
         "       [LIMIT_INPUT numBytes] [LIMIT_OUTPUT numBytes]\n"
         "       [LENGTH_MINIMUM numBytes] [LENGTH_MAXIMUM numBytes]\n"
         "       [NEWLINE_CONSUME] [REGEX regex]\n"
         "       [NO_HEX_CONVERSION])\n"
         "  file(GLOB variable [RELATIVE path] [globbing expressions]...)\n"
         "  file(GLOB_RECURSE variable [FOLLOW_SYMLINKS]\n"
         "       [RELATIVE path] [globbing expressions]...)\n"
         "  file(RENAME <oldname> <newname>)\n"
         "  file(REMOVE [file1 ...])\n"
         "  file(REMOVE_RECURSE [file1 ...])\n"
         "  file(MAKE_DIRECTORY [directory1 directory2 ...])\n"
         "  file(RELATIVE_PATH variable directory file)\n"
         "  file(TO_PLIMO_PATH path result)\n"
         "  file(TO_NATIVE_PATH path result)\n"
         "  file(DIFFERENT variable FILES file1 file2)\n"
         "  file(DOWNLOAD url file [TIMEOUT timeout] [STATUS status] [LOG "
         "log]\n"
         "       [EXPECTED_MD5 sum] [SHOW_PROGRESS])\n"
         "WRITE writes the message into the file, replacing it; APPEND adds "
         "the "
         "message to its end.  Both create the file and its directory when "
         "missing.  A relative file name is taken below the current source "
         "directory.\n"
         "READ stores the contents of the file in the variable, starting at "
         "the offset and reading at most numBytes; HEX gives them as "
         "hexadecimal digits.\n"
         "STRINGS stores the printable strings of the file as a list, one "
         "element per line of a text file.  The LIMIT options bound the number "
         "of strings, the bytes read and the size of the result; "
         "LENGTH_MINIMUM "
         "drops short strings and LENGTH_MAXIMUM cuts long ones; with "
         "NEWLINE_CONSUME line feeds belong to the strings; REGEX keeps the "
         "strings it matches.  Intel HEX and S-record files are converted to "
         "their bytes first unless NO_HEX_CONVERSION is given.\n"
         "GLOB stores the paths that match the expressions, relative to the "
         "RELATIVE path when given.  GLOB_RECURSE also searches every "
         "subdirectory of the folders the expression names and lists only "
         "files; a symbolic link that a folder part of the expression "
         "matches is entered, links to directories below those folders only "
         "with FOLLOW_SYMLINKS or under policy PLP0009 OLD.\n"
         "RENAME moves a file or directory; REMOVE deletes files; "
         "REMOVE_RECURSE deletes files and directories with their contents "
         "as far as they lie on the named directory's own file system (a "
         "symbolic link goes, never what it points to, even named with a "
         "trailing slash; a mount point below stays with what is mounted "
         "there, and a mount point named itself is emptied and stays); "
         "both fail when a name stays, but for a directory given to REMOVE; "
         "MAKE_DIRECTORY creates directories and their parents.\n"
         "RELATIVE_PATH stores the path of the file relative to the directory; "
         "both must be full paths.\n"
         "TO_PLIMO_PATH turns a search path into a list of paths with forward "
         "slashes; TO_NATIVE_PATH gives the paths in the form of this "
         "platform's shell.\n"
         "DIFFERENT stores 1 when the two files differ and 0 when they are "
         "equal.\n"
         "DOWNLOAD fetches the url into the file.  TIMEOUT limits the transfer "
         "to that many seconds; STATUS receives the status code and its text; "
         "LOG receives the transfer log; EXPECTED_MD5 checks the result and "
         "skips the download of a file that already has that sum; "
         "SHOW_PROGRESS reports the progress.\n"
         "  file(COPY files... DESTINATION <dir>\n"
         "       [FILE_PERMISSIONS permissions...]\n"
         "       [DIRECTORY_PERMISSIONS permissions...]\n"
         "       [NO_SOURCE_PERMISSIONS] [USE_SOURCE_PERMISSIONS]\n"
         "       [FILES_MATCHING]\n"
         "       [[PATTERN <pattern> | REGEX <regex>]\n"
         "        [EXCLUDE] [PERMISSIONS permissions...]] [...])\n"
         "  file(INSTALL files... DESTINATION <dir> [TYPE <type>]\n"
         "       [RENAME <name>] [OPTIONAL] ...)\n"
         "COPY copies files, directories and symbolic links into the "
         "destination, keeping their times; up-to-date files are not copied "
         "again.  Without permission options the copies take the permissions "
         "of "
         "their sources.  PATTERN and REGEX rules select entries by name; "
         "FILES_MATCHING copies only the files a rule matches.  INSTALL does "
         "the "
         "same with the permissions of the type, prints a status line per "
         "entry and records the installed files in "
         "PLIMO_INSTALL_MANIFEST_FILES.\n"
         "  file(RPATH_CHANGE FILE <file> OLD_RPATH <old> NEW_RPATH <new>)\n"
         "  file(RPATH_REMOVE FILE <file>)\n"
         "  file(RPATH_CHECK FILE <file> RPATH <rpath>)\n"
         "These replace or remove the runtime search path of an ELF file, or "
         "delete the file when its runtime search path does not hold the given "
         "one.";
}
