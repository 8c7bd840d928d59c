/*
 * Builds one .deb from the staged tree as an ar archive of three members: debian-binary,
 * control.tar.gz and data.tar.gz. PackageFiles drives the run: it runs the KestoDeb.plimo module,
 * has each member file made in DebMembers, then hands the three paths to ar_append. The steps are
 * chained, so the first failure ends the run before the package file is opened. The control text
 * and the checksums have to be on disk before MakeControlArchive packs them. Failures of the
 * md5sum child or of the ar step leave their details in Deb.log; others go to the generator's log.
 */
#include "Kesto/plKestoDebGenerator.h"

#include "Kesto/plKestoDebFields.h"
#include "Language/plMakefile.h"
#include "System/plArchiveFile.h"
#include "System/plArchiveWrite.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/Directory.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

#include <sys/stat.h>

// The ar writer ------------------------------------------------------------

namespace {

// The copy descriptor handed from ar_append to put_arobj and copy_ar.
struct CF
{
  // Opened and closed by ar_append for each member, while WriteStream stays the same for the whole
  // archive.
  FILE* ReadStream;
  std::string ReadPath;
  FILE* WriteStream;
  std::string WritePath;
  int CopyFlags;
};

// Bits of CF::CopyFlags.
enum
{
  // Ends a member of odd length with a line feed, since ar headers start at even offsets.
  PadToEven = 2
};

// The header of the member being written: 60 characters and the zero the
// formatting ends with.
char ar_hb[61];
// Name bytes written after the current header (long-name form), else 0;
// they count into the padding.
int ar_already_written = 0;

// The largest values the header's time and size fields hold.
const long long MaxTime = 999999999999LL;
// The sign takes one of the field's twelve characters, which leaves eleven digits.
const long long MinTime = -99999999999LL;
// Ten digits, the width of the size field. For a long name the name bytes count into it as well.
const long long MaxSize = 9999999999LL;

// Members carry the bare file name: "/w/DebMembers/control.tar.gz" gives "control.tar.gz", and a
// path without a slash is kept whole.
std::string ar_rname(const std::string& path)
{
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies exactly size bytes, the number already written in the header, then pads. A file that ends
// sooner gives -2, because a reader would take the next header for the missing contents; bytes
// beyond size are not copied. A failed write gives -1 for the contents and -4 for the padding.
int copy_ar(CF* cfp, long long size)
{
  char buf[8192];
  long long remaining = size;
  while (remaining != 0) {
    // The last round asks only for what is left: 10000 bytes are read as 8192 and 1808.
    size_t want = remaining < static_cast<long long>(sizeof(buf))
      ? static_cast<size_t>(remaining)
      : sizeof(buf);
    size_t nr = std::fread(buf, 1, want, cfp->ReadStream);
    if (nr == 0) {
      break;
    }
    remaining -= static_cast<long long>(nr);
    if (std::fwrite(buf, 1, nr, cfp->WriteStream) != nr) {
      return -1;
    }
  }
  if (remaining != 0) {
    return -2;
  }
  // Name and contents together decide, so that the next header starts at
  // an even offset also after an empty member with an odd long name.
  if ((cfp->CopyFlags & PadToEven) && ((ar_already_written + size) & 1)) {
    // The pad byte is not part of the size field. An empty member with a 17-character name takes
    // 60 + 17 bytes, and this one makes it 78.
    if (std::fwrite("\n", 1, 1, cfp->WriteStream) != 1) {
      return -4;
    }
  }
  return 0;
}

// Writes header, long name if needed, contents and padding of one member, in that order. The size,
// time and mode come from sb, which has to describe the file open in ReadStream. Anything but 0
// means the member is missing or incomplete.
int put_arobj(CF* cfp, struct stat* sb)
{
  std::string name = ar_rname(cfp->ReadPath);
  int length = static_cast<int>(name.size());
  // The members belong to root whoever wrote them, as in the archives
  // they hold.
  unsigned int uid = 0;
  unsigned int gid = 0;
  long mtime = static_cast<long>(sb->st_mtime);
  long long size = static_cast<long long>(sb->st_size);
  // A name of exactly 16 characters still fits the field. One with a blank does not qualify, as
  // blanks also fill the field up.
  bool longName = length > 16 || name.find(' ') != std::string::npos;
  // The long form stores the name in front of the contents and counts both: a 20-character name
  // and 100 bytes of contents give 120.
  long long fieldSize = longName ? size + length : size;
  if (mtime > MaxTime || mtime < MinTime || fieldSize > MaxSize) {
    return -2;
  }
  unsigned int mode = static_cast<unsigned int>(sb->st_mode);
  // The checks above keep every field within its width: 60 characters.
  char header[128];
  if (longName) {
    // "#1/" and 13 columns for the name's length take the same 16 characters as a short name, so
    // the fields behind start at the same offsets in both forms.
    std::snprintf(header, sizeof(header),
                  "%s%-13d%-12ld%-6u%-6u%-8o%-10lld%2s", "#1/", length, mtime,
                  uid, gid, mode, fieldSize, "`\n");
  } else {
    std::snprintf(header, sizeof(header),
                  "%-16.16s%-12ld%-6u%-6u%-8o%-10lld%2s", name.c_str(), mtime,
                  uid, gid, mode, size, "`\n");
    // Zero tells the step below that no name bytes follow the header.
    length = 0;
  }
  std::memcpy(ar_hb, header, 60);
  ar_hb[60] = 0;
  if (std::fwrite(ar_hb, 1, 60, cfp->WriteStream) != 60) {
    return -1;
  }
  if (length != 0) {
    size_t n = static_cast<size_t>(length);
    if (std::fwrite(name.data(), 1, n, cfp->WriteStream) != n) {
      return -2;
    }
    // copy_ar needs this for the padding, so it is set before the call and cleared after it; left
    // standing, it would give the next short-named member a wrong pad byte.
    ar_already_written = length;
  }
  int r = copy_ar(cfp, size);
  ar_already_written = 0;
  return r;
}

} // namespace

int ar_append(const char* archive, const std::vector<std::string>& files)
{
  int result = 0;
  FILE* out = std::fopen(archive, "wb+e");
  if (!out) {
    return -4;
  }
  // The magic string is eight bytes long, so the first header starts at an even offset.
  std::fwrite("!<arch>\n", 1, 8, out);
  if (std::fseek(out, 0, SEEK_END) != 0) {
    std::fclose(out);
    return -3;
  }
  CF cf = { nullptr, std::string(), out, archive, PadToEven };
  for (std::string const& file : files) {
    FILE* in = plsys::SystemTools::OpenStreamForReading(
      file.c_str(), plsys::SystemTools::ReadAnyFile);
    struct stat sb;
    if (in && stat(file.c_str(), &sb) != 0) {
      std::fclose(in);
      in = nullptr;
    }
    // Skipping a member leaves the archive well formed, so the others still go in, but the result
    // stays nonzero and PackageFiles fails.
    if (!in) {
      result = -1;
      continue;
    }
    cf.ReadStream = in;
    cf.ReadPath = file;
    int r = put_arobj(&cf, &sb);
    std::fclose(in);
    // A member broken off in the middle would leave later headers where no reader looks for them,
    // so the loop ends here. This result replaces an earlier -1.
    if (r != 0) {
      result = -2;
      break;
    }
  }
  std::fclose(out);
  return result;
}

// The generator ------------------------------------------------------------

namespace {

// For the command line shown in messages and Deb.log; the child gets its arguments unquoted, one
// by one.
std::string Quoted(const std::string& text)
{
  return "\"" + text + "\"";
}

// The names one md5sum run takes, in bytes: well inside the smallest room
// Linux gives a command line and its environment (128 KiB).
const size_t ChecksumArgumentBytes = 64 * 1024;

// Compares the whole name, so "postinst.sh" is not a maintainer script and gets mode 0644.
bool IsMaintainerScript(const std::string& name)
{
  static const char* const scripts[] = { "preinst", "postinst", "prerm",
                                         "postrm", "config" };
  return std::find(std::begin(scripts), std::end(scripts), name) !=
    std::end(scripts);
}

// The room the path takes once installed, in KiB as dpkg-gencontrol counts
// it: a regular file rounded up to whole KiB, one for a link or another
// kind (a named pipe), and for a directory one and what it holds.
unsigned long long InstalledKiB(const std::string& path)
{
  plsys::SystemTools::FileStatus status =
    plsys::SystemTools::GetFileStatus(path.c_str(), false);
  if (!status.Exists || status.IsLink ||
      status.Special != plsys::SystemTools::NotSpecial) {
    return 1;
  }
  if (!status.IsDirectory) {
    // 1 byte gives 1, 1024 bytes give 1, 1025 give 2, and an empty file gives 0.
    return (static_cast<unsigned long long>(status.Size) + 1023ULL) / 1024;
  }
  // A directory with a file of 1500 bytes and a link counts 1 + 2 + 1 = 4. One that cannot be
  // listed counts 1.
  unsigned long long size = 1;
  plsys::Directory dir;
  if (dir.Load(path)) {
    for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
      std::string name = dir.GetFile(i);
      // Following either name would make the recursion endless.
      if (name != "." && name != "..") {
        size += InstalledKiB(path + "/" + name);
      }
    }
  }
  return size;
}

} // namespace

