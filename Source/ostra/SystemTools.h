#ifndef plsys_SystemTools_h
#define plsys_SystemTools_h

#include "String.h"

#include <cstdarg>
#include <cstdio>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct stat;
struct timespec;

namespace plsys {

class SystemToolsTranslationMap;

// Creates the path translation map before any static initialiser of a unit
// that includes this header can use it, and frees it after the last one.
class SystemToolsManager
{
public:
  SystemToolsManager();
  ~SystemToolsManager();
};

// One guard in every unit that uses SystemTools; the first builds the map.
static SystemToolsManager SystemToolsManagerInstance;

// Portable access to paths, files, the environment and strings. All members
// are static; none prints, except where a comment says so.
class SystemTools
{
public:
  // -- Environment ---------------------------------------------------------

  // The variable's value, owned by the environment; null when unset.
  static const char* GetEnv(const char* key);
  // False, and value untouched, when the variable is unset.
  static bool GetEnv(const char* key, std::string& value);
  // Sets NAME=VALUE with storage kept until exit; false when refused.
  static bool PutEnv(const char* env);
  // Appends the directories of the search-path variable (PATH for null),
  // then normalises every element of the list; an unset variable adds none.
  static void GetPath(std::vector<std::string>& path, const char* env = nullptr);

  // -- Strings -------------------------------------------------------------

  // Replaces every non-overlapping occurrence; an empty pattern does nothing.
  static void ReplaceString(std::string& source, const char* replace,
                            const char* with);
  static std::string Capitalized(const std::string& s);
  static std::string CapitalizedWords(const std::string& s);
  static std::string UnCapitalizedWords(const std::string& s);
  static std::string AddSpaceBetweenCapitalizedWords(const std::string& s);
  // New array (caller deletes[]) joining the non-null texts; null when all
  // are null.
  static char* AppendStrings(const char* a, const char* b);
  static char* AppendStrings(const char* a, const char* b, const char* c);
  static std::string LowerCase(const std::string& s);
  static std::string UpperCase(const std::string& s);
  // 0 for a null text.
  static size_t CountChar(const char* str, char c);
  // New array (caller deletes[]) without the listed characters; null for null.
  static char* RemoveChars(const char* str, const char* toremove);
  // New array (caller deletes[]) of only 0-9 and A-F; null for null.
  static char* RemoveCharsButUpperHex(const char* str);
  // Changes str in place and returns it; null for null.
  static char* ReplaceChars(char* str, const char* toreplace, char replacement);
  // False when either text is null.
  static bool StringStartsWith(const char* str, const char* prefix);
  static bool StringEndsWith(const char* str, const char* suffix);
  // How StringToInteger read a text.
  enum IntegerRead
  {
    IntegerOK,
    IntegerNotANumber, // anything but an optional sign and decimal digits
    IntegerTooSmall,
    IntegerTooLarge
  };
  // Reads the whole text as a decimal integer: an optional "+" or "-", then
  // digits, nothing else (no blanks).  The value is set only for IntegerOK,
  // when the number lies within [min, max].
  static IntegerRead StringToInteger(const std::string& text, long long min,
                                     long long max, long long& value);
  // Last occurrence of the pattern in the text; null when none or either is
  // null. An empty pattern gives the text's terminating NUL.
  static const char* FindLastString(const char* str, const char* pattern);
  // New array (caller deletes[]); null for null.
  static char* DuplicateString(const char* str);
  // Shortens the middle to max_len characters, marking the cut with dots.
  static std::string CropString(const std::string& s, size_t max_len);
  // Pieces between separators; in path mode a leading "/" is its own piece.
  static std::vector<plsys::String> SplitString(const char* s,
                                                char separator = '/',
                                                bool isPath = false);
  // Upper estimate of the printf-formatted length; 0 for a null format.
  static int EstimateFormatLength(const char* format, va_list ap);
  // Puts the escape character before each listed character; "" for null.
  static std::string EscapeChars(const char* str, const char* chars_to_escape,
                                 char escape_char = '\\');
  // Case-insensitive comparison: negative, 0 or positive.
  static int Strucmp(const char* s1, const char* s2);

  // -- Path conversions ----------------------------------------------------

