#ifndef plsys_DirectoryWalk_h
#define plsys_DirectoryWalk_h

#include "Directory.h"
#include "MountInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace plsys {

struct DirectoryWalkFrame;

// A depth-first walk of the tree below one directory.  It opens every
// directory relative to its parent's descriptor, and keeps a few of them
// open, so that neither PATH_MAX, the stack nor the descriptor limit
// bounds the depth.  Each directory is listed whole when it is entered;
// "." and ".." are never reported.
class DirectoryWalk
{
public:
  DirectoryWalk();
  ~DirectoryWalk();
  DirectoryWalk(const DirectoryWalk&) = delete;
  DirectoryWalk& operator=(const DirectoryWalk&) = delete;

  // Starts at root; a symbolic link there is followed only with
  // followLink.  False, with the reason in errno, when it cannot be listed.
  bool Open(const std::string& root, bool followLink);
  // Starts at the directory open as descriptor, which the walk takes (and
  // closes when it cannot be listed); root is the path it reports for it.
  bool Open(int descriptor, const std::string& root);

  enum Step
  {
    Entry,  // the next entry of the current directory is current
    Leave,  // the directory entered last is done: the entry naming it in
            // the current directory is current again
    Failed, // the walk could not get back into a directory, whose entry
            // is current, with the reason in errno; the rest of that
            // directory is left out and the walk goes on in its parent
    End     // the root is done
  };
  Step Next();

  // After Entry: the current entry's directory is walked next; a link is
  // followed only with followLink.  False, with the reason in errno and
  // the walk unchanged, when it cannot be opened and listed.
  bool Enter(bool followLink);
  // The same, a link not followed, for a directory that the descriptor
  // opened shows on the current directory's mount (MountInfo::SameMount);
  // one on another, mounted there since the entry was looked at, is not
  // entered: false with EXDEV.
  bool EnterOnSameMount();

  // The current entry: its name, and its path (the root joined with the
  // names below it, which may be longer than PATH_MAX).
  const std::string& GetName() const;
  std::string GetPath() const;
  // What the entry itself is, a link not followed; never KindUnknown.
  Directory::Kind GetKind() const;
  // Whether the entry is a directory, a link followed.
  bool IsDirectory() const;
  // Whether the entry, a link followed, is one of the directories the walk
  // is inside, the root included: entering it would never end.
  bool LeadsBack() const;
  // Whether the entry, a link not followed, is on another mount than the
  // current directory (MountInfo::IsMountPoint).
  MountInfo::Answer IsMountPoint() const;

  // The current directory, open for calls relative to it (after Entry and
  // Leave); -1 before Open and after End.
  int GetDescriptor() const;
  // How many directories below the root the current one lies: 0 in the
  // root, and before Open and after End.
  std::size_t GetDepth() const;

private:
  bool NextEntry();
  bool EnterBelow(bool followLink, bool sameMount);
  bool Push(int descriptor, bool throughLink);
  void Pop();
  bool Reopen(std::size_t index);
  bool ReleaseSpareDescriptors();
  int OpenBelow(int parent, const std::string& name, bool followLink);

  // The directories the walk is inside, the root first.
  std::vector<std::unique_ptr<DirectoryWalkFrame>> Frames;
  // Frames 1 to FirstOpen - 1 are closed to spare descriptors, the others
  // are open, but for a top one that the walk could not get back into.
  std::size_t FirstOpen;
  // The path of the top directory.
  std::string Path;
  std::string Name;
  Directory::Kind Kind;
};

} // namespace plsys

#endif
