/*
 * Implements static helpers for messages, truth values and lists, command lines and child
 * processes, files, the environment, tar archives and the run path of ELF files. They share the s_
 * settings: Error sets s_ErrorOccured and hands its text to Message, which goes to the installed
 * callback or to standard error. RunSingleCommand starts a program from a list of words, while
 * RunCommand passes a line to a shell. extract_tar serves both listing and extraction and reads
 * through TarInput, which checks gzip streams. The run-path editors work out the whole change
 * while the ELF file is open for reading and write afterwards.
 */
#include "System/plSystemTools.h"

#include "System/plArchiveFile.h"
#include "System/plArchiveWrite.h"
#include "System/plELF.h"
#include "System/plGzipCheck.h"
#include "System/pl_utf8.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/MD5.h"
#include "ostra/Process.h"
#include "ostra/RegularExpression.h"
#include "ostra/System.h"
#include "ostra/SystemTools.h"
#include "ostra/TemporaryName.h"
#include "ostra/Terminal.h"
#include "ostra/TreeRemoval.h"
#include "ostra/Utf8LocaleScope.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <exception>
#include <new>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <archive.h>
#include <archive_entry.h>

extern char** environ;

// Times to the nanosecond: a file given its old time back must not look
// older than what was made from it in the same second.
struct plSystemToolsFileTime
{
  plsys::SystemTools::FileTimes Times;
};

plSystemTools::ErrorCallback plSystemTools::s_ErrorCallback = nullptr;
void* plSystemTools::s_ErrorCallbackClientData = nullptr;
plSystemTools::StdoutCallback plSystemTools::s_StdoutCallback = nullptr;
void* plSystemTools::s_StdoutCallbackClientData = nullptr;
bool plSystemTools::s_ErrorOccured = false;
bool plSystemTools::s_FatalErrorOccured = false;
bool plSystemTools::s_DisableMessages = false;
bool plSystemTools::s_DisableRunCommandOutput = false;
bool plSystemTools::s_RunCommandHideConsole = false;
bool plSystemTools::s_ForceUnixPaths = false;
std::string plSystemTools::s_Windows9xComspecSubstitute = "command.com";
std::string plSystemTools::ExecutableDirectory;

namespace {

std::string UpperCase(const char* val)
{
  std::string v = val;
  for (char& c : v) {
    // toupper is undefined for negative values other than EOF, hence the cast for bytes above
    // 0x7F.
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  }
  return v;
}

bool IsOneOf(const std::string& v, const char* const* words)
{
  // The list ends with a null pointer; callers pass v already in upper case, as the words are.
  for (; *words; ++words) {
    if (v == *words) {
      return true;
    }
  }
  return false;
}

// Owns the word array of the Unix command parser.
class plSystemToolsArgV
{
public:
  explicit plSystemToolsArgV(char** argv)
    : Argv(argv)
  {
  }
  ~plSystemToolsArgV()
  {
    // The parser's null result for a failed parse is kept as it is, and both this destructor and
    // Store treat it as an empty list.
    if (!this->Argv) {
      return;
    }
    for (char** arg = this->Argv; *arg; ++arg) {
      free(*arg);
    }
    free(this->Argv);
  }
  // A copy would free the same words a second time.
  plSystemToolsArgV(const plSystemToolsArgV&) = delete;
  plSystemToolsArgV& operator=(const plSystemToolsArgV&) = delete;

  void Store(std::vector<std::string>& args) const
  {
    if (!this->Argv) {
      return;
    }
    for (char** arg = this->Argv; *arg; ++arg) {
      args.push_back(*arg);
    }
  }

private:
  char** Argv; // null-terminated, or null when parsing failed
};

} // namespace

// Messages and error flags --------------------------------------------------

void plSystemTools::SetErrorCallback(ErrorCallback f, void* clientData)
{
  s_ErrorCallback = f;
  s_ErrorCallbackClientData = clientData;
}

void plSystemTools::SetStdoutCallback(StdoutCallback f, void* clientData)
{
  s_StdoutCallback = f;
  s_StdoutCallbackClientData = clientData;
}

void plSystemTools::Error(const char* m1, const char* m2, const char* m3,
                          const char* m4)
{
  std::string message = "Plimo Error: ";
  // Null parts are skipped, so callers pass as many pieces as they have.
  for (const char* m : { m1, m2, m3, m4 }) {
    if (m) {
      message += m;
    }
  }
  // The flag is set before Message runs, so an error counts even while messages are disabled.
  s_ErrorOccured = true;
  Message(message.c_str(), "Error");
}

void plSystemTools::Message(const char* m, const char* title)
{
  if (s_DisableMessages) {
    return;
  }
  if (!m) {
    m = "";
  }
  // An installed callback takes the place of standard error; the text is not printed as well.
  if (s_ErrorCallback) {
    s_ErrorCallback(m, title, s_DisableMessages, s_ErrorCallbackClientData);
    return;
  }
  std::cerr << m << std::endl;
}

void plSystemTools::ReportLastSystemError(const char* m)
{
  std::string message = m ? m : "";
  message += ": System Error: ";
  // The system's error text is fetched here, so this has to be called before another system call
  // replaces it.
  message += plsys::SystemTools::GetLastSystemError();
  Error(message.c_str());
}

void plSystemTools::Stdout(const char* s)
{
  if (!s) {
    return;
  }
  Stdout(s, static_cast<int>(strlen(s)));
}

void plSystemTools::Stdout(const char* s, int length)
{
  // The length travels with the data because s need not be zero-terminated, as with the blocks
  // CollectOutput passes on.
  if (s_StdoutCallback) {
    s_StdoutCallback(s, length, s_StdoutCallbackClientData);
    return;
  }
  std::cout.write(s, length);
  std::cout.flush();
}

std::string plSystemTools::EscapeQuotes(const char* str)
{
  std::string result;
  // Only double quotes gain a backslash; existing backslashes stay single. The text a"b becomes
  // a\"b, and null gives an empty string.
  for (const char* ch = str; ch && *ch; ++ch) {
    if (*ch == '"') {
      result += '\\';
    }
    result += *ch;
  }
  return result;
}

std::string plSystemTools::EscapeForDisplay(std::string const& text,
                                           DisplayForm form)
{
  // The forms differ in two points. DisplayMessage lets tabs and newlines through, the name forms
  // escape them; DisplayName alone keeps bytes that are not valid UTF-8, as long as they are not
  // controls. The byte 0xFF stays as it is under DisplayName and reads \xFF in the other forms.
  bool name = form != DisplayMessage;
  bool rawBytes = form == DisplayName;
  std::string shown;
  // C0 and C1 controls steer terminals; a byte that is not UTF-8 (or a
  // surrogate or value beyond Unicode) garbles what follows.  A name keeps
  // such a byte, so that it lists as stored, unless an 8-bit terminal reads
  // it as a C1 control.
  auto isControl = [](unsigned int ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
  };
  auto escape = [&shown](const char* first, const char* next) {
    for (; first != next; ++first) {
      // Room for the backslash, the x, two digits and the terminating zero.
      char hex[5];
      snprintf(hex, sizeof(hex), "\\x%02X",
               static_cast<unsigned char>(*first));
      shown += hex;
    }
  };
  pl_utf8_walk(text.data(), text.data() + text.size(),
               [&](const char* first, const char* next, unsigned int ch) {
    // A null next means the decoder found no sequence at first. A decoded value can still be bad:
    // surrogates and values above 0x10FFFF are treated like stray bytes.
    bool valid = next && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
    if (valid) {
      if (!isControl(ch) || (!name && (ch == '\t' || ch == '\n'))) {
        shown.append(first, next);
      } else {
        // A valid but forbidden character is escaped byte by byte: U+0085, stored as C2 85, reads
        // \xC2\x85.
        escape(first, next);
      }
      return true;
    }
    // Each byte of a sequence with a bad value counts as a lone byte.
    for (const char* last = next ? next : first + 1; first != last;
         ++first) {
      if (rawBytes && !isControl(static_cast<unsigned char>(*first))) {
        shown += *first;
      } else {
        escape(first, first + 1);
      }
    }
    // Returning true lets the walk go on, so a bad sequence does not hide the text behind it.
    return true;
  });
  return shown;
}

// Truth values and lists ----------------------------------------------------

bool plSystemTools::IsOn(const char* val)
{
  static const char* const onWords[] = { "ON", "1", "YES", "TRUE", "Y",
                                         nullptr };
  return val && IsOneOf(UpperCase(val), onWords);
}

// This is not the opposite of IsOn: "maybe" is neither on nor off, while null and the empty string
// are off. The value is put in upper case before the IsNOTFOUND test, so "x-notfound" is off
// although IsNOTFOUND itself tells the cases apart.
bool plSystemTools::IsOff(const char* val)
{
  static const char* const offWords[] = { "OFF", "0", "NO", "FALSE", "N",
                                          nullptr };
  if (!val || !*val) {
    return true;
  }
  std::string v = UpperCase(val);
  return IsOneOf(v, offWords) || IsNOTFOUND(v.c_str()) || v == "IGNORE";
}

bool plSystemTools::IsNOTFOUND(const char* val)
{
  if (!val) {
    return false;
  }
  size_t len = strlen(val);
  // Eight characters can only be the bare word; anything longer needs the dash as well.
  // "LIB-NOTFOUND" matches and "XNOTFOUND" does not. The length test also keeps val + len - 9
  // inside the string.
  if (len < 8) {
    return false;
  }
  if (len == 8) {
    return strcmp(val, "NOTFOUND") == 0;
  }
  return strcmp(val + len - 9, "-NOTFOUND") == 0;
}

bool plSystemTools::IsInternallyOn(const char* val)
{
  return val && UpperCase(val) == "I_ON";
}