  // Forward slashes, doubled slashes collapsed, "~" expanded, no trailing
  // slash except on "/" and a drive root.
  static void ConvertToUnixSlashes(std::string& path);
  // Doubled slashes collapsed and blanks escaped for a Unix build file.
  static std::string ConvertToUnixOutputPath(const char* path);
  static std::string ConvertToOutputPath(const char* path);
  // Backslashes, and double quotes around a path holding a blank.
  static std::string ConvertToWindowsOutputPath(const char* path);

  // -- Paths ---------------------------------------------------------------

  // Full path without "." or ".." components, relative to the working
  // directory, then translated. Ends the program when there is no working
  // directory.
  static std::string CollapseFullPath(const char* in_relative);
  // The same relative to in_base (the working directory when null).
  static std::string CollapseFullPath(const char* in_relative,
                                      const char* in_base);
  // The same for a name taken literally: only "/" separates, and a "~",
  // a backslash or a drive letter is part of a name.
  static std::string CollapseLiteralPath(const char* in_relative,
                                         const char* in_base);
  // Rest of the path after its root ("/", "//", "c:/", "c:", "~/", "~u/"
  // or "" when relative); stores the root when asked.
  static const char* SplitPathRootComponent(const char* p,
                                            std::string* root = nullptr);
  // Element 0 is the root, then one element per name (empty ones too).
  static void SplitPath(const char* p, std::vector<std::string>& components,
                        bool expand_home_dir = true);
  // The same for a name taken literally: the root is "//", "/" or "", and
  // only "/" separates the names.
  static void SplitLiteralPath(const char* p,
                               std::vector<std::string>& components);
  static std::string JoinPath(const std::vector<std::string>& components);
  static std::string JoinPath(std::vector<std::string>::const_iterator first,
                              std::vector<std::string>::const_iterator last);
  // Path from the local directory to the remote path; empty when either is
  // not a full path.
  static std::string RelativePath(const char* local, const char* remote);
  static bool ComparePath(const char* c1, const char* c2);
  static std::string GetActualCaseForPath(const char* path);
  // True for a path beginning with "/" or "~".
  static bool FileIsFullPath(const char* path);

  // Maps the physical directory prefix to the logical one; silently ignores
  // a missing directory, a logical path that is not full or holds "..".
  static void AddTranslationPath(const char* physical, const char* logical);
  // Maps the directory's resolved form back to the directory as given.
  static void AddKeepPath(const char* dir);
  // Rewrites a leading physical prefix into its logical form.
  static void CheckTranslationPath(std::string& path);

  // Directory part: "" without a "/", "/" for a name in the root.
  static std::string GetFilenamePath(const std::string& filename);
  // The same for a name taken literally: only "/" separates, and nothing
  // is normalised.
  static std::string GetLiteralFilenamePath(const std::string& filename);
  // folder and name with one "/" between them: none added after a folder
  // that ends with one, and the name alone after an empty folder.
  static std::string JoinFolderAndName(const std::string& folder,
                                       const std::string& name);
  // The path that names the entry itself: without the "/" and "/." at its
  // end, through which the system would follow a link there.  "/" and "."
  // stay.
  static std::string GetEntryPath(const std::string& path);
  static std::string GetFilenameName(const std::string& filename);
  static std::string GetFilenameExtension(const std::string& filename);
  static std::string GetFilenameLastExtension(const std::string& filename);
  static std::string GetFilenameWithoutExtension(const std::string& filename);
  static std::string GetFilenameWithoutLastExtension(
    const std::string& filename);
  // Appends the pieces; false when the last piece had no separator after it.
  static bool Split(const char* s, std::vector<std::string>& lines,
                    char separator);
  // Lines at line feeds, dropping a carriage return before each one.
  static bool Split(const char* s, std::vector<std::string>& lines);

  enum FileTypeEnum
  {
    UnknownFileType = 0,
    BinaryFileType = 1,
    TextFileType = 2
  };

  // False when the file cannot be read or lacks the bytes at the offset.
  static bool FileHasSignature(const char* filename, const char* signature,
                               long offset = 0);
  // Unknown for an unreadable or empty file.
  static FileTypeEnum DetectFileType(const char* filename,
                                     unsigned long length = 256,
                                     double percent_bin = 0.05);
  // False when no file of that name lies in the directory (or, with the
  // flag, below it along the file name's own directories).
  static bool LocateFileInDir(const char* filename, const char* dir,
                              std::string& filename_found,
                              int try_filename_dirs = 0);

  // -- Files and directories -----------------------------------------------

