// The copy engine: files copied whole through a temporary beside the
// destination or staged in place, and folders copied entry by entry.
#include "SystemTools.h"

#include "Directory.h"
#include "FileStream.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

namespace plsys {

namespace {

// Large enough that a big file takes few system calls.
const size_t CopyChunkSize = 65536;
// What FilesDiffer compares at a time.
const size_t CopyBufferSize = 4096;

// Writes all of the n bytes, however many calls it takes.
bool WriteWhole(int fd, const char* data, size_t n)
{
  while (n > 0) {
    ssize_t done = write(fd, data, n);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return false;
    }
    data += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

bool CopyThroughBuffer(int in, int out, long long& copied)
{
  std::vector<char> buffer(CopyChunkSize);
  for (;;) {
    ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got == 0;
    }
    if (!WriteWhole(out, buffer.data(), static_cast<size_t>(got))) {
      return false;
    }
    copied += got;
  }
}

// Copies in, whose status is st, to out, counting the bytes in copied.
// The kernel copies a regular file without passing its data through the
// process; where it cannot (another file system, or a pseudo file whose
// size says nothing), the first call fails or copies nothing and a buffer
// takes over.
bool CopyData(int in, int out, struct stat const& st, long long& copied)
{
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    for (;;) {
      ssize_t n =
        copy_file_range(in, nullptr, out, nullptr, CopyChunkSize * 256, 0);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n > 0) {
        copied += n;
        continue;
      }
      if (copied > 0) {
        return n == 0;
      }
      break;
    }
  }
  return CopyThroughBuffer(in, out, copied);
}

bool SameTime(struct timespec const& a, struct timespec const& b)
{
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// True when the source, whose status was st when it was opened, did not
// change while it was copied: its size, modification time and status
// change time are as they were.  A copy of another length than the size
// is whole too then: a pseudo file, whose size says nothing, keeps them
// however much it gives.
bool CopiedWhole(int in, struct stat const& st)
{
  struct stat now;
  return !S_ISREG(st.st_mode) ||
    (fstat(in, &now) == 0 && now.st_size == st.st_size &&
     SameTime(now.st_mtim, st.st_mtim) && SameTime(now.st_ctim, st.st_ctim));
}

// Copies in, whose status is st, to out; a source that changed while it
// was copied is the step CopySourceChanged, with errno EIO.
bool CopyDescriptor(int in, int out, struct stat const& st,
                    SystemTools::CopyStep* failed)
{
  long long copied = 0;
  if (!CopyData(in, out, st, copied)) {
    *failed = SystemTools::CopyWrite;
    return false;
  }
  if (!CopiedWhole(in, st)) {
    *failed = SystemTools::CopySourceChanged;
    errno = EIO;
    return false;
  }
  return true;
}

// A new temporary file beside destination opened for writing
// (SystemTools::CreateTemporaryFile, its name into name); the missing
// directory of destination is made.
int CreateFresh(const std::string& destination, mode_t mode,
                std::string& name)
{
  int fd = SystemTools::CreateTemporaryFile(destination, mode, name);
  if (fd < 0 && errno == ENOENT) {
    std::string dir = SystemTools::GetLiteralFilenamePath(destination);
    SystemTools::MakeLiteralDirectory(dir.c_str());
    fd = SystemTools::CreateTemporaryFile(destination, mode, name);
  }
  return fd;
}

// Closes fd, keeping errno when an earlier step failed; false when the
// close itself fails (a write the file system refused late).
bool CloseKeepingReason(int fd, bool ok)
{
  int reason = errno;
  bool closed = close(fd) == 0;
  if (!ok) {
    errno = reason;
  }
  return closed;
}

// The source opened for reading, with its status in st; -1 on failure,
// with the step CopySpecialSource for one that is no regular file.
int OpenSource(const char* source, struct stat& st,
               SystemTools::CopyStep* failed)
{
  *failed = SystemTools::CopyReadSource;
  int in =
    SystemTools::OpenForReading(source, SystemTools::ReadRegularOnly, st);
  if (in < 0 && errno == ENXIO) {
    *failed = SystemTools::CopySpecialSource;
  }
  return in;
}

// The permissions the options give a copy of a source of status st, and
// whether to set them at all.
mode_t CopyMode(SystemTools::CopyOptions const& options,
                struct stat const& st, bool& set)
{
  mode_t mode = static_cast<mode_t>(options.SourceMode ? st.st_mode & 07777
                                                       : options.Mode & 07777);
  set = options.SourceMode || mode != 0;
  return mode;
}

// Gives the copy the source's times, to the nanosecond, where the options
// ask for them: a copy made in the second its source was written must not
// look older than what was built from the source since.
bool SetCopyTimes(int out, SystemTools::CopyOptions const& options,
                  struct stat const& st)
{
  struct timespec times[2] = { st.st_atim, st.st_mtim };
  return !options.SourceTimes || futimens(out, times) == 0;
}

// The copy of the open file in (status st) into a new temporary file
// beside destination (its name into temporary), with mode and the times
// asked for; the failing step in failed.
bool WriteTemporaryCopy(int in, struct stat const& st,
                        const std::string& destination,
                        std::string& temporary,
                        SystemTools::CopyOptions const& options,
                        SystemTools::CopyStep* failed)
{
  bool setMode = false;
  mode_t mode = CopyMode(options, st, setMode);
  // Given a mode, the file is its owner's alone until it has that mode.
  int out = CreateFresh(destination, setMode ? 0600 : 0666, temporary);
  if (out < 0) {
    *failed = SystemTools::CopyCreateTemporary;
    return false;
  }
  if (options.SourceOpened) {
    options.SourceOpened(options.SourceOpenedContext);
  }
  bool ok = CopyDescriptor(in, out, st, failed);
  if (ok && setMode) {
    *failed = SystemTools::CopySetMode;
    ok = fchmod(out, mode) == 0;
  }
  if (ok && options.SourceTimes) {
    *failed = SystemTools::CopySetTimes;
    ok = SetCopyTimes(out, options, st);
  }
  if (!CloseKeepingReason(out, ok) && ok) {
    *failed = SystemTools::CopyWrite;
    ok = false;
  }
  if (!ok) {
    SystemTools::DiscardTemporaryFile(temporary);
  }
  return ok;
}

} // namespace