bool plKestoDebGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoDebGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

// Called from Initialize once the project's configuration file has been read, so the values set
// there win over these defaults.
int plKestoDebGenerator::InitializeInternal()
{
  // A system package installs at /.
  this->IgnoreIncludeToplevelDirectory("DEB");
  // Set before Initialize applies its own default "/", which then finds the option taken.
  this->SetOptionIfNotSet("KESTO_PACKAGING_INSTALL_PREFIX", "/usr");
  // Only a value that reads as off is replaced; one the project has switched on stays as it is.
  if (plSystemTools::IsOff(this->GetOption("KESTO_SET_DESTDIR"))) {
    this->SetOption("KESTO_SET_DESTDIR", "I_ON");
  }
  return this->plKestoGenerator::InitializeInternal();
}

int plKestoDebGenerator::PackageFiles()
{
  // md5sums and the lists of dpkg hold one name a line: dpkg refuses a
  // name with a line break, which would add a line of its own.
  std::string::size_type n = this->PackagingRoot.size();
  // The search starts behind the packaging root, since only the rest of the path gets into the
  // package.
  for (std::string const& file : this->StagedFiles) {
    if (file.find('\n', n) != std::string::npos) {
      plKestoLogger(MSG_ERROR, "Cannot package \""
                      << ShownName(file.substr(n))
                      << "\": dpkg takes no line break in a file name");
      return 0;
    }
  }
  // The module runs in the store GetOption reads from, so it has to come before the control text
  // is made from the options.
  if (!this->ReadListFile("KestoDeb.plimo")) {
    plKestoLogger(MSG_ERROR, "Error while execution KestoDeb.plimo");
    return 0;
  }
  const char* command = this->GetOption("PLIMO_COMMAND");
  std::string exe = command ? command : "";
  std::string members =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  members += "/DebMembers";
  if (!plsys::SystemTools::MakeDirectory(members.c_str())) {
    plKestoLogger(MSG_ERROR, "Problem creating directory: " << members);
    return 0;
  }
  // The same list serves the size in the control file and the data archive, so both cover the same
  // entries.
  std::vector<std::string> tops = this->TopEntries();
  std::string control;
  // Evaluated from left to right, each step only after the one before has succeeded.
  // MakeControlArchive stands last because it packs the control and md5sums files written by
  // earlier steps.
  if (!this->ControlText(tops, control) ||
      !this->WriteMember(members + "/debian-binary", "2.0\n") ||
      !this->WriteMember(members + "/control", control) ||
      !this->MakeArchive(members + "/data.tar.gz", this->PackagingRoot,
                         tops) ||
      !this->WriteChecksums(exe, members + "/md5sums") ||
      !this->MakeControlArchive(members)) {
    return 0;
  }
  // dpkg expects debian-binary first, then the control archive, then the data.
  std::vector<std::string> files = { members + "/debian-binary",
                                     members + "/control.tar.gz",
                                     members + "/data.tar.gz" };
  int r = ar_append(this->PackageFilePaths.front().c_str(), files);
  if (r != 0) {
    this->WriteLog("# Problem creating archive using: " + std::to_string(r) +
                   "\n");
    return 0;
  }
  return 1;
}

