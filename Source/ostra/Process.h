#ifndef plsys_Process_h
#define plsys_Process_h

// Child processes: one command or a pipeline, with its output and error
// streams read through pipes, an optional working directory, time limit and
// stream redirection.  Every call accepts a null handle and then does
// nothing or returns the fixed value noted.

// Opaque handle; made by plsysProcess_New, freed by plsysProcess_Delete.
typedef struct plsysProcess_s plsysProcess;

// ORDER STATES: the values are part of the interface.
enum plsysProcess_State_e
{
  plsysProcess_State_Starting = 0,
  plsysProcess_State_Error = 1,
  plsysProcess_State_Exception = 2,
  plsysProcess_State_Executing = 3,
  plsysProcess_State_Exited = 4,
  plsysProcess_State_Expired = 5,
  plsysProcess_State_Killed = 6,
  plsysProcess_State_Disowned = 7
};

enum plsysProcess_Exception_e
{
  plsysProcess_Exception_None = 0,
  plsysProcess_Exception_Fault = 1,
  plsysProcess_Exception_Illegal = 2,
  plsysProcess_Exception_Interrupt = 3,
  plsysProcess_Exception_Numerical = 4,
  plsysProcess_Exception_Other = 5
};

enum plsysProcess_Pipe_e
{
  plsysProcess_Pipe_None = 0,
  plsysProcess_Pipe_STDIN = 1,
  plsysProcess_Pipe_STDOUT = 2,
  plsysProcess_Pipe_STDERR = 3,
  plsysProcess_Pipe_Timeout = 255
};

enum plsysProcess_Option_e
{
  plsysProcess_Option_HideWindow = 0,
  plsysProcess_Option_Detach = 1,
  plsysProcess_Option_Verbatim = 2,
  // The children run in a process group of their own, which ends with them
  // when they are killed and receives the hang-up, interrupt, quit and
  // termination signals this process is ended by.
  plsysProcess_Option_ProcessGroup = 3
};

// Returns a new handle in the starting state, or null when out of memory.
plsysProcess* plsysProcess_New(void);

// Waits for (or, when detached, disowns) running children, then frees.
void plsysProcess_Delete(plsysProcess* cp);

// Replaces the pipeline by command (null just clears); 0 on failure.
int plsysProcess_SetCommand(plsysProcess* cp, char const* const* command);

// Appends one null-terminated argument vector to the pipeline; returns 0
// and leaves the pipeline unchanged for an empty vector or a failed split.
int plsysProcess_AddCommand(plsysProcess* cp, char const* const* command);

// Overall time limit in seconds; 0 or a negative value means none.
void plsysProcess_SetTimeout(plsysProcess* cp, double timeout);

// Once the children have ended, their output is read for at most seconds
// more; then the rest of their group and every other process that still
// holds the output (found through /proc, noted as strays) are killed, the
// output is closed, and the children's own end is the result.  Their time
// limit no longer applies once they have ended.  Negative (the default):
// the output is read until it closes.
void plsysProcess_SetOutputGrace(plsysProcess* cp, double seconds);

// Directory the children start in (null clears); 0 when out of memory.
int plsysProcess_SetWorkingDirectory(plsysProcess* cp, const char* dir);

// Connects stream pipe (STDIN, STDOUT or STDERR) to a file (null clears);
// returns 0 for another pipe identifier or when out of memory.
int plsysProcess_SetPipeFile(plsysProcess* cp, int pipe, const char* file);

// Lets the children use the parent's own stream; other identifiers are
// ignored.
void plsysProcess_SetPipeShared(plsysProcess* cp, int pipe, int shared);

// Connects a stream to a pipe the caller made (read end, write end); null
// resets it.  The caller keeps its descriptors, except that a standard
// input read end is closed once the first child has started.
void plsysProcess_SetPipeNative(plsysProcess* cp, int pipe, const int p[2]);

// Detach, verbatim and process-group options; any other option reads as 0.
int plsysProcess_GetOption(plsysProcess* cp, int optionId);
void plsysProcess_SetOption(plsysProcess* cp, int optionId, int value);

// Results; a null handle gives the error state, the other exception kind,
// exit code 0 and exit value -1.
int plsysProcess_GetState(plsysProcess* cp);
int plsysProcess_GetExitException(plsysProcess* cp);
int plsysProcess_GetExitCode(plsysProcess* cp);
int plsysProcess_GetExitValue(plsysProcess* cp);