  // The whole file read into text (FileContents::Read); false when it
  // cannot be opened or read.
  static bool ReadWholeFile(const char* path, std::string& text);
  // False for null, empty or unreadable paths.
  static bool FileExists(const char* filename);
  static bool FileExists(const char* filename, bool isFile);
  // Follows symbolic links; false for an empty path.
  static bool FileIsDirectory(const char* name);
  // A regular file, following symbolic links; false for a device or a pipe.
  static bool FileIsRegular(const char* name);
  // A named pipe, following symbolic links.
  static bool FileIsFIFO(const char* name);
  // True for a file that is not a directory and that the process may run.
  static bool FileIsExecutable(const char* name);
  // True when the process may write the file or directory; otherwise the
  // reason (a read-only file system or an immutable file too) is in errno.
  static bool FileIsWritable(const char* name);
  // True only when the system says nothing is there (ENOENT or ENOTDIR);
  // false for an existing path and for one that cannot be examined.
  static bool FileIsMissing(const char* name);
  static bool FileIsSymlink(const char* name);
  // Same device, file number and size; false when either cannot be examined.
  static bool SameFile(const char* file1, const char* file2);
  // A file that is neither regular, a directory nor a link.
  enum SpecialKind
  {
    NotSpecial,
    NamedPipe,
    Socket,
    Device // a character or a block device
  };
  // What one look at a file tells; Exists is false when it cannot be
  // examined, and then all else is zero.
  struct FileStatus
  {
    bool Exists = false;
    bool IsLink = false; // only when links are not followed
    bool IsDirectory = false;
    SpecialKind Special = NotSpecial;
    unsigned long Mode = 0; // permission bits
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    long long Size = 0;
    long long ModifiedNanoseconds = 0;
  };
  // The file's status, following a link unless followLinks is false.
  static FileStatus GetFileStatus(const char* name, bool followLinks);
  // What OpenForReading takes besides a regular file.
  enum ReadableKinds
  {
    ReadAnyFile,         // a named pipe without a writer reads as empty
    ReadRegularOrDevice, // no directory, named pipe or socket
    ReadRegularOnly
  };
  // The file opened read-only and close-on-exec, never waiting for the
  // writer of a named pipe: it is opened without blocking and the kinds
  // are checked on the open file too, so that a file swapped in after the
  // first look is caught.  -1 with errno when it cannot be opened, EISDIR
  // or ENXIO for a kind it does not take (a device is then not opened).
  static int OpenForReading(const char* path, ReadableKinds kinds);
  // The same, with the status of the opened file in st.
  static int OpenForReading(const char* path, ReadableKinds kinds,
                            struct stat& st);
  // The same as a C stream read in binary; null with errno.
  static FILE* OpenStreamForReading(const char* path, ReadableKinds kinds);
  // An unnamed temporary file to write and read back, gone once closed;
  // no program this process starts inherits it.  Null with errno.
  static FILE* OpenTemporaryStream();
  // False when either cannot be examined; result is -1, 0 or 1 by mtime.
  static bool FileTimeCompare(const char* f1, const char* f2, int* result);
  // 0 when the file cannot be examined.
  static unsigned long FileLength(const char* filename);
  static long ModifiedTime(const char* filename);
  static long CreationTime(const char* filename);
  // False, and mode untouched, when the file cannot be examined.
  static bool GetPermissions(const char* file, unsigned long& mode);
  // False for a null or unreadable path or when chmod fails.
  static bool SetPermissions(const char* file, unsigned long mode);
  // The same for the regular file at path alone, set on a descriptor: a
  // link or anything else that stands there is left untouched (false).
  static bool SetRegularFilePermissions(const std::string& path,
                                        unsigned long mode);
  // The path unchanged when it cannot be resolved.
  static std::string GetRealPath(const char* path);
  // The path as the system finds it, taken literally (only "/" separates)
  // and relative to base (the working directory when empty): the links of
  // its existing part resolved one name at a time, each ".." taken from
  // the folder reached so far, and the rest, which does not exist,
  // collapsed as text.  For a path that exists, its GetRealPath; the path
  // unchanged when a relative one meets no working directory.
  static std::string GetPhysicalPath(const std::string& path,
                                     const std::string& base = "");
  // The path that an act on the entry itself reaches, fixed once: its
  // folder as GetPhysicalPath finds it now and its own last name kept, so
  // that a link there stays the link; a last name "." or ".." is resolved
  // with the folder.  Every check and act on the entry then uses this one
  // name, and a link among its folders changed later leads none elsewhere.
  static std::string GetPhysicalEntryPath(const std::string& path,
                                          const std::string& base = "");
  // Where a path lies against a folder.
  enum PathRelation
  {
    PathOutside,
    PathIsFolder,   // the same folder
    PathBelowFolder // strictly inside it
  };
  // How the paths are judged: Textual on the names as written (only "/"
  // separates, empty and "." names drop, ".." is a name like any other),
  // for a text that need not exist yet; Physical on the GetPhysicalPath of
  // both, for a check that guards a removal or a copy.
  enum PathForm
  {
    Textual,
    Physical
  };
  // Outside for an empty folder or path, and for a relative path against a
  // full folder (or the other way) when judged textually.
  static PathRelation RelatePath(const std::string& path,
                                 const std::string& folder, PathForm form);
  // The path is the folder or lies below it.
  static bool LiesInside(const std::string& path, const std::string& folder,
                         PathForm form);
  // The whole target of a link, however long; false when it is none.
  static bool ReadSymlink(const char* newName, std::string& origName);
  static std::string GetParentDirectory(const char* fileOrDir);
  // Textual test that dir is a proper ancestor of subdir: RelatePath of
  // both with their slashes converted (ConvertToUnixSlashes).
  static bool IsSubDirectory(const char* subdir, const char* dir);
  // Empty when the process has no working directory (it was removed).
  static std::string GetCurrentWorkingDirectory(bool collapse = true);
  // False when the process has no working directory (it was removed).
  static bool WorkingDirectoryExists();
  static size_t GetMaximumFilePathLength();
  static std::string GetLastSystemError();