bool SystemTools::CopyFileIntoPlace(const char* source,
                                    const std::string& destination,
                                    CopyOptions const& options,
                                    CopyStep* failed)
{
  CopyStep step = CopyWrite;
  CopyStep& failing = failed ? *failed : step;
  struct stat st;
  int in = OpenSource(source, st, &failing);
  if (in < 0) {
    return false;
  }
  failing = CopyWrite;
  std::string temporary;
  bool ok =
    WriteTemporaryCopy(in, st, destination, temporary, options, &failing);
  CloseKeepingReason(in, ok);
  if (!ok) {
    return false;
  }
  failing = CopyRename;
  return SystemTools::CommitTemporaryFile(temporary, destination, true);
}

namespace {

// The file a copy to destination writes: a directory receives it under the
// source's name.
std::string CopyTarget(const char* source, const char* destination)
{
  std::string target = destination;
  if (SystemTools::FileIsDirectory(destination)) {
    SystemTools::ConvertToUnixSlashes(target);
    target += "/" + SystemTools::GetFilenameName(source);
  }
  return target;
}

// The open target of a copy in place, checked before anything is written:
// a regular file (a link in the way is not followed) whose permissions
// this process may set where they must change.  -1 with the step failed.
int OpenInPlace(const std::string& target, mode_t mode, bool setMode,
                struct stat& ts, SystemTools::CopyStep* failed)
{
  *failed = SystemTools::CopyCreateTemporary;
  int out = open(target.c_str(),
                 O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                 0666);
  if (out < 0) {
    if (errno == ELOOP) {
      *failed = SystemTools::CopyOntoLink;
    }
    return -1;
  }
  bool ok = fstat(out, &ts) == 0;
  if (ok && !S_ISREG(ts.st_mode)) {
    errno = ENXIO;
    ok = false;
  }
  // Setting the mode it has asks the system whether this process may.
  if (ok && setMode && (ts.st_mode & 07777) != mode) {
    *failed = SystemTools::CopySetMode;
    ok = fchmod(out, ts.st_mode & 07777) == 0;
  }
  if (!ok) {
    CloseKeepingReason(out, false);
    return -1;
  }
  return out;
}

// Writes the staged copy (its status ss) over out, whose status was ts:
// room for a longer copy is taken first where the file system can, so
// that a full disk leaves out as it was.
bool WriteStaged(int stage, struct stat const& ss, int out,
                 struct stat const& ts, SystemTools::CopyStep* failed)
{
  *failed = SystemTools::CopyWrite;
  int r = ss.st_size > ts.st_size ? posix_fallocate(out, 0, ss.st_size) : 0;
  if (r != 0) {
    (void)!ftruncate(out, ts.st_size);
    if (r == ENOSPC || r == EDQUOT || r == EFBIG) {
      errno = r;
      return false;
    }
  }
  long long copied = 0;
  if (lseek(stage, 0, SEEK_SET) != 0 || !CopyData(stage, out, ss, copied) ||
      ftruncate(out, ss.st_size) != 0) {
    return false;
  }
  if (copied != ss.st_size) {
    errno = EIO;
    return false;
  }
  return true;
}

} // namespace