void plSystemTools::ExpandListArgument(const std::string& arg,
                                       std::vector<std::string>& newargs,
                                       bool emptyArgs)
{
  // An empty argument is no element at all unless emptyArgs asks for empty ones. In the same way
  // "a;;b" gives a and b, or a, an empty string and b with emptyArgs. Results are appended to
  // newargs, which is not cleared.
  if (arg.empty() && !emptyArgs) {
    return;
  }
  if (arg.find(';') == std::string::npos) {
    newargs.push_back(arg);
    return;
  }
  if (std::none_of(arg.begin(), arg.end(), [](char c) {
        return c == '\\' || c == '[' || c == ']';
      })) {
    // Nothing escapes or groups: the elements lie between the semicolons.
    size_t begin = 0;
    for (;;) {
      size_t end = arg.find(';', begin);
      if (end == std::string::npos) {
        end = arg.size();
      }
      if (end > begin || emptyArgs) {
        newargs.emplace_back(arg, begin, end - begin);
      }
      // Leaving after the last element, not before it, lets "a;" give a trailing empty element
      // with emptyArgs: begin is then 2, equal to the size, and the element has length 0.
      if (end == arg.size()) {
        return;
      }
      begin = end + 1;
    }
  }
  std::string element;
  int depth = 0; // of square brackets; may go below zero
  for (size_t i = 0; i < arg.size(); ++i) {
    char c = arg[i];
    if (c == '\\') {
      // The escaped character is taken as it stands; only "\;" loses the
      // backslash.
      if (i + 1 == arg.size()) {
        element += c;
        break;
      }
      char next = arg[++i];
      // Reading the next character here keeps it from acting as a separator or bracket. The text
      // a\;b becomes the single element a;b, while a\[b keeps its backslash and leaves depth
      // unchanged.
      if (next != ';') {
        element += c;
      }
      element += next;
    } else if (c == ';' && depth == 0) {
      if (!element.empty() || emptyArgs) {
        newargs.push_back(element);
      }
      element.clear();
    } else {
      // A semicolon splits only at depth 0, so "a[1;2];b" gives "a[1;2]" and "b". An unmatched
      // bracket of either kind holds later semicolons together until the count is back at zero.
      depth += (c == '[') - (c == ']');
      element += c;
    }
  }
  // The last element has no semicolon behind it and is stored here, with the same rule for empty
  // ones.
  if (!element.empty() || emptyArgs) {
    newargs.push_back(element);
  }
}

void plSystemTools::ExpandList(const std::vector<std::string>& args,
                               std::vector<std::string>& newargs)
{
  for (const std::string& arg : args) {
    ExpandListArgument(arg, newargs);
  }
}

// Command lines --------------------------------------------------------------

namespace {

// Backslashes are literal in a command that starts like "c:\", "\"c:\",
// "'c:\" or "\\".
bool IsWindowsPathCommand(const std::string& s)
{
  // Reading past the end yields a zero character, so short commands fail the tests below without
  // separate length checks.
  auto at = [&s](size_t i) { return i < s.size() ? s[i] : '\0'; };
  if (at(0) && at(0) != '/' && at(1) == ':' && at(2) == '\\') {
    return true;
  }
  if ((at(0) == '"' || at(0) == '\'') && at(1) && at(1) != '/' &&
      at(2) == ':' && at(3) == '\\') {
    return true;
  }
  return at(0) == '\\' && at(1) == '\\';
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t';
}

// Takes a quoted argument starting at the quote in s[i]; returns the
// position after the closing quote.
size_t TakeQuoted(const std::string& s, size_t i, std::string& arg)
{
  char quote = s[i++];
  // Backslashes have no meaning inside quotes, and a missing closing quote lets the argument run
  // to the end of the text. The closing quote ends the argument even without a blank: "a b"c gives
  // two arguments, a b and c.
  while (i < s.size() && s[i] != quote) {
    arg += s[i++];
  }
  return i < s.size() ? i + 1 : i;
}

size_t TakeUnquoted(const std::string& s, size_t i, bool literalBackslash,
                    std::string& arg)
{
  while (i < s.size() && !IsBlank(s[i])) {
    if (s[i] == '\\' && !literalBackslash) {
      if (++i == s.size()) {
        break;
      }
    }
    arg += s[i++];
  }
  return i;
}

} // namespace

std::vector<plsys::String> plSystemTools::ParseArguments(const char* command)
{
  std::vector<plsys::String> args;
  std::string s = command ? command : "";
  // Decided once from the start of the command and then applied to each unquoted argument in it.
  bool win = IsWindowsPathCommand(s);
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) {
      ++i;
    }
    if (i == s.size()) {
      break;
    }
    std::string arg;
    if (s[i] == '"' || s[i] == '\'') {
      i = TakeQuoted(s, i, arg);
    } else {
      i = TakeUnquoted(s, i, win, arg);
    }
    args.push_back(arg);
  }
  return args;
}

void plSystemTools::ParseUnixCommandLine(const char* command,
                                         std::vector<std::string>& args)
{
  // The guard frees the parsed words when the function ends, even if Store throws. Words are
  // appended to args, and a failed parse adds nothing.
  plSystemToolsArgV argv(plsysSystem_Parse_CommandForUnix(command, 0));
  argv.Store(args);
}

void plSystemTools::ParseWindowsCommandLine(const char* command,
                                            std::vector<std::string>& args)
{
  std::string arg;
  size_t backslashes = 0;
  bool inQuotes = false;
  bool inArgument = false;
  for (const char* c = command; c && *c; ++c) {
    if (*c == '\\') {
      // Backslashes are only counted until the next character shows what they mean: before a quote
      // they pair up, before anything else they stand for themselves.
      ++backslashes;
      inArgument = true;
    } else if (*c == '"') {
      // Each pair of backslashes before a quote gives one; an odd one makes
      // the quote literal.
      arg.append(backslashes / 2, '\\');
      // With a\\"b c" the two backslashes give one and the quote opens a quoted part, so the
      // result is the single argument a\b c. With a\"b the odd backslash makes the quote part of
      // the text.
      if (backslashes % 2) {
        arg += '"';
      } else {
        inQuotes = !inQuotes;
      }
      backslashes = 0;
      // A pair of quotes with nothing between them still counts as an argument, an empty one.
      inArgument = true;
    } else {
      arg.append(backslashes, '\\');
      backslashes = 0;
      if (!isspace(static_cast<unsigned char>(*c))) {
        arg += *c;
        inArgument = true;
      } else if (inQuotes) {
        arg += *c;
      } else if (inArgument) {
        args.push_back(arg);
        arg.clear();
        inArgument = false;
      }
    }
  }
  // Backslashes at the very end have no quote after them and are kept in full.
  arg.append(backslashes, '\\');
  // inArgument rather than the text's length decides, so that a final empty quoted argument is
  // kept.
  if (inArgument) {
    args.push_back(arg);
  }
}

std::string plSystemTools::EscapeWindowsShellArgument(const char* arg,
                                                      int shell_flags)
{
  char localBuffer[1024];
  std::vector<char> heapBuffer;
  char* buffer = localBuffer;
  int size = plsysSystem_Shell_GetArgumentSizeForWindows(arg, shell_flags);
  // Sizes up to 1024 use the stack buffer, larger ones the vector. The returned string is built
  // from buffer before either of them goes away.
  if (size > static_cast<int>(sizeof(localBuffer))) {
    heapBuffer.resize(size);
    buffer = heapBuffer.data();
  }
  plsysSystem_Shell_GetArgumentForWindows(arg, buffer, shell_flags);
  return buffer;
}

// Running commands -----------------------------------------------------------

namespace {

// Reads both pipes until they close, zero bytes turned into blanks.
void CollectOutput(plsysProcess* cp, std::vector<char>* collected,
                   bool verbose)
{
  char* data;
  int length;
  int pipe;
  // The two streams arrive interleaved and land in one buffer in the order read. The loop ends on
  // the first result that names neither pipe.
  while ((pipe = plsysProcess_WaitForData(cp, &data, &length, nullptr)) ==
           plsysProcess_Pipe_STDOUT ||
         pipe == plsysProcess_Pipe_STDERR) {
    for (int i = 0; i < length; ++i) {
      if (data[i] == '\0') {
        data[i] = ' ';
      }
    }
    if (collected) {
      collected->insert(collected->end(), data, data + length);
    }
    // Each block is passed on as it comes, so a verbose caller sees progress while the child still
    // runs.
    if (verbose) {
      plSystemTools::Stdout(data, length);
    }
  }
}

bool ReportFailure(const char* text, std::string* output, bool verbose)
{
  if (verbose) {
    // The result is false in each case, so that callers can report and return in one statement.
    std::cerr << text << std::endl;
  }
  if (output) {
    *output += text;
  }
  return false;
}

// The verdict of a finished child.
bool FinalResult(plsysProcess* cp, std::string* output, int* retVal,
                 bool verbose)
{
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Exited:
      // A caller that asks for the exit value judges it itself: a child that exits with 3 gives
      // true and *retVal 3. Without retVal the same child gives false.
      if (retVal) {
        *retVal = plsysProcess_GetExitValue(cp);
        return true;
      }
      return plsysProcess_GetExitValue(cp) == 0;
    case plsysProcess_State_Exception:
      return ReportFailure(plsysProcess_GetExceptionString(cp), output,
                           verbose);
    case plsysProcess_State_Error:
      return ReportFailure(plsysProcess_GetErrorString(cp), output, verbose);
    case plsysProcess_State_Expired:
      return ReportFailure("Process terminated due to timeout\n", output,
                           verbose);
    default:
      return true;
  }
}

} // namespace

bool plSystemTools::RunSingleCommand(const std::vector<std::string>& command,
                                     std::string* output, int* retVal,
                                     const char* dir, bool verbose,
                                     double timeout)
{
  // The pointers refer to the strings in command, which stay alive for the whole call. The null at
  // the end marks the end of the list.
  std::vector<const char*> argv;
  for (const std::string& arg : command) {
    argv.push_back(arg.c_str());
  }
  argv.push_back(nullptr);
  if (output) {
    output->clear();
  }

  plsysProcess* cp = plsysProcess_New();
  plsysProcess_SetCommand(cp, argv.data());
  plsysProcess_SetWorkingDirectory(cp, dir);
  if (s_RunCommandHideConsole) {
    plsysProcess_SetOption(cp, plsysProcess_Option_HideWindow, 1);
  }
  plsysProcess_SetTimeout(cp, timeout);
  plsysProcess_Execute(cp);

  std::vector<char> collected;
  // The pipes are read to their end before the wait for the exit, so a child that fills a pipe is
  // not left blocked while its parent waits.
  if (output || verbose) {
    CollectOutput(cp, output ? &collected : nullptr, verbose);
  }
  plsysProcess_WaitForExit(cp, nullptr);
  if (output) {
    output->append(collected.begin(), collected.end());
  }
  // FinalResult may append a failure text, so the collected output has to be in place first, and
  // it asks cp for its state and strings, so cp is deleted after it.
  bool result = FinalResult(cp, output, retVal, verbose);
  plsysProcess_Delete(cp);
  return result;
}

