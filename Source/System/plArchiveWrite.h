#ifndef plArchiveWrite_h
#define plArchiveWrite_h

#include <cstddef>
#include <iosfwd>
#include <string>

struct archive;
struct stat;

// Writes a tar or zip archive of files on disk to a stream. Prints nothing:
// the first failure is kept in GetErrorText. The archive is complete only
// once the writer has been destroyed.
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
    Zip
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

  // True while no error has occurred.
  explicit operator bool() const { return this->ErrorText.empty(); }

  std::string const& GetErrorText() const { return this->ErrorText; }

  // Print each entry name on standard output while adding.
  void SetListEntries(bool b) { this->ListEntries = b; }

private:
  struct Entry;
  struct File;
  struct Callback;

  bool AddPath(const char* path, size_t skip, const char* prefix);
  // st is the path's lstat result; null when it failed.
  bool AddFile(const char* path, size_t skip, const char* prefix,
               const struct stat* st);
  bool AddData(const char* path, int fd, long long size);
  bool Okay() const { return this->ErrorText.empty(); }

  std::ostream& Output;
  struct archive* Writer;
  struct archive* DiskReader;
  bool ListEntries = false;
  // The text of the first failure; empty while all is well.
  std::string ErrorText;
};

#endif