// With the root "/w/root", the file "/w/root/usr/bin/a" gives "usr": the name starts at offset 8,
// behind the slash, and the next slash is at 11. A file directly below the root has no further
// slash and gives its own name.
std::vector<std::string> plKestoDebGenerator::TopEntries() const
{
  std::vector<std::string> tops;
  std::string::size_type n = this->PackagingRoot.size();
  std::set<std::string> seen;
  for (std::string const& file : this->StagedFiles) {
    std::string::size_type slash = file.find('/', n + 1);
    std::string top = file.substr(n + 1, slash == std::string::npos
                                           ? std::string::npos
                                           : slash - n - 1);
    // The set only detects repeats; the vector keeps the order.
    if (seen.insert(top).second) {
      tops.push_back(top);
    }
  }
  return tops;
}

bool plKestoDebGenerator::ControlText(const std::vector<std::string>& tops,
                                      std::string& control)
{
  // The root directory counts as well.
  unsigned long long size = 1;
  for (std::string const& top : tops) {
    size += InstalledKiB(this->PackagingRoot + "/" + top);
  }
  // The fields object reads options through this callback and logs nothing itself, so its warnings
  // and error are passed on here.
  plKestoDebFields fields(
    [this](const char* option) { return this->GetOption(option); });
  bool written = fields.ControlText(size, control);
  // Logged before the result is looked at, so they also appear when the text is refused.
  for (std::string const& warning : fields.GetWarnings()) {
    plKestoLogger(MSG_WARNING, warning);
  }
  if (!written) {
    plKestoLogger(MSG_ERROR, fields.GetError());
  }
  return written;
}

