#ifndef plSystemTools_h
#define plSystemTools_h

#include "ostra/String.h"
#include "ostra/SystemTools.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct plsysProcess_s plsysProcess;
struct plSystemToolsFileTime;

// Process-wide helpers of the program: the message and error sinks with their
// flags, truth values and lists, running commands, file helpers and
// environment snapshots.  Every member is static.
class plSystemTools
{
public:
  // Receives every message; may set the bool to silence all later messages.
  typedef void (*ErrorCallback)(const char* message, const char* title,
                                bool& disableMessages, void* clientData);
  // Receives text meant for standard output; it need not be terminated.
  typedef void (*StdoutCallback)(const char* text, int length,
                                 void* clientData);

  // ORDER FORMATS: keep the enum and the extension table in step.
  enum FileFormat
  {
    FORMAT_NONE = 0,
    FORMAT_C = 1,
    FORMAT_CXX = 2,
    FORMAT_FORTRAN = 3,
    FORMAT_JAVA = 4,
    FORMAT_HEADER = 5,
    FORMAT_RESOURCE = 6,
    FORMAT_DEFINITION = 7,
    FORMAT_STATIC_LIBRARY = 8,
    FORMAT_SHARED_LIBRARY = 9,
    FORMAT_OBJECT = 11,
    FORMAT_UNKNOWN = 12
  };

  enum CompareOp
  {
    LessThan = 0,
    GreaterThan = 1,
    EqualTo = 2
  };

  // Snapshot of the whole environment, put back when the guard goes.
  class SaveRestoreEnvironment
  {
  public:
    SaveRestoreEnvironment();
    virtual ~SaveRestoreEnvironment();
    SaveRestoreEnvironment(const SaveRestoreEnvironment&) = delete;
    SaveRestoreEnvironment& operator=(const SaveRestoreEnvironment&) = delete;

  private:
    std::vector<std::string> SavedVariables; // NAME=VALUE, environment order
  };

  // Process-wide state; all false or null at start.
  static ErrorCallback s_ErrorCallback;
  static void* s_ErrorCallbackClientData;
  static StdoutCallback s_StdoutCallback;
  static void* s_StdoutCallbackClientData;
  static bool s_ErrorOccured;
  static bool s_FatalErrorOccured;
  static bool s_DisableMessages;          // only ever goes from false to true
  static bool s_DisableRunCommandOutput;  // silences the echo of children
  static bool s_RunCommandHideConsole;    // no effect on this platform
  static bool s_ForceUnixPaths;           // changes no path on this platform

  // Messages and error flags ------------------------------------------------

  // A null callback restores printing to the standard streams.
  static void SetErrorCallback(ErrorCallback f, void* clientData = nullptr);
  static void SetStdoutCallback(StdoutCallback f, void* clientData = nullptr);

  // Reports "Plimo Error: " and the non-null parts; sets the error flag even
  // when messages are suppressed.
  static void Error(const char* m1, const char* m2 = nullptr,
                    const char* m3 = nullptr, const char* m4 = nullptr);
  // Hands the message to the callback or prints it on standard error; lost
  // while messages are suppressed.
  static void Message(const char* m, const char* title = nullptr);
  // Reports the text with the description of the last failed system call.
  static void ReportLastSystemError(const char* m);

  // Text for standard output, through the callback when one is installed.
  static void Stdout(const char* s);
  static void Stdout(const char* s, int length);

  // Copy with a backslash before every double quote.
  static std::string EscapeQuotes(const char* str);
  // Copy for showing text read from a file: control characters other than
  // tab and line feed, and bytes that are not valid UTF-8, become "\xNN".
  // A name (one line of a listing) has its tab and line feed escaped too
  // and keeps the bytes that are not UTF-8 as they are, except 0x80 to
  // 0x9F, which 8-bit terminals read as controls.  A name quoted in a
  // message has its tab, line feed and every byte that is not UTF-8
  // escaped.
  enum DisplayForm
  {
    DisplayMessage,
    DisplayName,
    DisplayQuotedName
  };
  static std::string EscapeForDisplay(std::string const& text,
                                      DisplayForm form = DisplayMessage);

