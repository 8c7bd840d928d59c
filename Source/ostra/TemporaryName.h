#ifndef plsys_TemporaryName_h
#define plsys_TemporaryName_h

#include <string>

namespace plsys {

// The names of the temporary files that a file is written to before it is
// renamed over its destination: the destination's name (cut short where
// the whole would be longer than a file name may be), ".plimo-", the
// mark of this system, "-", the process id, "-", a count, "-", 16 random
// hexadecimal digits and ".tmp".  The mark (16 hexadecimal digits) stands
// for the running kernel and the process id namespace, so that a process
// id in a name is looked up only where it was given; the count keeps the
// names of one process apart, the random digits keep them from being
// foreseen by whoever may write the folder.
class TemporaryName
{
public:
  // A name beside path that no other process, nor another call in this
  // one, is given.  The first name given for a destination also removes
  // the regular files named so for that same destination, under this
  // system's mark, whose process is gone: what a killed writer left.  The
  // name is not noted: a file is created at it exclusively, and noted,
  // by SystemTools::CreateTemporaryFile.
  static std::string Unique(const std::string& path);

  // From now on the noted temporary files of this process are removed
  // when it exits (exit, also from a library, or a return from main).
  // Once per process is enough; more calls change nothing.
  static void RemoveAtExit();
  // From now on SIGHUP, SIGINT and SIGTERM, where their action is the
  // default one, remove the noted temporary files of this process before
  // they end it by EndBySignal.
  static void RemoveOnSignals();
  // Notes a temporary file this process has created (a name relative to
  // the working directory of the moment, or a full one): only a file made
  // here, since whatever else stands at a name is not this process's to
  // remove.  Noted names that are gone are forgotten as room is needed,
  // and a name that finds no room is not noted.  Does nothing until
  // RemoveAtExit or RemoveOnSignals.
  static void Note(const std::string& name);
  // Forgets a noted file that is gone, renamed into place or removed, so
  // that its room needs no look on disk.  Any name of it will do: the
  // count in a temporary name makes its last part this process's own.
  static void Forget(const std::string& name);
  // Removes the noted files, when this is the process that asked for the
  // removal (not a child forked from it): for the ways to end that run no
  // exit handler, such as _Exit.  Only getpid and unlink are called.
  static void RemoveNoted();
  // The handler: removes the noted files, then ends the process by the
  // signal as its default action would.  Only unlink, sigaction and raise
  // are called.
  static void EndBySignal(int sig);

  // The mark of this system; 16 zeros when the running kernel or the
  // process id namespace cannot be told, and then nothing is swept.
  static std::string SystemMark();

  // The process id in name when it is a temporary name of destination (a
  // file name without its folder) under mark; 0 for any other name.
  static long Owner(const std::string& name, const std::string& destination,
                    const std::string& mark);
};

} // namespace plsys

#endif