// put_arobj copies a file's mode into the ar header, so the mode is fixed here and not left to the
// file-creation mask.
bool plKestoDebGenerator::WriteMember(const std::string& file,
                                      const std::string& text)
{
  {
    // The inner block ends the stream's life before the mode is set, so the mode goes to the
    // finished file.
    plGeneratedFileStream out(file.c_str());
    out << text;
    out.Close();
    if (out.WriteFailed()) {
      return false;
    }
  }
  return this->SetMode(file, 0644);
}

bool plKestoDebGenerator::SetMode(const std::string& file, unsigned long mode)
{
  if (plsys::SystemTools::SetPermissions(file.c_str(), mode)) {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Cannot set the mode of \""
                  << ShownName(file) << "\": "
                  << plsys::SystemTools::GetLastSystemError());
  return false;
}

bool plKestoDebGenerator::MakeArchive(const std::string& archive,
                                      const std::string& dir,
                                      const std::vector<std::string>& names)
{
  // Like every archive of kesto's, the member takes its name only whole.
  std::string error;
  // An empty error text stands for success throughout; each failing step has to fill it.
  plArchiveFile file(archive);
  if (!file) {
    error = file.GetErrorText();
  } else {
    plArchiveWrite writer(file.GetStream(), plArchiveWrite::Gzip,
                          plArchiveWrite::GnuTar);
    writer.SetRootOwner(true);
    writer.SetPlainEntries(true);
    writer.SetKeepAccessTimes(true);
    bool added = true;
    for (std::string const& name : names) {
      // The second argument is the length of dir and its slash, the part cut from the entry's
      // name: "/w/root/usr" with 8 becomes "./usr".
      if (!writer.Add(dir + "/" + name, dir.size() + 1, "./")) {
        added = false;
        error = writer.GetErrorText();
        break;
      }
    }
    // After a failed Add the archive is not committed, and the writer's own error text is kept.
    if (added && !file.Commit(writer)) {
      error = file.GetErrorText();
    }
  }
  if (!error.empty()) {
    plKestoLogger(MSG_ERROR, "Problem creating \"" << ShownName(archive)
                    << "\": " << ShownName(error));
    return false;
  }
  return this->SetMode(archive, 0644);
}

// Goes through the staged files in order and hands them to md5sum in batches. When there is no
// regular file, no child runs and md5sums is written empty.
bool plKestoDebGenerator::WriteChecksums(const std::string& exe,
                                         const std::string& file)
{
  std::string sums;
  std::vector<std::string> batch;
  size_t bytes = 0;
  for (std::string const& staged : this->StagedFiles) {
    // dpkg keeps checksums of regular files alone: a link, a named pipe
    // or a device listed would be reported as changed or missing.
    plsys::SystemTools::FileStatus status =
      plsys::SystemTools::GetFileStatus(staged.c_str(), false);
    if (!status.Exists || status.IsLink || status.IsDirectory ||
        status.Special != plsys::SystemTools::NotSpecial) {
      continue;
    }
    // With 65500 bytes collected, a path of 40 would pass the limit of 65536, so the batch runs
    // first. The test for an empty batch lets a single path above the limit go alone.
    if (!batch.empty() && bytes + staged.size() > ChecksumArgumentBytes) {
      if (!this->RunChecksums(exe, batch, sums)) {
        return false;
      }
      batch.clear();
      bytes = 0;
    }
    batch.push_back(staged);
    // One byte more for the zero that ends each argument.
    bytes += staged.size() + 1;
  }
  // The last batch never reaches the limit inside the loop and is run here.
  if (!batch.empty() && !this->RunChecksums(exe, batch, sums)) {
    return false;
  }
  return this->WriteMember(file, sums);
}

