#ifndef plArchiveWrite_h
#define plArchiveWrite_h

#include <cstddef>
#include <exception>
#include <iosfwd>
#include <memory>
#include <string>

class plParallelGzip;
struct archive;
struct stat;
namespace plsys {
class Utf8Locale;
}

// Writes a tar or zip archive of files on disk to a stream. Prints nothing:
// the first failure is kept in GetErrorText, and nothing more reaches the
// stream after it. The archive is complete only once Close has succeeded;
// the destructor closes a writer left open, and what that meets is lost.
class plArchiveWrite
{
public:
  enum Compress
  {
    NoCompression,
    UnixCompress,
    Gzip,
    Bzip2,
    Lzma,
    Xz
  };
  enum Type
  {
    PaxTar,
    Zip,
    // Long names as GNU long-name records, with no pax headers: the form
    // dpkg reads.
    GnuTar
  };

  // A failed set-up leaves the object false with the failing call named.
  plArchiveWrite(std::ostream& os, Compress c = Gzip, Type t = PaxTar);
  ~plArchiveWrite();
  plArchiveWrite(plArchiveWrite const&) = delete;
  plArchiveWrite& operator=(plArchiveWrite const&) = delete;

  // Adds the path, and a directory's contents, under prefix + the path
  // without its first skip characters. Does nothing and returns false once
  // an error has occurred.
  bool Add(std::string path, size_t skip = 0, const char* prefix = nullptr);

  // Writes the end of the archive (and of its compression) into the stream;
  // later calls do nothing.  False when that or anything before failed, the
  // first failure in GetErrorText.  Memory running out here or in Add, on
  // the compressing thread too, is thrown on the caller's thread.  The stream may still hold buffered
  // bytes: its own flush or close tells whether they reached the file.
  bool Close();

  // True while no error has occurred.
  explicit operator bool() const { return this->ErrorText.empty(); }

  std::string const& GetErrorText() const { return this->ErrorText; }

  // Print each entry name on standard output while adding.
  void SetListEntries(bool b) { this->ListEntries = b; }

  // Record the entries added afterwards as owned by root (ids 0, names
  // "root"), whoever owns the files.
  void SetRootOwner(bool b) { this->RootOwner = b; }

  // Leave out extended attributes, ACLs and file flags, as tar does unless
  // asked: the entries hold type, mode, owner, times and data.
  void SetPlainEntries(bool b) { this->PlainEntries = b; }

  // Read the files without moving their access times, where the system
  // allows it (to their owner): for files the caller made itself, such as
  // a staged package, whose reading tells nobody anything.
  void SetKeepAccessTimes(bool b) { this->KeepAccessTimes = b; }

private:
  struct Entry;
  struct File;
  struct Callback;

  bool AddPath(const char* path, size_t skip, const char* prefix);
  // st is the path's lstat result; null when it failed.
  bool AddFile(const char* path, size_t skip, const char* prefix,
               const struct stat* st);
  bool AddData(const char* path, int fd, long long size);
  // Opens a regular file for reading, neither following a link nor waiting
  // for a writer; -1 with errno set on failure.
  int OpenForReading(const char* path) const;
  bool Okay() const { return this->ErrorText.empty() && !this->Thrown; }
  // Writes to the output; false once the stream has gone bad, with the
  // system's reason as the error when it gave one.
  bool Emit(const char* data, size_t n);
  // A failure seen in a callback stays the one told.
  void SetFirstError(std::string const& text);
  // Writes the end of the archive once, keeping what the callbacks throw.
  void CloseWriter();
  // Throws again what a callback threw.
  void ThrowAgain();

  std::ostream& Output;
  struct archive* Writer;
  struct archive* DiskReader;
  // The compressor of a gzip archive; null for the others, which the
  // library compresses.
  std::unique_ptr<plParallelGzip> GzipWriter;
  // What the compressor gave back for the output, reused.
  std::string Compressed;
  // Made once: each Add converts names under it.
  std::unique_ptr<plsys::Utf8Locale> NameLocale;
  // The entry each file is described in, cleared for the next.
  std::unique_ptr<Entry> Current;
  // A zip archive flags each name that is UTF-8 as such.
  bool ZipNames = false;
  bool ListEntries = false;
  bool RootOwner = false;
  bool PlainEntries = false;
  bool KeepAccessTimes = false;
  bool Closed = false;
  // The text of the first failure; empty while all is well.
  std::string ErrorText;
  // What a callback threw (memory running out, also on the compressing
  // thread), kept while the library runs; it fails the writer as an
  // error does.
  std::exception_ptr Thrown;
};

#endif
