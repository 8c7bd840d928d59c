/*
 * Wraps POSIX calls for environment, strings, paths, files, program search, time and command
 * lines. Path work passes through a few stages: the splitting functions break a path into a root
 * element and names, the collapse functions resolve "." and ".." against a base, JoinPath puts the
 * pieces together, and CheckTranslationPath swaps physical prefixes for the names the user knows.
 * The translation map behind that last stage is shared state, built when the first
 * SystemToolsManager is constructed and freed when the last one goes. File writers take a
 * temporary name, fill the file, then commit it by rename or discard it, and the helpers on that
 * way keep errno for the caller.
 */
#include "SystemTools.h"

#include "Directory.h"
#include "FileContents.h"
#include "FileStream.h"
#include "RegularExpression.h"
#include "TemporaryName.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <istream>
#include <map>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>
#include <utime.h>

namespace plsys {

// Keyed by physical prefix in byte order; both sides end in "/".
class SystemToolsTranslationMap : public std::map<std::string, std::string>
{
};

// Null before ClassInitialize and again after ClassFinalize. The functions that read or fill it
// test for null first, so paths can still be collapsed outside that span, only without
// translation.
SystemToolsTranslationMap* SystemTools::TranslationMap;

// Zero before any dynamic initialisation, so guards in any unit may run first.
static unsigned int SystemToolsManagerCount;

SystemToolsManager::SystemToolsManager()
{
  // Managers are counted because each unit may hold its own guard: the first one constructed
  // builds the map and later ones only raise the count. The count is a plain integer, so guards
  // are not meant to come and go from several threads at once.
  if (++SystemToolsManagerCount == 1) {
    SystemTools::ClassInitialize();
  }
}

SystemToolsManager::~SystemToolsManager()
{
  // Mirrors the constructor: with three guards alive, the first two destructions only lower the
  // count and the third frees the map.
  if (--SystemToolsManagerCount == 0) {
    SystemTools::ClassFinalize();
  }
}

// Owns every text handed to putenv; the environment points into them.
class ostraDeletingCharVector : public std::vector<char*>
{
public:
  ~ostraDeletingCharVector()
  {
    for (char* text : *this) {
      delete[] text;
    }
  }
};

namespace {

// Only a first guess; WorkingDirectory doubles the buffer until the path fits.
const size_t WorkingDirectorySize = 2048;
// The starting size for reading links and the figure GetMaximumFilePathLength reports. ReadSymlink
// grows past it, so it does not limit link targets.
const size_t MaximumFilePathLength = 1024;

// The working directory, however long; empty when the process has none
// (it was removed, or a parent cannot be read).
std::string WorkingDirectory()
{
  std::vector<char> buf(WorkingDirectorySize);
  while (!getcwd(buf.data(), buf.size())) {
    // ERANGE means the buffer was too small and is worth another try. Another error would come
    // back however large the buffer, so retrying on it would never end.
    if (errno != ERANGE) {
      return std::string();
    }
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

bool IsSlash(char c)
{
  return c == '/' || c == '\\';
}

bool IsSpace(char c)
{
  // The is... functions are undefined for negative values, and a plain char above 0x7F can be
  // negative. The cast keeps bytes of accented letters in range; the same cast stands before the
  // other character calls here.
  return isspace(static_cast<unsigned char>(c)) != 0;
}

// Home directory of a user from the user database; empty when unknown.
std::string UserHome(const std::string& user)
{
  // getpwnam answers from storage that a later call may overwrite, so the directory is copied into
  // a string before returning.
  struct passwd* pw = getpwnam(user.c_str());
  return (pw && pw->pw_dir) ? pw->pw_dir : "";
}

std::string ResolvedOrSame(const std::string& path)
{
  char buf[PATH_MAX];
  // realpath fails when a part of the path does not exist or cannot be searched. The input then
  // comes back unchanged, so callers can compare the result without a separate error check.
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

} // namespace

// ------------------------------------------------------------------------
// Environment

const char* SystemTools::GetEnv(const char* key)
{
  return getenv(key);
}

// An unset variable leaves value as it was, so a default placed there by the caller survives. A
// variable set to nothing counts as set: the result is true and value becomes empty.
bool SystemTools::GetEnv(const char* key, std::string& value)
{
  const char* v = getenv(key);
  if (!v) {
    return false;
  }
  value = v;
  return true;
}

bool SystemTools::PutEnv(const char* env)
{
  // putenv stores the pointer it is given rather than a copy, so the text must outlive the call.
  // Each copy stays here until the program ends, even after a later PutEnv replaces the same
  // variable.
  static ostraDeletingCharVector kept;
  size_t len = strlen(env);
  char* copy = new char[len + 1];
  memcpy(copy, env, len + 1);
  int ret = putenv(copy);
  kept.push_back(copy);
  return ret == 0;
}

// Appends to path without clearing it, so several variables can be gathered into one list, as
// SearchDirectories does. A null env means PATH; an unset variable adds nothing.
void SystemTools::GetPath(std::vector<std::string>& path, const char* env)
{
  const char* value = getenv(env ? env : "PATH");
  if (!value) {
    return;
  }
  std::string text = value;
  // With a closing colon the loop needs no special case for the last entry: "/bin:/opt" becomes
  // "/bin:/opt:" and yields two entries. An empty value becomes ":" and yields one empty entry.
  if (text.empty() || text.back() != ':') {
    text += ':';
  }
  std::string::size_type start = 0;
  std::string::size_type colon;
  while ((colon = text.find(':', start)) != std::string::npos) {
    path.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  // The loop covers the whole vector, so entries the caller had put there before are converted
  // too.
  for (std::string& dir : path) {
    SystemTools::ConvertToUnixSlashes(dir);
  }
}

// ------------------------------------------------------------------------
// Strings

void SystemTools::ReplaceString(std::string& source, const char* replace,
                                const char* with)
{
  // An empty search text would match at each position without moving on, and the loop below would
  // not end.
  if (!*replace || source.find(replace) == std::string::npos) {
    return;
  }
  size_t replaceLen = strlen(replace);
  // Searching an untouched copy means inserted text is never searched again, so replacing "a" with
  // "aa" ends. It also makes this a single pass: replacing "//" with "/" turns "a///b" into
  // "a//b".
  std::string original = source;
  source.clear();
  std::string::size_type start = 0;
  std::string::size_type hit;
  while ((hit = original.find(replace, start)) != std::string::npos) {
    source.append(original, start, hit - start);
    source += with;
    start = hit + replaceLen;
  }
  source.append(original, start, std::string::npos);
}

std::string SystemTools::Capitalized(const std::string& s)
{
  std::string n = s;
  for (size_t i = 0; i < n.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(n[i]);
    n[i] = static_cast<char>(i == 0 ? toupper(c) : tolower(c));
  }
  return n;
}

namespace {

// Applies f to every letter that starts a word.
template <typename F>
std::string MapWordStarts(const std::string& s, F f)
{
  std::string n = s;
  for (size_t i = 0; i < n.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(n[i]);
    // Only white space or the start of the text opens a word. In "foo-bar 3d" just the f is passed
    // to f(): b follows a hyphen and d follows a digit.
    if (isalpha(c) && (i == 0 || IsSpace(n[i - 1]))) {
      n[i] = static_cast<char>(f(c));
    }
  }
  return n;
}

} // namespace

std::string SystemTools::CapitalizedWords(const std::string& s)
{
  return MapWordStarts(s, [](int c) { return toupper(c); });
}

std::string SystemTools::UnCapitalizedWords(const std::string& s)
{
  return MapWordStarts(s, [](int c) { return tolower(c); });
}

std::string SystemTools::AddSpaceBetweenCapitalizedWords(const std::string& s)
{
  std::string n;
  for (size_t i = 0; i < s.size(); ++i) {
    // A space goes in only where a capital follows something that is neither a space nor a
    // capital, so runs of capitals stay together: "FooBarXMLFile" becomes "Foo Bar XMLFile".
    if (i > 0 && isupper(static_cast<unsigned char>(s[i])) &&
        !IsSpace(s[i - 1]) && !isupper(static_cast<unsigned char>(s[i - 1]))) {
      n += ' ';
    }
    n += s[i];
  }
  return n;
}

// The result is a new array that the caller frees with delete[]. A null argument counts as absent,
// and two nulls give null.
char* SystemTools::AppendStrings(const char* a, const char* b)
{
  if (!a) {
    return SystemTools::DuplicateString(b);
  }
  if (!b) {
    return SystemTools::DuplicateString(a);
  }
  size_t lenA = strlen(a);
  size_t lenB = strlen(b);
  char* n = new char[lenA + lenB + 1];
  memcpy(n, a, lenA);
  // The extra byte copies b's terminator, which also ends the joined text.
  memcpy(n + lenA, b, lenB + 1);
  return n;
}

char* SystemTools::AppendStrings(const char* a, const char* b, const char* c)
{
  // A missing part drops out and the other two go to the two-argument form, which deals with
  // further nulls in the same way.
  if (!a) {
    return SystemTools::AppendStrings(b, c);
  }
  if (!b) {
    return SystemTools::AppendStrings(a, c);
  }
  if (!c) {
    return SystemTools::AppendStrings(a, b);
  }
  std::string joined = std::string(a) + b + c;
  return SystemTools::DuplicateString(joined.c_str());
}

std::string SystemTools::LowerCase(const std::string& s)
{
  std::string n = s;
  for (char& c : n) {
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  }
  return n;
}

std::string SystemTools::UpperCase(const std::string& s)
{
  std::string n = s;
  for (char& c : n) {
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  }
  return n;
}

size_t SystemTools::CountChar(const char* str, char c)
{
  size_t count = 0;
  for (; str && *str; ++str) {
    if (*str == c) {
      ++count;
    }
  }
  return count;
}

namespace {

// New array holding the characters of str that pass keep().
template <typename F>
char* FilterChars(const char* str, F keep)
{
  if (!str) {
    return nullptr;
  }
  // Sized for the case where nothing is filtered out, so the copy loop needs no bounds check. The
  // caller frees it with delete[].
  char* n = new char[strlen(str) + 1];
  char* out = n;
  for (; *str; ++str) {
    if (keep(*str)) {
      *out++ = *str;
    }
  }
  *out = '\0';
  return n;
}

} // namespace

char* SystemTools::RemoveChars(const char* str, const char* toremove)
{
  // strchr would also find the terminator of toremove, but FilterChars stops before the end of str
  // and never passes a zero character to the test.
  return FilterChars(str, [toremove](char c) {
    return strchr(toremove, c) == nullptr;
  });
}

char* SystemTools::RemoveCharsButUpperHex(const char* str)
{
  return FilterChars(str, [](char c) {
    // Lower-case hex digits are dropped, not converted: "0x1aF" becomes "01F".
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  });
}

// Changes str in place and returns the same pointer, so no new array has to be freed. A null str
// comes back as null.
char* SystemTools::ReplaceChars(char* str, const char* toreplace,
                                char replacement)
{
  for (char* p = str; p && *p; ++p) {
    if (strchr(toreplace, *p)) {
      *p = replacement;
    }
  }
  return str;
}

bool SystemTools::StringStartsWith(const char* str, const char* prefix)
{
  if (!str || !prefix) {
    return false;
  }
  size_t len = strlen(prefix);
  return strlen(str) >= len && strncmp(str, prefix, len) == 0;
}

bool SystemTools::StringEndsWith(const char* str, const char* suffix)
{
  if (!str || !suffix) {
    return false;
  }
  size_t len = strlen(str);
  size_t suffixLen = strlen(suffix);
  return len >= suffixLen && strcmp(str + len - suffixLen, suffix) == 0;
}

// value is written only on IntegerOK. With a range of 0 to 255, "300" gives IntegerTooLarge, "-1"
// IntegerTooSmall, and "", "+" and "12x" IntegerNotANumber. The digits are read to the end even
// once the number is too long, so a stray letter after them still makes it not a number.
SystemTools::IntegerRead SystemTools::StringToInteger(const std::string& text,
                                                     long long min,
                                                     long long max,
                                                     long long& value)
{
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) {
    return IntegerNotANumber;
  }
  // The magnitude of LLONG_MIN; longer numbers stop growing one past it, so
  // they still read as out of range in their own direction.
  unsigned long long const lowest = 1ull + LLONG_MAX;
  unsigned long long const beyond = lowest + 1;
  unsigned long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return IntegerNotANumber;
    }
    unsigned digit = unsigned(text[i] - '0');
    // The test is made before multiplying, so the product cannot wrap round. Once magnitude has
    // reached beyond, it is larger than the quotient for each digit and stays there.
    magnitude = magnitude > (beyond - digit) / 10 ? beyond
                                                   : magnitude * 10 + digit;
  }
  // The negative side reaches one further than the positive: a magnitude equal to lowest is valid
  // after "-" and too large without it.
  if (negative ? magnitude > lowest : magnitude >= lowest) {
    return negative ? IntegerTooSmall : IntegerTooLarge;
  }
  // The magnitude of LLONG_MIN has no positive long long to negate, so that one value is named
  // directly.
  long long number = !negative ? (long long)magnitude
    : magnitude == lowest      ? LLONG_MIN
                               : -(long long)magnitude;
  if (number < min) {
    return IntegerTooSmall;
  }
  if (number > max) {
    return IntegerTooLarge;
  }
  value = number;
  return IntegerOK;
}

const char* SystemTools::FindLastString(const char* str, const char* pattern)
{
  if (!str || !pattern) {
    return nullptr;
  }
  size_t len = strlen(str);
  size_t patternLen = strlen(pattern);
  if (patternLen > len) {
    return nullptr;
  }
  // Tries start positions from the right, beginning at the last place where the pattern still
  // fits. An empty pattern matches at once and gives a pointer to the terminator.
  for (const char* p = str + len - patternLen; p >= str; --p) {
    if (strncmp(p, pattern, patternLen) == 0) {
      return p;
    }
    // Leaves before --p could form a pointer in front of the array, which the language does not
    // allow even for a comparison.
    if (p == str) {
      break;
    }
  }
  return nullptr;
}

// Copies into a new array the caller frees with delete[]; null gives null.
char* SystemTools::DuplicateString(const char* str)
{
  if (!str) {
    return nullptr;
  }
  size_t len = strlen(str);
  char* n = new char[len + 1];
  memcpy(n, str, len + 1);
  return n;
}

// Keeps both ends and marks the cut with up to three dots. For "abcdefghij" and 6, middle is 3,
// the halves give "abchij", and dots at 3, 2 and 4 make "ab...j". The result has exactly max_len
// characters; a max_len of 0 means no limit.
std::string SystemTools::CropString(const std::string& s, size_t max_len)
{
  if (s.empty() || max_len == 0 || s.size() <= max_len) {
    return s;
  }
  size_t middle = max_len / 2;
  std::string n = s.substr(0, middle) + s.substr(s.size() - (max_len - middle));
  // The dots overwrite kept characters, so short results get fewer: none for 1 or 2, one for 3,
  // two for 4.
  if (max_len > 2) {
    n[middle] = '.';
    if (max_len > 3) {
      n[middle - 1] = '.';
      if (max_len > 4) {
        n[middle + 1] = '.';
      }
    }
  }
  return n;
}

std::vector<plsys::String> SystemTools::SplitString(const char* s,
                                                    char separator,
                                                    bool isPath)
{
  std::vector<plsys::String> pieces;
  std::string path = s;
  if (path.empty()) {
    return pieces;
  }
  // The leading slash becomes a piece of its own, so full paths share at least that first piece:
  // "/usr/lib" gives "/", "usr" and "lib". Without isPath the same text gives "/usr" and "lib".
  if (isPath && path[0] == '/') {
    path.erase(path.begin());
    pieces.push_back("/");
  }
  // The character at start is never a separator, so "a//b" gives a and /b.
  std::string::size_type start = 0;
  std::string::size_type hit;
  while ((hit = path.find(separator, start + 1)) != std::string::npos) {
    pieces.push_back(path.substr(start, hit - start));
    start = hit + 1;
  }
  pieces.push_back(path.substr(start));
  return pieces;
}

namespace {

bool IsDoubleConversion(char c)
{
  return strchr("eEfFgGaA", c) != nullptr;
}

} // namespace

// Starts from the length of the format, then adds the length of each %s text and 64 for each other
// conversion. "%s=%d" with "abc" gives 5 + 3 + 64 = 72.
int SystemTools::EstimateFormatLength(const char* format, va_list ap)
{
  if (!format) {
    return 0;
  }
  size_t length = strlen(format);
  va_list args;
  // Reading arguments uses up a va_list. The copy leaves the caller's list at its start for the
  // real formatting call.
  va_copy(args, ap);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      continue;
    }
    // "%%" takes no argument; reading one for it would shift all the arguments after it.
    if (p[1] == '%') {
      ++p;
      continue;
    }
    // Skips flags, width, precision and the "%" itself up to the first letter. A format that ends
    // before a letter leaves the loop without reading an argument.
    while (*p && !isalpha(static_cast<unsigned char>(*p))) {
      ++p;
    }
    if (!*p) {
      break;
    }
    if (*p == 's') {
      const char* text = va_arg(args, const char*);
      length += text ? strlen(text) : 0;
    } else if (IsDoubleConversion(*p)) {
      static_cast<void>(va_arg(args, double));
      length += 64;
    } else {
      static_cast<void>(va_arg(args, long));
      length += 64;
    }
  }
  va_end(args);
  return static_cast<int>(length);
}

