#ifndef plsys_Directory_h
#define plsys_Directory_h

#include <memory>
#include <string>

namespace plsys {

struct DirectoryListing;

// The entry names of one directory, in the order the system lists them.
class Directory
{
public:
  Directory();
  ~Directory();
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  // Lists the directory; false for null or an unopenable directory, which
  // leaves the object empty.
  bool Load(const char* dir);
  bool Load(const std::string& dir) { return this->Load(dir.c_str()); }
  // Lists the directory open at the descriptor, which stays open and
  // belongs to the caller; false, with the reason in errno, when it cannot
  // be read.  The path stays empty.
  bool LoadDescriptor(int descriptor);

  // Number of names read by the last successful Load, "." and ".." included.
  unsigned long GetNumberOfFiles() const;

  // Name at the index, owned by this object; null when out of range.
  const char* GetFile(unsigned long index) const;

  // What the listing tells of an entry without examining it; unknown when
  // the system did not say or the index is out of range.
  enum Kind
  {
    KindUnknown,
    KindDirectory,
    KindSymlink,
    KindOther
  };
  Kind GetFileKind(unsigned long index) const;

  // Directory of the last successful Load; empty when none.
  const char* GetPath() const;

  // Forgets the listing and the path.
  void Clear();

  // Number of entries the system lists in the directory; 0 when it cannot
  // be opened.
  static unsigned long GetNumberOfFilesInDirectory(const char* dir);

  // Whether the name is "." or "..", which every listing holds.
  static bool IsDotOrDotDot(const char* name);

  // The entry names of the directory one after another in names, each
  // followed by a NUL, "." and ".." among them: one piece of memory for
  // the whole listing.  False when it cannot be opened or read.
  static bool ReadNames(const char* dir, std::string& names);

private:
  std::unique_ptr<DirectoryListing> Internal;
};

} // namespace plsys

#endif