  // Creates the directory and its missing parents; false when it is not a
  // directory afterwards.
  static bool MakeDirectory(const char* path);
  // The same for a path taken literally: only "/" separates, and a
  // backslash or a "~" is part of a name.
  static bool MakeLiteralDirectory(const char* path);
  // Sets the modification time to now, or creates an empty file.
  static bool Touch(const char* filename, bool create);
  // A file's access and modification times, in nanoseconds since the
  // epoch (negative before it).  No value means the time as it is.
  struct FileTimes
  {
    std::optional<long long> Access = 0;
    std::optional<long long> Modified = 0;
  };
  // A time in nanoseconds since the epoch; one past what they can hold
  // (after 2262, or before 1677) counts as the last or the first that can.
  static long long Nanoseconds(struct timespec const& time);
  // False when the file cannot be examined.
  static bool GetFileTimes(const char* filename, FileTimes& times);
  // Sets both to the nanosecond, or as near as the file system keeps them;
  // one without a value is left as it is.  False when they cannot be set.
  static bool SetFileTimes(const char* filename, FileTimes const& times);
  // The modification time the file system gives a file written now beside
  // path: that of a file made there for the purpose and removed again.
  // False when none can be made.
  static bool FileSystemTime(const std::string& path, long long* nanoseconds);
  // A new file beside destination, of a temporary name that no other
  // process, nor another call in this one, is given (TemporaryName::Unique,
  // into name), created by this call with mode (less the process's mask)
  // and open to write, close-on-exec: never a file that stood there nor
  // the target of a link; a name taken is passed over for the next, a few
  // times.  The file is noted for removal (TemporaryName::Note).  -1 with
  // errno when none can be made, name then the last one tried.
  static int CreateTemporaryFile(const std::string& destination,
                                 unsigned long mode, std::string& name);
  // The same, mode 0666, opened as a binary stream.  Null with errno.
  static FILE* CreateTemporaryStream(const std::string& destination,
                                     std::string& name);
  // Renames a complete temporary file over destination.  An incomplete
  // temporary, or one that cannot take the name, is removed: false, with
  // the reason in errno, and the destination as it was.
  static bool CommitTemporaryFile(const std::string& temporary,
                                  const std::string& destination,
                                  bool complete);
  // Gives the open file fd the permissions of the file at path, where
  // there is one: a file written anew keeps the mode of the one it
  // replaces, set on the descriptor since the name may be another's by
  // then.  False, with errno, when they cannot be set; errno is kept
  // otherwise.
  static bool TakePermissions(int fd, const std::string& path);
  // Removes a temporary file this process created and did not commit, and
  // forgets it; errno is kept.
  static void DiscardTemporaryFile(const std::string& temporary);
  // Renames path to a temporary name beside beside (into name), never
  // over anything that stands there.  False with errno; EINVAL where the
  // file system cannot rename so.
  static bool RenameToTemporaryName(const std::string& path,
                                    const std::string& beside,
                                    std::string& name);
  // Whether a removal of path would take the root directory itself: the
  // physical form of path is "/", a link at its end not followed (the
  // removal takes the link).  RemoveFile and RemoveADirectory refuse such
  // a path: false, with EPERM.
  static bool IsFileSystemRoot(const std::string& path);
  // False when unlink fails (a missing file included).
  static bool RemoveFile(const char* source);
  // False, removing nothing, unless path is an empty directory (not a
  // link to one).
  static bool RemoveEmptyDirectory(const char* path);
  // Removes a tree as TreeRemoval::Remove does: false, with the reason in
  // errno, when something stays.
  static bool RemoveADirectory(const char* source);
  // What a copy into place gives the new file besides the data.
  struct CopyOptions
  {
    unsigned long Mode = 0;   // permissions; 0 leaves a new file's own
    bool SourceMode = false;  // the source's permissions instead of Mode
    bool SourceTimes = false; // the source's times
    // Run once the source is open and its size taken, before its data is
    // read: a test changes the source there.
    void (*SourceOpened)(void* context) = nullptr;
    void* SourceOpenedContext = nullptr;
  };
  // The step at which a copy into place failed.
  enum CopyStep
  {
    CopyReadSource,
    CopyCreateTemporary,
    CopyWrite,
    CopySetMode,
    CopySetTimes,
    CopyRename,
    CopySourceChanged, // its size or times changed while it was read
    CopyOntoLink,      // a copy in place found a link standing there
    CopySpecialSource  // no regular file: a named pipe, socket or device
  };
  // Copies source into a fresh temporary file beside destination, opening
  // each once, and renames it over destination once whole: the source
  // must keep its size, modification and status-change times while it is
  // read, else CopySourceChanged; only a regular one is read, else
  // CopySpecialSource.  A missing directory of destination is made.  On
  // failure: false, the reason in errno, the step in failed, no temporary
  // file left and destination as it was.
  static bool CopyFileIntoPlace(const char* source,
                                const std::string& destination,
                                CopyOptions const& options,
                                CopyStep* failed = nullptr);
  // Copies over target itself, as CopyFileIntoPlace would beside it, for a
  // folder that takes no new name.  The source is read whole into a
  // temporary file elsewhere first, and target is written only once it is
  // found to be a regular file (a link standing there is not followed,
  // CopyOntoLink) whose permissions this process may set where they must
  // change (else CopySetMode, with EPERM) and once room for the copy is
  // taken: each of these failures, a changing source among them, leaves
  // target as it was.  Only a write that fails midway leaves it part
  // written.
  static bool CopyFileInPlace(const char* source, const std::string& target,
                              CopyOptions const& options,
                              CopyStep* failed = nullptr);
  // Copies into a file or into a directory under the source's name, with
  // the source's permissions, through CopyFileIntoPlace; where the folder
  // refuses the temporary file, through CopyFileInPlace.  On failure:
  // false, the reason in errno and the step in failed.
  static bool CopyFileAlways(const char* source, const char* destination,
                             CopyStep* failed = nullptr);
  // True when the contents differ or either file cannot be examined.
  static bool FilesDiffer(const char* file1, const char* file2);
  // Leaves an equal destination untouched.
  static bool CopyFileIfDifferent(const char* source, const char* destination,
                                  CopyStep* failed = nullptr);
  static bool CopyAFile(const char* source, const char* destination,
                        bool always = true);
  // Stops at the first failure; may leave created directories behind.
  // Links are followed; what they or the entries name that is neither a
  // file nor a directory (a named pipe, socket or device) is not opened
  // but added to skipped.
  static bool CopyADirectory(const char* source, const char* destination,
                             bool always, std::vector<std::string>& skipped);
  static bool CreateSymlink(const char* origName, const char* newName);
  // A new named pipe with the permissions (less the umask); false, with
  // the reason in errno, when it cannot be made.
  static bool CreateNamedPipe(const char* path, unsigned long mode);
  // Sets the process's file-creation mask; returns the one before.
  static unsigned long SetFileCreationMask(unsigned long mask);
  // 0 on success, -1 on failure.
  static int ChangeDirectory(const char* dir);

