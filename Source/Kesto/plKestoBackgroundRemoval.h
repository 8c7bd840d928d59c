#ifndef plKestoBackgroundRemoval_h
#define plKestoBackgroundRemoval_h

#include <memory>
#include <string>
#include <vector>

class plKestoLog;

// Removes directory trees while the run goes on.  A file system that
// discards freed blocks at once waits for the device at each directory it
// removes; a tree handed here is moved out of its place under a name of
// its own in the work directory and removed there on a thread of its own
// while the package is written.  Finish, or else the destructor, waits for
// the removals and warns once for each tree that could not be removed.
class plKestoBackgroundRemoval
{
public:
  // Trees are moved into directory, a full path kesto works in.
  plKestoBackgroundRemoval(plKestoLog* log, std::string const& directory);
  // Finishes what Finish has not, throwing nothing.
  ~plKestoBackgroundRemoval();
  plKestoBackgroundRemoval(plKestoBackgroundRemoval const&) = delete;
  plKestoBackgroundRemoval& operator=(plKestoBackgroundRemoval const&) =
    delete;

  // Removes the tree, which must leave the directory "out" at once: here
  // where the work directory lies inside "out" or the tree cannot be
  // moved, otherwise on a thread.  The warning names the tree as given.
  void Remove(std::string const& tree, std::string const& out);

  // Waits for the removals so far and warns of each tree that stays.  A
  // tree a thread could not remove is tried again on this thread; what a
  // thread threw (memory running out) is thrown again here after that.
  void Finish();

private:
  struct Job;

  // Starts the job's thread; its worker stays empty when none can be had.
  static void Start(Job& job);

  plKestoLog* Log;
  std::string Directory;
  // In the order given; each is waited for, and warned of, once.
  std::vector<std::unique_ptr<Job>> Jobs;
};

#endif
