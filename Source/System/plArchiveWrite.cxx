#include "System/plArchiveWrite.h"

#include "System/plParallelGzip.h"
#include "System/plSystemTools.h"

#include "System/pl_utf8.h"

#include "ostra/CLocaleScope.h"
#include "ostra/Directory.h"
#include "ostra/SystemTools.h"
#include "ostra/Utf8Locale.h"
#include "ostra/Utf8LocaleScope.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

struct plArchiveWrite::Entry
{
  Entry()
    : Object(archive_entry_new())
  {
  }
  ~Entry() { archive_entry_free(this->Object); }
  Entry(Entry const&) = delete;
  Entry& operator=(Entry const&) = delete;

  struct archive_entry* Object;
};

// An open descriptor, closed with the object; -1 for none.
struct plArchiveWrite::File
{
  File() = default;
  ~File()
  {
    if (this->Descriptor >= 0) {
      close(this->Descriptor);
    }
  }
  File(File const&) = delete;
  File& operator=(File const&) = delete;

  int Descriptor = -1;
};

// Once an error is kept, the callbacks write nothing more and tell the
// library that its bytes were taken: after a failed write its filters go
// wrong (the compress filter writes past its buffer, the zip writer keeps
// its deflate state), while a writer that sees only success closes cleanly.
// What they throw is kept the same way, to be thrown again once the
// library has returned: no exception crosses its frames.
struct plArchiveWrite::Callback
{
  static la_ssize_t Write(struct archive*, void* cd, const void* b, size_t n)
  {
    plArchiveWrite* self = static_cast<plArchiveWrite*>(cd);
    if (self->Okay()) {
      try {
        WriteOut(self, b, n);
      } catch (...) {
        self->Thrown = std::current_exception();
      }
    }
    return static_cast<la_ssize_t>(n);
  }

  static void WriteOut(plArchiveWrite* self, const void* b, size_t n)
  {
    if (!self->GzipWriter) {
      self->Emit(static_cast<const char*>(b), n);
      return;
    }
    self->Compressed.clear();
    if (!self->GzipWriter->Write(b, n, self->Compressed)) {
      self->SetFirstError("gzip compression failed");
    } else {
      self->Emit(self->Compressed.data(), self->Compressed.size());
    }
  }

  // After the end of the archive: the end of the gzip stream, written
  // when the writer is closed.
  static int Close(struct archive*, void* cd)
  {
    plArchiveWrite* self = static_cast<plArchiveWrite*>(cd);
    if (!self->GzipWriter || !self->Okay()) {
      return ARCHIVE_OK;
    }
    try {
      self->Compressed.clear();
      if (!self->GzipWriter->Finish(self->Compressed)) {
        self->SetFirstError("gzip compression failed");
      } else {
        self->Emit(self->Compressed.data(), self->Compressed.size());
      }
    } catch (...) {
      self->Thrown = std::current_exception();
    }
    return ARCHIVE_OK;
  }
};

namespace {

// Large enough that a big file takes few reads.
const size_t DataBufferSize = 65536;

std::string ErrorOf(struct archive* a)
{
  const char* e = archive_error_string(a);
  return e ? e : "unknown error";
}

int SetCompression(struct archive* a, plArchiveWrite::Compress c,
                   const char** name)
{
  switch (c) {
    case plArchiveWrite::NoCompression:
      *name = "archive_write_set_compression_none";
      return archive_write_add_filter_none(a);
    case plArchiveWrite::UnixCompress:
      *name = "archive_write_set_compression_compress";
      return archive_write_add_filter_compress(a);
    case plArchiveWrite::Gzip:
      // The writer compresses beside the library, on a thread of its own.
      *name = "archive_write_set_compression_gzip";
      return archive_write_add_filter_none(a);
    case plArchiveWrite::Bzip2:
      *name = "archive_write_set_compression_bzip2";
      return archive_write_add_filter_bzip2(a);
    case plArchiveWrite::Lzma:
      *name = "archive_write_set_compression_lzma";
      return archive_write_add_filter_lzma(a);
    case plArchiveWrite::Xz:
      *name = "archive_write_set_compression_xz";
      return archive_write_add_filter_xz(a);
  }
  return ARCHIVE_OK;
}

int SetFormat(struct archive* a, plArchiveWrite::Type t, const char** name)
{
  switch (t) {
    case plArchiveWrite::PaxTar:
      *name = "archive_write_set_format_pax_restricted";
      return archive_write_set_format_pax_restricted(a);
    case plArchiveWrite::Zip:
      *name = "archive_write_set_format_zip";
      return archive_write_set_format_zip(a);
    case plArchiveWrite::GnuTar:
      *name = "archive_write_set_format_gnutar";
      return archive_write_set_format_gnutar(a);
  }
  return ARCHIVE_OK;
}

} // namespace

