// Conversion of paths for the build files: full, or relative to one of the
// directory's four roots, in plain, Makefile, shell or response form.
#include "Generators/plLocalGenerator.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Whether the full path's names after its one leading "/" are neither
// empty nor "." or ".." and hold no backslash: such paths relate as their
// texts do.
bool IsPlainFullPath(const char* path, std::size_t size)
{
  if (size < 2 || path[0] != '/') {
    return false;
  }
  // The start of the current name.
  std::size_t begin = 1;
  for (std::size_t i = 1; i <= size; ++i) {
    char c = i < size ? path[i] : '/';
    if (c == '\\') {
      return false;
    }
    if (c != '/') {
      continue;
    }
    std::size_t len = i - begin;
    if (len == 0 || (len <= 2 && path[begin] == '.' &&
                     (len == 1 || path[begin + 1] == '.'))) {
      return false;
    }
    begin = i + 1;
  }
  return true;
}

// Whether path lies below dir, both plain full paths.
bool PlainPathBelow(const char* path, std::size_t pathSize, const char* dir,
                    std::size_t dirSize)
{
  return pathSize > dirSize + 1 && path[dirSize] == '/' &&
    std::memcmp(path, dir, dirSize) == 0;
}

// The path is the top or lies inside it.
bool plLocalGeneratorNotAbove(const char* path, const char* top)
{
  std::size_t pathSize = std::strlen(path);
  std::size_t topSize = std::strlen(top);
  if (IsPlainFullPath(path, pathSize) && IsPlainFullPath(top, topSize)) {
    return (pathSize == topSize && std::memcmp(path, top, topSize) == 0) ||
      PlainPathBelow(path, pathSize, top, topSize);
  }
  return plsys::SystemTools::ComparePath(path, top) ||
    plsys::SystemTools::IsSubDirectory(path, top);
}

} // namespace

const char* plLocalGenerator::GetRelativeRootPath(RelativeRoot relroot)
{
  switch (relroot) {
    case RootSourceTop:
      return this->Makefile->GetHomeDirectory();
    case RootCurrentSource:
      return this->Makefile->GetStartDirectory();
    case RootBinaryTop:
      return this->Makefile->GetHomeOutputDirectory();
    case RootCurrentBinary:
      return this->Makefile->GetStartOutputDirectory();
    default:
      return nullptr;
  }
}

namespace {

// The index of the ")" closing the make variable reference $(NAME) that
// starts at i, or npos when none starts there.
std::string::size_type MakeVariableReferenceEnd(std::string const& in,
                                                std::string::size_type i)
{
  if (in.compare(i, 2, "$(") != 0) {
    return std::string::npos;
  }
  std::string::size_type k = i + 2;
  while (k < in.size() &&
         (isalnum(static_cast<unsigned char>(in[k])) || in[k] == '_')) {
    ++k;
  }
  return k > i + 2 && k < in.size() && in[k] == ')' ? k : std::string::npos;
}

// glob() expands a name make reads in a rule line when it holds one of
// these, and reads a backslash there as a quote.
bool IsGlobCharacter(char c)
{
  return c == '*' || c == '?' || c == '[';
}

// Whether a rule name holding c may need quoting for make.
bool IsMakeRuleSpecial(char c)
{
  switch (c) {
    case '*': case '?': case '[': case '\\': case '$': case '=': case ';':
    case ' ': case ':': case '#': case '%': case '|':
      return true;
    default:
      return false;
  }
}

// Characters make reads as syntax in a target, or in a prerequisite, of a
// rule line unless a backslash quotes them.
bool IsRuleSyntax(char c, bool target)
{
  switch (c) {
    case ' ':
    case ':':
    case ';':
    case '#':
      return true;
    case '%':
      return target;
    case '|':
      return !target;
    default:
      return false;
  }
}

// A run of n backslashes of a name, followed by next (0 at the end), as
// make reads them: doubled before a character it quotes, four times before
// ";" (it unquotes that once before and once after expanding the line),
// doubled before the colon that ends a target, and left as they are
// elsewhere; at the end of a prerequisite an empty reference keeps them
// from joining the next line.
std::string RuleBackslashes(std::string::size_type n, char next, bool target)
{
  if (next == ';') {
    return std::string(4 * n, '\\');
  }
  if ((next && IsRuleSyntax(next, target)) || (!next && target)) {
    return std::string(2 * n, '\\');
  }
  return std::string(n, '\\') + (next ? "" : "$()");
}

// Make reads a leading "~" as a home directory, also after "./": a name
// converted from a full path into that form takes the full path again.
void KeepOffHome(std::string& converted, const char* full)
{
  if (converted[0] == '~' && full[0] == '/') {
    converted = full;
  }
}

} // namespace