  // True when an error or a fatal error has been reported.
  static bool GetErrorFlag()
  {
    return s_ErrorOccured || s_FatalErrorOccured;
  }
  static void SetErrorFlag() { s_ErrorOccured = true; }
  static void SetFatalErrorFlag() { s_FatalErrorOccured = true; }
  static bool GetFatalErrorFlag() { return s_FatalErrorOccured; }
  static void ResetErrorFlags()
  {
    s_FatalErrorOccured = false;
    s_ErrorOccured = false;
  }

  // Truth values and lists --------------------------------------------------

  // ON, 1, YES, TRUE or Y in any case; false for null.
  static bool IsOn(const char* val);
  // Null, empty, OFF, 0, NO, FALSE, N, IGNORE or NOTFOUND in any case; a value
  // may be neither on nor off.
  static bool IsOff(const char* val);
  // NOTFOUND or a value ending in -NOTFOUND, case-sensitive.
  static bool IsNOTFOUND(const char* val);
  // I_ON in any case.
  static bool IsInternallyOn(const char* val);

  // Appends the elements of a ";"-list; empty elements only when asked.
  static void ExpandListArgument(const std::string& arg,
                                 std::vector<std::string>& newargs,
                                 bool emptyArgs = false);
  // Expands each argument in turn, dropping empty elements.
  static void ExpandList(const std::vector<std::string>& args,
                         std::vector<std::string>& newargs);

  // Command lines and running commands --------------------------------------

  // Splits a command by the program's own quoting rule.
  static std::vector<plsys::String> ParseArguments(const char* command);
  // Appends the words by Unix shell rules; nothing when parsing fails.
  static void ParseUnixCommandLine(const char* command,
                                   std::vector<std::string>& args);
  // Appends the words by Windows rules.
  static void ParseWindowsCommandLine(const char* command,
                                      std::vector<std::string>& args);
  // The argument quoted for a Windows shell.
  static std::string EscapeWindowsShellArgument(const char* arg,
                                                int shell_flags);

  // Runs a child without a shell.  False when it cannot start, ends by a
  // signal or runs out of time (the reason then ends the output), or exits
  // non-zero with no place for the exit value.  A timeout of 0 means none.
  static bool RunSingleCommand(const std::vector<std::string>& command,
                               std::string* output = nullptr,
                               int* retVal = nullptr,
                               const char* dir = nullptr, bool verbose = true,
                               double timeout = 0.0);
  // The same for one command text, split by ParseArguments; false at once
  // when it holds no word.
  static bool RunSingleCommand(const char* command,
                               std::string* output = nullptr,
                               int* retVal = nullptr,
                               const char* dir = nullptr, bool verbose = true,
                               double timeout = 0.0);

  // Runs the command through the system shell with standard error merged,
  // appending to output.  True whenever the shell exited, whatever its
  // status; false when it could not start or ended by a signal.  The
  // timeout is not used.
  static bool RunCommand(const char* command, std::string& output,
                         int& retVal, const char* directory = nullptr,
                         bool verbose = true, int timeout = 0);
  static bool RunCommand(const char* command, std::string& output,
                         const char* directory = nullptr, bool verbose = true,
                         int timeout = 0);

  // Ignores a null text.
  static void SetWindows9xComspecSubstitute(const char* str);
  static const char* GetWindows9xComspecSubstitute();

  // Replaces every "[HKEY...]" reference by "/registry"; the view is unused.
  static void ExpandRegistryValues(
    std::string& source,
    plsys::SystemTools::KeyWOW64 view = plsys::SystemTools::KeyWOW64_Default);

  // File kinds, globbing and file helpers -----------------------------------