// "Success" unless the state is error; never null.
const char* plsysProcess_GetErrorString(plsysProcess* cp);

// "No exception" unless the state is exception; never null.
const char* plsysProcess_GetExceptionString(plsysProcess* cp);

// Starts the pipeline; the state is then executing or error.
void plsysProcess_Execute(plsysProcess* cp);

// Gives up detached children without waiting for them.
void plsysProcess_Disown(plsysProcess* cp);

// Waits for output.  Returns STDOUT or STDERR with *data and *length set
// (valid until the next call), Timeout when *timeout passed first, or None
// once all pipes closed or the handle's own limit killed the children.
// The time spent is subtracted from *timeout (not below 0).
int plsysProcess_WaitForData(plsysProcess* cp, char** data, int* length,
                             double* timeout);

// Waits, at most *timeout seconds, until one of count handles has output
// ready, has closed all its streams or has passed its own time limit.
// Reads nothing.  Returns 1 when one is ready (at once when one already
// was), 0 when the time passed first; the time spent is subtracted from
// *timeout (not below 0).  Handles that are not executing count as ready.
// The end of any child of the process may also wake it once.
int plsysProcess_WaitForAny(plsysProcess* const* cps, int count,
                            double* timeout);

// Returns 1 once the children have ended and the results are recorded, 0
// when *timeout passed first (the children keep running).
int plsysProcess_WaitForExit(plsysProcess* cp, double* timeout);

// Kills the children of an executing handle and all their descendants;
// with the process-group option also the rest of their group and every
// process that still holds their output (found through /proc).
void plsysProcess_Kill(plsysProcess* cp);

// Seconds from the start until the children were seen to have ended; -1
// when that was not seen (they were killed, or still run).
double plsysProcess_GetRunTime(plsysProcess* cp);

// The processes outside the children's group that still held their output
// when they were killed (or the output grace ended), in the order found (at most 16 are kept); 0 when
// none.  *ended tells whether the process could be killed.
int plsysProcess_GetStrayCount(plsysProcess* cp);
int plsysProcess_GetStrayPid(plsysProcess* cp, int index, int* ended);

// Makes this process the parent of its descendants that lose theirs (on
// is 1), or stops that (0).  Returns whether it did so before the call, or
// -1 where the system has no such means (then nothing is adopted).
int plsysProcess_AdoptOrphans(int on);

// Ends the children this process adopted: every child that no handle here
// started and, unless marker is null, whose environment holds the entry
// marker (NAME=value).  Each gets SIGTERM, then SIGKILL when it is still
// there after grace seconds, and is reaped; the orphans their end leaves
// to this process are ended in turn.  Stores the first size identifiers in
// ended and returns how many there were.
int plsysProcess_EndAdopted(const char* marker, double grace, int* ended,
                            int size);

// Starts a guard, once: a process of its own session that, once this
// process has ended in whatever way (SIGKILL too), ends the groups that
// handles with the process-group option started here and had not given up,
// and every process whose environment holds an entry that begins with
// marker.  Each gets SIGTERM, then SIGKILL when it is still there after
// grace seconds; a guard sent SIGTERM itself (as the guard of a run that
// guards this one does) sends SIGKILL without that wait.  Returns 1 when
// it started one, 0 when one runs already, -1 when none can run (then
// nothing is guarded).
int plsysProcess_StartGuard(const char* marker, double grace);

// Ends the guard, which first ends what it guards that is still there;
// waits for that.  Does nothing when none runs.
void plsysProcess_StopGuard(void);

// This process's identifier, for texts that name it.
int plsysProcess_GetOwnId(void);

// Time arithmetic of the module, visible for its tests.  Microseconds are
// kept in 0 to 999999; a deadline with seconds -1 is not set.
struct ostraProcessTime
{
  long long tv_sec;
  long long tv_usec;
};
ostraProcessTime ostraProcessTimeFromDouble(double d);
double ostraProcessTimeToDouble(ostraProcessTime t);
int ostraProcessTimeLess(ostraProcessTime a, ostraProcessTime b);
ostraProcessTime ostraProcessTimeAdd(ostraProcessTime a, ostraProcessTime b);
ostraProcessTime ostraProcessTimeSubtract(ostraProcessTime a,
                                          ostraProcessTime b);

#endif