  // Registry view; accepted and ignored on this platform.
  enum KeyWOW64
  {
    KeyWOW64_Default,
    KeyWOW64_32,
    KeyWOW64_64
  };

  // There is no registry here: always false.
  static bool ReadRegistryValue(const char* key, std::string& value,
                                KeyWOW64 view = KeyWOW64_Default);
  static bool WriteRegistryValue(const char* key, const char* value,
                                 KeyWOW64 view = KeyWOW64_Default);
  static bool DeleteRegistryValue(const char* key,
                                  KeyWOW64 view = KeyWOW64_Default);

  // -- Finding files, programs and libraries -------------------------------

  // Full path, or empty when the first candidate found is not a file.
  static std::string FindFile(
    const char* name,
    const std::vector<std::string>& path = std::vector<std::string>(),
    bool no_system_path = false);
  // Full path, or empty when the first candidate found is not a directory.
  static std::string FindDirectory(
    const char* name,
    const std::vector<std::string>& path = std::vector<std::string>(),
    bool no_system_path = false);
  // Full path of the first readable non-directory; empty when none.
  static std::string FindProgram(
    const char* name,
    const std::vector<std::string>& path = std::vector<std::string>(),
    bool no_system_path = false);
  static std::string FindProgram(
    const std::vector<std::string>& names,
    const std::vector<std::string>& path = std::vector<std::string>(),
    bool no_system_path = false);
  // Full path of lib<name>.so (or .a, .sl, .dylib, .dll); empty when none.
  static std::string FindLibrary(const char* name,
                                 const std::vector<std::string>& path);
  static const char* GetExecutableExtension();
  // Copies the path; always true here.
  static bool GetShortPath(const char* path, std::string& shortPath);
  // False, with the raw path in dir, when the directory part does not exist.
  static bool SplitProgramPath(const char* in_name, std::string& dir,
                               std::string& file, bool errorReport = true);
  static std::string GetProgramPath(const char* in_name);
  // False, with the attempted paths in errorMsg, when the running program
  // cannot be found; exeName is needed with buildDir or installPrefix.
  static bool FindProgramPath(const char* argv0, std::string& pathOut,
                              std::string& errorMsg,
                              const char* exeName = nullptr,
                              const char* buildDir = nullptr,
                              const char* installPrefix = nullptr);
  // Takes the longest leading part naming a file or program; both empty
  // when none does.
  static void SplitProgramFromArgs(const char* path, std::string& program,
                                   std::string& args);

