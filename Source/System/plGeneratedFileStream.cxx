#include "System/plGeneratedFileStream.h"

#include "System/plSystemTools.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"
#include "ostra/TemporaryName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <zlib.h>

plGeneratedFileStreamBase::plGeneratedFileStreamBase() = default;

plGeneratedFileStreamBase::~plGeneratedFileStreamBase()
{
  this->DiscardWhenUnwinding();
  this->Close();
}

void plGeneratedFileStreamBase::DiscardWhenUnwinding()
{
  if (std::uncaught_exceptions() > this->ExceptionsAtOpen) {
    this->DestinationName.clear();
  }
}

void plGeneratedFileStreamBase::SetName(const char* name)
{
  this->DestinationName = name ? name : "";
}

int plGeneratedFileStreamBase::Open(const char* name)
{
  // What an earlier Open began and no commit ended is dropped.
  if (this->Created) {
    plsys::SystemTools::DiscardTemporaryFile(this->TemporaryName);
  }
  this->CommitDue = true;
  this->ExceptionsAtOpen = std::uncaught_exceptions();
  this->Failed = false;
  this->WriteErrno = 0;
  this->DestinationName = name ? name : "";
  std::string dir = plsys::SystemTools::GetFilenamePath(this->DestinationName);
  plsys::SystemTools::MakeDirectory(dir.c_str());
  // Two streams writing one destination, in two processes or in one, each
  // write a new file of their own.
  int fd = plsys::SystemTools::CreateTemporaryFile(this->DestinationName,
                                                   0666, this->TemporaryName);
  this->Created = fd >= 0;
  return fd;
}

bool plGeneratedFileStreamBase::Close()
{
  // After an explicit Close the destructor commits again: one commit per
  // Open, so that a temporary file is neither replaced nor reported twice.
  if (!this->CommitDue) {
    return false;
  }
  this->CommitDue = false;
  if (!this->Created) {
    return false;
  }
  this->Created = false;
  std::string finalName = this->DestinationName;
  if (this->Compression && this->CompressionExtraExtension) {
    finalName += ".gz";
  }
  bool replaced = false;
  bool renamed = false;
  if (this->DestinationName.empty()) {
    // Nothing is to be replaced.
  } else if (!this->StreamGood) {
    // A temporary file that never opened was reported (or, quiet, left to
    // the caller) when it was opened.
    if (!this->Failed) {
      this->ReportWriteFailure(finalName);
    }
  } else if (!this->CopyIfDifferent ||
             plsys::SystemTools::FilesDiffer(this->TemporaryName.c_str(),
                                             finalName.c_str())) {
    replaced = true;
    if (!this->ReplaceDestination(finalName, renamed)) {
      this->Failed = true;
    }
  }
  if (renamed) {
    plsys::TemporaryName::Forget(this->TemporaryName);
  } else {
    plsys::SystemTools::DiscardTemporaryFile(this->TemporaryName);
  }
  return replaced;
}

void plGeneratedFileStreamBase::ReportWriteFailure(
  std::string const& finalName)
{
  this->Failed = true;
  std::string m = "Cannot write file \"" + finalName + "\"";
  if (this->WriteErrno) {
    m += ": ";
    m += strerror(this->WriteErrno);
  }
  plSystemTools::Error(m.c_str());
}

bool plGeneratedFileStreamBase::ReplaceDestination(
  std::string const& finalName, bool& renamed)
{
  if (this->Compression) {
    return this->CompressInto(finalName);
  }
  renamed = RenameFile(this->TemporaryName.c_str(), finalName.c_str());
  if (!renamed) {
    this->ReportRenameFailure(this->TemporaryName, finalName);
  }
  return renamed;
}

void plGeneratedFileStreamBase::ReportRenameFailure(
  std::string const& from, std::string const& to)
{
  std::string err = plsys::SystemTools::GetLastSystemError();
  plSystemTools::Error("Cannot rename \"", from.c_str(),
                       ("\" to \"" + to + "\": ").c_str(), err.c_str());
}