namespace {

// The whole source, whose status goes to st, read into an unnamed
// temporary file elsewhere, whose status goes to ss: null, with the step
// failed, when it cannot be made or the source changed meanwhile.
FILE* StageSource(const char* source,
                  SystemTools::CopyOptions const& options, struct stat& st,
                  struct stat& ss, SystemTools::CopyStep* failed)
{
  int in = OpenSource(source, st, failed);
  if (in < 0) {
    return nullptr;
  }
  *failed = SystemTools::CopyCreateTemporary;
  FILE* stage = SystemTools::OpenTemporaryStream();
  if (options.SourceOpened) {
    options.SourceOpened(options.SourceOpenedContext);
  }
  bool ok = stage && CopyDescriptor(in, fileno(stage), st, failed) &&
    fstat(fileno(stage), &ss) == 0;
  CloseKeepingReason(in, ok);
  if (!ok && stage) {
    int reason = errno;
    fclose(stage);
    errno = reason;
    stage = nullptr;
  }
  return stage;
}

// The mode and times of a copy written in place over out.  A file that
// was written may have lost its set-user-ID bits: they come after the
// data.
bool FinishInPlace(int out, SystemTools::CopyOptions const& options,
                   struct stat const& st, SystemTools::CopyStep* failed)
{
  bool setMode = false;
  mode_t mode = CopyMode(options, st, setMode);
  struct stat now;
  *failed = SystemTools::CopySetMode;
  if (setMode && (fstat(out, &now) != 0 ||
                  ((now.st_mode & 07777) != mode && fchmod(out, mode) != 0))) {
    return false;
  }
  *failed = SystemTools::CopySetTimes;
  return SetCopyTimes(out, options, st);
}

} // namespace

bool SystemTools::CopyFileInPlace(const char* source,
                                  const std::string& target,
                                  CopyOptions const& options,
                                  CopyStep* failed)
{
  CopyStep step = CopyWrite;
  CopyStep& failing = failed ? *failed : step;
  // Staged first, a source that changes while it is read leaves the
  // target untouched.
  struct stat st;
  struct stat ss;
  FILE* stage = StageSource(source, options, st, ss, &failing);
  if (!stage) {
    return false;
  }
  bool setMode = false;
  mode_t mode = CopyMode(options, st, setMode);
  struct stat ts;
  int out = OpenInPlace(target, mode, setMode, ts, &failing);
  bool ok = out >= 0 && WriteStaged(fileno(stage), ss, out, ts, &failing) &&
    FinishInPlace(out, options, st, &failing);
  if (out >= 0 && !CloseKeepingReason(out, ok) && ok) {
    failing = CopyWrite;
    ok = false;
  }
  int reason = errno;
  fclose(stage);
  errno = reason;
  return ok;
}

