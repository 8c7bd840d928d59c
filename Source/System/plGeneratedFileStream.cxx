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

void plGeneratedFileStreamBase::Open(const char* name)
{
  this->CommitDue = true;
  this->ExceptionsAtOpen = std::uncaught_exceptions();
  this->Failed = false;
  this->WriteErrno = 0;
  this->DestinationName = name ? name : "";
  // Two streams writing one destination, in two processes or in one, each
  // write their own temporary file.
  this->TemporaryName =
    plsys::SystemTools::UniqueTemporaryName(this->DestinationName);
  plsys::SystemTools::RemoveFile(this->TemporaryName.c_str());
  std::string dir =
    plsys::SystemTools::GetFilenamePath(this->TemporaryName);
  plsys::SystemTools::MakeDirectory(dir.c_str());
}

bool plGeneratedFileStreamBase::Close()
{
  // After an explicit Close the destructor commits again: one commit per
  // Open, so that a temporary file that could not be removed (a directory
  // in its place) is neither replaced nor reported twice.
  if (!this->CommitDue) {
    return false;
  }
  this->CommitDue = false;
  if (this->TemporaryName.empty() ||
      !plsys::SystemTools::FileExists(this->TemporaryName.c_str())) {
    return false;
  }
  std::string finalName = this->DestinationName;
  if (this->Compression && this->CompressionExtraExtension) {
    finalName += ".gz";
  }
  bool replaced = false;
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
    if (!this->ReplaceDestination(finalName)) {
      this->Failed = true;
    }
  }
  plsys::SystemTools::RemoveFile(this->TemporaryName.c_str());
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
  std::string const& finalName)
{
  if (this->Compression) {
    return this->CompressInto(finalName);
  }
  if (!RenameFile(this->TemporaryName.c_str(), finalName.c_str())) {
    this->ReportRenameFailure(this->TemporaryName, finalName);
    return false;
  }
  return true;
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
  std::string gzName = this->TemporaryName + ".temp.gz";
  plsys::TemporaryName::Note(gzName);
  bool ok = false;
  if (!CompressFile(this->TemporaryName.c_str(), gzName.c_str())) {
    plSystemTools::Error("Cannot compress \"", this->TemporaryName.c_str(),
                         "\" into \"", (gzName + "\"").c_str());
  } else if (!RenameFile(gzName.c_str(), finalName.c_str())) {
    this->ReportRenameFailure(gzName, finalName);
  } else {
    ok = true;
  }
  plsys::SystemTools::RemoveFile(gzName.c_str());
  return ok;
}

bool plGeneratedFileStreamBase::CompressFile(const char* in, const char* out)
{
  gzFile gf = gzopen(out, "we");
  if (!gf) {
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
  this->plGeneratedFileStreamBase::Open(name);
  std::ios::openmode mode = std::ios::out | std::ios::trunc;
  if (binary) {
    mode |= std::ios::binary;
  }
  this->plsys::ofstream::open(this->TemporaryName.c_str(), mode);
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