plArchiveWrite::plArchiveWrite(std::ostream& os, Compress c, Type t)
  : Output(os)
  , Writer(archive_write_new())
  , DiskReader(archive_read_disk_new())
  , NameLocale(new plsys::Utf8Locale)
  , Current(new Entry)
{
  const char* call = "";
  if (SetCompression(this->Writer, c, &call) != ARCHIVE_OK) {
    this->ErrorText = std::string(call) + ": " + ErrorOf(this->Writer);
    return;
  }
  if (archive_read_disk_set_standard_lookup(this->DiskReader) !=
      ARCHIVE_OK) {
    this->ErrorText = "archive_read_disk_set_standard_lookup: " +
      ErrorOf(this->DiskReader);
    return;
  }
  if (SetFormat(this->Writer, t, &call) != ARCHIVE_OK) {
    this->ErrorText = std::string(call) + ": " + ErrorOf(this->Writer);
    return;
  }
  // Do not pad the output out to a whole block.
  if (archive_write_set_bytes_in_last_block(this->Writer, 1) != ARCHIVE_OK) {
    this->ErrorText =
      "archive_write_set_bytes_in_last_block: " + ErrorOf(this->Writer);
    return;
  }
  if (c == Gzip) {
    this->GzipWriter.reset(new plParallelGzip);
  }
  this->ZipNames = t == Zip;
  if (archive_write_open(this->Writer, this, nullptr, &Callback::Write,
                         &Callback::Close) != ARCHIVE_OK) {
    this->ErrorText = "archive_write_open: " + ErrorOf(this->Writer);
    return;
  }
}

plArchiveWrite::~plArchiveWrite()
{
  archive_read_free(this->DiskReader);
  this->CloseWriter();
  archive_write_free(this->Writer);
}

bool plArchiveWrite::Close()
{
  this->CloseWriter();
  this->ThrowAgain();
  return this->Okay();
}

void plArchiveWrite::CloseWriter()
{
  if (this->Closed) {
    return;
  }
  this->Closed = true;
  // Closing writes the end of the archive through the callbacks, which
  // drop it after a failure.
  if (archive_write_close(this->Writer) != ARCHIVE_OK) {
    this->SetFirstError("archive_write_close: " + ErrorOf(this->Writer));
  }
}

void plArchiveWrite::ThrowAgain()
{
  if (this->Thrown) {
    std::rethrow_exception(this->Thrown);
  }
}

void plArchiveWrite::SetFirstError(std::string const& text)
{
  if (this->ErrorText.empty()) {
    this->ErrorText = text;
  }
}

bool plArchiveWrite::Emit(const char* data, size_t n)
{
  if (n == 0) {
    return true;
  }
  // The stream leaves the reason of a failed write in errno.
  errno = 0;
  if (this->Output.write(data, static_cast<std::streamsize>(n))) {
    return true;
  }
  std::string reason = errno != 0 ? plsys::SystemTools::GetLastSystemError()
                                  : std::string("the stream failed");
  this->SetFirstError("cannot write the archive: " + reason);
  return false;
}

bool plArchiveWrite::Add(std::string path, size_t skip, const char* prefix)
{
  if (!this->Okay()) {
    return false;
  }
  if (!path.empty() && path.back() == '/') {
    path.erase(path.size() - 1);
  }
  // Names go into the archive as the file system holds them, whatever the
  // locale the program runs in.
  plsys::Utf8LocaleScope utf8(*this->NameLocale);
  this->AddPath(path.c_str(), skip, prefix);
  this->ThrowAgain();
  return this->Okay();
}

bool plArchiveWrite::AddPath(const char* path, size_t skip,
                             const char* prefix)
{
  // One lstat serves the entry and the walk.  A link to a directory is
  // stored as a link, not followed.
  struct stat st;
  bool known = lstat(path, &st) == 0;
  if (!this->AddFile(path, skip, prefix, known ? &st : nullptr)) {
    return false;
  }
  if (!known || !S_ISDIR(st.st_mode)) {
    return true;
  }
  plsys::Directory d;
  if (!d.Load(path)) {
    return true;
  }
  std::string prefixedPath = std::string(path) + "/";
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    const char* name = d.GetFile(i);
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
      continue;
    }
    std::string next = prefixedPath + name;
    if (!this->AddPath(next.c_str(), skip, prefix)) {
      return false;
    }
  }
  return true;
}