std::string plLocalGenerator::EscapeForMakefile(std::string const& in)
{
  std::string out;
  for (std::string::size_type i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '#') {
      out += "\\#";
      continue;
    }
    if (c == '$') {
      std::string::size_type k = MakeVariableReferenceEnd(in, i);
      if (k != std::string::npos) {
        out.append(in, i, k - i + 1);
        i = k;
        continue;
      }
      out += "$$";
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

std::string EscapeRuleName(std::string const& name, bool target, bool pattern,
                           bool literal);

} // namespace

std::string plLocalGenerator::EscapeForMakeRule(std::string const& name,
                                                bool target, bool pattern)
{
  return EscapeRuleName(name, target, pattern, false);
}

std::string plLocalGenerator::EscapeForMakeRuleLiterally(
  std::string const& name, bool target)
{
  return EscapeRuleName(name, target, false, true);
}

namespace {

std::string EscapeRuleName(std::string const& name, bool target, bool pattern,
                           bool literal)
{
  // Most names hold nothing make reads specially.
  if (name.find("//", 1) == std::string::npos &&
      std::none_of(name.begin(), name.end(), IsMakeRuleSpecial)) {
    return name;
  }
  std::string word = name;
  std::string::size_type pos = 1;
  while ((pos = word.find("//", pos)) != std::string::npos) {
    word.erase(pos, 1);
  }
  // Quote what glob() reads; without a match make keeps the name as
  // written, in every rule line alike.  A pattern keeps its wildcards.
  if (std::any_of(word.begin(), word.end(), IsGlobCharacter)) {
    std::string quoted;
    for (char c : word) {
      if (c == '\\' || (!pattern && IsGlobCharacter(c))) {
        quoted += '\\';
      }
      quoted += c;
    }
    word = quoted;
  }
  std::string out;
  std::string::size_type i = 0;
  while (i < word.size()) {
    char c = word[i];
    if (c == '\\') {
      std::string::size_type end = word.find_first_not_of('\\', i);
      char next = end == std::string::npos ? 0 : word[end];
      end = end == std::string::npos ? word.size() : end;
      out += RuleBackslashes(end - i, next, target);
      i = end;
      continue;
    }
    if (c == '$') {
      std::string::size_type k =
        literal ? std::string::npos : MakeVariableReferenceEnd(word, i);
      if (k != std::string::npos) {
        out.append(word, i, k - i + 1);
        i = k + 1;
        continue;
      }
      out += "$$";
    } else if (c == '=') {
      // A "=" in the line's text would make it an assignment.
      out += "$(if ,,=)";
    } else if (c == ';') {
      out += "\\\\\\;";
    } else if (IsRuleSyntax(c, target)) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
    ++i;
  }
  return out;
}

} // namespace

std::string plLocalGenerator::FindMakeVariableReference(
  std::string const& text)
{
  for (std::string::size_type i = text.find('$'); i != std::string::npos;
       i = text.find('$', i + 1)) {
    std::string::size_type end = MakeVariableReferenceEnd(text, i);
    if (end != std::string::npos) {
      return text.substr(i, end - i + 1);
    }
  }
  return std::string();
}

const char* plLocalGenerator::FindRuleNameProblem(std::string const& name)
{
  if (name.find('\n') != std::string::npos) {
    return "holds a line break";
  }
  if (name.find('\t') != std::string::npos) {
    return "holds a tab";
  }
  if (!name.empty() && name.back() == '\r') {
    return "ends in a carriage return";
  }
  if (!name.empty() && name.back() == ')' &&
      name.find('(') != std::string::npos) {
    return "ends in \")\" after a \"(\", the form of an archive member";
  }
  return nullptr;
}

std::string plLocalGenerator::ConvertToRuleName(std::string const& path,
                                                bool target, bool pattern)
{
  std::string name = this->Convert(path.c_str(), RootBinaryTop);
  KeepOffHome(name, path.c_str());
  return EscapeForMakeRule(name, target, pattern);
}

std::string plLocalGenerator::ConvertToFileRuleName(std::string const& path,
                                                    bool target)
{
  std::string name = this->Convert(path.c_str(), RootBinaryTop);
  KeepOffHome(name, path.c_str());
  // Every name make gives a meaning of its own begins with "." and has
  // no "/".
  if (!name.empty() && name[0] == '.' && name.find('/') == std::string::npos &&
      !path.empty() && path[0] == '/') {
    name = path;
  }
  return EscapeForMakeRuleLiterally(name, target);
}

std::string plLocalGenerator::Convert(const char* source,
                                      RelativeRoot relative,
                                      OutputFormat output, bool optional)
{
  if (!this->PathConversionsReady) {
    this->SetupPathConversions();
    this->PathConversionsReady = true;
  }
  std::string result = source;
  if (!optional || this->RelativePathsEnabled) {
    switch (relative) {
      case RootSourceTop:
        result = this->ConvertToRelativePath(this->SourceTopParts,
                                             result.c_str());
        break;
      case RootCurrentSource:
        result = this->ConvertToRelativePath(this->CurrentSourceParts,
                                             result.c_str());
        break;
      case RootBinaryTop:
        result = this->ConvertToRelativePath(this->BinaryTopParts,
                                             result.c_str());
        break;
      case RootCurrentBinary:
        result = this->ConvertToRelativePath(this->CurrentBinaryParts,
                                             result.c_str());
        break;
      case RootFull:
        // A backslash in a full path is part of a name.
        result = result[0] == '/'
          ? plsys::SystemTools::CollapseLiteralPath(result.c_str(), nullptr)
          : plsys::SystemTools::CollapseFullPath(result.c_str());
        break;
      case RootNone:
        break;
    }
  }
  if (output == FormatUnchanged) {
    return result;
  }
  if (output == FormatMakefile) {
    KeepOffHome(result, source);
  }
  return this->ConvertToOutputFormat(result.c_str(), output);
}

std::string plLocalGenerator::Convert(RelativeRoot remote, const char* local,
                                      OutputFormat output, bool optional)
{
  const char* remotePath = this->GetRelativeRootPath(remote);
  if (local && (!optional || this->RelativePathsEnabled)) {
    std::vector<std::string> components;
    plsys::SystemTools::SplitPath(local, components);
    std::string result =
      this->ConvertToRelativePath(components, remotePath);
    return this->ConvertToOutputFormat(result.c_str(), output);
  }
  return this->ConvertToOutputFormat(remotePath, output);
}

std::string plLocalGenerator::ConvertToOutputFormat(const char* source,
                                                    OutputFormat output)
{
  std::string result = source;
  if (output == FormatMakefile) {
    result = EscapeForMakefile(plSystemTools::ConvertToOutputPath(source));
  } else if (output == FormatShell) {
    // An MSYS shell reads a drive path as /c/dir.
    if (this->ShellIsMSYS && !this->CommandsInLinkScript &&
        result.size() > 2 && result[1] == ':') {
      result[1] = result[0];
      result[0] = '/';
    }
    if (this->ShellIsWindows) {
      for (char& c : result) {
        if (c == '/') {
          c = '\\';
        }
      }
    }
    result = this->EscapeForShell(result.c_str(), true, false);
  } else if (output == FormatResponse) {
    result = this->EscapeForShell(result.c_str(), false, false);
  }
  return result;
}

std::string plLocalGenerator::ConvertToOptionallyRelativeOutputPath(
  const char* remote)
{
  return this->Convert(remote, RootCurrentBinary, FormatShell, true);
}

std::string plLocalGenerator::ConvertToOutputForExistingCommon(
  const char* remote, std::string const& result)
{
  // An existing path with blanks is written through its short form.
  if (this->ShellIsWindows && result.find(' ') != std::string::npos &&
      plsys::SystemTools::FileExists(remote)) {
    std::string tmp;
    if (plsys::SystemTools::GetShortPath(remote, tmp)) {
      return this->Convert(tmp.c_str(), RootNone, FormatShell, true);
    }
  }
  return result;
}

std::string plLocalGenerator::ConvertToOutputForExisting(const char* remote,
                                                         RelativeRoot local)
{
  std::string result = this->Convert(remote, local, FormatShell, true);
  return this->ConvertToOutputForExistingCommon(remote, result);
}

std::string plLocalGenerator::ConvertToOutputForExisting(RelativeRoot remote,
                                                         const char* local)
{
  std::string result = this->Convert(remote, local, FormatShell, true);
  const char* remotePath = this->GetRelativeRootPath(remote);
  return this->ConvertToOutputForExistingCommon(remotePath, result);
}

namespace {

// The highest directory, walking up the parents, that still holds the
// directory of each one below it; a directory added from outside its
// parent's tree starts a tree of its own.
std::string FindRelativePathTop(plLocalGenerator* lg,
                                const char* (plMakefile::*dir)() const)
{
  const char* current = (lg->GetMakefile()->*dir)();
  if (plLocalGenerator* parent = lg->GetParent()) {
    std::string parentTop = FindRelativePathTop(parent, dir);
    if (plsys::SystemTools::IsSubDirectory(current, parentTop.c_str())) {
      return parentTop;
    }
  }
  return current;
}

} // namespace

std::string plLocalGenerator::FindRelativePathTopSource()
{
  return FindRelativePathTop(this, &plMakefile::GetStartDirectory);
}

std::string plLocalGenerator::FindRelativePathTopBinary()
{
  return FindRelativePathTop(this, &plMakefile::GetStartOutputDirectory);
}

void plLocalGenerator::ConfigureRelativePaths()
{
  this->RelativeTopSource = this->FindRelativePathTopSource();
  // No relative paths into a network tree.
  std::string binaryTop = this->FindRelativePathTopBinary();
  if (binaryTop.size() < 2 || binaryTop.compare(0, 2, "//") != 0) {
    this->RelativeTopBinary = binaryTop;
  } else {
    this->RelativeTopBinary = "";
  }
}

std::string plLocalGenerator::ConvertToRelativePath(
  std::vector<std::string> const& local, const char* in_remote, bool force)
{
  if (!plsys::SystemTools::FileIsFullPath(in_remote)) {
    return in_remote;
  }
  if (!this->RelativeTopsReady) {
    this->ConfigureRelativePaths();
    this->RelativeTopsReady = true;
  }

  std::string remote = in_remote;
  std::string localPath = plsys::SystemTools::JoinPath(local);
  // A path below the local directory, written plainly, is the rest of its
  // text; such a path lies in every tree the local directory lies in.
  std::string::size_type restStart =
    IsPlainFullPath(remote.data(), remote.size()) &&
      IsPlainFullPath(localPath.data(), localPath.size()) &&
      PlainPathBelow(remote.data(), remote.size(), localPath.data(),
                     localPath.size())
    ? localPath.size() + 1
    : 0;
  if (!force) {
    // Only within one tree; an empty top never matches.
    const char* topBinary = this->RelativeTopBinary.c_str();
    const char* topSource = this->RelativeTopSource.c_str();
    bool inBinary = !this->RelativeTopBinary.empty() &&
      plLocalGeneratorNotAbove(localPath.c_str(), topBinary) &&
      (restStart || plLocalGeneratorNotAbove(remote.c_str(), topBinary));
    bool inSource = !this->RelativeTopSource.empty() &&
      plLocalGeneratorNotAbove(localPath.c_str(), topSource) &&
      (restStart || plLocalGeneratorNotAbove(remote.c_str(), topSource));
    if (!inBinary && !inSource) {
      return in_remote;
    }
  }
  if (restStart) {
    return remote.substr(restStart);
  }

  std::vector<std::string> remoteParts;
  if (remote[0] == '/') {
    // As for the full form, a backslash is part of a name.
    plsys::SystemTools::SplitLiteralPath(remote.c_str(), remoteParts);
  } else {
    plsys::SystemTools::SplitPath(remote.c_str(), remoteParts);
  }
  std::size_t common = 0;
  while (common < remoteParts.size() && common < local.size() &&
         plsys::SystemTools::ComparePath(remoteParts[common].c_str(),
                                         local[common].c_str())) {
    ++common;
  }
  if (common == 0) {
    return in_remote;
  }
  if (common == remoteParts.size() && common == local.size()) {
    return ".";
  }
  if (common == local.size() && remoteParts.size() == local.size() + 1 &&
      remoteParts.back().empty()) {
    return "./";
  }

  std::string relative;
  for (std::size_t i = common; i < local.size(); ++i) {
    relative += "..";
    if (i < local.size() - 1) {
      relative += "/";
    }
  }
  for (std::size_t i = common; i < remoteParts.size(); ++i) {
    if (!relative.empty()) {
      relative += "/";
    }
    relative += remoteParts[i];
  }
  return relative;
}