bool plSystemTools::RunSingleCommand(const char* command, std::string* output,
                                     int* retVal, const char* dir,
                                     bool verbose, double timeout)
{
  // The switch is applied in this form; the overload taking a list of words does not consult it.
  if (s_DisableRunCommandOutput) {
    verbose = false;
  }
  std::vector<plsys::String> args = ParseArguments(command);
  // A null, empty or blank command starts nothing and leaves output and retVal untouched.
  if (args.empty()) {
    return false;
  }
  std::vector<std::string> words(args.begin(), args.end());
  return RunSingleCommand(words, output, retVal, dir, verbose, timeout);
}

namespace {

// The directory in double quotes with the characters the shell still
// interprets there escaped, so that it names a directory and nothing more.
std::string QuoteDirectoryForShell(const char* dir)
{
  std::string quoted = "\"";
  // A bare "-" would also make cd go to the previous directory. With the prefix, "-x" becomes
  // "./-x" inside the quotes.
  if (dir[0] == '-') {
    quoted += "./"; // not an option of cd
  }
  for (const char* c = dir; *c; ++c) {
    // These four stay special to a shell inside double quotes: a$b has to come out as a\$b or the
    // shell would put in the value of b. Blanks, semicolons and the like lose their meaning
    // through the quotes alone.
    if (*c == '\\' || *c == '"' || *c == '$' || *c == '`') {
      quoted += '\\';
    }
    quoted += *c;
  }
  quoted += '"';
  return quoted;
}

const char* SignalName(int sig)
{
  switch (sig) {
    case SIGFPE:
      return "SIGFPE";
    case SIGKILL:
      return "SIGKILL";
    case SIGBUS:
      return "SIGBUS";
    case SIGSEGV:
      return "SIGSEGV";
    // Null tells the caller to print the signal's number instead.
    default:
      return nullptr;
  }
}

// Reads every line the shell writes, the last one also when it has no line
// end.
void ReadPipe(FILE* cpipe, std::string& output, bool verbose)
{
  char buffer[4096];
  for (;;) {
    if (!fgets(buffer, sizeof(buffer), cpipe)) {
      // An interrupted read is not the end of the output. The stream's error mark has to be
      // cleared before the next attempt, or a later real end would look like an error again.
      if (ferror(cpipe) && errno == EINTR) {
        clearerr(cpipe);
        continue;
      }
      return;
    }
    if (verbose) {
      plSystemTools::Stdout(buffer);
    }
    // A line longer than 4095 characters arrives in several pieces, which join up again here.
    output += buffer;
  }
}

// The time limit is accepted and not used.
bool RunCommandViaPopen(const char* command, const char* dir,
                        std::string& output, int& retVal, bool verbose,
                        int /*timeout*/)
{
  std::string cmd;
  if (dir) {
    cmd = "cd " + QuoteDirectoryForShell(dir) + " && ";
  }
  cmd += command ? command : "";
  cmd += " 2>&1";
  if (verbose) {
    plSystemTools::Stdout(("running " + cmd + "\n").c_str());
  }
  std::cout.flush();
  std::cerr.flush();
  fflush(stdout);
  fflush(stderr);
  // The "e" marks the descriptor close-on-exec, so that other programs started meanwhile do not
  // inherit the pipe.
  FILE* cpipe = popen(cmd.c_str(), "re");
  if (!cpipe) {
    return false;
  }
  ReadPipe(cpipe, output, verbose);

  // pclose gives a wait status rather than an exit code, so retVal is decoded in place below: an
  // exit with 3 leaves 3 and returns true.
  retVal = pclose(cpipe);
  if (retVal == -1) {
    return false;
  }
  if (WIFEXITED(retVal)) {
    retVal = WEXITSTATUS(retVal);
    return true;
  }
  if (WIFSIGNALED(retVal)) {
    // For a killed child retVal holds the signal's number, the function returns false and the
    // reason goes at the end of the output, for instance "SIGKILL" for signal 9.
    retVal = WTERMSIG(retVal);
    output += "\nProcess terminated due to ";
    const char* name = SignalName(retVal);
    output += name ? name : "signal " + std::to_string(retVal);
  }
  return false;
}

} // namespace

bool plSystemTools::RunCommand(const char* command, std::string& output,
                               int& retVal, const char* directory,
                               bool verbose, int timeout)
{
  if (s_DisableRunCommandOutput) {
    verbose = false;
  }
  return RunCommandViaPopen(command, directory, output, retVal, verbose,
                            timeout);
}

bool plSystemTools::RunCommand(const char* command, std::string& output,
                               const char* directory, bool verbose,
                               int timeout)
{
  // Without retVal a caller cannot see a nonzero exit: true says that the command ran and exited,
  // not that it succeeded.
  int dummy;
  return RunCommand(command, output, dummy, directory, verbose, timeout);
}

void plSystemTools::SetWindows9xComspecSubstitute(const char* str)
{
  if (str) {
    s_Windows9xComspecSubstitute = str;
  }
}

const char* plSystemTools::GetWindows9xComspecSubstitute()
{
  return s_Windows9xComspecSubstitute.c_str();
}

void plSystemTools::ExpandRegistryValues(std::string& source,
                                         plsys::SystemTools::KeyWOW64)
{
  plsys::RegularExpression regEntry("\\[(HKEY[^]]*)\\]");
  // Each round replaces a bracketed key, so "[HKEY_X\Y]/bin" becomes "/registry/bin". The loop
  // ends because the replacement text does not itself match the expression.
  while (regEntry.find(source)) {
    std::string reference = regEntry.match_text(0);
    plsys::SystemTools::ReplaceString(source, reference.c_str(), "/registry");
  }
}

// File kinds, globbing and file helpers -------------------------------------

plSystemTools::FileFormat plSystemTools::GetFileFormat(const char* ext)
{
  // ORDER FORMATS: the first equal entry decides.
  static const struct
  {
    const char* Extension;
    FileFormat Format;
  } formats[] = {
    { "c", FORMAT_C },          { "m", FORMAT_C },
    { "C", FORMAT_CXX },        { "M", FORMAT_CXX },
    { "c++", FORMAT_CXX },      { "cc", FORMAT_CXX },
    { "cpp", FORMAT_CXX },      { "cxx", FORMAT_CXX },
    { "mm", FORMAT_CXX },       { "f", FORMAT_FORTRAN },
    { "F", FORMAT_FORTRAN },    { "f77", FORMAT_FORTRAN },
    { "f90", FORMAT_FORTRAN },  { "for", FORMAT_FORTRAN },
    { "f95", FORMAT_FORTRAN },  { "java", FORMAT_JAVA },
    { "H", FORMAT_HEADER },     { "h", FORMAT_HEADER },
    { "h++", FORMAT_HEADER },   { "hm", FORMAT_HEADER },
    { "hpp", FORMAT_HEADER },   { "hxx", FORMAT_HEADER },
    { "in", FORMAT_HEADER },    { "txx", FORMAT_HEADER },
    { "rc", FORMAT_RESOURCE },  { "def", FORMAT_DEFINITION },
    { "lib", FORMAT_STATIC_LIBRARY }, { "a", FORMAT_STATIC_LIBRARY },
    { "o", FORMAT_OBJECT },     { "obj", FORMAT_OBJECT },
    { "so", FORMAT_SHARED_LIBRARY }, { "sl", FORMAT_SHARED_LIBRARY },
    { "dll", FORMAT_SHARED_LIBRARY },
  };
  // One leading dot is optional, and case matters: "c" is C while "C" is C++. Null or an empty
  // string gives FORMAT_NONE; an extension that is not in the table gives FORMAT_UNKNOWN.
  if (!ext || !*ext) {
    return FORMAT_NONE;
  }
  const char* bare = ext[0] == '.' ? ext + 1 : ext;
  for (const auto& f : formats) {
    if (strcmp(bare, f.Extension) == 0) {
      return f.Format;
    }
  }
  return FORMAT_UNKNOWN;
}

bool plSystemTools::DoesFileExistWithExtensions(
  const char* name, const std::vector<std::string>& sourceExts)
{
  for (const std::string& ext : sourceExts) {
    // The extensions are expected without their dot, which is put in here.
    std::string candidate = std::string(name) + "." + ext;
    if (plsys::SystemTools::FileExists(candidate.c_str())) {
      return true;
    }
  }
  return false;
}

std::string plSystemTools::FileExistsInParentDirectories(const char* fname,
                                                         const char* directory,
                                                         const char* toplevel)
{
  std::string file = fname;
  plsys::SystemTools::ConvertToUnixSlashes(file);
  std::string dir = directory;
  plsys::SystemTools::ConvertToUnixSlashes(dir);
  size_t topLength = toplevel ? strlen(toplevel) : 0;
  std::string prevDir;
  // The walk goes upwards until a directory is its own parent. With toplevel "/a/b" and directory
  // "/a/b/c" the tests run in "/a/b/c", "/a/b" and "/a"; there the length 2 is below 4 and the
  // walk stops. Without toplevel the length limit is 0 and does not stop it.
  while (dir != prevDir) {
    std::string path = dir + "/" + file;
    if (plsys::SystemTools::FileExists(path.c_str())) {
      return path;
    }
    // Only the length of the top directory is compared, after the test.
    if (dir.size() < topLength) {
      break;
    }
    prevDir = dir;
    dir = plsys::SystemTools::GetParentDirectory(dir.c_str());
  }
  return "";
}

