#include "Glob.h"

#include "Directory.h"
#include "DirectoryWalk.h"
#include "RegularExpression.h"
#include "SystemTools.h"

#include <cerrno>

namespace plsys {

struct GlobInternals
{
  std::vector<std::string> foundFiles;                // in the order found
  std::vector<RegularExpression> componentExpressions; // one per component
  std::vector<std::string> skippedCycles; // in the order met
  std::vector<Glob::Failure> failures;    // in the order met
};

namespace {

bool isAsciiAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Index of the "]" closing the set whose "[" is at open; npos when unclosed.
std::string::size_type closingBracket(const std::string& pattern,
                                      std::string::size_type open)
{
  std::string::size_type j = open + 1;
  if (j < pattern.size() && (pattern[j] == '!' || pattern[j] == '^')) {
    ++j;
  }
  if (j < pattern.size() && pattern[j] == ']') {
    ++j; // a "]" first in the set is a member
  }
  return pattern.find(']', j);
}

// Length of the leading part of the pattern that holds no wildcard, up to a
// "/"; a backslash before a wildcard or "/" hides it from this scan only.
std::string::size_type fixedPrefixLength(const std::string& pattern)
{
  std::string::size_type lastSlash = 0;
  for (std::string::size_type i = 1; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (pattern[i - 1] == '\\') {
      continue;
    }
    if (c == '/') {
      lastSlash = i;
    } else if (c == '[' || c == '?' || c == '*') {
      break;
    }
  }
  if (lastSlash == 0 && pattern.size() > 1 && pattern[1] == ':' && pattern[0] != '/') {
    return 2;
  }
  return lastSlash;
}

} // namespace

Glob::Glob()
  : internals(new GlobInternals)
  , recursive(false)
  , followSymlinks(true)
  , symlinksFollowed(0)
{
}

Glob::~Glob() = default;

std::vector<std::string>& Glob::GetFiles()
{
  return this->internals->foundFiles;
}

std::vector<std::string> const& Glob::GetSkippedCycles() const
{
  return this->internals->skippedCycles;
}

std::vector<Glob::Failure> const& Glob::GetFailures() const
{
  return this->internals->failures;
}

void Glob::SetRelative(const char* dir)
{
  this->relativeBase = dir ? dir : "";
}

const char* Glob::GetRelative() const
{
  return this->relativeBase.empty() ? nullptr : this->relativeBase.c_str();
}

std::string Glob::PatternToRegex(const std::string& pattern, bool wholeString, bool)
{
  std::string regex = wholeString ? "^" : "";
  for (std::string::size_type i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '*') {
      regex += "[^/]*";
    } else if (c == '?') {
      regex += "[^/]";
    } else if (c == '[') {
      std::string::size_type close = closingBracket(pattern, i);
      if (close == std::string::npos) {
        regex += "\\[";
        continue;
      }
      regex += '[';
      std::string::size_type k = i + 1;
      if (pattern[k] == '!') {
        regex += '^';
        ++k;
      }
      for (; k < close; ++k) {
        if (pattern[k] == '\\') {
          regex += '\\';
        }
        regex += pattern[k];
      }
      regex += ']';
      i = close;
    } else {
      if (!isAsciiAlnum(c)) {
        regex += '\\';
      }
      regex += c;
    }
  }
  if (wholeString) {
    regex += '$';
  }
  return regex;
}

void Glob::AddExpression(const char* component)
{
  RegularExpression re;
  re.compile(PatternToRegex(component, true, false).c_str());
  this->internals->componentExpressions.push_back(re);
}

bool Glob::FindFiles(const std::string& inputPattern)
{
  this->internals->componentExpressions.clear();
  this->internals->foundFiles.clear();
  this->internals->skippedCycles.clear();
  this->internals->failures.clear();

  std::string pattern = inputPattern;
  if (!SystemTools::FileIsFullPath(pattern.c_str())) {
    std::string cwd = SystemTools::GetCurrentWorkingDirectory(true);
    pattern = SystemTools::JoinFolderAndName(cwd, inputPattern);
  }

  std::string::size_type prefixLength = fixedPrefixLength(pattern);
  std::string prefix = pattern.substr(0, prefixLength);
  std::string rest = pattern.substr(prefixLength);

  std::string::size_type begin = 0;
  while (begin <= rest.size()) {
    std::string::size_type end = rest.find('/', begin);
    if (end == std::string::npos) {
      end = rest.size();
    }
    if (end > begin) {
      this->AddExpression(rest.substr(begin, end - begin).c_str());
    }
    begin = end + 1;
  }

  if (this->recursive) {
    this->RecurseDirectory(prefix + "/");
  } else {
    this->ProcessDirectory(0, prefix + "/");
  }
  return true;
}

