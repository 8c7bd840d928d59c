#ifndef plsys_ProcessStat_h
#define plsys_ProcessStat_h

namespace plsys {

// The fields of a process's status line (/proc/PID/stat) that this library
// reads, and the entries of its environment.  Reading allocates nothing, so a process just forked may use it.
class ProcessStat
{
public:
  // Reads the line of the process; false when it is gone or the system
  // shows none (the fields are then left as they were).
  bool Read(long pid);
  // Takes the fields from "PID (NAME) STATE PPID PGRP SID ..."; the name
  // may hold blanks and parentheses, so they are read after the last ")".
  // False when the line has no such fields.
  bool Parse(const char* line);
  // Whether the environment of the process (/proc/PID/environ) holds the
  // entry, or with prefix an entry that begins with it: 1 or 0, or -1 when
  // it shows none at all.  Unlike Read, it allocates.
  static int ReadEnvironmentEntry(long pid, const char* entry, bool prefix);

  // A zombie, or a process being removed.
  bool HasEnded() const { return this->State == 'Z' || this->State == 'X'; }

  char State = 0;
  long Parent = 0;
  long Group = 0;
  long Session = 0;
};

} // namespace plsys

#endif