// Null means there is nothing to object to; otherwise the result is a constant phrase meant to
// follow the file's name, which the caller must not free. With devices set, a device passes while
// pipes and sockets are still refused.
const char* plSystemTools::FileKindProblem(const char* path, bool devices)
{
  plsys::SystemTools::FileStatus status =
    plsys::SystemTools::GetFileStatus(path, true);
  if (status.IsDirectory) {
    return "is a directory";
  }
  if (status.Special != plsys::SystemTools::NotSpecial &&
      !(devices && status.Special == plsys::SystemTools::Device)) {
    return "is not a regular file";
  }
  return nullptr;
}

std::string plSystemTools::SkippedSpecialFile(
  const char* who, const char* path, plsys::SystemTools::SpecialKind kind)
{
  // Kinds other than a pipe or a socket are called a device.
  const char* what = kind == plsys::SystemTools::NamedPipe ? "a named pipe"
    : kind == plsys::SystemTools::Socket                   ? "a socket"
                                                           : "a device";
  return std::string(who) + " skips \"" + path + "\", which is " + what +
    ".";
}

bool plSystemTools::plCopyFile(const char* source, const char* destination)
{
  return plsys::SystemTools::CopyFileAlways(source, destination);
}

bool plSystemTools::CopyFileIfDifferent(const char* source,
                                        const char* destination)
{
  return plsys::SystemTools::CopyFileIfDifferent(source, destination);
}

bool plSystemTools::RenameFile(const char* oldname, const char* newname)
{
  // rename replaces an existing destination in one step and does not move files between file
  // systems; on failure errno tells why.
  return rename(oldname, newname) == 0;
}

bool plSystemTools::ComputeFileMD5(const char* source, char* md5out)
{
  // md5out needs room for 32 hex digits, and callers should not count on a terminating zero.
  if (!plsys::SystemTools::FileExists(source)) {
    return false;
  }
  plsys::ifstream fin(source, std::ios::in | std::ios::binary);
  if (!fin) {
    return false;
  }
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  char buffer[4096];
  while (fin) {
    fin.read(buffer, sizeof(buffer));
    plsysMD5_Append(md5, reinterpret_cast<unsigned char*>(buffer),
                    static_cast<int>(fin.gcount()));
  }
  plsysMD5_FinalizeHex(md5, md5out);
  plsysMD5_Delete(md5);
  return true;
}

std::string plSystemTools::ComputeStringMD5(const char* input)
{
  return ComputeStringMD5(std::string_view(input ? input : ""));
}

std::string plSystemTools::ComputeStringMD5(std::string_view input)
{
  char md5out[32];
  plsysMD5* md5 = plsysMD5_New();
  plsysMD5_Initialize(md5);
  // The digest takes its input in pieces an int can count.
  std::size_t const piece = std::size_t(1) << 30;
  // Pieces of 2^30 bytes keep the length within an int. Empty input skips the loop and gives the
  // digest of no data.
  for (std::size_t at = 0; at < input.size(); at += piece) {
    std::size_t n = std::min(piece, input.size() - at);
    plsysMD5_Append(md5, reinterpret_cast<unsigned char const*>(input.data() + at),
                    static_cast<int>(n));
  }
  plsysMD5_FinalizeHex(md5, md5out);
  plsysMD5_Delete(md5);
  // The buffer holds just the 32 digits and no terminator, so the length is given.
  return std::string(md5out, 32);
}

bool plSystemTools::Glob(const char* directory, const char* regexp,
                         std::vector<std::string>& files)
{
  plsys::Directory d;
  // False means that the directory could not be read; finding no match is still true. Matches are
  // bare entry names, appended to files.
  if (!d.Load(directory)) {
    return false;
  }
  // A null expression compiles nothing and so matches nothing.
  plsys::RegularExpression reg;
  if (regexp) {
    reg.compile(regexp);
  }
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    if (reg.find(d.GetFile(i))) {
      files.push_back(d.GetFile(i));
    }
  }
  return true;
}

namespace {

bool IsDotEntry(const char* name)
{
  return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

} // namespace

void plSystemTools::GlobDirs(const char* fullPath,
                             std::vector<std::string>& files)
{
  std::string path = fullPath;
  std::string::size_type pos = path.find("/*");
  // This ends the recursion: a path without a wildcard left goes into the list without a test that
  // it exists.
  if (pos == std::string::npos) {
    files.push_back(path);
    return;
  }
  std::string startPath = path.substr(0, pos);
  std::string finishPath = path.substr(pos + 2);
  plsys::Directory d;
  if (!d.Load(startPath)) {
    return;
  }
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    const char* entry = d.GetFile(i);
    // Without this the walk would also follow the directory itself and its parent.
    if (IsDotEntry(entry)) {
      continue;
    }
    std::string fname = startPath + "/" + entry;
    if (plsys::SystemTools::FileIsDirectory(fname.c_str())) {
      fname += finishPath;
      GlobDirs(fname.c_str(), files);
    }
  }
}

bool plSystemTools::SimpleGlob(const std::string& glob,
                               std::vector<std::string>& files, int type)
{
  // Earlier contents of files are dropped, and the result is true only when something matched. The
  // only wildcard understood is a "*" at the very end: "/usr/lib/lib*" looks in "/usr/lib" for
  // names beginning with "lib".
  files.clear();
  if (glob.empty() || glob[glob.size() - 1] != '*') {
    return false;
  }
  std::string path = plsys::SystemTools::GetFilenamePath(glob);
  std::string prefix = plsys::SystemTools::GetFilenameName(glob);
  prefix.erase(prefix.size() - 1);
  if (path.empty()) {
    path = "/";
  }
  plsys::Directory d;
  if (!d.Load(path)) {
    return false;
  }
  for (unsigned long i = 0; i < d.GetNumberOfFiles(); ++i) {
    const char* entry = d.GetFile(i);
    if (IsDotEntry(entry)) {
      continue;
    }
    std::string fname = path;
    // The root already ends in a slash and must not get a second one.
    if (path[path.size() - 1] != '/') {
      fname += "/";
    }
    fname += entry;
    bool isDir = plsys::SystemTools::FileIsDirectory(fname.c_str());
    // A positive type leaves out directories, a negative one leaves out everything else, and 0
    // takes both.
    if ((type > 0 && isDir) || (type < 0 && !isDir)) {
      continue;
    }
    if (strncmp(entry, prefix.c_str(), prefix.size()) == 0) {
      files.push_back(fname);
    }
  }
  return !files.empty();
}

bool plSystemTools::Split(const char* s, std::vector<std::string>& l)
{
  return plsys::SystemTools::Split(s, l);
}

std::string plSystemTools::ConvertToOutputPath(const char* path)
{
  return plsys::SystemTools::ConvertToOutputPath(path);
}

std::string plSystemTools::ConvertToRunCommandPath(const char* path)
{
  return plsys::SystemTools::ConvertToOutputPath(path);
}

void plSystemTools::ConvertToOutputSlashes(std::string&)
{
}

bool plSystemTools::StringEndsWith(const char* str1, const char* str2)
{
  if (!str1 || !str2) {
    return false;
  }
  size_t len1 = strlen(str1);
  size_t len2 = strlen(str2);
  // The length test comes first so that the pointer cannot land before the start of str1. An empty
  // str2 ends every string.
  return len1 >= len2 && strcmp(str1 + len1 - len2, str2) == 0;
}

std::string plSystemTools::RelativePath(const char* local, const char* remote)
{
  if (!plsys::SystemTools::FileIsFullPath(local)) {
    Error("RelativePath must be passed a full path to local: ", local);
  }
  if (!plsys::SystemTools::FileIsFullPath(remote)) {
    Error("RelativePath must be passed a full path to remote: ", remote);
  }
  return plsys::SystemTools::RelativePath(local, remote);
}

bool plSystemTools::UnsetEnv(const char* value)
{
  unsetenv(value);
  return true;
}

// Environment and process-level helpers -------------------------------------

std::vector<std::string> plSystemTools::GetEnvironmentVariables()
{
  std::vector<std::string> env;
  for (char** entry = environ; entry && *entry; ++entry) {
    // Each element is a copy of a whole "NAME=value" entry and outlives later changes to the
    // environment.
    env.push_back(*entry);
  }
  return env;
}

std::vector<std::string> plSystemTools::AppendEnv(
  const std::vector<std::string>* env)
{
  // The snapshot is taken before the first change, so the returned list can be given to RestoreEnv
  // to undo this call.
  std::vector<std::string> origEnv = GetEnvironmentVariables();
  if (env) {
    for (const std::string& entry : *env) {
      plsys::SystemTools::PutEnv(entry.c_str());
    }
  }
  return origEnv;
}

void plSystemTools::RestoreEnv(const std::vector<std::string>& env)
{
  // The loop goes over a copy, because unsetting variables alters environ itself. Clearing
  // everything first also removes variables that were added since env was saved.
  for (const std::string& entry : GetEnvironmentVariables()) {
    UnsetEnv(entry.substr(0, entry.find('=')).c_str());
  }
  for (const std::string& entry : env) {
    plsys::SystemTools::PutEnv(entry.c_str());
  }
}

// The environment is saved when the object is made and put back when it goes out of scope, on
// whichever way the scope is left.
plSystemTools::SaveRestoreEnvironment::SaveRestoreEnvironment()
  : SavedVariables(plSystemTools::GetEnvironmentVariables())
{
}

plSystemTools::SaveRestoreEnvironment::~SaveRestoreEnvironment()
{
  plSystemTools::RestoreEnv(this->SavedVariables);
}