std::string SystemTools::EscapeChars(const char* str,
                                     const char* chars_to_escape,
                                     char escape_char)
{
  std::string n;
  if (!str) {
    return n;
  }
  // With nothing to escape, the text is returned as it is. The escape character itself is escaped
  // only when chars_to_escape contains it.
  if (!chars_to_escape || !*chars_to_escape) {
    return str;
  }
  for (; *str; ++str) {
    if (strchr(chars_to_escape, *str)) {
      n += escape_char;
    }
    n += *str;
  }
  return n;
}

int SystemTools::Strucmp(const char* s1, const char* s2)
{
  auto lower = [](const char* p) {
    return tolower(static_cast<unsigned char>(*p));
  };
  // Testing s1 for its end is enough: if s2 ends first, its zero differs from the character in s1
  // and stops the loop. The result is negative, zero or positive like strcmp, ignoring case.
  while (*s1 && lower(s1) == lower(s2)) {
    ++s1;
    ++s2;
  }
  return lower(s1) - lower(s2);
}

// ------------------------------------------------------------------------
// Path conversions

namespace {

// Needs a path that starts with "~", which the caller has checked.
void ExpandHome(std::string& path)
{
  const char* home = getenv("HOME");
  // "~" and "~/x" take HOME. Other forms, such as "~user/x", take the name up to the first slash
  // and ask the user database; an unknown user leaves the path unchanged.
  if (home && (path.size() == 1 || path[1] == '/')) {
    path.replace(0, 1, home);
    return;
  }
  std::string::size_type slash = path.find('/');
  std::string user = path.substr(1, slash == std::string::npos
                                      ? std::string::npos
                                      : slash - 1);
  struct passwd* pw = getpwnam(user.c_str());
  if (pw && pw->pw_dir) {
    path.replace(0, slash == std::string::npos ? path.size() : slash,
                 pw->pw_dir);
  }
}

} // namespace

void SystemTools::ConvertToUnixSlashes(std::string& path)
{
  // Only doubles present before the backslashes turn count.
  bool hasDoubleSlash = path.find("//", 1) != std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    // A backslash in front of a space is taken as an escaped space and stays; the others become
    // slashes.
    if (path[i] == '\\' && (i + 1 >= path.size() || path[i + 1] != ' ')) {
      path[i] = '/';
    }
  }
  // The search above began at position 1, so a path whose only double slash is the leading one,
  // such as "//host/x", keeps it. When there is another one further on, the replacement covers the
  // leading pair as well.
  if (hasDoubleSlash) {
    SystemTools::ReplaceString(path, "//", "/");
  }
  if (path.empty()) {
    return;
  }
  if (path[0] == '~') {
    ExpandHome(path);
  }
  size_t size = path.size();
  // One trailing slash goes, except in "/" and in a drive root such as "c:/", where it is part of
  // the root.
  if (size > 1 && path[size - 1] == '/' && !(size == 3 && path[1] == ':')) {
    path.erase(size - 1);
  }
}

std::string SystemTools::ConvertToUnixOutputPath(const char* path)
{
  std::string ret = path;
  std::string::size_type pos = 1;
  // pos stays put after each erase, so a run of slashes shrinks to one: "a///b" becomes "a//b" and
  // then "a/b". Starting at 1 keeps a leading "//".
  while ((pos = ret.find("//", pos)) != std::string::npos) {
    ret.erase(pos, 1);
  }
  if (ret.find(' ') == std::string::npos) {
    return ret;
  }
  std::string escaped;
  for (size_t i = 0; i < ret.size(); ++i) {
    // A space that already follows a backslash is left alone, so an escaped path is not escaped
    // twice.
    if (ret[i] == ' ' && (i == 0 || ret[i - 1] != '\\')) {
      escaped += '\\';
    }
    escaped += ret[i];
  }
  return escaped;
}

