#ifndef plsys_FileLock_h
#define plsys_FileLock_h

#include <string>
#include <vector>

namespace plsys {

// An exclusive advisory lock (flock) on an existing file or directory, held
// until Release or the object's end; the system drops it when the process
// ends.  Child processes do not inherit it.  Two locks of one process on
// one file exclude each other as locks of two processes do.
class FileLock
{
public:
  enum Result
  {
    Acquired,
    Busy,  // another holder has it; Wait may follow
    Failed // the file cannot be opened or locked
  };

  FileLock();
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens the file or directory and takes the lock if it is free.
  Result TryLock(const char* path);
  // After Busy: blocks until the holder lets go.
  Result Wait();
  // Lets go and closes the file; nothing happens when nothing is held.
  void Release();

  bool IsHeld() const { return this->Held; }

  // After Busy: the id of a holder that is this process or one of the
  // processes that started it, for which Wait would never end; 0 when no
  // such holder is known (also where the system does not tell holders).
  long GetHolderAmongAncestors() const;

  // The processes that hold an flock lock on the file with this device
  // (major and minor as the system numbers them) and inode, from the text
  // of the system's lock list (/proc/locks); waiters are left out.  Empty
  // when none does.
  static std::vector<long> HoldersIn(const std::string& locks,
                                     unsigned devMajor, unsigned devMinor,
                                     unsigned long long inode);

private:
  int Descriptor; // -1 when no file is open
  bool Held;
};

} // namespace plsys

#endif