namespace {

// Takes the first complete line of the buffer, scanning from pos.  A
// carriage return at the very end may be half of a CR LF pair and stops the
// scan.
bool TakeLine(std::vector<char>& buf, size_t& pos, std::string& line)
{
  // pos belongs to the caller and keeps its place between calls, so bytes already scanned are not
  // looked at again when more data arrives.
  for (; pos < buf.size(); ++pos) {
    char c = buf[pos];
    if (c == '\r' && pos + 1 == buf.size()) {
      return false;
    }
    // A zero byte ends a line just like a newline. From "ab\r\ncd" the line is "ab" and "cd" stays
    // in the buffer.
    if (c == '\n' || c == '\0') {
      size_t length = pos;
      if (length > 1 && buf[pos - 1] == '\r') {
        --length;
      }
      line.append(buf.data(), length);
      buf.erase(buf.begin(), buf.begin() + pos + 1);
      return true;
    }
  }
  return false;
}

// At the end of all output the rest of a buffer is its last line.
bool TakeRest(std::vector<char>& buf, size_t pos, std::string& line)
{
  if (buf.empty()) {
    return false;
  }
  // The scan stops in front of a final carriage return, so taking pos bytes leaves it out: "ab\r"
  // gives "ab".
  line.append(buf.data(), pos);
  buf.clear();
  return true;
}

} // namespace

int plSystemTools::WaitForLine(plsysProcess* process, std::string& line,
                               double timeout, std::vector<char>& out,
                               std::vector<char>& err)
{
  // out and err belong to the caller and carry what was read beyond the returned line, so the same
  // two vectors have to be passed to each call for a process. Lines already buffered are returned
  // before the process is asked for more.
  line.clear();
  size_t outPos = 0;
  size_t errPos = 0;
  for (;;) {
    if (TakeLine(out, outPos, line)) {
      return plsysProcess_Pipe_STDOUT;
    }
    if (TakeLine(err, errPos, line)) {
      return plsysProcess_Pipe_STDERR;
    }
    char* data;
    int length;
    int pipe = plsysProcess_WaitForData(process, &data, &length, &timeout);
    // A partial line stays in its buffer, and a later call can complete it.
    if (pipe == plsysProcess_Pipe_Timeout) {
      return pipe;
    }
    if (pipe == plsysProcess_Pipe_STDOUT) {
      out.insert(out.end(), data, data + length);
    } else if (pipe == plsysProcess_Pipe_STDERR) {
      err.insert(err.end(), data, data + length);
    } else if (pipe == plsysProcess_Pipe_None) {
      // Both pipes are closed here. The rest of out is returned first; the next call finds it
      // empty and returns the rest of err, and the one after that reports no pipe.
      if (TakeRest(out, outPos, line)) {
        return plsysProcess_Pipe_STDOUT;
      }
      if (TakeRest(err, errPos, line)) {
        return plsysProcess_Pipe_STDERR;
      }
      return plsysProcess_Pipe_None;
    }
  }
}

bool plSystemTools::CopyFileTime(const char* fromFile, const char* toFile)
{
  plSystemToolsFileTime t;
  // When the first file's times cannot be read, the second file is not touched.
  return FileTimeGet(fromFile, &t) && FileTimeSet(toFile, &t);
}

// The caller owns the object and gives it back through FileTimeDelete. Its times mean something
// only after a successful FileTimeGet.
plSystemToolsFileTime* plSystemTools::FileTimeNew()
{
  return new plSystemToolsFileTime;
}

void plSystemTools::FileTimeDelete(plSystemToolsFileTime* t)
{
  delete t;
}

bool plSystemTools::FileTimeGet(const char* fname, plSystemToolsFileTime* t)
{
  return t && plsys::SystemTools::GetFileTimes(fname, t->Times);
}

bool plSystemTools::FileTimeSet(const char* fname, plSystemToolsFileTime* t)
{
  return t && plsys::SystemTools::SetFileTimes(fname, t->Times);
}

namespace {

// "<program>: <what> while running: <the command line>", written piece by
// piece: nothing here may ask for memory.
int ReportEnd(int argc, char const* const* argv, void (*beforeReport)(),
              const char* what, const char* detail = nullptr)
{
  // The caller's hook runs before the first character of the report is written.
  if (beforeReport) {
    beforeReport();
  }
  const char* program = argc > 0 && argv[0] ? argv[0] : "";
  const char* slash = strrchr(program, '/');
  // Pending normal output is flushed before the message starts. The program "/usr/bin/x" run with
  // "a" then reports "x: out of memory while running: /usr/bin/x a".
  fflush(stdout);
  fputs(slash ? slash + 1 : program, stderr);
  fputs(": ", stderr);
  fputs(what, stderr);
  if (detail) {
    fputs(" (", stderr);
    fputs(detail, stderr);
    fputc(')', stderr);
  }
  fputs(" while running:", stderr);
  for (int i = 0; i < argc; ++i) {
    fputc(' ', stderr);
    fputs(argv[i] ? argv[i] : "", stderr);
  }
  fputc('\n', stderr);
  // The value serves as the program's exit code.
  return 1;
}

} // namespace

int plSystemTools::RunProgram(ProgramBody body, int argc,
                              char const* const* argv,
                              void (*beforeReport)())
{
  // However the program exits, even from inside a library, it leaves no
  // temporary file of its own behind.
  plsys::TemporaryName::RemoveAtExit();
  try {
    // The bad_alloc handler has to stand before the general one, since that type derives from
    // std::exception. Anything thrown that is not a std::exception passes through.
    return body(argc, argv);
  } catch (std::bad_alloc const&) {
    return ReportEnd(argc, argv, beforeReport, "out of memory");
  } catch (std::exception const& e) {
    // A fault of this program, told as one rather than as an abort.
    return ReportEnd(argc, argv, beforeReport, "internal error", e.what());
  }
}

void plSystemTools::FindExecutableDirectory(const char* argv0)
{
  std::string exe;
  std::string errorMsg;
  // When the program cannot be found, ExecutableDirectory keeps its earlier value. The real path
  // is taken first, so a program started through a symbolic link yields the directory of the
  // program itself.
  if (plsys::SystemTools::FindProgramPath(argv0, exe, errorMsg)) {
    exe = plsys::SystemTools::GetRealPath(exe.c_str());
    ExecutableDirectory = plsys::SystemTools::GetFilenamePath(exe);
  }
}

const char* plSystemTools::GetExecutableDirectory()
{
  return ExecutableDirectory.c_str();
}

std::string plSystemTools::MakefileColorText(int color, const char* message,
                                             bool newLine, bool enabled)
{
  // The test driver captures the output of its children.
  if (!plsys::SystemTools::GetEnv("TOLVA_TEST_FROM_TOLVA") &&
      !plsys::SystemTools::GetEnv("DASHBOARD_TEST_FROM_VARDO") &&
      !plsys::SystemTools::GetEnv("VARDO_INTERACTIVE_DEBUG_MODE")) {
    // Added only when none of the three variables is set.
    color |= plsysTerminal_TrustTerminal;
  }
  std::string text = message ? message : "";
  if (enabled) {
    text = plsysTerminal_ColorText(color, stdout, text);
  }
  // The newline goes behind the coloured text, so the colour has been reset before the line ends.
  if (newLine) {
    text += '\n';
  }
  return text;
}

void plSystemTools::MakefileColorEcho(int color, const char* message,
                                      bool newLine, bool enabled)
{
  StdoutInOneWrite(MakefileColorText(color, message, newLine, enabled));
}

void plSystemTools::StdoutInOneWrite(std::string const& text)
{
  // write goes past the buffers of both stream libraries; without the two flushes, text printed
  // earlier could appear after this one.
  std::cout.flush();
  std::fflush(stdout);
  const char* data = text.data();
  size_t n = text.size();
  while (n > 0) {
    // The text is offered to the system whole. If only part is taken the loop sends the rest, and
    // an interrupted call is repeated.
    ssize_t done = write(STDOUT_FILENO, data, n);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    // A failed write ends the output without a report.
    if (done <= 0) {
      return;
    }
    data += done;
    n -= static_cast<size_t>(done);
  }
}