std::string SystemTools::ConvertToOutputPath(const char* path)
{
  return SystemTools::ConvertToUnixOutputPath(path);
}

std::string SystemTools::ConvertToWindowsOutputPath(const char* path)
{
  std::string ret = path;
  for (char& c : ret) {
    if (c == '/') {
      c = '\\';
    }
  }
  if (ret.size() < 2) {
    return ret;
  }
  std::string::size_type pos = 1;
  // Behind an opening quote the network pair stands one character later, so the search must start
  // one later to spare it.
  if (ret[0] == '"') {
    pos = 2;
    if (ret.size() < 3) {
      return ret;
    }
  }
  // A leading pair before pos is a network path and stays.
  while ((pos = ret.find("\\\\", pos)) != std::string::npos) {
    ret.erase(pos, 1);
  }
  // Quotes go on last, after the doubles are gone, and a text that already starts with a quote
  // gets no second pair.
  if (ret.find(' ') != std::string::npos && ret[0] != '"') {
    ret = '"' + ret + '"';
  }
  return ret;
}

// ------------------------------------------------------------------------
// Paths

const char* SystemTools::SplitPathRootComponent(const char* p,
                                                std::string* root)
{
  // Returns the position after the root and stores the root in normal form: "//host" gives "//",
  // "/x" gives "/", "c:\x" gives "c:/", "c:x" gives "c:", and "~user/x" gives "~user/". A relative
  // path has an empty root and the result is p itself. root may be null.
  const char* c = p;
  std::string r;
  if (IsSlash(c[0]) && c[1] == c[0]) {
    r = "//";
    c += 2;
  } else if (IsSlash(c[0])) {
    r = "/";
    c += 1;
  } else if (c[0] && c[1] == ':' && IsSlash(c[2])) {
    r = std::string(1, c[0]) + ":/";
    c += 3;
  } else if (c[0] && c[1] == ':') {
    r = std::string(1, c[0]) + ":";
    c += 2;
  } else if (c[0] == '~') {
    const char* end = c;
    while (*end && *end != '/') {
      ++end;
    }
    r.assign(c, end);
    // The slash is added even when the path is just "~user", so a home root has one form and
    // SplitPath can remove the last character without looking.
    r += '/';
    c = *end ? end + 1 : end;
  }
  if (root) {
    *root = r;
  }
  return c;
}

namespace {

// Home directory for a "~" or "~user" root, without a trailing slash.
std::string HomeForRoot(const std::string& root)
{
  std::string home;
  if (root == "~") {
    const char* h = getenv("HOME");
    home = h ? h : "";
  } else {
    home = UserHome(root.substr(1));
  }
  // A trailing slash would make SplitPath add an empty name between the home directory and the
  // rest of the path.
  if (!home.empty() && IsSlash(home.back())) {
    home.pop_back();
  }
  return home;
}

} // namespace

void SystemTools::SplitPath(const char* p,
                            std::vector<std::string>& components,
                            bool expand_home_dir)
{
  // components[0] is the root and is present even when empty, so callers may read it unchecked.
  // "/usr/lib" gives "/", "usr", "lib"; "usr" gives "", "usr"; "/usr/" gives "/", "usr" and a
  // final empty name.
  components.clear();
  std::string root;
  const char* c = SystemTools::SplitPathRootComponent(p, &root);
  if (expand_home_dir && !root.empty() && root[0] == '~') {
    // Takes off the slash that the root function added, leaving "~" or "~user" for the lookup. The
    // home directory is split first, which fills components, and the names after the root are then
    // appended to it.
    root.pop_back();
    std::string home = HomeForRoot(root);
    // A home that itself starts with "~" would expand forever.
    SystemTools::SplitPath(home.c_str(), components,
                           home.empty() || home[0] != '~');
  } else {
    components.push_back(root);
  }
  // A bare root ends here; going on would add an empty name after it.
  if (!*c) {
    return;
  }
  const char* first = c;
  for (; *c; ++c) {
    if (IsSlash(*c)) {
      components.push_back(std::string(first, c));
      first = c + 1;
    }
  }
  components.push_back(std::string(first, c));
}

void SystemTools::SplitLiteralPath(const char* p,
                                   std::vector<std::string>& components)
{
  // Only "/" divides names here, so backslashes, colons and "~" stay ordinary characters. The root
  // is none, one or two slashes, whichever the path starts with.
  const char* c = p;
  while (*c == '/' && c - p < 2) {
    ++c;
  }
  components.assign(1, std::string(p, c));
  if (!*c) {
    return;
  }
  const char* first = c;
  for (; *c; ++c) {
    if (*c == '/') {
      components.push_back(std::string(first, c));
      first = c + 1;
    }
  }
  components.push_back(std::string(first, c));
}

std::string SystemTools::JoinPath(const std::vector<std::string>& components)
{
  return SystemTools::JoinPath(components.begin(), components.end());
}

std::string SystemTools::JoinPath(
  std::vector<std::string>::const_iterator first,
  std::vector<std::string>::const_iterator last)
{
  // The first two elements are joined without a slash because the root brings its own: "/", "usr",
  // "lib" gives "/usr/lib", and "", "a", "b" gives "a/b".
  std::string path;
  if (first != last) {
    path += *first++;
  }
  if (first != last) {
    path += *first++;
  }
  for (; first != last; ++first) {
    path += '/';
    path += *first;
  }
  return path;
}

namespace {

// ".." never removes the root in element 0.
void AppendComponents(std::vector<std::string>& out,
                      std::vector<std::string>::const_iterator first,
                      std::vector<std::string>::const_iterator last)
{
  for (; first != last; ++first) {
    if (*first == "..") {
      // At the root there is nothing left to remove, so "/../a" collapses to "/a".
      if (out.size() > 1) {
        out.pop_back();
      }
    } else if (!first->empty() && *first != ".") {
      out.push_back(*first);
    }
  }
}

} // namespace

std::string SystemTools::CollapseFullPath(const char* in_relative)
{
  return SystemTools::CollapseFullPath(in_relative, nullptr);
}

namespace {

void SplitExpandingHome(const char* p, std::vector<std::string>& components)
{
  SystemTools::SplitPath(p, components, true);
}

// True for a full path that collapsing leaves as it is: one leading "/"
// and names that are neither empty, "." nor "..", without a backslash, which
// one of the splitting functions reads as a slash.
bool IsCollapsed(const char* p)
{
  // An empty text fails here as well, its first character being the terminator.
  if (p[0] != '/' || p[1] == '/') {
    return false;
  }
  if (!p[1]) {
    return true;
  }
  const char* name = p + 1;
  for (const char* c = name;; ++c) {
    if (*c == '\\') {
      return false;
    }
    if (*c != '/' && *c) {
      continue;
    }
    std::size_t n = static_cast<std::size_t>(c - name);
    // Judges the name that just ended. A trailing slash leaves an empty last name and so counts as
    // not collapsed, while a name such as "..b" has three characters and passes.
    if (n == 0 || (name[0] == '.' && (n == 1 || (n == 2 && name[1] == '.')))) {
      return false;
    }
    if (!*c) {
      return true;
    }
    name = c + 1;
  }
}

// The collapsed and translated path, split by the given function.
std::string CollapseSplit(const char* in_relative, const char* in_base,
                          void (*split)(const char*,
                                        std::vector<std::string>&))
{
  // A path already in final form is spared the splitting and joining, but not the translation,
  // which applies to both ways out.
  if (IsCollapsed(in_relative)) {
    std::string full = in_relative;
    SystemTools::CheckTranslationPath(full);
    return full;
  }
  std::vector<std::string> path;
  split(in_relative, path);
  std::vector<std::string> out;
  // An empty root marks a relative path, so the base goes in first. "../lib" on "/usr/bin" starts
  // from "/", "usr", "bin"; ".." removes "bin" and the result is "/usr/lib". If no working
  // directory can be found, the base is empty and the result stays relative.
  if (path[0].empty()) {
    std::string base = in_base ? in_base : WorkingDirectory();
    std::vector<std::string> baseComponents;
    split(base.c_str(), baseComponents);
    out.push_back(baseComponents[0]);
    AppendComponents(out, baseComponents.begin() + 1, baseComponents.end());
  }
  // Starts at the root element on purpose: an empty root is skipped like other empty names, while
  // a real one becomes element 0 of the still empty list.
  AppendComponents(out, path.begin(), path.end());
  std::string full = SystemTools::JoinPath(out);
  SystemTools::CheckTranslationPath(full);
  return full;
}

} // namespace

std::string SystemTools::CollapseFullPath(const char* in_relative,
                                          const char* in_base)
{
  return CollapseSplit(in_relative, in_base, SplitExpandingHome);
}

// Unlike CollapseFullPath this takes "~" and backslashes as parts of names, so "~/x" means a
// folder called "~" below the base.
std::string SystemTools::CollapseLiteralPath(const char* in_relative,
                                             const char* in_base)
{
  return CollapseSplit(in_relative, in_base, SystemTools::SplitLiteralPath);
}

std::string SystemTools::RelativePath(const char* local, const char* remote)
{
  if (!SystemTools::FileIsFullPath(local) ||
      !SystemTools::FileIsFullPath(remote)) {
    return "";
  }
  std::vector<plsys::String> localPath = SplitString(local, '/', true);
  std::vector<plsys::String> remotePath = SplitString(remote, '/', true);
  size_t common = 0;
  // Blanks the shared leading parts so the two loops below skip them. For "/a/b" and "/a/c/d", the
  // parts "/" and "a" go; "b" gives one "../" and the rest follows, making "../c/d". Equal paths
  // give an empty result.
  while (common < localPath.size() && common < remotePath.size() &&
         localPath[common] == remotePath[common]) {
    localPath[common].clear();
    remotePath[common].clear();
    ++common;
  }
  // Not even the first part agrees, as with "~" against "/", so no relative way exists and the
  // full remote path is returned.
  if (common == 0) {
    return remote;
  }
  std::vector<std::string> steps;
  for (const std::string& name : localPath) {
    if (!name.empty()) {
      steps.push_back("../");
    }
  }
  for (const std::string& name : remotePath) {
    if (!name.empty()) {
      steps.push_back(name);
    }
  }
  std::string relative;
  for (const std::string& step : steps) {
    // The "../" steps carry their own slash; only names need one between them.
    if (!relative.empty() && relative.back() != '/') {
      relative += '/';
    }
    relative += step;
  }
  return relative;
}