  // Case-sensitive; FORMAT_NONE for null or empty, FORMAT_UNKNOWN for others.
  static FileFormat GetFileFormat(const char* ext);

  // True when name.ext exists for one of the extensions.
  static bool DoesFileExistWithExtensions(
    const char* name, const std::vector<std::string>& sourceExts);

  // Path of the file in the directory or one of its parents down to the top;
  // empty when not found.
  static std::string FileExistsInParentDirectories(const char* fname,
                                                   const char* directory,
                                                   const char* toplevel);

  // Null when the path is missing or can be read as a file; otherwise what
  // stops that: "is a directory", or "is not a regular file" for a named
  // pipe, whose reader would wait for a writer that may never come, a
  // socket, and a device (which may read without end) unless devices is
  // true.  Read without opening the path, so asking never blocks.
  static const char* FileKindProblem(const char* path, bool devices = false);
  // The warning of a copy that skips a special file: "<who> skips
  // "<path>", which is a named pipe." (a socket, a device).
  static std::string SkippedSpecialFile(const char* who, const char* path,
                                        plsys::SystemTools::SpecialKind kind);

  // False when the copy failed.
  static bool plCopyFile(const char* source, const char* destination);
  static bool CopyFileIfDifferent(const char* source,
                                  const char* destination);
  // One rename; false when it failed.
  static bool RenameFile(const char* oldname, const char* newname);

  // Writes 32 hexadecimal digits, unterminated; false, with the buffer
  // untouched, when the file cannot be read.
  static bool ComputeFileMD5(const char* source, char* md5out);
  static std::string ComputeStringMD5(const char* input);
  static std::string ComputeStringMD5(std::string_view input);

  // Appends the entry names the expression matches, "." and ".." included;
  // false when the directory cannot be read.
  static bool Glob(const char* directory, const char* regexp,
                   std::vector<std::string>& files);
  // Appends the paths in which each "/*" stands for every subdirectory.
  static void GlobDirs(const char* fullPath, std::vector<std::string>& files);
  // Replaces files by the entries that begin with the pattern's prefix; kind
  // above 0 takes files only, below 0 directories only.  False when nothing
  // matched or the pattern does not end in "*".
  static bool SimpleGlob(const std::string& glob,
                         std::vector<std::string>& files, int type = 0);

  // Appends the lines; false when the last line had no line end.
  static bool Split(const char* s, std::vector<std::string>& l);

  static std::string ConvertToOutputPath(const char* path);
  static std::string ConvertToRunCommandPath(const char* path);
  static void ConvertToOutputSlashes(std::string& path);

  // False when either is null.
  static bool StringEndsWith(const char* str1, const char* str2);

  // Reports an error when either is not a full path, and answers anyway.
  static std::string RelativePath(const char* local, const char* remote);

  // Always true.
  static bool UnsetEnv(const char* value);

  // Environment and process-level helpers -----------------------------------

  static std::vector<std::string> GetEnvironmentVariables();
  // Returns the environment as it was, then puts each NAME=VALUE entry.
  static std::vector<std::string> AppendEnv(
    const std::vector<std::string>* env);
  // Makes the environment exactly the given entries.
  static void RestoreEnv(const std::vector<std::string>& env);

  // Next line of the child's output, from the carry-over buffers first.
  // Returns plsysProcess_Pipe_STDOUT or _STDERR with a line,
  // plsysProcess_Pipe_Timeout, or plsysProcess_Pipe_None at the end.
  static int WaitForLine(plsysProcess* process, std::string& line,
                         double timeout, std::vector<char>& out,
                         std::vector<char>& err);

  // Whole seconds only.  False when a status cannot be read or set.
  static bool CopyFileTime(const char* fromFile, const char* toFile);
  static plSystemToolsFileTime* FileTimeNew();
  static void FileTimeDelete(plSystemToolsFileTime* t);
  static bool FileTimeGet(const char* fname, plSystemToolsFileTime* t);
  static bool FileTimeSet(const char* fname, plSystemToolsFileTime* t);