namespace {

void ParseVersion(const char* text, unsigned int parts[4])
{
  parts[0] = parts[1] = parts[2] = parts[3] = 0;
  if (text) {
    sscanf(text, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
  }
}

} // namespace

bool plSystemTools::VersionCompare(CompareOp op, const char* lhs,
                                   const char* rhs)
{
  unsigned int left[4];
  unsigned int right[4];
  ParseVersion(lhs, left);
  ParseVersion(rhs, right);
  for (int i = 0; i < 4; ++i) {
    // The first differing part decides and is compared as a number, so 2.10 is greater than 2.9.
    // With any difference, EqualTo gives false.
    if (left[i] != right[i]) {
      return (op == LessThan && left[i] < right[i]) ||
        (op == GreaterThan && left[i] > right[i]);
    }
  }
  return op == EqualTo;
}

bool plSystemTools::RepeatedRemoveDirectory(const char* dir)
{
  for (int attempt = 0; attempt < 10; ++attempt) {
    plsys::TreeRemoval::Failure failure;
    if (plsys::TreeRemoval::Remove(dir, failure)) {
      return true;
    }
    if (failure.Why == failure.Root) {
      return false; // refused, as every later attempt would be
    }
    // Other failures may pass, for instance when something still adds files to the tree, so the
    // next of the ten attempts follows after a pause.
    plsys::SystemTools::Delay(100);
  }
  return false;
}

bool plSystemTools::IsPathToFramework(const char* value)
{
  static const std::string suffix = ".framework";
  if (!plsys::SystemTools::FileIsFullPath(value)) {
    return false;
  }
  std::string path = value;
  std::string::size_type pos = path.find(suffix);
  // The suffix has to end the path: "/L/X.framework" qualifies and "/L/X.framework/X" does not.
  return pos != std::string::npos && pos + suffix.size() == path.size();
}

// Tar archives and run-path editing
namespace {

// Extraction never writes outside the working directory.
const int ExtractFlags = ARCHIVE_EXTRACT_TIME |
  ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
  ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS;

// The library's text may quote a name from the archive.
std::string ErrorOf(struct archive* a)
{
  const char* e = archive_error_string(a);
  // The library gives null when it has no text for the error.
  return e ? plSystemTools::EscapeForDisplay(e) : "unknown error";
}

// A name from the archive as the terminal may show it.
std::string Shown(const char* name)
{
  return plSystemTools::EscapeForDisplay(name ? name : "",
                                         plSystemTools::DisplayName);
}

std::string OwnerText(const char* name, unsigned long id, const char* fmt)
{
  // A stored name is preferred; the numeric id stands in when it is absent or empty. fmt has to
  // take exactly one unsigned long.
  if (name && *name) {
    return Shown(name);
  }
  char buf[64];
  snprintf(buf, sizeof(buf), fmt, id);
  return buf;
}

// Prints the long listing line of an entry, without its newline.
void list_item_verbose(FILE* out, struct archive_entry* entry)
{
  // Entries beyond half a year from the first listing show their year.
  static time_t now = time(nullptr);
  fprintf(out, "%s %d ", archive_entry_strmode(entry),
          archive_entry_nlink(entry));

  std::string owner = OwnerText(archive_entry_uname(entry),
                                archive_entry_uid(entry), "%lu ");
  // The owner is padded to at least six columns; longer names push the rest of the line to the
  // right.
  int ownerWidth = owner.size() > 6 ? static_cast<int>(owner.size()) : 6;
  fprintf(out, "%-*s ", ownerWidth, owner.c_str());

  std::string group = OwnerText(archive_entry_gname(entry),
                                archive_entry_gid(entry), "%lu");
  fprintf(out, "%s", group.c_str());

  char size[64];
  mode_t type = archive_entry_filetype(entry);
  // Device entries have no size worth showing, so their major and minor numbers take its place.
  if (type == AE_IFCHR || type == AE_IFBLK) {
    snprintf(size, sizeof(size), "%lu,%lu",
             static_cast<unsigned long>(archive_entry_rdevmajor(entry)),
             static_cast<unsigned long>(archive_entry_rdevminor(entry)));
  } else {
    snprintf(size, sizeof(size), "%lu",
             static_cast<unsigned long>(archive_entry_size(entry)));
  }
  // Group and size share 13 columns with the size at the right: "users" and "1234" give a width of
  // 13 - 5 = 8 for the size. If the two do not fit, the width becomes the size's length plus one,
  // which keeps one blank between them.
  size_t columns = 13;
  if (group.size() + strlen(size) >= columns) {
    columns = group.size() + strlen(size) + 1;
  }
  fprintf(out, "%*s", static_cast<int>(columns - group.size()), size);

  time_t mtime = archive_entry_mtime(entry);
  const char* fmt = (mtime < now - 15768000 || mtime > now + 15768000)
    ? "%e %b  %Y"
    : "%e %b %H:%M";
  char date[100];
  struct tm local;
  // A time that cannot be converted is shown as an empty date.
  if (!localtime_r(&mtime, &local) ||
      strftime(date, sizeof(date), fmt, &local) == 0) {
    date[0] = 0;
  }
  fprintf(out, " %s ", date);

  fprintf(out, "%s", Shown(archive_entry_pathname(entry)).c_str());
  if (const char* hard = archive_entry_hardlink(entry)) {
    fprintf(out, " link to %s", Shown(hard).c_str());
  } else if (const char* sym = archive_entry_symlink(entry)) {
    fprintf(out, " -> %s", Shown(sym).c_str());
  }
}

// Copies the current entry's data to disk; false when a block could not
// be read or written.  A reader that broke down sets readerFailed.
bool copy_data(struct archive* ar, struct archive* aw, bool& readerFailed)
{
  for (;;) {
    const void* buff;
    size_t size;
    la_int64_t offset;
    int r = archive_read_data_block(ar, &buff, &size, &offset);
    // The end of the entry's data is the only way out with true.
    if (r == ARCHIVE_EOF) {
      return true;
    }
    if (r != ARCHIVE_OK) {
      plSystemTools::Error("Problem with archive_read_data_block(): ",
                           ErrorOf(ar).c_str());
      // Only a fatal status spoils the reader for the entries after this one; with another status
      // the caller can go on to the next header.
      readerFailed = r == ARCHIVE_FATAL;
      return false;
    }
    // The offset is passed along because blocks need not be adjacent: a sparse file has holes
    // between them.
    if (archive_write_data_block(aw, buff, size, offset) != ARCHIVE_OK) {
      plSystemTools::Error("archive_write_data_block()", ": ",
                           ErrorOf(aw).c_str());
      return false;
    }
  }
}

// A file whose content did not come out whole does not keep the entry's
// name.
void remove_incomplete(struct archive_entry* entry)
{
  const char* name = archive_entry_pathname(entry);
  // Directories, links and other kinds carry no content that could be cut short.
  if (archive_entry_filetype(entry) != AE_IFREG || !name) {
    return;
  }
  if (!plsys::SystemTools::RemoveFile(name)) {
    std::string err = plsys::SystemTools::GetLastSystemError();
    plSystemTools::Error("Cannot remove the incomplete file ",
                         Shown(name).c_str(), ": ", err.c_str());
  }
}

// Writes one entry to disk; false when it was refused or failed.  A
// reader that broke down sets readerFailed.
bool extract_entry(struct archive* a, struct archive* ext,
                   struct archive_entry* entry, bool& readerFailed)
{
  // Sources for a build need no device node, and one made as root would
  // open a device of this machine.
  __LA_MODE_T type = archive_entry_filetype(entry);
  if (type == AE_IFCHR || type == AE_IFBLK) {
    std::string m = "Plimo Warning: Skipping the device node " +
      Shown(archive_entry_pathname(entry)) +
      ": extraction makes no device nodes";
    plSystemTools::Message(m.c_str(), "Warning");
    // The entry's data is passed over so that the reader stands at the next header. The skipped
    // node counts as success.
    archive_read_data_skip(a);
    return true;
  }
  bool ok = true;
  if (archive_write_disk_set_options(ext, ExtractFlags) != ARCHIVE_OK) {
    plSystemTools::Error("Problem with archive_write_disk_set_options(): ",
                         ErrorOf(ext).c_str());
    ok = false;
  }
  int header = archive_write_header(ext, entry);
  if (header != ARCHIVE_OK) {
    plSystemTools::Error("Problem with archive_write_header(): ",
                         ErrorOf(ext).c_str());
  }
  // Data is copied only after a header without even a warning. A header that gave a warning did
  // create something, so it goes through the finish below and, if a regular file, is then removed
  // as incomplete.
  bool whole = header == ARCHIVE_OK && copy_data(a, ext, readerFailed);
  if (!whole) {
    plSystemTools::Error("Current file:",
                         Shown(archive_entry_pathname(entry)).c_str());
  }
  // A refused entry made nothing, and its name may belong to another file.
  if (header < ARCHIVE_WARN) {
    // libarchive's status codes fall as the outcome gets worse (OK 0, WARN -20, FAILED -25, FATAL
    // -30), so below WARN means that the entry was not created.
    archive_read_data_skip(a);
    return false;
  }
  // The finish step comes before a removal, so that the disk writer is done with the file when its
  // name goes.
  int finish = archive_write_finish_entry(ext);
  if (finish != ARCHIVE_OK) {
    plSystemTools::Error("Problem with archive_write_finish_entry(): ",
                         ErrorOf(ext).c_str());
  }
  if (!whole || finish < ARCHIVE_WARN) {
    remove_incomplete(entry);
  }
  // Warnings count as failure for the result, even where the file itself is kept.
  return ok && whole && finish == ARCHIVE_OK;
}

void report_entry(struct archive_entry* entry, bool verbose, bool extract)
{
  std::string name = Shown(archive_entry_pathname(entry));
  // Extraction prints "x name" when verbose and nothing otherwise; listing prints the long line
  // when verbose and the bare name otherwise. The newline is added below for the three cases that
  // print.
  if (verbose && extract) {
    plSystemTools::Stdout("x ");
    plSystemTools::Stdout(name.c_str());
  } else if (verbose) {
    // The long line is written through stdio while the other text goes through
    // plSystemTools::Stdout; flushing on both sides keeps the two in order.
    fflush(stdout);
    list_item_verbose(stdout, entry);
    fflush(stdout);
  } else if (!extract) {
    plSystemTools::Stdout(name.c_str());
  }
  if (verbose || !extract) {
    plSystemTools::Stdout("\n");
  }
}

// The archive file, opened once, as the reader takes it.  libarchive
// inflates gzip members without looking at their trailers, so a gzip
// stream is checked here: a file before anything is read from it, an input
// that cannot be read twice (a pipe) as the reader goes and after its end.
class TarInput
{
public:
  // The pointer is kept, not the text, so the name has to outlive the object.
  explicit TarInput(const char* name)
    : Name(name)
  {
  }
  ~TarInput()
  {
    if (this->Fd >= 0) {
      close(this->Fd);
    }
  }
  TarInput(TarInput const&) = delete;
  TarInput& operator=(TarInput const&) = delete;

  // Opens the file and checks a gzip stream in it; false with the error
  // reported.
  bool Open();
  // Hands the input to the reader; false with the error reported.
  bool Attach(struct archive* a);
  // Checks what the reader left unread of a stream checked on the way;
  // false with the error reported.
  bool Finish();

private:
  // libarchive calls this through a plain function pointer; input carries the TarInput given to
  // archive_read_open.
  static la_ssize_t Read(struct archive*, void* input, const void** buffer);
  // The next bytes of the file into Buffer, retried when interrupted.
  ssize_t ReadBlock();
  // Reads the rest through the check; false when it is damaged or cannot
  // be read.
  bool CheckRest();
  bool Damaged();