bool plGeneratedFileStreamBase::CompressInto(std::string const& finalName)
{
  // The compressed file is a new one beside the final name.
  std::string gzName;
  int fd = plsys::SystemTools::CreateTemporaryFile(finalName, 0666, gzName);
  if (fd < 0 || !CompressFile(this->TemporaryName.c_str(), fd)) {
    plSystemTools::Error("Cannot compress \"", this->TemporaryName.c_str(),
                         "\" into \"", (gzName + "\"").c_str());
    if (fd >= 0) {
      plsys::SystemTools::DiscardTemporaryFile(gzName);
    }
    return false;
  }
  if (!plsys::SystemTools::CommitTemporaryFile(gzName, finalName, true)) {
    this->ReportRenameFailure(gzName, finalName);
    return false;
  }
  return true;
}

bool plGeneratedFileStreamBase::CompressFile(const char* in, int out)
{
  gzFile gf = gzdopen(out, "wb");
  if (!gf) {
    plsys::CloseFileStreamDescriptor(out);
    return false;
  }
  FILE* ifs = fopen(in, "rbe");
  if (!ifs) {
    gzclose(gf);
    return false;
  }
  bool ok = true;
  char buffer[1024];
  size_t n;
  while (ok && (n = fread(buffer, 1, sizeof(buffer), ifs)) > 0) {
    ok = gzwrite(gf, buffer, static_cast<unsigned>(n)) > 0;
  }
  ok = !ferror(ifs) && ok;
  fclose(ifs);
  // Closing flushes the last compressed block, which may still fail.
  ok = gzclose(gf) == Z_OK && ok;
  return ok;
}

bool plGeneratedFileStreamBase::RenameFile(const char* from, const char* to)
{
  return plSystemTools::RenameFile(from, to);
}

plGeneratedFileStream::plGeneratedFileStream() = default;

plGeneratedFileStream::plGeneratedFileStream(const char* name, bool quiet)
{
  this->Open(name, quiet);
}

plGeneratedFileStream::~plGeneratedFileStream()
{
  this->DiscardWhenUnwinding();
  this->Close();
}

plGeneratedFileStream& plGeneratedFileStream::Open(const char* name,
                                                   bool quiet, bool binary)
{
  if (this->is_open()) {
    this->plsys::ofstream::close();
  }
  int fd = this->plGeneratedFileStreamBase::Open(name);
  std::ios::openmode mode = std::ios::out | std::ios::trunc;
  if (binary) {
    mode |= std::ios::binary;
  }
  this->attach(fd, mode);
  if (!*this) {
    this->Failed = true;
  }
  if (!*this && !quiet) {
    int openErrno = errno;
    plSystemTools::Error("Cannot open file for write: ",
                         this->TemporaryName.c_str());
    errno = openErrno;
    plSystemTools::ReportLastSystemError("");
  }
  return *this;
}

bool plGeneratedFileStream::Close()
{
  // A write error may only show when the last buffer is flushed; that
  // flush is retried here and leaves its reason in errno.
  bool wasOpen = this->is_open();
  errno = 0;
  this->plsys::ofstream::close();
  this->StreamGood = !this->fail();
  if (wasOpen && !this->StreamGood) {
    this->WriteErrno = errno;
  }
  return this->plGeneratedFileStreamBase::Close();
}

void plGeneratedFileStream::Discard()
{
  this->SetName(nullptr);
  this->Close();
}

void plGeneratedFileStream::SetCopyIfDifferent(bool copyIfDifferent)
{
  this->CopyIfDifferent = copyIfDifferent;
}

void plGeneratedFileStream::SetCompression(bool compression)
{
  this->Compression = compression;
}

void plGeneratedFileStream::SetCompressionExtraExtension(bool extraExtension)
{
  this->CompressionExtraExtension = extraExtension;
}
