#ifndef plsys_TreeRemoval_h
#define plsys_TreeRemoval_h

#include <string>

namespace plsys {

// The removal of a directory tree through descriptors, judged by the
// directories it opens rather than by the names that led there.
class TreeRemoval
{
public:
  // Why a removal left something.
  struct Failure
  {
    enum Cause
    {
      SystemError, // the system's error, in Error (EBUSY for a mount)
      Root,        // the root of the file system, refused (EPERM)
      UnknownMount // a folder kept, for nothing tells whether it is a
                   // mount point (EBUSY)
    };
    Cause Why = SystemError;
    int Error = 0;
    // What stays, or could not be walked; the source for Root.
    std::string Path;
    // "it is the root of the file system", "cannot tell whether it is a
    // mount point", or the system's text for Error.
    std::string Reason() const;
  };

  // Removes a tree, however deep, as far as it lies on the source's own
  // file system.  Symbolic links are removed, never followed, the source
  // included (which is then no directory), and a "/" or "/." at its end
  // changes nothing.  The root of the file system is refused, judged by
  // the directory the removal opens and by every one it enters, so that a
  // name that comes to lead there meanwhile changes nothing; the source
  // itself goes from the folder that held it when it was opened.  A mount
  // point below the source stays, with what is mounted there and the
  // directories above it, whether the mount is seen before a folder is
  // opened or on the folder opened; so does a folder of which nothing
  // tells whether it is one; a source that is a mount point itself is
  // emptied and stays.  An entry that is gone when the removal comes to
  // it, the source included, counts as removed, so that two removals of
  // one tree at once both succeed.  The rest goes: false, with EBUSY,
  // naming the first that stays.  Any other failure stops the removal:
  // false, with the reason in errno and in failure.
  static bool Remove(const char* source, Failure& failure);
};

} // namespace plsys

#endif