bool plArchiveWrite::AddFile(const char* path, size_t skip,
                             const char* prefix, const struct stat* st)
{
  size_t len = strlen(path);
  if (skip >= len) {
    return true;
  }
  std::string dest = prefix ? prefix : "";
  dest += path + skip;
  if (this->ListEntries) {
    std::cout << plSystemTools::EscapeForDisplay(
                   dest, plSystemTools::DisplayName)
              << "\n";
  }
  struct archive_entry* e = this->Current->Object;
  archive_entry_clear(e);
  archive_entry_copy_sourcepath(e, path);
  archive_entry_copy_pathname(e, dest.c_str());
  // A regular file is opened once, and the entry describes what was
  // opened: the library reads its attributes from the descriptor's status,
  // and its data is read from it.  Neither a named pipe swapped in since
  // the look (opened without waiting for a writer) nor a link is taken.
  File f;
  struct stat opened;
  std::string openError = "it changed while it was added";
  if (st && S_ISREG(st->st_mode)) {
    f.Descriptor = this->OpenForReading(path);
    if (f.Descriptor < 0) {
      openError = plsys::SystemTools::GetLastSystemError();
    } else if (fstat(f.Descriptor, &opened) != 0 ||
               !S_ISREG(opened.st_mode)) {
      this->ErrorText = "Error opening \"" + std::string(path) +
        "\": it is no longer a regular file";
      return false;
    } else {
      st = &opened;
    }
  }
  // A file whose blocks hold its whole size has no holes: the search for
  // them would find none.
  bool dense = st && static_cast<long long>(st->st_blocks) * 512 >=
    static_cast<long long>(st->st_size);
  int behavior = ARCHIVE_READDISK_MAC_COPYFILE |
    (dense ? ARCHIVE_READDISK_NO_SPARSE : 0);
  if (this->PlainEntries) {
    behavior |= ARCHIVE_READDISK_NO_XATTR | ARCHIVE_READDISK_NO_ACL |
      ARCHIVE_READDISK_NO_FFLAGS;
  }
  archive_read_disk_set_behavior(this->DiskReader, behavior);
  if (archive_read_disk_entry_from_file(this->DiskReader, e, f.Descriptor,
                                        st) != ARCHIVE_OK) {
    this->ErrorText =
      "archive_read_disk_entry_from_file: " + ErrorOf(this->DiskReader);
    return false;
  }
  if (this->RootOwner) {
    archive_entry_set_uid(e, 0);
    archive_entry_set_gid(e, 0);
    archive_entry_copy_uname(e, "root");
    archive_entry_copy_gname(e, "root");
  }
  // The zip writer flags a name that is not ASCII as UTF-8 whenever the
  // locale is: one that is not UTF-8 goes in unflagged, as bytes, which
  // readers that decode flagged names would refuse.
  std::unique_ptr<plsys::CLocaleScope> bytes;
  if (this->ZipNames &&
      !pl_utf8_is_valid(dest.data(), dest.data() + dest.size())) {
    bytes.reset(new plsys::CLocaleScope);
  }
  // A warning means a name that is not UTF-8 was stored byte for byte.
  if (archive_write_header(this->Writer, e) < ARCHIVE_WARN) {
    this->SetFirstError("archive_write_header: " + ErrorOf(this->Writer));
    return false;
  }
  if (!this->Okay()) {
    return false;
  }
  // Links and directories carry a size but take no data.
  long long size = archive_entry_size(e);
  if (archive_entry_filetype(e) == AE_IFREG && size != 0) {
    if (f.Descriptor < 0) {
      this->ErrorText =
        "Error opening \"" + std::string(path) + "\": " + openError;
      return false;
    }
    return this->AddData(path, f.Descriptor, size);
  }
  return true;
}

int plArchiveWrite::OpenForReading(const char* path) const
{
  int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
#ifdef O_NOATIME
  if (this->KeepAccessTimes) {
    int fd = open(path, flags | O_NOATIME);
    // Refused for a file of another owner.
    if (fd >= 0 || errno != EPERM) {
      return fd;
    }
  }
#endif
  return open(path, flags);
}

bool plArchiveWrite::AddData(const char* path, int fd, long long size)
{
  // A small file takes a buffer of its own size, not a whole block.
  std::vector<char> buffer(static_cast<size_t>(
    std::min(size, static_cast<long long>(DataBufferSize))));
  long long done = 0;
  while (done < size) {
    size_t want = size - done < static_cast<long long>(buffer.size())
      ? static_cast<size_t>(size - done)
      : buffer.size();
    // By offset: the library may have moved the descriptor's position.
    ssize_t got = pread(fd, buffer.data(), want, static_cast<off_t>(done));
    if (got <= 0) {
      break;
    }
    la_ssize_t written = archive_write_data(this->Writer, buffer.data(),
                                            static_cast<size_t>(got));
    if (written < static_cast<la_ssize_t>(got)) {
      this->SetFirstError("archive_write_data: " + ErrorOf(this->Writer));
      return false;
    }
    if (!this->Okay()) {
      return false;
    }
    done += got;
  }
  if (done < size) {
    this->ErrorText = "Error reading \"" + std::string(path) +
      "\": " + plsys::SystemTools::GetLastSystemError();
    return false;
  }
  return true;
}