  // -- Time, text input, URLs and system information -----------------------

  // Seconds since the epoch, with sub-second resolution.
  static double GetTime();
  // Local time by the strftime format; empty when it does not fit.
  static std::string GetCurrentDateTime(const char* format);
  // Reads "Mmm dd yyyy" as local midnight; false for a bad month name.
  static bool ConvertDateMacroString(const char* str, long* tmt);
  // Reads "Ddd Mmm dd hh:mm:ss yyyy" as local time; false for a bad month.
  static bool ConvertTimeStampMacroString(const char* str, long* tmt);
  static std::string MakeCindentifier(const char* s);
  // False at end of input; a negative size limit means none.
  static bool GetLineFromStream(std::istream& istr, std::string& line,
                                bool* has_newline = nullptr,
                                long sizeLimit = -1);
  // Columns of the terminal on standard output; -1 when unknown or below 9.
  static int GetTerminalWidth();
  static void Delay(unsigned int msec);
  // New vector (caller deletes[] each entry and the vector); slot 0 empty.
  static void ConvertWindowsCommandLineToUnixArguments(const char* cmd_line,
                                                       int* argc,
                                                       char*** argv);
  static std::string GetOperatingSystemNameAndVersion();
  // False, outs untouched, unless the URL reads protocol://rest.
  static bool ParseURLProtocol(const std::string& URL, std::string& protocol,
                               std::string& dataglom);
  // False, outs untouched, unless the URL reads
  // protocol://[user[:password]@]host[:port]/[database].
  static bool ParseURL(const std::string& URL, std::string& protocol,
                       std::string& username, std::string& password,
                       std::string& hostname, std::string& dataport,
                       std::string& database);
  static void EnableMSVCDebugHook();

private:
  friend class SystemToolsManager;

  static void ClassInitialize();
  static void ClassFinalize();

  // Physical prefix to logical prefix, both ending in "/"; null outside the
  // lifetime of the guards.
  static SystemToolsTranslationMap* TranslationMap;
};

} // namespace plsys

#endif
