#ifndef plsys_ProcessGuard_h
#define plsys_ProcessGuard_h

namespace plsys {

// The guard of this process's children, behind plsysProcess_StartGuard and
// plsysProcess_StopGuard (Process.h, which says what it ends): a process of
// its own session that watches a socket this process holds.  One per
// process; all members are static.
class ProcessGuard
{
public:
  // 1 when it started one, 0 when one runs already, -1 when none can run.
  static int Start(const char* marker, double grace);
  // Ends the guard and waits for it; nothing when none runs.
  static void Stop();
  // Announces a group of children (its number) or withdraws a given-up one
  // (its negation); lost, without waiting, when no guard takes it.
  static void Note(long group);
  // The guard's process identifier; 0 when none runs.
  static long Id();
};

} // namespace plsys

#endif
