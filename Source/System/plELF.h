#ifndef plELF_h
#define plELF_h

#include <iosfwd>
#include <memory>
#include <string>

class plELFInternal;

// Reads the kind, SONAME and run-path strings of an ELF file of either
// class and byte order, and where they lie in the file.  Never writes and
// prints nothing: failures are kept in GetErrorText.
class plELF
{
public:
  // Opens and identifies the file; on failure the object is not Valid.
  explicit plELF(std::string const& fileName);
  ~plELF();
  plELF(plELF const&) = delete;
  plELF& operator=(plELF const&) = delete;

  // ORDER FILETYPE: keep in step with the texts of PrintInfo.
  enum FileType
  {
    InvalidFile,
    RelocatableObject,
    Executable,
    SharedLibrary,
    CoreFile,
    OsSpecific,
    ProcessorSpecific
  };

  // One string named by a dynamic entry.
  struct StringEntry
  {
    std::string Text;
    // File offset of the first byte of the string.
    unsigned long FileOffset;
    // Bytes from FileOffset through the terminator and the zero bytes after
    // it: the room for a replacement written in place.
    unsigned long SpaceAvailable;
    // Index of the dynamic entry naming the string; -1 when not found.
    int EntryIndex;
  };

  // Text of the last failure; empty while none.
  std::string const& GetErrorText() const { return this->ErrorText; }

  // False once the file could not be read or identified.
  bool Valid() const;

  // InvalidFile when not Valid.
  FileType GetFileType() const;

  // Section count from the file header; 0 when not Valid.
  unsigned int GetNumberOfSections() const;

  // Dynamic entries before the first DT_NULL; 0 when not Valid or when the
  // dynamic section cannot be read.
  unsigned int GetDynamicEntryCount() const;

  // File offset of dynamic entry j; 0 when j is out of range or not Valid.
  unsigned long GetDynamicEntryPosition(int j) const;

  // Reads size bytes at pos; false when not Valid or the read fails.
  bool ReadBytes(unsigned long pos, unsigned long size, char* buf) const;

  // DT_SONAME of a shared library; null for other files or when absent.
  StringEntry const* GetSOName() const;
  bool GetSOName(std::string& soname) const;

  // DT_RPATH and DT_RUNPATH of an executable or shared library; null for
  // other files or when absent.
  StringEntry const* GetRPath() const;
  StringEntry const* GetRunPath() const;

  // One line such as "ELF 64-bit LSB shared library".
  void PrintInfo(std::ostream& os) const;

private:
  friend class plELFInternal;
  std::unique_ptr<plELFInternal> Reader;
  std::string ErrorText;
};

#endif