bool SystemTools::ComparePath(const char* c1, const char* c2)
{
  return strcmp(c1, c2) == 0;
}

std::string SystemTools::GetActualCaseForPath(const char* path)
{
  return path;
}

bool SystemTools::FileIsFullPath(const char* path)
{
  // A path starting with "~" counts as full because CollapseFullPath expands it to a home
  // directory instead of putting a base in front.
  return path && (path[0] == '/' || path[0] == '~');
}

void SystemTools::AddTranslationPath(const char* physical,
                                     const char* logical)
{
  std::string phys = physical;
  std::string logi = logical;
  SystemTools::ConvertToUnixSlashes(phys);
  SystemTools::ConvertToUnixSlashes(logi);
  // Pairs that do not qualify are dropped without notice: the physical side must be an existing
  // directory, and the logical side a full path without "..".
  if (!SystemTools::FileIsDirectory(phys.c_str()) ||
      !SystemTools::FileIsFullPath(logi.c_str()) ||
      logi.find("..") != std::string::npos) {
    return;
  }
  // Both sides end in a slash so that matching and replacing work on whole names.
  if (!phys.empty() && phys.back() != '/') {
    phys += '/';
  }
  if (!logi.empty() && logi.back() != '/') {
    logi += '/';
  }
  if (phys != logi && SystemTools::TranslationMap) {
    // insert keeps an entry that is already there, so for one physical prefix the first mapping
    // added wins.
    SystemTools::TranslationMap->insert(std::make_pair(phys, logi));
  }
}

void SystemTools::AddKeepPath(const char* dir)
{
  // If dir is a link, its resolved target is mapped back to dir. Where /tmp leads to /private/tmp,
  // this adds "/private/tmp/" with "/tmp/" as its replacement; where it is no link, both sides
  // agree and nothing is added.
  std::string collapsed = SystemTools::CollapseFullPath(dir);
  std::string resolved = ResolvedOrSame(collapsed);
  SystemTools::AddTranslationPath(resolved.c_str(), dir);
}

void SystemTools::CheckTranslationPath(std::string& path)
{
  if (path.size() < 2 || !SystemTools::TranslationMap) {
    return;
  }
  // The slash keeps a key such as /a/b/ from matching /a/bc.
  path += '/';
  // Entries are tried in key order and the loop goes on after a hit, so a later entry can match
  // the text an earlier one produced. With "/private/tmp/" mapped to "/tmp/", "/private/tmp/x"
  // passes through "/private/tmp/x/" to "/tmp/x/" and loses its added slash below.
  for (const auto& entry : *SystemTools::TranslationMap) {
    if (path.compare(0, entry.first.size(), entry.first) == 0) {
      path.replace(0, entry.first.size(), entry.second);
    }
  }
  path.pop_back();
}

namespace {

// Maps the shortest physical prefix of the working directory that PWD
// names logically, so paths keep the names the user typed.
void AddWorkingDirectoryTranslation(const char* pwdValue)
{
  std::string cwd = WorkingDirectory();
  if (cwd.empty()) {
    return;
  }
  std::string pwd = pwdValue;
  std::string bestCwd;
  std::string bestPwd;
  std::string resolved = ResolvedOrSame(pwd);
  // Cuts the last name off both paths as long as they still mean the same directory. With /home
  // linked to /data, "/data/u/src" and "/home/u/src" shrink to "/data" and "/home"; one step
  // further both are "/", and the last differing pair is mapped. A PWD that does not resolve to
  // the working directory never enters the loop.
  while (resolved == cwd && cwd != pwd) {
    bestCwd = cwd;
    bestPwd = pwd;
    cwd = SystemTools::GetFilenamePath(cwd);
    pwd = SystemTools::GetFilenamePath(pwd);
    // When neither path gets shorter, further rounds would repeat this one forever.
    if (cwd == bestCwd && pwd == bestPwd) {
      break;
    }
    resolved = ResolvedOrSame(pwd);
  }
  if (!bestCwd.empty() && !bestPwd.empty()) {
    SystemTools::AddTranslationPath(bestCwd.c_str(), bestPwd.c_str());
  }
}

} // namespace

void SystemTools::ClassInitialize()
{
  // The map has to exist before the calls below, since AddTranslationPath ignores pairs while it
  // is null. The order of those calls counts too: collapsing a path inside AddKeepPath already
  // uses the entries made so far.
  SystemTools::TranslationMap = new SystemToolsTranslationMap;
  SystemTools::AddTranslationPath("/tmp_mnt/", "/");
  SystemTools::AddKeepPath("/tmp/");
  if (const char* pwd = getenv("PWD")) {
    AddWorkingDirectoryTranslation(pwd);
  }
}

void SystemTools::ClassFinalize()
{
  delete SystemTools::TranslationMap;
  // Lets path functions called after the last manager has gone see that there is no map, instead
  // of reading freed memory.
  SystemTools::TranslationMap = nullptr;
}

// Works on the Unix form, so a trailing slash does not count as a name: "/a/b/" gives "/a". "/a"
// gives "/", "c:/a" gives "c:/", and a name without a slash gives an empty text.
std::string SystemTools::GetFilenamePath(const std::string& filename)
{
  std::string fn = filename;
  SystemTools::ConvertToUnixSlashes(fn);
  std::string::size_type slash = fn.rfind('/');
  if (slash == std::string::npos) {
    return "";
  }
  std::string dir = fn.substr(0, slash);
  if (dir.size() == 2 && dir[1] == ':') {
    return dir + '/';
  }
  return dir.empty() ? "/" : dir;
}

// Leaves the text unconverted, so backslashes stay in names and "/a/b/" gives "/a/b".
std::string SystemTools::GetLiteralFilenamePath(const std::string& filename)
{
  std::string::size_type slash = filename.rfind('/');
  if (slash == std::string::npos) {
    return "";
  }
  return slash == 0 ? "/" : filename.substr(0, slash);
}