  const char* Name;
  int Fd = -1;
  // Set by Open for anything but a regular file. Attach and Finish both go by it, so Open has to
  // come first.
  bool CheckOnTheWay = false;
  // The reason of the first read that failed, for the message.
  std::string ReadError;
  plGzipCheck Gzip;
  // Shared by the check and the reader: a block handed to libarchive stays valid until the next
  // read overwrites it.
  char Buffer[10240];
};

bool TarInput::Open()
{
  struct stat st;
  this->Fd = plsys::SystemTools::OpenForReading(
    this->Name, plsys::SystemTools::ReadAnyFile, st);
  if (this->Fd < 0) {
    std::string why = "Failed to open '" + Shown(this->Name) +
      "': " + plsys::SystemTools::GetLastSystemError();
    plSystemTools::Error("Problem with archive_read_open_file(): ",
                         why.c_str());
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    // Reading ahead would use up the bytes the reader needs, so the check is left to Read and
    // Finish.
    this->CheckOnTheWay = true;
    return true;
  }
  // Nothing has been extracted at this point, so a damaged regular file fails before it leaves
  // anything on disk.
  if (!this->CheckRest()) {
    return this->Damaged();
  }
  // The check moved the file position, and the reader starts wherever the descriptor stands.
  if (lseek(this->Fd, 0, SEEK_SET) != 0) {
    std::string why = plsys::SystemTools::GetLastSystemError();
    plSystemTools::Error("Problem reading ", Shown(this->Name).c_str(), ": ",
                         why.c_str());
    return false;
  }
  return true;
}

bool TarInput::Attach(struct archive* a)
{
  // A file lets the reader seek, as the zip reader wants.
  int r = this->CheckOnTheWay
    ? archive_read_open(a, this, nullptr, &TarInput::Read, nullptr)
    : archive_read_open_fd(a, this->Fd, sizeof(this->Buffer));
  if (r != ARCHIVE_OK) {
    // The error kept by ReadBlock names the file and the system's reason, so it is preferred to
    // the library's text.
    plSystemTools::Error("Problem with archive_read_open_file(): ",
                         this->ReadError.empty() ? ErrorOf(a).c_str()
                                                 : this->ReadError.c_str());
    return false;
  }
  return true;
}

bool TarInput::Finish()
{
  if (!this->CheckOnTheWay) {
    return true;
  }
  // The reader can stop at the archive's end marker, before the compressed stream is over. The
  // rest is read here so that the last trailer is checked too.
  return this->CheckRest() || this->Damaged();
}

la_ssize_t TarInput::Read(struct archive*, void* input, const void** buffer)
{
  TarInput* self = static_cast<TarInput*>(input);
  *buffer = self->Buffer;
  ssize_t n = self->ReadBlock();
  if (n > 0) {
    // The verdict is not acted on here; the check remembers damage, and Finish reports it once the
    // reader is done.
    self->Gzip.Feed(self->Buffer, static_cast<std::size_t>(n));
  }
  // For libarchive 0 is the end of the input and a negative value an error, just what ReadBlock
  // returns.
  return n;
}

ssize_t TarInput::ReadBlock()
{
  ssize_t n;
  do {
    n = read(this->Fd, this->Buffer, sizeof(this->Buffer));
  } while (n < 0 && errno == EINTR);
  // Later failures do not replace the first reason.
  if (n < 0 && this->ReadError.empty()) {
    this->ReadError = "Error reading '" + Shown(this->Name) +
      "': " + plsys::SystemTools::GetLastSystemError();
  }
  return n;
}

bool TarInput::CheckRest()
{
  ssize_t n = 0;
  // Input that is not gzip settles the check within its first two bytes, so as a rule a plain
  // archive costs one block of reading here.
  while (!this->Gzip.Settled() && (n = this->ReadBlock()) > 0) {
    this->Gzip.Feed(this->Buffer, static_cast<std::size_t>(n));
  }
  // n keeps its starting 0 when the check was settled beforehand, and then Finish alone gives the
  // answer.
  return n >= 0 && this->Gzip.Finish();
}

bool TarInput::Damaged()
{
  // A read that failed leaves the check without a reason of its own, so the read error is looked
  // at first.
  if (!this->ReadError.empty()) {
    plSystemTools::Error("Problem with archive_read_open_file(): ",
                         this->ReadError.c_str());
  } else {
    plSystemTools::Error("Problem with the gzip stream of ",
                         Shown(this->Name).c_str(), ": ",
                         this->Gzip.GetErrorText().c_str());
  }
  return false;
}

bool extract_tar(const char* outFileName, bool verbose, bool extract)
{
  // Names come out as the archive holds them, whatever the locale.
  plsys::Utf8LocaleScope utf8;
  TarInput input(outFileName);
  if (!input.Open()) {
    return false;
  }
  struct archive* a = archive_read_new();
  struct archive* ext = archive_write_disk_new();
  archive_read_support_filter_all(a);
  archive_read_support_format_all(a);
  bool ok = input.Attach(a);
  for (bool more = ok; more;) {
    struct archive_entry* entry;
    int r = archive_read_next_header(a, &entry);
    // The end of the archive leaves ok as the entries made it.
    if (r == ARCHIVE_EOF) {
      break;
    }
    if (r != ARCHIVE_OK) {
      plSystemTools::Error("Problem with archive_read_next_header(): ",
                           ErrorOf(a).c_str());
    }
    // Reading again after a fatal status would never end.
    if (r == ARCHIVE_FATAL) {
      ok = false;
      break;
    }
    report_entry(entry, verbose, extract);
    bool readerFailed = false;
    if (extract && !extract_entry(a, ext, entry, readerFailed)) {
      // A failed entry makes the result false, but the entries after it are still extracted.
      ok = false;
    }
    // The reader's next call would repeat its complaint.
    if (readerFailed) {
      // ok is already false here, since readerFailed is set only along with a failed extraction.
      break;
    }
  }
  // The reader is released before input.Finish reads the rest from the same descriptor.
  archive_read_free(a);
  // Closing the disk writer applies the deferred directory times.
  archive_write_free(ext);
  // After an earlier failure, which has been reported already, the rest of the input is not
  // checked.
  return ok && input.Finish();
}

} // namespace

bool plSystemTools::CreateTar(const char* outFileName,
                              std::vector<std::string> const& files,
                              bool gzip, bool bzip2, bool verbose)
{
  // Full paths are made relative to this directory, so with "/a/b" the file "/a/b/c" is stored as
  // "c".
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory(true);
  // An archive cut short (a full disk) never takes the name.
  plArchiveFile file(outFileName);
  if (!file) {
    plSystemTools::Error(file.GetErrorText().c_str());
    return false;
  }
  plArchiveWrite::Compress compress = gzip ? plArchiveWrite::Gzip
    : bzip2                                 ? plArchiveWrite::Bzip2
                                            : plArchiveWrite::NoCompression;
  plArchiveWrite a(file.GetStream(), compress, plArchiveWrite::PaxTar);
  a.SetListEntries(verbose);
  // Taken by value, because a full path is rewritten before it is added.
  for (std::string path : files) {
    if (plsys::SystemTools::FileIsFullPath(path.c_str())) {
      path = plSystemTools::RelativePath(cwd.c_str(), path.c_str());
    }
    if (!a.Add(path, 0, nullptr)) {
      // Nothing is reported at this point; Commit receives the writer below, and its result
      // decides whether the archive counts as made.
      break;
    }
  }
  if (!file.Commit(a)) {
    plSystemTools::Error(file.GetErrorText().c_str());
    return false;
  }
  return true;
}

bool plSystemTools::ExtractTar(const char* outFileName,
                               std::vector<std::string> const&, bool verbose)
{
  return extract_tar(outFileName, verbose, true);
}

bool plSystemTools::ListTar(const char* outFileName,
                            std::vector<std::string> const&, bool verbose)
{
  return extract_tar(outFileName, verbose, false);
}

namespace {

// One pending in-place replacement of a run-path string.
struct plSystemToolsRPathInfo
{
  // FileOffset is where the string begins in the file, and SpaceAvailable is how many bytes from
  // there may be overwritten, the terminating zero included.
  unsigned long FileOffset;
  unsigned long SpaceAvailable;
  std::string EntryName;
  std::string NewText;
};

struct RPathEntry
{
  plELF::StringEntry String;
  const char* Name;
};

bool IsAsciiAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9');
}

// Offset of want as a whole ":"-separated element of have, or npos.
std::string::size_type plSystemToolsFindRPath(std::string const& have,
                                              std::string const& want)
{
  // A plain search settles the common miss before an expression is built.
  if (have.find(want) == std::string::npos) {
    return std::string::npos;
  }
  std::string regex = "(^|:)(";
  for (char c : want) {
    // Escaping makes characters such as "." match only themselves, so "lib1.2" does not match
    // "lib1x2".
    if (!IsAsciiAlnum(c)) {
      regex += '\\';
    }
    regex += c;
  }
  regex += ")(:|$)";
  plsys::RegularExpression finder(regex.c_str());
  if (finder.find(have)) {
    // Group 2 is the path without the colons around it. In "/a/lib:/b" the path "/b" is found at
    // 7, while "/a" is not found, as it is only part of an element.
    return static_cast<std::string::size_type>(finder.match_start(2));
  }
  return std::string::npos;
}

// The RPATH entry, then the RUNPATH entry, of those the file has.
std::vector<RPathEntry> CollectRPaths(plELF& elf)
{
  // The strings are copied out of the ELF reader, so the entries can still be used after it has
  // been destroyed.
  std::vector<RPathEntry> entries;
  if (plELF::StringEntry const* se = elf.GetRPath()) {
    entries.push_back(RPathEntry{ *se, "RPATH" });
  }
  if (plELF::StringEntry const* se = elf.GetRunPath()) {
    entries.push_back(RPathEntry{ *se, "RUNPATH" });
  }
  return entries;
}

void SetMessage(std::string* emsg, std::string const& text)
{
  if (emsg) {
    *emsg = text;
  }
}

// Records the replacement for one entry; false with a reason when the
// entry cannot take it.
bool PlanChange(RPathEntry const& e, std::string const& oldRPath,
                std::string const& newRPath,
                std::vector<plSystemToolsRPathInfo>& planned,
                std::string* emsg)
{
  std::string const& text = e.String.Text;
  std::string::size_type pos = plSystemToolsFindRPath(text, oldRPath);
  if (pos == std::string::npos) {
    // When the new path is already there the entry needs no change, so repeating the same edit
    // succeeds.
    if (plSystemToolsFindRPath(text, newRPath) != std::string::npos) {
      return true;
    }
    SetMessage(emsg,
               std::string("The current ") + e.Name + " is:\n  " + text +
                 "\nwhich does not contain:\n  " + oldRPath +
                 "\nas was expected.");
    return false;
  }
  plSystemToolsRPathInfo info;
  info.FileOffset = e.String.FileOffset;
  info.SpaceAvailable = e.String.SpaceAvailable;
  info.EntryName = e.Name;
  // Only the matching part is exchanged: "/old:/x" with "/old" replaced by "/n" becomes "/n:/x".
  info.NewText = text.substr(0, pos) + newRPath +
    text.substr(pos + oldRPath.size());
  // The extra byte is for the terminating zero: a space of 8 bytes holds a path of at most 7
  // characters.
  if (info.SpaceAvailable < info.NewText.size() + 1) {
    SetMessage(emsg,
               "The replacement path is too long for the " + info.EntryName +
                 " entry.");
    return false;
  }
  planned.push_back(info);
  return true;
}

bool WriteChanges(std::string const& file,
                  std::vector<plSystemToolsRPathInfo> const& planned,
                  std::string* emsg)
{
  // Opening for both reading and writing keeps the existing content; opening for output alone
  // would truncate the file.
  plsys::fstream f(file.c_str(),
                 std::ios::in | std::ios::out | std::ios::binary);
  if (!f) {
    SetMessage(emsg, "Error opening file for update.");
    return false;
  }
  for (plSystemToolsRPathInfo const& info : planned) {
    if (!f.seekp(static_cast<std::streamoff>(info.FileOffset))) {
      SetMessage(emsg, "Error seeking to " + info.EntryName + " position.");
      return false;
    }
    f << info.NewText;
    // Zeros cover what is left of the old string, so the file keeps its size and every other
    // offset stays valid. A 5-character text in 8 bytes is followed by three zeros.
    for (unsigned long i = info.NewText.size(); i < info.SpaceAvailable;
         ++i) {
      f.put('\0');
    }
    if (!f) {
      SetMessage(emsg,
                 "Error writing the new " + info.EntryName +
                   " string to the file.");
      return false;
    }
  }
  return true;
}

// File offset of the first DT_NULL entry, up to which the table is shifted;
// 0 with a reason when there is none behind the run-path entries.
unsigned long ShiftEnd(plELF& elf, std::vector<RPathEntry> const& entries,
                       std::string* emsg)
{
  unsigned int n = elf.GetDynamicEntryCount();
  if (n == 0) {
    SetMessage(emsg, "DYNAMIC section contains a DT_NULL before the end.");
    return 0;
  }
  // Entries count from 0, so index n is the one right behind the n counted entries.
  unsigned long end = elf.GetDynamicEntryPosition(static_cast<int>(n));
  for (RPathEntry const& e : entries) {
    if (e.String.EntryIndex < 0 ||
        static_cast<unsigned int>(e.String.EntryIndex) >= n) {
      // 0 serves as the mark of failure, which RemoveRPath tests for.
      end = 0;
    }
  }
  if (end == 0) {
    SetMessage(emsg,
               "DYNAMIC section has no DT_NULL entry after its RPATH or "
               "RUNPATH entry.");
  }
  return end;
}

// The bytes of the dynamic table from the first removed entry up to the
// first DT_NULL, with the removed entries squeezed out and zeros behind.
bool BuildShiftedTable(plELF& elf, std::vector<RPathEntry> const& entries,
                       unsigned long end, std::vector<char>& table,
                       std::string* emsg)
{
  // The entries have to be in ascending order of index, or the unsigned differences below would
  // wrap around.
  unsigned long start0 =
    elf.GetDynamicEntryPosition(entries[0].String.EntryIndex);
  // Starting from zeros leaves the freed places at the end as null entries. If entries 2 and 4 go
  // and the DT_NULL is at 7, the table has five places: 3, 5 and 6 move up and two zero entries
  // follow.
  table.assign(end - start0, 0);
  unsigned long filled = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    unsigned long next =
      elf.GetDynamicEntryPosition(entries[k].String.EntryIndex + 1);
    unsigned long stop = k + 1 < entries.size()
      ? elf.GetDynamicEntryPosition(entries[k + 1].String.EntryIndex)
      : end;
    unsigned long count = stop - next;
    // Nothing lies between two adjacent removed entries, or behind one that stood last, and there
    // is then nothing to read.
    if (count > 0 && !elf.ReadBytes(next, count, &table[filled])) {
      SetMessage(emsg, "Failed to read DYNAMIC section header.");
      return false;
    }
    filled += count;
  }
  return true;
}