// Leaves sums untouched when the child fails; otherwise appends to what earlier batches gave.
bool plKestoDebGenerator::RunChecksums(const std::string& exe,
                                       const std::vector<std::string>& files,
                                       std::string& sums)
{
  std::vector<std::string> argv = { exe, "-E", "md5sum" };
  argv.insert(argv.end(), files.begin(), files.end());
  std::string shown = Quoted(exe) + " -E md5sum";
  for (std::string const& f : files) {
    shown += " " + Quoted(f);
  }
  std::string output;
  if (!this->RunChild(argv, shown, this->PackagingRoot, "md5sum", output)) {
    return false;
  }
  // One line a file, its checksum, two blanks and the path as given: the
  // path loses the packaging root in front.
  std::string prefix = this->PackagingRoot + "/";
  std::string::size_type start = 0;
  while (start < output.size()) {
    std::string::size_type end = output.find('\n', start);
    end = end == std::string::npos ? output.size() : end + 1;
    // The blanks have to lie before the line's end, or they belong to a later line.
    std::string::size_type name = output.find("  ", start);
    if (name != std::string::npos && name < end &&
        output.compare(name + 2, prefix.size(), prefix) == 0) {
      // For 32 digits, two blanks and "/w/root/usr/bin/a", the first 34 characters are copied and
      // start moves to 42, so "usr/bin/a" follows. A line without the prefix is copied whole.
      sums.append(output, start, name + 2 - start);
      start = name + 2 + prefix.size();
    }
    sums.append(output, start, end - start);
    start = end;
  }
  return true;
}

bool plKestoDebGenerator::MakeControlArchive(const std::string& dir)
{
  // Both files are already in dir, written by PackageFiles' earlier steps.
  std::vector<std::string> names = { "control", "md5sums" };
  const char* extra = this->GetOption("KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA");
  if (extra) {
    std::vector<std::string> files;
    plSystemTools::ExpandListArgument(extra, files);
    for (std::string const& path : files) {
      std::string name = plsys::SystemTools::GetFilenameName(path);
      std::string dest = dir + "/" + name;
      // A package without its maintainer script is not the one asked for.
      if (!this->CopyControlFile(path, dest)) {
        return false;
      }
      // dpkg runs the maintainer scripts and refuses one it cannot.
      if (!this->SetMode(dest, IsMaintainerScript(name) ? 0755 : 0644)) {
        return false;
      }
      // An extra file called "control" or "md5sums" has replaced the generated one in dir by now;
      // it must not be listed twice, or the archive would hold two entries of that name. Of two
      // extra files with the same name, the later one stays.
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
      }
    }
  }
  return this->MakeArchive(dir + "/control.tar.gz", dir, names);
}

bool plKestoDebGenerator::CopyControlFile(const std::string& path,
                                          const std::string& dest)
{
  // Opened only to find out whether it can be read as a regular file; the copy below works from
  // the path again.
  FILE* in = plsys::SystemTools::OpenStreamForReading(
    path.c_str(), plsys::SystemTools::ReadRegularOnly);
  // Names the step reached, for the message at the end.
  const char* failed = "read";
  if (in) {
    std::fclose(in);
    failed = "copy";
    if (plsys::SystemTools::CopyFileIfDifferent(path.c_str(), dest.c_str())) {
      return true;
    }
  }
  // errno is looked at before the logging below, whose calls may change it.
  std::string why = errno == EISDIR || errno == ENXIO
    ? std::string("it is not a regular file")
    : plsys::SystemTools::GetLastSystemError();
  plKestoLogger(MSG_ERROR, "Cannot " << failed
                  << " the file of KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA \""
                  << ShownName(path) << "\": " << why);
  return false;
}

bool plKestoDebGenerator::RunChild(const std::vector<std::string>& argv,
                                   const std::string& shown,
                                   const std::string& dir, const char* tool,
                                   std::string& output)
{
  // Both start as failures, so an empty program name takes the same path to the log as a failed
  // run.
  int retVal = 1;
  bool ran = false;
  output.clear();
  if (argv.front().empty()) {
    output = "PLIMO_COMMAND is not defined";
  } else {
    ran = plSystemTools::RunSingleCommand(argv, &output, &retVal, dir.c_str(),
                                          this->VerboseChildOutput, 0);
  }
  // A child that started but ended with a nonzero code counts as failed too.
  if (ran && retVal == 0) {
    return true;
  }
  // Written first, because the message needs the path of the log.
  std::string log =
    this->WriteLog("# Run command: " + shown + "\n# Working directory: " +
                   dir + "\n# Output:\n" + output + "\n");
  plKestoLogger(MSG_ERROR, "Problem running " << tool << " command: " << shown
                  << "\nPlease check " << log << " for errors");
  return false;
}

// Each call replaces the file, so it holds the last failure only. It lies in the top-level
// directory, beside DebMembers and outside the staged tree.
std::string plKestoDebGenerator::WriteLog(const std::string& text)
{
  std::string log =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  log += "/Deb.log";
  plGeneratedFileStream out(log.c_str());
  out << text;
  return log;
}