bool SystemTools::CopyFileAlways(const char* source, const char* destination,
                                 CopyStep* failed)
{
  CopyStep step = CopyWrite;
  CopyStep& failing = failed ? *failed : step;
  if (SystemTools::SameFile(source, destination)) {
    return true;
  }
  std::string target = CopyTarget(source, destination);
  // The copy is made whole beside the target and then renamed over it: a
  // copy cut short (a full disk) never takes the target's name.
  CopyOptions options;
  options.SourceMode = true;
  if (SystemTools::CopyFileIntoPlace(source, target, options, &failing)) {
    return true;
  }
  if (failing == CopyCreateTemporary && (errno == EACCES || errno == EPERM)) {
    return SystemTools::CopyFileInPlace(source, target, options, &failing);
  }
  return false;
}

bool SystemTools::FilesDiffer(const char* file1, const char* file2)
{
  struct stat st1;
  struct stat st2;
  if (stat(file1, &st1) != 0 || stat(file2, &st2) != 0) {
    return true;
  }
  if (st1.st_size != st2.st_size) {
    return true;
  }
  if (st1.st_size == 0) {
    return false;
  }
  plsys::ifstream in1(file1, std::ios::in | std::ios::binary);
  plsys::ifstream in2(file2, std::ios::in | std::ios::binary);
  if (!in1 || !in2) {
    return true;
  }
  char buf1[CopyBufferSize];
  char buf2[CopyBufferSize];
  off_t left = st1.st_size;
  while (left > 0) {
    std::streamsize n = left < static_cast<off_t>(CopyBufferSize)
      ? static_cast<std::streamsize>(left)
      : static_cast<std::streamsize>(CopyBufferSize);
    in1.read(buf1, n);
    in2.read(buf2, n);
    if (in1.gcount() != n || in2.gcount() != n ||
        memcmp(buf1, buf2, static_cast<size_t>(n)) != 0) {
      return true;
    }
    left -= n;
  }
  return false;
}

bool SystemTools::CopyFileIfDifferent(const char* source,
                                      const char* destination,
                                      CopyStep* failed)
{
  std::string target = destination;
  if (SystemTools::FileIsDirectory(destination)) {
    SystemTools::ConvertToUnixSlashes(target);
    target += "/" + SystemTools::GetFilenameName(source);
  }
  if (SystemTools::FilesDiffer(source, target.c_str())) {
    return SystemTools::CopyFileAlways(source, destination, failed);
  }
  return true;
}

bool SystemTools::CopyAFile(const char* source, const char* destination,
                            bool always)
{
  return always ? SystemTools::CopyFileAlways(source, destination)
                : SystemTools::CopyFileIfDifferent(source, destination);
}

bool SystemTools::CopyADirectory(const char* source, const char* destination,
                                 bool always,
                                 std::vector<std::string>& skipped)
{
  Directory dir;
  dir.Load(source);
  if (!SystemTools::MakeDirectory(destination)) {
    return false;
  }
  for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
    std::string name = dir.GetFile(i);
    if (name == "." || name == "..") {
      continue;
    }
    std::string full = std::string(source) + "/" + name;
    FileStatus status = SystemTools::GetFileStatus(full.c_str(), true);
    if (status.Special != NotSpecial) {
      skipped.push_back(full);
      continue;
    }
    bool ok = status.IsDirectory
      ? SystemTools::CopyADirectory(
          full.c_str(), (std::string(destination) + "/" + name).c_str(),
          always, skipped)
      : SystemTools::CopyAFile(full.c_str(), destination, always);
    if (!ok) {
      return false;
    }
  }
  return true;
}

} // namespace plsys