std::string SystemTools::JoinFolderAndName(const std::string& folder,
                                           const std::string& name)
{
  if (folder.empty() || folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

std::string SystemTools::GetEntryPath(const std::string& path)
{
  std::string entry = path;
  // Peels off trailing "/" and "/." one character at a time: "a/./" becomes "a/.", "a/" and then
  // "a". System calls follow a link whose path ends in a slash, so the bare form is needed to name
  // the link itself. A single character, such as "/" or ".", stays.
  for (;;) {
    std::size_t n = entry.size();
    if (n > 1 && entry[n - 1] == '/') {
      entry.pop_back();
    } else if (n > 1 && entry[n - 1] == '.' && entry[n - 2] == '/') {
      entry.pop_back();
    } else {
      return entry;
    }
  }
}

std::string SystemTools::GetFilenameName(const std::string& filename)
{
  std::string::size_type slash = filename.rfind('/');
  return slash == std::string::npos ? filename : filename.substr(slash + 1);
}

std::string SystemTools::GetFilenameExtension(const std::string& filename)
{
  std::string name = SystemTools::GetFilenameName(filename);
  // The first dot starts the full extension and the last dot the short one: "a.tar.gz" has
  // ".tar.gz" here and ".gz" in GetFilenameLastExtension. For a name such as ".profile" the whole
  // name is the extension.
  std::string::size_type dot = name.find('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string SystemTools::GetFilenameLastExtension(const std::string& filename)
{
  std::string name = SystemTools::GetFilenameName(filename);
  std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string SystemTools::GetFilenameWithoutExtension(
  const std::string& filename)
{
  std::string name = SystemTools::GetFilenameName(filename);
  // Without a dot find returns npos, and substr then keeps the whole name.
  return name.substr(0, name.find('.'));
}

std::string SystemTools::GetFilenameWithoutLastExtension(
  const std::string& filename)
{
  std::string name = SystemTools::GetFilenameName(filename);
  return name.substr(0, name.rfind('.'));
}

// Appends the pieces to lines. True means nothing was left over after the last separator, which
// also holds for an empty text; false means the last piece had no separator behind it.
bool SystemTools::Split(const char* s, std::vector<std::string>& lines,
                        char separator)
{
  const char* start = s;
  const char* p = s;
  for (; *p; ++p) {
    if (*p == separator) {
      lines.push_back(std::string(start, p));
      start = p + 1;
    }
  }
  if (start == p) {
    return true;
  }
  lines.push_back(std::string(start, p));
  return false;
}

bool SystemTools::Split(const char* s, std::vector<std::string>& lines)
{
  // Remembers where the new pieces start, so entries already in lines keep their carriage returns.
  // "a\r\nb\r" adds "a" and "b\r": the second had no line feed, so its carriage return is content.
  size_t first = lines.size();
  bool ended = SystemTools::Split(s, lines, '\n');
  // Every piece but an unterminated last one stood before a line feed.
  size_t terminated = ended ? lines.size() : lines.size() - 1;
  for (size_t i = first; i < terminated; ++i) {
    if (!lines[i].empty() && lines[i].back() == '\r') {
      lines[i].pop_back();
    }
  }
  return ended;
}

bool SystemTools::FileHasSignature(const char* filename,
                                   const char* signature, long offset)
{
  if (!filename || !signature) {
    return false;
  }
  FILE* fp = SystemTools::OpenStreamForReading(filename, ReadAnyFile);
  if (!fp) {
    return false;
  }
  size_t len = strlen(signature);
  std::vector<char> buffer(len + 1);
  // All of the signature's bytes must be there; a file that ends early does not match. The buffer
  // has one byte to spare, so it is not empty even for an empty signature.
  bool ok = fseek(fp, offset, SEEK_SET) == 0 &&
    fread(buffer.data(), 1, len, fp) == len &&
    memcmp(buffer.data(), signature, len) == 0;
  fclose(fp);
  return ok;
}

namespace {

bool IsTextByte(unsigned char c)
{
  return (c >= 0x20 && c <= 0x7F) || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

// percent_bin is a share between 0 and 1, not a percentage: with 0.05, 10 other bytes in 200 make
// the file binary. At most length bytes from the start are judged, and an empty or unreadable file
// is UnknownFileType.
SystemTools::FileTypeEnum SystemTools::DetectFileType(const char* filename,
                                                      unsigned long length,
                                                      double percent_bin)
{
  if (!filename || percent_bin < 0) {
    return UnknownFileType;
  }
  FILE* fp = SystemTools::OpenStreamForReading(filename, ReadAnyFile);
  if (!fp) {
    return UnknownFileType;
  }
  std::vector<unsigned char> buffer(length);
  size_t read = fread(buffer.data(), 1, length, fp);
  fclose(fp);
  if (read == 0) {
    return UnknownFileType;
  }
  size_t text = 0;
  for (size_t i = 0; i < read; ++i) {
    // Bytes above 0x7F do not count as text, so accented letters in UTF-8 raise the binary share.
    if (IsTextByte(buffer[i])) {
      ++text;
    }
  }
  double share = static_cast<double>(read - text) / static_cast<double>(read);
  return share >= percent_bin ? BinaryFileType : TextFileType;
}

bool SystemTools::LocateFileInDir(const char* filename, const char* dir,
                                  std::string& filename_found,
                                  int try_filename_dirs)
{
  if (!filename || !dir) {
    return false;
  }
  std::string base = SystemTools::GetFilenameName(filename);
  std::string realDir = dir;
  // dir may also name a file; the search then uses the folder that file is in.
  if (!SystemTools::FileIsDirectory(dir)) {
    realDir = SystemTools::GetFilenamePath(dir);
  }
  if (base.empty()) {
    return false;
  }
  std::string candidate = SystemTools::JoinFolderAndName(realDir, base);
  if (SystemTools::FileExists(candidate.c_str())) {
    filename_found = candidate;
    return true;
  }
  if (!try_filename_dirs) {
    return false;
  }
  std::string walked = filename;
  std::string suffix;
  // Moves the folders of filename below dir, one more each round. For "/x/lib/a.h" and "/d", after
  // "/d/a.h" come "/d/lib/a.h" and "/d/x/lib/a.h"; then no folder name is left and the search
  // ends. Passing 0 for the last argument keeps the inner call from starting a walk of its own.
  for (;;) {
    walked = SystemTools::GetFilenamePath(walked);
    std::string name = SystemTools::GetFilenameName(walked);
    if (name.empty()) {
      return false;
    }
    suffix = name + "/" + suffix;
    std::string below = SystemTools::JoinFolderAndName(realDir, suffix);
    if (SystemTools::LocateFileInDir(base.c_str(), below.c_str(),
                                     filename_found, 0)) {
      return true;
    }
  }
}

// ------------------------------------------------------------------------
// Files and directories

bool SystemTools::FileExists(const char* filename)
{
  // Asks for read access, so a file that exists but cannot be read by this user counts as absent.
  // Links are followed, which makes a dangling one absent too.
  return filename && *filename && access(filename, R_OK) == 0;
}

bool SystemTools::FileExists(const char* filename, bool isFile)
{
  return SystemTools::FileExists(filename) &&
    (!isFile || !SystemTools::FileIsDirectory(filename));
}

bool SystemTools::FileIsDirectory(const char* name)
{
  if (!name || !*name) {
    return false;
  }
  std::string path = name;
  if (path.size() > 1 && IsSlash(path.back())) {
    path.pop_back();
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SystemTools::FileIsRegular(const char* name)
{
  struct stat st;
  return name && *name && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

bool SystemTools::FileIsFIFO(const char* name)
{
  struct stat st;
  return name && *name && stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

bool SystemTools::FileIsExecutable(const char* name)
{
  // Directories usually carry the execute bit, meaning they may be searched, so they have to be
  // ruled out separately.
  return name && *name && access(name, X_OK) == 0 &&
    !SystemTools::FileIsDirectory(name);
}

bool SystemTools::FileIsWritable(const char* name)
{
  return name && *name && access(name, W_OK) == 0;
}

bool SystemTools::FileIsMissing(const char* name)
{
  // Only errors that say the name is not there count. A path hidden by missing permissions gives
  // false, since nothing is known about it; a dangling link counts as missing because stat follows
  // it.
  struct stat st;
  return name && *name && stat(name, &st) != 0 &&
    (errno == ENOENT || errno == ENOTDIR);
}

bool SystemTools::FileIsSymlink(const char* name)
{
  struct stat st;
  return lstat(name, &st) == 0 && S_ISLNK(st.st_mode);
}

bool SystemTools::SameFile(const char* file1, const char* file2)
{
  struct stat st1;
  struct stat st2;
  if (stat(file1, &st1) != 0 || stat(file2, &st2) != 0) {
    return false;
  }
  // Device and inode together identify a file, so two links to one file compare as the same.
  return st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino &&
    st1.st_size == st2.st_size;
}

namespace {

SystemTools::SpecialKind SpecialKindOf(mode_t mode)
{
  if (S_ISFIFO(mode)) {
    return SystemTools::NamedPipe;
  }
  if (S_ISSOCK(mode)) {
    return SystemTools::Socket;
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return SystemTools::Device;
  }
  return SystemTools::NotSpecial;
}

// Whether a reader that takes kinds takes a file of the mode; errno says
// why not.
bool TakesKind(mode_t mode, SystemTools::ReadableKinds kinds)
{
  if (kinds == SystemTools::ReadAnyFile || S_ISREG(mode) ||
      (kinds == SystemTools::ReadRegularOrDevice &&
       SpecialKindOf(mode) == SystemTools::Device)) {
    return true;
  }
  // Gives callers that report errno a fitting reason: one for directories, another for pipes,
  // sockets and refused devices.
  errno = S_ISDIR(mode) ? EISDIR : ENXIO;
  return false;
}

} // namespace

// Returns a descriptor the caller closes, or -1 with errno set. On success st describes the file
// that was opened, taken from the descriptor and not from the path.
int SystemTools::OpenForReading(const char* path, ReadableKinds kinds,
                                struct stat& st)
{
  // A first look spares a device that is refused the open.
  if (kinds != SystemTools::ReadAnyFile && stat(path, &st) == 0 &&
      !TakesKind(st.st_mode, kinds)) {
    return -1;
  }
  // Without O_NONBLOCK, opening a pipe that has no writer would wait. O_NOCTTY keeps a terminal
  // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started
  // later. The kind is tested again after the open because the path may by then lead to another
  // file.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  // Of the flags F_SETFL changes only O_NONBLOCK was given, so clearing
  // them all needs no F_GETFL.
  if (fstat(fd, &st) != 0 || !TakesKind(st.st_mode, kinds) ||
      fcntl(fd, F_SETFL, 0) < 0) {
    // close may overwrite errno, so the reason for the refusal is put aside and restored.
    int reason = errno;
    close(fd);
    errno = reason;
    return -1;
  }
  return fd;
}

int SystemTools::OpenForReading(const char* path, ReadableKinds kinds)
{
  struct stat st;
  return SystemTools::OpenForReading(path, kinds, st);
}

FILE* SystemTools::OpenStreamForReading(const char* path,
                                        ReadableKinds kinds)
{
  int fd = SystemTools::OpenForReading(path, kinds);
  FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
  // A failed fdopen leaves the descriptor open, so it is closed here. After success it belongs to
  // the stream and fclose closes it.
  if (fd >= 0 && !f) {
    int reason = errno;
    close(fd);
    errno = reason;
  }
  return f;
}

FILE* SystemTools::OpenTemporaryStream()
{
  FILE* f = tmpfile();
  // tmpfile takes no flags, so close-on-exec is set afterwards. A stream that cannot get it is
  // given up; closing it also removes the file.
  if (f && fcntl(fileno(f), F_SETFD, FD_CLOEXEC) < 0) {
    int reason = errno;
    fclose(f);
    errno = reason;
    return nullptr;
  }
  return f;
}

SystemTools::FileStatus SystemTools::GetFileStatus(const char* name,
                                                   bool followLinks)
{
  FileStatus status;
  struct stat st;
  if (!name || (followLinks ? stat(name, &st) : lstat(name, &st)) != 0) {
    // A null name or a failed call returns the status as constructed, with no field filled in.
    return status;
  }
  status.Exists = true;
  // Can be true only when followLinks is false, since stat reports the target and never the link.
  status.IsLink = S_ISLNK(st.st_mode);
  status.IsDirectory = S_ISDIR(st.st_mode);
  status.Special = SpecialKindOf(st.st_mode);
  // Keeps the permission, set-id and sticky bits and drops the file type, which the fields above
  // report.
  status.Mode = st.st_mode & 07777;
  status.Device = st.st_dev;
  status.Inode = st.st_ino;
  status.Size = st.st_size;
  status.ModifiedNanoseconds = SystemTools::Nanoseconds(st.st_mtim);
  return status;
}

// result is -1 when f1 is older, 1 when it is newer and 0 when both agree to the nanosecond. It is
// also 0 when false is returned, so the return value must be looked at first.
bool SystemTools::FileTimeCompare(const char* f1, const char* f2, int* result)
{
  *result = 0;
  struct stat st1;
  struct stat st2;
  if (stat(f1, &st1) != 0 || stat(f2, &st2) != 0) {
    return false;
  }
  const struct timespec& t1 = st1.st_mtim;
  const struct timespec& t2 = st2.st_mtim;
  if (t1.tv_sec != t2.tv_sec) {
    *result = t1.tv_sec < t2.tv_sec ? -1 : 1;
  } else if (t1.tv_nsec != t2.tv_nsec) {
    *result = t1.tv_nsec < t2.tv_nsec ? -1 : 1;
  }
  return true;
}

// 0 stands for a failed call as well as for an empty file.
unsigned long SystemTools::FileLength(const char* filename)
{
  struct stat st;
  return stat(filename, &st) == 0 ? static_cast<unsigned long>(st.st_size)
                                  : 0;
}

long SystemTools::ModifiedTime(const char* filename)
{
  struct stat st;
  return stat(filename, &st) == 0 ? static_cast<long>(st.st_mtime) : 0;
}

// st_ctime is the time of the last status change on POSIX systems, so a chmod moves it as well as
// a write. A failed call and a time before the epoch both give 0.
long SystemTools::CreationTime(const char* filename)
{
  struct stat st;
  if (stat(filename, &st) != 0 || st.st_ctime < 0) {
    return 0;
  }
  return static_cast<long>(st.st_ctime);
}

bool SystemTools::GetPermissions(const char* file, unsigned long& mode)
{
  struct stat st;
  if (!file || stat(file, &st) != 0) {
    return false;
  }
  // Passes on the whole mode with its file type bits, unlike the Mode field of GetFileStatus.
  mode = st.st_mode;
  return true;
}

bool SystemTools::SetPermissions(const char* file, unsigned long mode)
{
  return file && SystemTools::FileExists(file) &&
    chmod(file, static_cast<mode_t>(mode)) == 0;
}

bool SystemTools::SetRegularFilePermissions(const std::string& path,
                                            unsigned long mode)
{
  // Works on an open descriptor so that the type test and the change concern the same file.
  // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps a pipe from
  // holding up the open.
  int fd = open(path.c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  mode_t bits = static_cast<mode_t>(mode & 07777);
  struct stat st;
  // Permissions that are already right are not set again, so the call succeeds for such a file
  // even when this user may not change it.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
    ((st.st_mode & 07777) == bits || fchmod(fd, bits) == 0);
  close(fd);
  return ok;
}

std::string SystemTools::GetRealPath(const char* path)
{
  return ResolvedOrSame(path);
}

bool SystemTools::ReadSymlink(const char* newName, std::string& origName)
{
  std::vector<char> buf(MaximumFilePathLength);
  for (;;) {
    ssize_t count = readlink(newName, buf.data(), buf.size());
    if (count < 0) {
      return false;
    }
    // readlink cuts a long target without an error and adds no terminator. A count equal to the
    // buffer size may therefore be a cut text, so the read is repeated with twice the space.
    if (static_cast<size_t>(count) < buf.size()) {
      origName.assign(buf.data(), static_cast<size_t>(count));
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

std::string SystemTools::GetParentDirectory(const char* fileOrDir)
{
  return SystemTools::GetFilenamePath(fileOrDir);
}

bool SystemTools::IsSubDirectory(const char* subdir, const char* dir)
{
  std::string path = subdir;
  std::string directory = dir;
  // The Unix form changes backslashes and a leading "~"; the doubled and
  // trailing slashes it drops name nothing to the comparison.
  if (path.find('\\') != std::string::npos || path[0] == '~') {
    SystemTools::ConvertToUnixSlashes(path);
  }
  if (directory.find('\\') != std::string::npos || directory[0] == '~') {
    SystemTools::ConvertToUnixSlashes(directory);
  }
  return SystemTools::RelatePath(path, directory, Textual) == PathBelowFolder;
}

std::string SystemTools::GetCurrentWorkingDirectory(bool collapse)
{
  std::string cwd = WorkingDirectory();
  if (cwd.empty() || !collapse) {
    return cwd;
  }
  return SystemTools::CollapseFullPath(cwd.c_str());
}

bool SystemTools::WorkingDirectoryExists()
{
  return !WorkingDirectory().empty();
}

size_t SystemTools::GetMaximumFilePathLength()
{
  return MaximumFilePathLength;
}

std::string SystemTools::GetLastSystemError()
{
  return strerror(errno);
}

namespace {

bool MakeOneDirectory(const std::string& path)
{
  // An existing directory counts as made, which also covers another process creating it at the
  // same moment.
  return mkdir(path.c_str(), 0777) == 0 ||
    (errno == EEXIST && SystemTools::FileIsDirectory(path.c_str()));
}

// Creates every parent from the first "/" at or after from, then the path.
bool MakeDirectoryChain(const std::string& dir, std::string::size_type from)
{
  std::string::size_type pos = from;
  while ((pos = dir.find('/', pos)) != std::string::npos) {
    // Results are ignored because parents usually exist already, and a parent that really cannot
    // be made shows in the last step. For "/a/b/c" the calls are for "", which fails harmlessly,
    // "/a" and "/a/b"; MakeOneDirectory then makes the whole path.
    mkdir(dir.substr(0, pos).c_str(), 0777);
    ++pos;
  }
  return MakeOneDirectory(dir);
}

} // namespace

bool SystemTools::MakeDirectory(const char* path)
{
  if (!path) {
    return false;
  }
  // Something readable is already there: success if it is a directory, failure if it is a file in
  // the way.
  if (SystemTools::FileExists(path)) {
    return SystemTools::FileIsDirectory(path);
  }
  std::string dir = path;
  if (dir.empty()) {
    return false;
  }
  SystemTools::ConvertToUnixSlashes(dir);
  // A drive-like prefix is never created on its own.
  std::string::size_type pos = dir.find(':');
  if (pos == std::string::npos) {
    pos = 0;
  }
  return MakeDirectoryChain(dir, pos);
}

bool SystemTools::MakeLiteralDirectory(const char* path)
{
  if (!path || !*path) {
    return false;
  }
  if (SystemTools::FileExists(path)) {
    return SystemTools::FileIsDirectory(path);
  }
  return MakeDirectoryChain(path, 0);
}

bool SystemTools::Touch(const char* filename, bool create)
{
  if (create && !SystemTools::FileExists(filename)) {
    // Append mode does not empty a file that another process created after the test above. A new
    // file gets the current time by being created, so no time is set for it.
    FILE* file = fopen(filename, "a+be");
    if (!file) {
      return false;
    }
    fclose(file);
    return true;
  }
  // The clock's full precision: a time cut to the second could be older
  // than a file written a moment before, and make compares finer times.
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time alone; only the modification time becomes the current one. With create
  // false a missing file makes the call below fail.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = 0;
  times[1].tv_nsec = UTIME_NOW;
  return utimensat(AT_FDCWD, filename, times, 0) == 0;
}

long long SystemTools::Nanoseconds(struct timespec const& time)
{
  long long ns = 0;
  // Seconds too large for a 64-bit count of nanoseconds, about 292 years either side of the epoch,
  // give the nearest limit instead of wrapping to a time on the other side.
  if (__builtin_mul_overflow(static_cast<long long>(time.tv_sec),
                             1000000000LL, &ns) ||
      __builtin_add_overflow(ns, static_cast<long long>(time.tv_nsec), &ns)) {
    return time.tv_sec < 0 ? LLONG_MIN : LLONG_MAX;
  }
  return ns;
}

namespace {

struct timespec TimeSpec(std::optional<long long> nanoseconds)
{
  struct timespec t;
  // No value means the time is to stay as it is, which utimensat reads from UTIME_OMIT.
  if (!nanoseconds) {
    t.tv_sec = 0;
    t.tv_nsec = UTIME_OMIT;
    return t;
  }
  // The fraction of a time before the epoch still counts forward.
  long long seconds = *nanoseconds / 1000000000;
  long long fraction = *nanoseconds % 1000000000;
  // Division rounds toward zero, but tv_nsec must lie between 0 and 999999999. For -1 the quotient
  // is 0 and the rest -1, which becomes -1 second plus 999999999 nanoseconds.
  if (fraction < 0) {
    seconds -= 1;
    fraction += 1000000000;
  }
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>(fraction);
  return t;
}

} // namespace

bool SystemTools::GetFileTimes(const char* filename, FileTimes& times)
{
  struct stat st;
  if (!filename || stat(filename, &st) != 0) {
    return false;
  }
  times.Access = SystemTools::Nanoseconds(st.st_atim);
  times.Modified = SystemTools::Nanoseconds(st.st_mtim);
  return true;
}

bool SystemTools::SetFileTimes(const char* filename, FileTimes const& times)
{
  struct timespec t[2] = { TimeSpec(times.Access), TimeSpec(times.Modified) };
  return filename && utimensat(AT_FDCWD, filename, t, 0) == 0;
}

// Creates a short-lived file and reads the modification time it was given. On a network file
// system that clock can differ from this machine's, so the local time would not do for comparing
// with other files there.
bool SystemTools::FileSystemTime(const std::string& path,
                                 long long* nanoseconds)
{
  std::string probe;
  int fd = SystemTools::CreateTemporaryFile(path, 0600, probe);
  if (fd < 0) {
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  close(fd);
  SystemTools::DiscardTemporaryFile(probe);
  if (ok) {
    *nanoseconds = SystemTools::Nanoseconds(st.st_mtim);
  }
  return ok;
}

namespace {

// How many taken names a temporary file passes over: only a file planted
// at a name this process was to use, or left by a process that had its
// id, takes one.
const int TemporaryTries = 16;

} // namespace

int SystemTools::CreateTemporaryFile(const std::string& destination,
                                     unsigned long mode, std::string& name)
{
  for (int tries = 0; tries < TemporaryTries; ++tries) {
    name = TemporaryName::Unique(destination);
    // O_EXCL makes the open fail if the name exists, even as a dangling link, so the file is
    // certain to be new. The process's creation mask still applies to mode.
    int fd = open(name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY |
                    O_CLOEXEC,
                  static_cast<mode_t>(mode & 07777));
    if (fd >= 0) {
      // Noted only once the file is really ours; CommitTemporaryFile and DiscardTemporaryFile take
      // the note back with Forget.
      TemporaryName::Note(name);
      return fd;
    }
    // Only a taken name is worth another try. A missing folder or a full disk would fail under
    // each name, so errno goes to the caller at once.
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

FILE* SystemTools::CreateTemporaryStream(const std::string& destination,
                                         std::string& name)
{
  int fd = SystemTools::CreateTemporaryFile(destination, 0666, name);
  FILE* f = fd < 0 ? nullptr : fdopen(fd, "wb");
  // Without a stream the caller has no use for the file, so it is closed and removed.
  // DiscardTemporaryFile keeps errno itself, which leaves the reason from fdopen standing.
  if (fd >= 0 && !f) {
    int reason = errno;
    close(fd);
    errno = reason;
    SystemTools::DiscardTemporaryFile(name);
  }
  return f;
}

// rename swaps the name in one step, so a reader of destination finds the old file or the whole
// new one. Both must be on one file system. If complete is false or the rename fails, the
// temporary file is removed and the destination stays as it was.
bool SystemTools::CommitTemporaryFile(const std::string& temporary,
                                      const std::string& destination,
                                      bool complete)
{
  if (complete && rename(temporary.c_str(), destination.c_str()) == 0) {
    TemporaryName::Forget(temporary);
    return true;
  }
  SystemTools::DiscardTemporaryFile(temporary);
  return false;
}

bool SystemTools::TakePermissions(int fd, const std::string& path)
{
  // A path that cannot be looked up has no permissions to take over, which counts as success;
  // errno is then put back so the failed stat leaves no trace.
  int reason = errno;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    errno = reason;
    return true;
  }
  return fchmod(fd, st.st_mode & 07777) == 0;
}

void SystemTools::DiscardTemporaryFile(const std::string& temporary)
{
  // Often called while an error is being handled, so errno leaves this function as it came in,
  // whatever unlink does.
  int reason = errno;
  unlink(temporary.c_str());
  TemporaryName::Forget(temporary);
  errno = reason;
}

bool SystemTools::RenameToTemporaryName(const std::string& path,
                                        const std::string& beside,
                                        std::string& name)
{
  for (int tries = 0; tries < TemporaryTries; ++tries) {
    name = TemporaryName::Unique(beside);
    // RENAME_NOREPLACE makes the call fail with EEXIST instead of overwriting a file that has the
    // new name, and the loop then takes another name. On success name tells the caller where the
    // file went; it is not noted with TemporaryName.
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(),
                  RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool SystemTools::ReadWholeFile(const char* path, std::string& text)
{
  return FileContents::Read(path, text);
}

bool SystemTools::CreateSymlink(const char* origName, const char* newName)
{
  return symlink(origName, newName) == 0;
}

bool SystemTools::CreateNamedPipe(const char* path, unsigned long mode)
{
  return mkfifo(path, static_cast<mode_t>(mode & 07777)) == 0;
}

// Returns the mask that was in force, which the caller can pass back to restore it.
unsigned long SystemTools::SetFileCreationMask(unsigned long mask)
{
  return umask(static_cast<mode_t>(mask & 0777));
}

int SystemTools::ChangeDirectory(const char* dir)
{
  return chdir(dir);
}

bool SystemTools::ReadRegistryValue(const char*, std::string&, KeyWOW64)
{
  return false;
}

bool SystemTools::WriteRegistryValue(const char*, const char*, KeyWOW64)
{
  return false;
}

bool SystemTools::DeleteRegistryValue(const char*, KeyWOW64)
{
  return false;
}

// ------------------------------------------------------------------------
// Finding files, programs and libraries

namespace {

// The search directories, each ending in "/"; an empty one becomes "/".
std::vector<std::string> SearchDirectories(
  const std::vector<std::string>& userPaths, bool withFilePath,
  bool withPath)
{
  // The order decides which file wins: the program's own path variable, then PATH, then the
  // caller's directories.
  std::vector<std::string> dirs;
  if (withFilePath) {
    SystemTools::GetPath(dirs, "PLIMO_FILE_PATH");
  }
  if (withPath) {
    SystemTools::GetPath(dirs);
  }
  dirs.insert(dirs.end(), userPaths.begin(), userPaths.end());
  for (std::string& dir : dirs) {
    if (dir.empty() || dir.back() != '/') {
      dir += '/';
    }
  }
  return dirs;
}

// The first existing candidate along the search; the search does not look
// past it even when it is of the wrong kind.
std::string FindName(const char* name,
                     const std::vector<std::string>& userPaths,
                     bool no_system_path)
{
  if (!name) {
    return "";
  }
  for (const std::string& dir :
       SearchDirectories(userPaths, !no_system_path, !no_system_path)) {
    std::string candidate = dir + name;
    if (SystemTools::FileExists(candidate.c_str())) {
      return candidate;
    }
  }
  return "";
}

bool IsReadableFile(const std::string& path)
{
  return SystemTools::FileExists(path.c_str()) &&
    !SystemTools::FileIsDirectory(path.c_str());
}

} // namespace

std::string SystemTools::FindFile(const char* name,
                                  const std::vector<std::string>& path,
                                  bool no_system_path)
{
  std::string found = FindName(name, path, no_system_path);
  if (found.empty() || SystemTools::FileIsDirectory(found.c_str())) {
    return "";
  }
  return SystemTools::CollapseFullPath(found.c_str());
}

std::string SystemTools::FindDirectory(const char* name,
                                       const std::vector<std::string>& path,
                                       bool no_system_path)
{
  std::string found = FindName(name, path, no_system_path);
  if (found.empty() || !SystemTools::FileIsDirectory(found.c_str())) {
    return "";
  }
  return SystemTools::CollapseFullPath(found.c_str());
}

std::string SystemTools::FindProgram(const char* name,
                                     const std::vector<std::string>& path,
                                     bool no_system_path)
{
  if (!name || !*name) {
    return "";
  }
  // The name as given comes first, so a full path, or a file in the working directory, wins over
  // the search path.
  if (IsReadableFile(name)) {
    return SystemTools::CollapseFullPath(name);
  }
  for (const std::string& dir :
       SearchDirectories(path, false, !no_system_path)) {
    std::string candidate = dir + name;
    if (IsReadableFile(candidate)) {
      return SystemTools::CollapseFullPath(candidate.c_str());
    }
  }
  return "";
}

std::string SystemTools::FindProgram(const std::vector<std::string>& names,
                                     const std::vector<std::string>& path,
                                     bool no_system_path)
{
  // The order of names outranks the order of directories: the second name is tried only after the
  // first was found nowhere.
  for (const std::string& name : names) {
    std::string found =
      SystemTools::FindProgram(name.c_str(), path, no_system_path);
    if (!found.empty()) {
      return found;
    }
  }
  return "";
}

std::string SystemTools::FindLibrary(const char* name,
                                     const std::vector<std::string>& path)
{
  if (!name) {
    return "";
  }
  if (IsReadableFile(name)) {
    return SystemTools::CollapseFullPath(name);
  }
  // ORDER: a shared library wins over a static one in the same directory.
  static const char* const suffixes[] = { ".so", ".a", ".sl", ".dylib",
                                          ".dll" };
  // Each directory is tried with all suffixes before the next one, so a static library in an
  // earlier directory wins over a shared one in a later. PATH comes before the caller's
  // directories here as well.
  for (const std::string& dir : SearchDirectories(path, false, true)) {
    for (const char* suffix : suffixes) {
      std::string candidate = dir + "lib" + name + suffix;
      if (IsReadableFile(candidate)) {
        return SystemTools::CollapseFullPath(candidate.c_str());
      }
    }
  }
  return "";
}

const char* SystemTools::GetExecutableExtension()
{
  return "";
}

bool SystemTools::GetShortPath(const char* path, std::string& shortPath)
{
  shortPath = path;
  return true;
}

bool SystemTools::SplitProgramPath(const char* in_name, std::string& dir,
                                   std::string& file, bool)
{
  dir = in_name;
  file = "";
  SystemTools::ConvertToUnixSlashes(dir);
  // A name that is itself a directory is all directory and leaves file empty. "/usr/bin/tool"
  // gives "/usr/bin" and "tool", and "tool" alone gives an empty directory.
  if (!SystemTools::FileIsDirectory(dir.c_str())) {
    std::string::size_type slash = dir.rfind('/');
    if (slash == std::string::npos) {
      file = dir;
      dir = "";
    } else {
      file = dir.substr(slash + 1);
      // A program in the root keeps "/" as its directory.
      dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
  }
  if (!dir.empty() && !SystemTools::FileIsDirectory(dir.c_str())) {
    // The folder does not exist, so dir gets the text as it was given, before the slashes were
    // changed. file keeps the last name.
    dir = in_name;
    return false;
  }
  return true;
}

std::string SystemTools::GetProgramPath(const char* in_name)
{
  std::string dir;
  std::string file;
  SystemTools::SplitProgramPath(in_name, dir, file, true);
  return dir;
}

// Tries argv0 first, then the build directory, then the install prefix, and stops at the first
// that exists. pathOut is set only on success and errorMsg only on failure.
bool SystemTools::FindProgramPath(const char* argv0, std::string& pathOut,
                                  std::string& errorMsg, const char* exeName,
                                  const char* buildDir,
                                  const char* installPrefix)
{
  std::string exe = exeName ? exeName : "";
  std::vector<std::string> attempted;
  std::string self = argv0 ? argv0 : "";
  attempted.push_back(self);
  SystemTools::ConvertToUnixSlashes(self);
  self = SystemTools::FindProgram(self.c_str());
  if (!SystemTools::FileExists(self.c_str()) && buildDir) {
    self = std::string(buildDir) + "/bin/" + "." + "/" + exe +
      SystemTools::GetExecutableExtension();
  }
  if (installPrefix && !SystemTools::FileExists(self.c_str())) {
    // Each path that failed is kept before it is replaced, so the message can list what was tried.
    attempted.push_back(self);
    self = std::string(installPrefix) + "/bin/" + exe;
  }
  if (SystemTools::FileExists(self.c_str())) {
    pathOut = self;
    return true;
  }
  attempted.push_back(self);
  std::string msg = "Can not find the command line program " + exe + "\n";
  if (argv0) {
    msg += std::string("  argv[0] = \"") + argv0 + "\"\n";
  }
  msg += "  Attempted paths:\n";
  for (const std::string& path : attempted) {
    msg += "    \"" + path + "\"\n";
  }
  errorMsg = msg;
  return false;
}

namespace {

// The candidate as a program: itself when it exists, else found on PATH.
std::string ProgramFor(const std::string& candidate)
{
  if (SystemTools::FileExists(candidate.c_str())) {
    return candidate;
  }
  return SystemTools::FindProgram(candidate.c_str());
}

} // namespace

void SystemTools::SplitProgramFromArgs(const char* path, std::string& program,
                                       std::string& args)
{
  std::string command = path;
  std::string found = ProgramFor(command);
  if (!found.empty()) {
    program = found;
    args = "";
    return;
  }
  // Cuts at blanks from the right, so the longest text that names a program wins. For "/opt/my
  // tool -v x", with "/opt/my tool" existing, the cuts at "x" and "-v" come first; the program is
  // then "/opt/my tool" and args is " -v x", leading blank included.
  std::string::size_type blank = command.rfind(' ');
  while (blank != std::string::npos) {
    found = ProgramFor(command.substr(0, blank));
    if (!found.empty()) {
      found.erase(found.find_last_not_of(' ') + 1);
      program = found;
      args = command.substr(blank);
      return;
    }
    // At position 0, blank - 1 would wrap to npos and rfind would start again from the end, so the
    // loop must stop here.
    blank = blank == 0 ? std::string::npos : command.rfind(' ', blank - 1);
  }
  program = "";
  args = "";
}

// ------------------------------------------------------------------------
// Time, text input, URLs and system information

double SystemTools::GetTime()
{
  struct timeval t;
  gettimeofday(&t, nullptr);
  return static_cast<double>(t.tv_sec) +
    static_cast<double>(t.tv_usec) * 0.000001;
}

std::string SystemTools::GetCurrentDateTime(const char* format)
{
  char buf[1024];
  time_t t = time(nullptr);
  struct tm local;
  localtime_r(&t, &local);
  // strftime returns 0 when the text does not fit the buffer, whose content is then undefined.
  // Building the string from the length gives an empty text in that case.
  size_t len = strftime(buf, sizeof(buf), format, &local);
  return std::string(buf, len);
}

namespace {

const char MonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";

// Month 0-11 of the three letters at name; -1 when they name none.
int MonthIndex(const char* name)
{
  char month[4] = {};
  memcpy(month, name, 3);
  // The copy is zero-filled, so fewer than three letters show up as a short string. strstr would
  // find an empty or partial name and give a wrong month.
  if (strlen(month) != 3) {
    return -1;
  }
  const char* hit = strstr(MonthNames, month);
  // The match must start on a month's first letter. "anF" is found at offset 1 and refused, while
  // "Mar" at offset 6 gives 6 / 3 = 2.
  if (!hit || (hit - MonthNames) % 3 != 0) {
    return -1;
  }
  return static_cast<int>((hit - MonthNames) / 3);
}

long LocalTime(int year, int month, int day, int hour, int minute,
               int second)
{
  struct tm t;
  memset(&t, 0, sizeof(t));
  t.tm_year = year - 1900;
  t.tm_mon = month;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Makes mktime work out whether daylight saving time applies on that day; a fixed 0 would put
  // summer times an hour off.
  t.tm_isdst = -1;
  return static_cast<long>(mktime(&t));
}

} // namespace

// Fields past the end of a short text read as 0: the copies are zero-filled.
bool SystemTools::ConvertDateMacroString(const char* str, long* tmt)
{
  // Expects the form "Mmm dd yyyy" of the __DATE__ macro, 11 characters, so with the terminator it
  // just fits the array. The month is at 0, the day at 4 and the year at 7; atoi skips the blank
  // that pads a one-digit day. The result is local midnight.
  if (!str || !tmt || strlen(str) >= 12) {
    return false;
  }
  char text[12] = {};
  strcpy(text, str);
  int m = MonthIndex(text);
  if (m < 0) {
    return false;
  }
  *tmt = LocalTime(atoi(text + 7), m, atoi(text + 4), 0, 0, 0);
  return true;
}

bool SystemTools::ConvertTimeStampMacroString(const char* str, long* tmt)
{
  // Expects the form "Ddd Mmm dd hh:mm:ss yyyy" of __TIMESTAMP__. The weekday is skipped: month at
  // 4, day at 8, time from 11 and year at 20. Longer texts are refused so that the copy fits.
  if (!str || !tmt || strlen(str) >= 27) {
    return false;
  }
  char text[27] = {};
  strcpy(text, str);
  int m = MonthIndex(text + 4);
  if (m < 0) {
    return false;
  }
  *tmt = LocalTime(atoi(text + 20), m, atoi(text + 8), atoi(text + 11),
                   atoi(text + 14), atoi(text + 17));
  return true;
}

std::string SystemTools::MakeCindentifier(const char* s)
{
  std::string str = s;
  if (str.empty()) {
    return str;
  }
  // An identifier may not start with a digit, so one goes in front before the other characters are
  // replaced: "3d-view" becomes "_3d_view".
  if (isdigit(static_cast<unsigned char>(str[0]))) {
    str = "_" + str;
  }
  for (char& c : str) {
    if (!isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return str;
}

namespace {

// Reads one chunk of at most 1023 characters into buffer. Returns the count
// stored (0 when nothing was extracted) and whether a line feed was consumed.
size_t ReadLineChunk(std::istream& is, char (&buffer)[1024], bool* newline)
{
  // A chunk that filled the buffer set failbit; keep reading the line.
  is.clear(is.rdstate() & ~std::ios::failbit);
  is.getline(buffer, sizeof(buffer));
  std::streamsize extracted = is.gcount();
  // With neither bit set, getline stopped at a line feed it consumed.
  *newline = extracted > 0 &&
    !(is.rdstate() & (std::ios::failbit | std::ios::eofbit));
  // gcount includes the line feed, which getline does not store. For "ab" and a line feed 3 were
  // extracted and 2 stored; for "ab" at the end of input both are 2.
  return static_cast<size_t>(*newline ? extracted - 1 : extracted);
}

} // namespace

bool SystemTools::GetLineFromStream(std::istream& is, std::string& line,
                                    bool* has_newline, long sizeLimit)
{
  line = "";
  bool haveData = false;
  bool haveNewline = false;
  bool cut = false;
  char buffer[1024];
  // A stream that had failed before the call is not read. The test has to be made here because
  // ReadLineChunk clears failbit.
  bool failedBefore = is.fail();
  while (!failedBefore && !haveNewline && sizeLimit != 0) {
    size_t stored = ReadLineChunk(is, buffer, &haveNewline);
    // Nothing stored and no line feed means the input has ended. Nothing stored with a line feed
    // is an empty line and counts as data.
    if (stored == 0 && !haveNewline) {
      break;
    }
    haveData = true;
    size_t length = stored;
    // A negative limit means none, and 0 reads nothing. With a limit of 5 and a line "abcdefgh", 8
    // characters are stored in the chunk, 5 go into line, and the rest of the chunk is dropped.
    if (sizeLimit > 0) {
      cut = static_cast<long>(stored) > sizeLimit;
      length = cut ? static_cast<size_t>(sizeLimit) : stored;
      sizeLimit = cut ? 0 : sizeLimit - static_cast<long>(stored);
    }
    line.append(buffer, length);
  }
  // Only the carriage return of a CR LF line end (or of the input's last
  // line) goes; one that merely ended a full chunk is part of the line.
  if (!cut && (haveNewline || is.eof()) && !line.empty() &&
      line.back() == '\r') {
    line.pop_back();
  }
  // A limit that stopped us mid-line left failbit from the full chunk; the
  // stream itself is fine and the next call goes on with the line.
  if (haveData && !haveNewline && !is.eof() && !is.bad()) {
    is.clear(is.rdstate() & ~std::ios::failbit);
  }
  if (has_newline) {
    *has_newline = haveNewline;
  }
  return haveData;
}

int SystemTools::GetTerminalWidth()
{
  int width = -1;
  struct winsize ws;
  if (ioctl(1, TIOCGWINSZ, &ws) != -1 && ws.ws_col > 0 && ws.ws_row > 0) {
    width = ws.ws_col;
  }
  // Output into a file or pipe has no width, but a valid COLUMNS below still sets one.
  if (!isatty(STDOUT_FILENO)) {
    width = -1;
  }
  const char* columns = getenv("COLUMNS");
  if (columns && *columns) {
    char* end = nullptr;
    long t = strtol(columns, &end, 0);
    // The whole variable must be a number from 1 to 999; "80x" is ignored. Widths under 9 end as
    // -1, the same as unknown.
    if (end && !*end && t > 0 && t < 1000) {
      width = static_cast<int>(t);
    }
  }
  return width < 9 ? -1 : width;
}

void SystemTools::Delay(unsigned int msec)
{
  // usleep may refuse a second or more, so whole seconds go to sleep: 2500 becomes 2 seconds and
  // 500000 microseconds.
  if (msec >= 1000) {
    sleep(msec / 1000);
    msec %= 1000;
  }
  usleep(msec * 1000);
}

namespace {

// Finds the next argument at or after p: [*begin, *end) without its
// delimiting quotes. Returns the position after it, or null when none.
const char* NextWindowsArgument(const char* p, const char** begin,
                                const char** end)
{
  while (*p && IsSpace(*p)) {
    ++p;
  }
  if (!*p) {
    return nullptr;
  }
  // Only a quote at the start of an argument groups words; one inside a word is an ordinary
  // character. A missing closing quote lets the argument run to the end of the text, and
  // backslashes have no special meaning.
  if (*p == '"') {
    *begin = ++p;
    while (*p && *p != '"') {
      ++p;
    }
    *end = p;
    return *p ? p + 1 : p;
  }
  *begin = p;
  while (*p && !IsSpace(*p)) {
    ++p;
  }
  *end = p;
  return p;
}

} // namespace

void SystemTools::ConvertWindowsCommandLineToUnixArguments(
  const char* cmd_line, int* argc, char*** argv)
{
  if (!cmd_line || !argc || !argv) {
    return;
  }
  const char* begin;
  const char* end;
  // Starts at 1 for the program name, which the command line lacks and which becomes an empty text
  // in slot 0. The text a "b c" gives a count of 3.
  int count = 1;
  for (const char* p = cmd_line;
       (p = NextWindowsArgument(p, &begin, &end));) {
    ++count;
  }
  // No argument can be longer than the whole command line, so one size fits each slot.
  size_t slotSize = strlen(cmd_line) + 10;
  // One slot more than count holds the closing null. The caller owns the vector and each text in
  // it, and frees them with delete[].
  char** vector = new char*[count + 1];
  vector[count] = nullptr;
  vector[0] = new char[1024];
  vector[0][0] = '\0';
  int index = 1;
  // The second pass uses the same scanner as the first, so it finds exactly as many arguments as
  // there are slots.
  for (const char* p = cmd_line;
       (p = NextWindowsArgument(p, &begin, &end));) {
    vector[index] = new char[slotSize];
    memcpy(vector[index], begin, static_cast<size_t>(end - begin));
    vector[index][end - begin] = '\0';
    ++index;
  }
  *argc = count;
  *argv = vector;
}

std::string SystemTools::GetOperatingSystemNameAndVersion()
{
  return "";
}

bool SystemTools::ParseURLProtocol(const std::string& URL,
                                   std::string& protocol,
                                   std::string& dataglom)
{
  // Splits at "://" into the letters and digits before it and everything after it. Without a match
  // neither output is touched.
  RegularExpression urlRe("([a-zA-Z0-9]*)://(.*)");
  if (!urlRe.find(URL)) {
    return false;
  }
  protocol = urlRe.match_text(1);
  dataglom = urlRe.match_text(2);
  return true;
}

bool SystemTools::ParseURL(const std::string& URL, std::string& protocol,
                           std::string& username, std::string& password,
                           std::string& hostname, std::string& dataport,
                           std::string& database)
{
  // Groups 2, 4 and 7 only wrap the optional user, password and port parts with their "@" and ":",
  // which is why the reads below skip those numbers. The slash after the host is required, what
  // follows it is not; without a match the outputs stay as they were.
  RegularExpression urlRe("([a-zA-Z0-9]*)://"
                          "(([A-Za-z0-9]+)(:([^:@]+))?@)?"
                          "([^:@/]+)"
                          "(:([0-9]+))?"
                          "/(.+)?");
  if (!urlRe.find(URL)) {
    return false;
  }
  protocol = urlRe.match_text(1);
  username = urlRe.match_text(3);
  password = urlRe.match_text(5);
  hostname = urlRe.match_text(6);
  dataport = urlRe.match_text(8);
  database = urlRe.match_text(9);
  return true;
}

void SystemTools::EnableMSVCDebugHook()
{
}

} // namespace plsys
