#include "System/plArchiveWrite.h"

#include "ostra/Directory.h"
#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstring>
#include <iostream>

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

struct plArchiveWrite::Callback
{
  // Returns -1, which the library turns into a write error, once the
  // stream has gone bad.
  static la_ssize_t Write(struct archive*, void* cd, const void* b, size_t n)
  {
    plArchiveWrite* self = static_cast<plArchiveWrite*>(cd);
    if (self->Output.write(static_cast<const char*>(b),
                           static_cast<std::streamsize>(n))) {
      return static_cast<la_ssize_t>(n);
    }
    return -1;
  }
};

namespace {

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
      *name = "archive_write_set_compression_gzip";
      return archive_write_add_filter_gzip(a);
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
  }
  return ARCHIVE_OK;
}

} // namespace

plArchiveWrite::plArchiveWrite(std::ostream& os, Compress c, Type t)
  : Output(os)
  , Writer(archive_write_new())
  , DiskReader(archive_read_disk_new())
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
  if (archive_write_open(this->Writer, this, nullptr, &Callback::Write,
                         nullptr) != ARCHIVE_OK) {
    this->ErrorText = "archive_write_open: " + ErrorOf(this->Writer);
    return;
  }
}

plArchiveWrite::~plArchiveWrite()
{
  archive_read_free(this->DiskReader);
  // Closing writes the end of the archive through the callback.
  archive_write_free(this->Writer);
}

bool plArchiveWrite::Add(std::string path, size_t skip, const char* prefix)
{
  if (!this->Okay()) {
    return false;
  }
  if (!path.empty() && path.back() == '/') {
    path.erase(path.size() - 1);
  }
  this->AddPath(path.c_str(), skip, prefix);
  return this->Okay();
}

bool plArchiveWrite::AddPath(const char* path, size_t skip,
                             const char* prefix)
{
  if (!this->AddFile(path, skip, prefix)) {
    return false;
  }
  // A link to a directory is stored as a link, not followed.
  if (!plsys::SystemTools::FileIsDirectory(path) ||
      plsys::SystemTools::FileIsSymlink(path)) {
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
                             const char* prefix)
{
  size_t len = strlen(path);
  if (skip >= len) {
    return true;
  }
  std::string dest = prefix ? prefix : "";
  dest += path + skip;
  if (this->ListEntries) {
    std::cout << dest << "\n";
  }
  Entry e;
  archive_entry_copy_sourcepath(e.Object, path);
  archive_entry_copy_pathname(e.Object, dest.c_str());
  if (archive_read_disk_entry_from_file(this->DiskReader, e.Object, -1,
                                        nullptr) != ARCHIVE_OK) {
    this->ErrorText =
      "archive_read_disk_entry_from_file: " + ErrorOf(this->DiskReader);
    return false;
  }
  if (archive_write_header(this->Writer, e.Object) != ARCHIVE_OK) {
    this->ErrorText = "archive_write_header: " + ErrorOf(this->Writer);
    return false;
  }
  // Links and directories carry a size but take no data.
  long long size = archive_entry_size(e.Object);
  if (archive_entry_filetype(e.Object) == AE_IFREG && size != 0) {
    return this->AddData(path, size);
  }
  return true;
}

bool plArchiveWrite::AddData(const char* path, long long size)
{
  FILE* f = fopen(path, "rb");
  if (!f) {
    this->ErrorText = "Error opening \"" + std::string(path) +
      "\": " + plsys::SystemTools::GetLastSystemError();
    return false;
  }
  char buffer[16384];
  long long remaining = size;
  while (remaining > 0) {
    size_t want = remaining < static_cast<long long>(sizeof(buffer))
      ? static_cast<size_t>(remaining)
      : sizeof(buffer);
    size_t got = fread(buffer, 1, want, f);
    if (got != want) {
      break;
    }
    la_ssize_t written = archive_write_data(this->Writer, buffer, got);
    if (written < static_cast<la_ssize_t>(got)) {
      fclose(f);
      this->ErrorText = "archive_write_data: " + ErrorOf(this->Writer);
      return false;
    }
    remaining -= static_cast<long long>(got);
  }
  if (remaining > 0) {
    this->ErrorText = "Error reading \"" + std::string(path) +
      "\": " + plsys::SystemTools::GetLastSystemError();
    fclose(f);
    return false;
  }
  fclose(f);
  return true;
}