  // Remembers the real directory of the running program; nothing changes
  // when it cannot be found.
  static void FindExecutableDirectory(const char* argv0);
  // Empty until found.
  static const char* GetExecutableDirectory();

  // The body of a program's main.  Memory running out ends it with
  // "<program>: out of memory while running: <the command line>" on
  // standard error and status 1, after beforeReport (when given) has put
  // the terminal back; any other exception the same way, with
  // "internal error (<what it says>)" in place of "out of memory".  The
  // temporary files the program notes are removed when it exits
  // (TemporaryName::RemoveAtExit).
  typedef int (*ProgramBody)(int argc, char const* const* argv);
  static int RunProgram(ProgramBody body, int argc, char const* const* argv,
                        void (*beforeReport)() = nullptr);

  // Prints the message, coloured when enabled and standard output is a
  // colour terminal, in one write.
  static void MakefileColorEcho(int color, const char* message, bool newLine,
                                bool enabled);
  // The text MakefileColorEcho prints.
  static std::string MakefileColorText(int color, const char* message,
                                       bool newLine, bool enabled);
  // Writes the text to standard output after what was printed before, in
  // one write where the system takes it whole, so that the lines of
  // processes sharing the output do not mix.
  static void StdoutInOneWrite(std::string const& text);

  // Compares up to four dotted numbers; missing ones count as 0.
  static bool VersionCompare(CompareOp op, const char* lhs, const char* rhs);

  // Up to ten attempts, 100 ms apart; false after the last failure.
  static bool RepeatedRemoveDirectory(const char* dir);

  // A full path whose first ".framework" ends it.
  static bool IsPathToFramework(const char* value);

  // No effect on this platform.
  static void EnableVSConsoleOutput() {}
  static void DoNotInheritStdPipes() {}

  // Tar archives and run paths -----------------------------------------------
  // Writes a pax tar of the paths (full paths stored relative to the
  // working directory), gzip- or else bzip2-compressed when asked. Returns
  // false after reporting the failure through Error.
  static bool CreateTar(const char* outFileName,
                        std::vector<std::string> const& files, bool gzip,
                        bool bzip2, bool verbose);
  // Extracts every entry into the working directory, refusing entries that
  // would land outside it. Returns false when the archive cannot be read or
  // an entry failed; each problem is reported through Error.
  static bool ExtractTar(const char* inFileName,
                         std::vector<std::string> const& files,
                         bool verbose);
  // Lists every entry on standard output. Returns false when the archive
  // cannot be read; other problems are reported through Error.
  static bool ListTar(const char* inFileName,
                      std::vector<std::string> const& files, bool verbose);

  // Replaces the element oldRPath of the file's RPATH and RUNPATH in place.
  // Returns false with a reason in *emsg (when given); *changed tells
  // whether the file was written.
  static bool ChangeRPath(std::string const& file, std::string const& oldRPath,
                          std::string const& newRPath,
                          std::string* emsg = nullptr,
                          bool* changed = nullptr);
  // Drops the RPATH and RUNPATH entries from the dynamic table in place.
  // Returns false with a reason in *emsg (when given), leaving the file
  // unchanged when its table cannot be edited safely.
  static bool RemoveRPath(std::string const& file, std::string* emsg = nullptr,
                          bool* removed = nullptr);
  // True when the file's run path holds newRPath as a whole element, or,
  // for an empty newRPath, when the file has no run path at all.
  static bool CheckRPath(std::string const& file, std::string const& newRPath);
  // Guesses a library's SONAME from its ELF header or, failing that, from
  // the symbolic link it is; false when neither tells.
  static bool GuessLibrarySOName(std::string const& fullPath,
                                 std::string& soname);

private:
  static std::string s_Windows9xComspecSubstitute;
  static std::string ExecutableDirectory;
};

#endif