bool WriteRemoval(std::string const& file, unsigned long start0,
                  std::vector<char> const& table,
                  std::vector<RPathEntry> const& entries, std::string* emsg)
{
  plsys::fstream f(file.c_str(),
                 std::ios::in | std::ios::out | std::ios::binary);
  if (!f) {
    SetMessage(emsg, "Error opening file for update.");
    return false;
  }
  if (!f.seekp(static_cast<std::streamoff>(start0))) {
    SetMessage(emsg, "Error seeking to DYNAMIC table header for RPATH.");
    return false;
  }
  if (!f.write(table.data(), static_cast<std::streamsize>(table.size()))) {
    SetMessage(emsg, "Error replacing DYNAMIC table header.");
    return false;
  }
  // The strings are blanked as well, so the old path does not stay readable in the file. A string
  // that both entries share is simply cleared twice.
  for (RPathEntry const& e : entries) {
    if (!f.seekp(static_cast<std::streamoff>(e.String.FileOffset))) {
      SetMessage(emsg, "Error seeking to RPATH position.");
      return false;
    }
    for (unsigned long i = 0; i < e.String.SpaceAvailable; ++i) {
      f.put('\0');
    }
    if (!f) {
      SetMessage(emsg, "Error writing the empty rpath string to the file.");
      return false;
    }
  }
  return true;
}

} // namespace

bool plSystemTools::ChangeRPath(std::string const& file,
                                std::string const& oldRPath,
                                std::string const& newRPath,
                                std::string* emsg, bool* changed)
{
  if (changed) {
    *changed = false;
  }
  std::vector<plSystemToolsRPathInfo> planned;
  {
    // The reader lives only in this block and is gone before the file is opened for writing.
    plELF elf(file);
    std::vector<RPathEntry> entries = CollectRPaths(elf);
    if (entries.empty()) {
      // A file without a run path already meets a request for an empty one.
      if (newRPath.empty()) {
        return true;
      }
      SetMessage(emsg,
                 "No valid ELF RPATH or RUNPATH entry exists in the file; " +
                   elf.GetErrorText());
      return false;
    }
    for (RPathEntry const& e : entries) {
      // RPATH and RUNPATH may share one string.
      if (!planned.empty() && planned[0].FileOffset == e.String.FileOffset) {
        continue;
      }
      // Each entry is checked before a byte is written, so an entry that cannot take its new text
      // leaves the file as it was.
      if (!PlanChange(e, oldRPath, newRPath, planned, emsg)) {
        return false;
      }
    }
  }
  // Each entry already holds the new path: a success with changed still false.
  if (planned.empty()) {
    return true;
  }
  if (!WriteChanges(file, planned, emsg)) {
    return false;
  }
  if (changed) {
    *changed = true;
  }
  return true;
}

bool plSystemTools::RemoveRPath(std::string const& file, std::string* emsg,
                                bool* removed)
{
  if (removed) {
    *removed = false;
  }
  // Declared outside the block below because the write needs them after the ELF reader is gone.
  std::vector<RPathEntry> entries;
  std::vector<char> table;
  unsigned long start0 = 0;
  {
    plELF elf(file);
    entries = CollectRPaths(elf);
    // No run path means no work: true, with removed left false.
    if (entries.empty()) {
      return true;
    }
    // CollectRPaths lists RPATH first wherever it stands in the table, while the shifting needs
    // table order.
    if (entries.size() == 2 &&
        entries[1].String.EntryIndex < entries[0].String.EntryIndex) {
      std::swap(entries[0], entries[1]);
    }
    unsigned long end = ShiftEnd(elf, entries, emsg);
    if (end == 0) {
      return false;
    }
    // Taken after the swap, so this is the position of the earlier entry, where the rewritten
    // table begins.
    start0 = elf.GetDynamicEntryPosition(entries[0].String.EntryIndex);
    if (!BuildShiftedTable(elf, entries, end, table, emsg)) {
      return false;
    }
  }
  if (!WriteRemoval(file, start0, table, entries, emsg)) {
    return false;
  }
  if (removed) {
    *removed = true;
  }
  return true;
}

bool plSystemTools::CheckRPath(std::string const& file,
                               std::string const& newRPath)
{
  plELF elf(file);
  plELF::StringEntry const* se = elf.GetRPath();
  // RUNPATH is consulted only when there is no RPATH entry; with both present, RPATH alone is
  // compared.
  if (!se) {
    se = elf.GetRunPath();
  }
  if (newRPath.empty()) {
    // An empty path asks for a file that has no run path at all.
    return !se;
  }
  return se && plSystemToolsFindRPath(se->Text, newRPath) != std::string::npos;
}

bool plSystemTools::GuessLibrarySOName(std::string const& fullPath,
                                       std::string& soname)
{
  {
    plELF elf(fullPath);
    // For a valid ELF file its own entry is the whole answer, and the symbolic link is not
    // consulted even when there is no name inside.
    if (elf.Valid()) {
      return elf.GetSOName(soname);
    }
  }
  if (!plsys::SystemTools::FileIsSymlink(fullPath.c_str()) ||
      !plsys::SystemTools::ReadSymlink(fullPath.c_str(), soname)) {
    return false;
  }
  // The link has to name a file beside it, without any directory part. soname has already been set
  // by now, so its content counts only when the result is true.
  if (!plsys::SystemTools::GetFilenamePath(soname).empty()) {
    return false;
  }
  std::string name = plsys::SystemTools::GetFilenameName(fullPath);
  // The target has to be the link's name with something added: "libx.so" pointing to "libx.so.1"
  // gives "libx.so.1", while a link to "liby.so.1" is refused.
  return name.size() < soname.size() &&
    soname.compare(0, name.size(), name) == 0;
}
