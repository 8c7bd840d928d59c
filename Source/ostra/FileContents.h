#ifndef plsys_FileContents_h
#define plsys_FileContents_h

#include <cstddef>
#include <memory>
#include <string>

namespace plsys {

// The one reader of whole files: into a caller's buffer, which allocates
// nothing, and into a text that grows to what the file holds.
class FileContents
{
public:
  // Reads from the open file into buffer until size bytes are in or the
  // file ends, a read that a signal broke off tried again; got counts the
  // bytes in.  False, with errno, when a read fails.  Allocates nothing,
  // so a process just forked may use it.
  static bool ReadInto(int descriptor, char* buffer, std::size_t size,
                       std::size_t& got);
  // The whole file read into text, in as few reads as its size takes (a
  // file of /proc, whose size says nothing, in pieces).  False when it
  // cannot be opened (text is left as it was) or read (text holds what
  // was read).
  static bool Read(const char* path, std::string& text);
  // The same into memory of its own that nothing fills before the read:
  // data holds the size bytes read, and room for one more.  False as
  // above; data is left as it was when the file cannot be opened.
  static bool Read(const char* path, std::unique_ptr<char[]>& data,
                   std::size_t& size);
  // The same for a regular file only: a FIFO, a device or a folder is
  // refused (EINVAL) without waiting for a writer.
  static bool ReadRegular(const char* path, std::unique_ptr<char[]>& data,
                          std::size_t& size);
  // What the open file's status said before the read: its time and size,
  // and the file itself (a file moved in, or copied in with its time,
  // has another inode or change time).
  struct Identity
  {
    long long ModifiedNanoseconds = 0;
    long long Size = 0;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    long long ChangedNanoseconds = 0;

    bool operator==(Identity const& other) const;
    bool operator!=(Identity const& other) const { return !(*this == other); }
  };
  // The same, with the identity of the file read.
  static bool ReadRegular(const char* path, std::unique_ptr<char[]>& data,
                          std::size_t& size, Identity& identity);
  // The identity of the regular file the path names now, as ReadRegular
  // would find it; false for anything else, or none.
  static bool Identify(const char* path, Identity& identity);

private:
  // Reads the open file into data and closes it.
  static bool ReadBuffer(int descriptor, std::unique_ptr<char[]>& data,
                         std::size_t& size);
};

} // namespace plsys

#endif