void Glob::ProcessDirectory(std::string::size_type index, const std::string& dir)
{
  std::vector<RegularExpression>& expressions = this->internals->componentExpressions;
  bool last = index + 1 == expressions.size();
  if (index >= expressions.size()) {
    return;
  }
  Directory listing;
  if (!listing.Load(dir)) {
    return;
  }
  for (unsigned long i = 0; i < listing.GetNumberOfFiles(); ++i) {
    const char* name = listing.GetFile(i);
    if (Directory::IsDotOrDotDot(name)) {
      continue;
    }
    std::string path = SystemTools::JoinFolderAndName(dir, name);
    if (!expressions[index].find(name)) {
      continue;
    }
    if (last) {
      this->AddFile(this->internals->foundFiles, path.c_str());
    } else if (SystemTools::FileIsDirectory(path.c_str())) {
      this->ProcessDirectory(index + 1, path + "/");
    }
  }
}

// One walk from dir, the fixed part of the pattern, opening each directory
// below it relative to its parent: above the last component it enters the
// directories that match the component of their depth, below it every
// directory, and it lists the non-directories whose name matches the last
// component; the directories themselves are never listed.
void Glob::RecurseDirectory(const std::string& dir)
{
  std::vector<RegularExpression>& expressions =
    this->internals->componentExpressions;
  if (expressions.empty()) {
    return;
  }
  DirectoryWalk walk;
  if (!walk.Open(dir, true)) {
    this->AddUnlistedFailure(dir);
    return;
  }
  std::size_t last = expressions.size() - 1;
  for (;;) {
    DirectoryWalk::Step step = walk.Next();
    if (step == DirectoryWalk::End) {
      break;
    }
    if (step == DirectoryWalk::Failed) {
      this->AddFailure(walk.GetPath());
      continue;
    }
    if (step != DirectoryWalk::Entry) {
      continue;
    }
    std::size_t depth = walk.GetDepth();
    const char* name = walk.GetName().c_str();
    if (depth < last) {
      if (expressions[depth].find(name) && walk.IsDirectory()) {
        this->EnterDirectory(walk, false);
      }
    } else if (walk.IsDirectory()) {
      this->EnterDirectory(walk, true);
    } else if (expressions[last].find(name)) {
      this->AddFile(this->internals->foundFiles, walk.GetPath().c_str());
    }
  }
}

// Above the last component a link that matches is entered, as any folder
// the pattern names; only below it do links wait for followSymlinks.
// There a directory the walk is inside already is not entered again: only
// a link can lead back to it, and the walk would never end.  Above it the
// pattern's depth bounds the walk.
void Glob::EnterDirectory(DirectoryWalk& walk, bool belowLast)
{
  bool isLink = walk.GetKind() == Directory::KindSymlink;
  if (belowLast) {
    if (isLink && !this->followSymlinks) {
      return;
    }
    if (walk.LeadsBack()) {
      this->internals->skippedCycles.push_back(walk.GetPath());
      return;
    }
    if (isLink) {
      ++this->symlinksFollowed;
    }
  }
  // A folder swapped for a link since it was listed is a link not to
  // follow: ENOTDIR, which contributes nothing, or on some systems ELOOP.
  if (!walk.Enter(isLink) && (isLink || errno != ELOOP)) {
    this->AddUnlistedFailure(walk.GetPath());
  }
}

// A directory that cannot be read or is gone contributes nothing.
void Glob::AddUnlistedFailure(const std::string& path)
{
  if (errno != EACCES && errno != ENOENT && errno != ENOTDIR) {
    this->AddFailure(path);
  }
}

// Takes the reason from errno.
void Glob::AddFailure(const std::string& path)
{
  Failure failure;
  failure.Path = path;
  failure.Reason = SystemTools::GetLastSystemError();
  this->internals->failures.push_back(failure);
}

void Glob::AddFile(std::vector<std::string>& files, const char* path)
{
  if (this->relativeBase.empty()) {
    files.push_back(path);
  } else {
    files.push_back(SystemTools::RelativePath(this->relativeBase.c_str(), path));
  }
}

} // namespace plsys
