#include "Kesto/plKestoDebGenerator.h"

#include "Language/plMakefile.h"
#include "System/plArchiveFile.h"
#include "System/plArchiveWrite.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/Directory.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <sstream>

#include <sys/stat.h>

// The ar writer ------------------------------------------------------------

namespace {

// The copy descriptor handed from ar_append to put_arobj and copy_ar.
struct CF
{
  FILE* ReadStream;
  std::string ReadPath;
  FILE* WriteStream;
  std::string WritePath;
  int CopyFlags;
};

enum
{
  PadToEven = 2
};

// The header of the member being written: 60 characters and the zero the
// formatting ends with.
char ar_hb[61];
// Name bytes written after the current header (long-name form), else 0;
// they count into the padding.
int ar_already_written = 0;

// The largest values the header's time and size fields hold.
const long long MaxTime = 999999999999LL;
const long long MinTime = -99999999999LL;
const long long MaxSize = 9999999999LL;

std::string ar_rname(const std::string& path)
{
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int copy_ar(CF* cfp, long long size)
{
  char buf[8192];
  long long remaining = size;
  while (remaining != 0) {
    size_t want = remaining < static_cast<long long>(sizeof(buf))
      ? static_cast<size_t>(remaining)
      : sizeof(buf);
    size_t nr = std::fread(buf, 1, want, cfp->ReadStream);
    if (nr == 0) {
      break;
    }
    remaining -= static_cast<long long>(nr);
    if (std::fwrite(buf, 1, nr, cfp->WriteStream) != nr) {
      return -1;
    }
  }
  if (remaining != 0) {
    return -2;
  }
  // Name and contents together decide, so that the next header starts at
  // an even offset also after an empty member with an odd long name.
  if ((cfp->CopyFlags & PadToEven) && ((ar_already_written + size) & 1)) {
    if (std::fwrite("\n", 1, 1, cfp->WriteStream) != 1) {
      return -4;
    }
  }
  return 0;
}

int put_arobj(CF* cfp, struct stat* sb)
{
  std::string name = ar_rname(cfp->ReadPath);
  int length = static_cast<int>(name.size());
  // The members belong to root whoever wrote them, as in the archives
  // they hold.
  unsigned int uid = 0;
  unsigned int gid = 0;
  long mtime = static_cast<long>(sb->st_mtime);
  long long size = static_cast<long long>(sb->st_size);
  bool longName = length > 16 || name.find(' ') != std::string::npos;
  long long fieldSize = longName ? size + length : size;
  if (mtime > MaxTime || mtime < MinTime || fieldSize > MaxSize) {
    return -2;
  }
  unsigned int mode = static_cast<unsigned int>(sb->st_mode);
  // The checks above keep every field within its width: 60 characters.
  char header[128];
  if (longName) {
    std::snprintf(header, sizeof(header),
                  "%s%-13d%-12ld%-6u%-6u%-8o%-10lld%2s", "#1/", length, mtime,
                  uid, gid, mode, fieldSize, "`\n");
  } else {
    std::snprintf(header, sizeof(header),
                  "%-16.16s%-12ld%-6u%-6u%-8o%-10lld%2s", name.c_str(), mtime,
                  uid, gid, mode, size, "`\n");
    length = 0;
  }
  std::memcpy(ar_hb, header, 60);
  ar_hb[60] = 0;
  if (std::fwrite(ar_hb, 1, 60, cfp->WriteStream) != 60) {
    return -1;
  }
  if (length != 0) {
    size_t n = static_cast<size_t>(length);
    if (std::fwrite(name.data(), 1, n, cfp->WriteStream) != n) {
      return -2;
    }
    ar_already_written = length;
  }
  int r = copy_ar(cfp, size);
  ar_already_written = 0;
  return r;
}

} // namespace

int ar_append(const char* archive, const std::vector<std::string>& files)
{
  int result = 0;
  FILE* out = std::fopen(archive, "wb+e");
  if (!out) {
    return -4;
  }
  std::fwrite("!<arch>\n", 1, 8, out);
  if (std::fseek(out, 0, SEEK_END) != 0) {
    std::fclose(out);
    return -3;
  }
  CF cf = { nullptr, std::string(), out, archive, PadToEven };
  for (std::string const& file : files) {
    FILE* in = plsys::SystemTools::OpenStreamForReading(
      file.c_str(), plsys::SystemTools::ReadAnyFile);
    struct stat sb;
    if (in && stat(file.c_str(), &sb) != 0) {
      std::fclose(in);
      in = nullptr;
    }
    if (!in) {
      result = -1;
      continue;
    }
    cf.ReadStream = in;
    cf.ReadPath = file;
    int r = put_arobj(&cf, &sb);
    std::fclose(in);
    if (r != 0) {
      result = -2;
      break;
    }
  }
  std::fclose(out);
  return result;
}

// The generator ------------------------------------------------------------

namespace {

// How a field's value may span lines: not at all; as a folded list, in
// which line breaks mean no more than blanks; or as the description's
// synopsis and extended text.
enum class FieldLines
{
  One,
  Folded,
  Text
};

// What dpkg reads the value as, besides text.
enum class FieldSyntax
{
  Text,
  Version,
  Architecture,
  // Package relations: "|" between alternatives is taken or not.
  Relations,
  RelationsNoAlternatives
};

// The control lines in their order; the mandatory ones are written even
// when undefined.
struct ControlField
{
  const char* Label;
  const char* Option;
  bool Mandatory;
  FieldLines Lines;
  FieldSyntax Syntax;
};

const ControlField HeadFields[] = {
  { "Package", "KESTO_DEBIAN_PACKAGE_NAME", true, FieldLines::One,
    FieldSyntax::Text },
  { "Version", "KESTO_DEBIAN_PACKAGE_VERSION", true, FieldLines::One,
    FieldSyntax::Version },
  { "Section", "KESTO_DEBIAN_PACKAGE_SECTION", true, FieldLines::One,
    FieldSyntax::Text },
  { "Priority", "KESTO_DEBIAN_PACKAGE_PRIORITY", true, FieldLines::One,
    FieldSyntax::Text },
  { "Architecture", "KESTO_DEBIAN_PACKAGE_ARCHITECTURE", true,
    FieldLines::One, FieldSyntax::Architecture },
  { "Depends", "KESTO_DEBIAN_PACKAGE_DEPENDS", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Recommends", "KESTO_DEBIAN_PACKAGE_RECOMMENDS", false,
    FieldLines::Folded, FieldSyntax::Relations },
  { "Suggests", "KESTO_DEBIAN_PACKAGE_SUGGESTS", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Homepage", "KESTO_DEBIAN_PACKAGE_HOMEPAGE", false, FieldLines::One,
    FieldSyntax::Text },
  { "Pre-Depends", "KESTO_DEBIAN_PACKAGE_PREDEPENDS", false,
    FieldLines::Folded, FieldSyntax::Relations },
  { "Enhances", "KESTO_DEBIAN_PACKAGE_ENHANCES", false, FieldLines::Folded,
    FieldSyntax::Relations },
  { "Breaks", "KESTO_DEBIAN_PACKAGE_BREAKS", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
  { "Conflicts", "KESTO_DEBIAN_PACKAGE_CONFLICTS", false,
    FieldLines::Folded, FieldSyntax::RelationsNoAlternatives },
  { "Provides", "KESTO_DEBIAN_PACKAGE_PROVIDES", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
  { "Replaces", "KESTO_DEBIAN_PACKAGE_REPLACES", false, FieldLines::Folded,
    FieldSyntax::RelationsNoAlternatives },
};

// After Installed-Size.
const ControlField TailFields[] = {
  { "Maintainer", "KESTO_DEBIAN_PACKAGE_MAINTAINER", true, FieldLines::One,
    FieldSyntax::Text },
  { "Description", "KESTO_DEBIAN_PACKAGE_DESCRIPTION", true,
    FieldLines::Text, FieldSyntax::Text },
};

bool IsBlank(std::string const& line)
{
  return line.find_first_not_of(" \t") == std::string::npos;
}

// The lines of a value without their carriage returns; blank lines at
// either end are dropped, so that the first line has text.
std::vector<std::string> ValueLines(const std::string& value)
{
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start <= value.size()) {
    std::string::size_type end = value.find('\n', start);
    std::string line = value.substr(start, end - start);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(line);
    start = end == std::string::npos ? value.size() + 1 : end + 1;
  }
  while (!lines.empty() && IsBlank(lines.back())) {
    lines.pop_back();
  }
  lines.erase(lines.begin(),
              std::find_if_not(lines.begin(), lines.end(), IsBlank));
  return lines;
}

std::string Quoted(const std::string& text)
{
  return "\"" + text + "\"";
}

std::string Trimmed(const std::string& text)
{
  std::string::size_type first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
    c == '\v';
}

bool IsAlnum(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9');
}

// Why dpkg refuses the name of a package or an architecture, or empty:
// a letter or a digit, then letters, digits and the others.
std::string NameError(const std::string& name, const std::string& others)
{
  if (name.empty()) {
    return "it is empty";
  }
  if (!IsAlnum(name[0])) {
    return "it must start with a letter or a digit";
  }
  for (char c : name) {
    if (!IsAlnum(c) && others.find(c) == std::string::npos) {
      return "\"" + plKestoGenerator::ShownName(std::string(1, c)) +
        "\" is not allowed: only letters, digits and \"" + others + "\"";
    }
  }
  return std::string();
}

// Reads relation fields as dpkg does: relations separated by ",", each of
// alternatives separated by "|", each a package name, an optional
// ":architecture" and an optional "(relation version)".
class RelationReader
{
public:
  RelationReader(std::string const& text, bool alternatives)
    : Text(text)
    , Alternatives(alternatives)
  {
  }

  // Why dpkg cannot read the field, or empty.
  std::string Error()
  {
    this->SkipSpace();
    for (;;) {
      std::string why = this->Relation();
      if (!why.empty() || this->At == this->Text.size()) {
        return why;
      }
      ++this->At;
      this->SkipSpace();
    }
  }

private:
  // One relation, up to its "," or the end.
  std::string Relation()
  {
    for (;;) {
      std::string name;
      std::string why = this->Package(name);
      if (why.empty()) {
        why = this->Architecture(name);
      }
      this->SkipSpace();
      if (why.empty() && this->Peek() == '(') {
        why = this->Version(name);
      }
      if (!why.empty()) {
        return why;
      }
      char c = this->Peek();
      if (c == 0 || c == ',') {
        return std::string();
      }
      if (c != '|') {
        return "\"" + plKestoGenerator::ShownName(std::string(1, c)) +
          "\" after " + name + ": a relation ends at \",\" and an "
          "alternative follows \"|\"";
      }
      if (!this->Alternatives) {
        return "the field takes no alternatives (\"|\")";
      }
      ++this->At;
      this->SkipSpace();
    }
  }

  std::string Package(std::string& name)
  {
    name = this->Word(":(,|");
    if (name.empty()) {
      char c = this->Peek();
      return c == 0 ? std::string("a package name is missing at the end")
                    : "a package name is missing before \"" +
          plKestoGenerator::ShownName(std::string(1, c)) + "\"";
    }
    std::string why = NameError(name, "-+._");
    if (!why.empty()) {
      return "the package name \"" + plKestoGenerator::ShownName(name) +
        "\" is no name dpkg accepts: " + why;
    }
    return why;
  }

  std::string Architecture(std::string const& name)
  {
    if (this->Peek() != ':') {
      return std::string();
    }
    ++this->At;
    std::string arch = this->Word("(,|");
    std::string why = NameError(arch, "-");
    if (why.empty()) {
      return why;
    }
    return "the architecture \"" + plKestoGenerator::ShownName(arch) +
      "\" of " + name + " is none dpkg accepts: " + why;
  }

  // "(", a relation (<< <= = >= >>, or the old < and >) and a version, ")".
  std::string Version(std::string const& name)
  {
    ++this->At;
    this->SkipSpace();
    char first = this->Peek();
    if (first == '<' || first == '>') {
      ++this->At;
      char second = this->Peek();
      if (second == '=' || second == first) {
        ++this->At;
      } else if (second == '<' || second == '>') {
        return "\"" + std::string(1, first) + second + "\" after " + name +
          " is no relation: the relations are << <= = >= >>";
      }
    } else if (first == '=') {
      ++this->At;
    }
    this->SkipSpace();
    std::string version = this->Word("()");
    this->SkipSpace();
    char c = this->Peek();
    if (c != ')') {
      return "the version of " + name +
        (c == 0 ? std::string(" lacks its closing \")\"")
                : " holds \"" + plKestoGenerator::ShownName(std::string(1, c)) +
                   "\" where its closing \")\" belongs");
    }
    ++this->At;
    this->SkipSpace();
    std::string why = plKestoDebGenerator::VersionError(version);
    if (why.empty()) {
      return why;
    }
    return "the version \"" + plKestoGenerator::ShownName(version) +
      "\" of " + name + " is none dpkg accepts: " + why;
  }

  // The characters up to a blank, the end or one of the stops.
  std::string Word(const char* stops)
  {
    std::string::size_type start = this->At;
    while (this->At < this->Text.size() && !IsSpace(this->Text[this->At]) &&
           std::strchr(stops, this->Text[this->At]) == nullptr) {
      ++this->At;
    }
    return this->Text.substr(start, this->At - start);
  }

  void SkipSpace()
  {
    while (this->At < this->Text.size() && IsSpace(this->Text[this->At])) {
      ++this->At;
    }
  }

  // The current character; 0 at the end.
  char Peek() const
  {
    return this->At < this->Text.size() ? this->Text[this->At] : 0;
  }

  std::string const& Text;
  bool Alternatives;
  std::string::size_type At = 0;
};

// Why dpkg cannot read the value as the field's syntax, or empty.
std::string SyntaxError(FieldSyntax syntax, std::string const& value)
{
  switch (syntax) {
    case FieldSyntax::Text:
      return std::string();
    case FieldSyntax::Version:
      return plKestoDebGenerator::VersionError(value);
    case FieldSyntax::Architecture:
      return NameError(value, "-");
    case FieldSyntax::Relations:
      return RelationReader(value, true).Error();
    case FieldSyntax::RelationsNoAlternatives:
      return RelationReader(value, false).Error();
  }
  return std::string();
}

// Why the value cannot go into the field, or empty.
std::string FieldError(ControlField const& field, std::string const& text)
{
  // A line break in a one-line field would start a field of its own.
  if (field.Lines == FieldLines::One && ValueLines(text).size() > 1) {
    return std::string(field.Option) + " holds more than one line: the " +
      field.Label + " field of a Debian package takes one";
  }
  std::string why = SyntaxError(
    field.Syntax, Trimmed(plKestoDebGenerator::FoldedValue(text)));
  if (why.empty()) {
    return why;
  }
  const char* kind = field.Syntax == FieldSyntax::Version ? "version"
    : field.Syntax == FieldSyntax::Architecture ? "architecture"
                                                : nullptr;
  return std::string(field.Option) + " \"" +
    plKestoGenerator::ShownName(text) + "\" is no " +
    (kind ? kind : field.Label + std::string(" field")) +
    " dpkg accepts: " + why;
}

// The names one md5sum run takes, in bytes: well inside the smallest room
// Linux gives a command line and its environment (128 KiB).
const size_t ChecksumArgumentBytes = 64 * 1024;

bool IsMaintainerScript(const std::string& name)
{
  static const char* const scripts[] = { "preinst", "postinst", "prerm",
                                         "postrm", "config" };
  return std::find(std::begin(scripts), std::end(scripts), name) !=
    std::end(scripts);
}

// The room the path takes once installed, in KiB as dpkg-gencontrol counts
// it: a regular file rounded up to whole KiB, one for a link or another
// kind (a named pipe), and for a directory one and what it holds.
unsigned long long InstalledKiB(const std::string& path)
{
  plsys::SystemTools::FileStatus status =
    plsys::SystemTools::GetFileStatus(path.c_str(), false);
  if (!status.Exists || status.IsLink ||
      status.Special != plsys::SystemTools::NotSpecial) {
    return 1;
  }
  if (!status.IsDirectory) {
    return (static_cast<unsigned long long>(status.Size) + 1023ULL) / 1024;
  }
  unsigned long long size = 1;
  plsys::Directory dir;
  if (dir.Load(path)) {
    for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
      std::string name = dir.GetFile(i);
      if (name != "." && name != "..") {
        size += InstalledKiB(path + "/" + name);
      }
    }
  }
  return size;
}

} // namespace

bool plKestoDebGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoDebGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

int plKestoDebGenerator::InitializeInternal()
{
  this->SetOptionIfNotSet("KESTO_PACKAGING_INSTALL_PREFIX", "/usr");
  if (plSystemTools::IsOff(this->GetOption("KESTO_SET_DESTDIR"))) {
    this->SetOption("KESTO_SET_DESTDIR", "I_ON");
  }
  return this->plKestoGenerator::InitializeInternal();
}

std::string plKestoDebGenerator::ControlValue(const std::string& value)
{
  std::vector<std::string> lines = ValueLines(value);
  std::string result;
  for (std::string const& line : lines) {
    // A continuation line starts with a blank; an empty one is " .".
    if (!result.empty()) {
      result += IsBlank(line) ? "\n ." : "\n " + line;
    } else {
      result = line;
    }
  }
  return result;
}

std::string plKestoDebGenerator::FoldedValue(const std::string& value)
{
  std::string result;
  for (std::string const& line : ValueLines(value)) {
    if (IsBlank(line)) {
      continue;
    }
    result += result.empty() ? line : "\n " + line;
  }
  return result;
}

std::string plKestoDebGenerator::PackageNameWarning(const std::string& name)
{
  std::string field = plsys::SystemTools::LowerCase(name);
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  bool valid = field.size() >= 2 && alnum(field[0]) &&
    std::all_of(field.begin(), field.end(), [&alnum](char c) {
                  return alnum(c) || c == '+' || c == '-' || c == '.';
                });
  std::string option = "KESTO_DEBIAN_PACKAGE_NAME \"" + name + "\" ";
  if (!valid) {
    return option + "is no package name dpkg accepts: the Package field "
                    "needs two or more of a-z, 0-9, \"+\", \"-\" and \".\", "
                    "the first a letter or a digit";
  }
  if (field != name) {
    return option + "is not lower case: the Package field is \"" + field +
      "\"";
  }
  return std::string();
}

std::string plKestoDebGenerator::VersionError(const std::string& version)
{
  if (version.empty()) {
    return "the version is empty";
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto held = [&isDigit](const std::string& part, const char* others) {
    for (char c : part) {
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!letter && !isDigit(c) && std::string(others).find(c) ==
            std::string::npos) {
        return std::string(1, c);
      }
    }
    return std::string();
  };
  // [epoch:]upstream[-revision]: the epoch ends at the first colon, the
  // revision starts after the last hyphen.
  std::string::size_type colon = version.find(':');
  std::string::size_type start = colon == std::string::npos ? 0 : colon + 1;
  if (colon != std::string::npos) {
    std::string epoch = version.substr(0, colon);
    bool number =
      !epoch.empty() && std::all_of(epoch.begin(), epoch.end(), isDigit);
    epoch.erase(0, std::min(epoch.find_first_not_of('0'), epoch.size()));
    if (!number || epoch.size() > 10 ||
        (epoch.size() == 10 && epoch > "2147483647")) {
      return "the epoch before the first \":\" must be a number up to "
             "2147483647";
    }
  }
  std::string::size_type hyphen = version.rfind('-');
  bool revised = hyphen != std::string::npos && hyphen >= start;
  std::string upstream =
    version.substr(start, revised ? hyphen - start : std::string::npos);
  if (upstream.empty()) {
    return "the upstream version is empty";
  }
  if (!isDigit(upstream[0])) {
    return "the upstream version must start with a digit";
  }
  std::string bad = held(upstream, ".+~-:");
  if (!bad.empty()) {
    return "\"" + ShownName(bad) + "\" is not allowed: the upstream "
           "version holds only letters, digits and \". + ~\", a \"-\" only "
           "before a Debian revision and a \":\" only after an epoch";
  }
  if (!revised) {
    return std::string();
  }
  std::string revision = version.substr(hyphen + 1);
  if (revision.empty()) {
    return "the Debian revision after the last \"-\" is empty";
  }
  bad = held(revision, ".+~");
  if (!bad.empty()) {
    return "\"" + ShownName(bad) + "\" is not allowed: the Debian revision "
           "after the last \"-\" holds only letters, digits and \". + ~\"";
  }
  return std::string();
}

int plKestoDebGenerator::PackageFiles()
{
  // md5sums and the lists of dpkg hold one name a line: dpkg refuses a
  // name with a line break, which would add a line of its own.
  std::string::size_type n = this->PackagingRoot.size();
  for (std::string const& file : this->StagedFiles) {
    if (file.find('\n', n) != std::string::npos) {
      plKestoLogger(MSG_ERROR, "Cannot package \""
                      << ShownName(file.substr(n))
                      << "\": dpkg takes no line break in a file name");
      return 0;
    }
  }
  if (!this->ReadListFile("KestoDeb.plimo")) {
    plKestoLogger(MSG_ERROR, "Error while execution KestoDeb.plimo");
    return 0;
  }
  const char* command = this->GetOption("PLIMO_COMMAND");
  std::string exe = command ? command : "";
  std::string members =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  members += "/DebMembers";
  if (!plsys::SystemTools::MakeDirectory(members.c_str())) {
    plKestoLogger(MSG_ERROR, "Problem creating directory: " << members);
    return 0;
  }
  std::vector<std::string> tops = this->TopEntries();
  std::string control;
  if (!this->ControlText(tops, control) ||
      !this->WriteMember(members + "/debian-binary", "2.0\n") ||
      !this->WriteMember(members + "/control", control) ||
      !this->MakeArchive(members + "/data.tar.gz", this->PackagingRoot,
                         tops) ||
      !this->WriteChecksums(exe, members + "/md5sums") ||
      !this->MakeControlArchive(members)) {
    return 0;
  }
  std::vector<std::string> files = { members + "/debian-binary",
                                     members + "/control.tar.gz",
                                     members + "/data.tar.gz" };
  int r = ar_append(this->PackageFilePaths.front().c_str(), files);
  if (r != 0) {
    this->WriteLog("# Problem creating archive using: " + std::to_string(r) +
                   "\n");
    return 0;
  }
  return 1;
}

std::vector<std::string> plKestoDebGenerator::TopEntries() const
{
  std::vector<std::string> tops;
  std::string::size_type n = this->PackagingRoot.size();
  std::set<std::string> seen;
  for (std::string const& file : this->StagedFiles) {
    std::string::size_type slash = file.find('/', n + 1);
    std::string top = file.substr(n + 1, slash == std::string::npos
                                           ? std::string::npos
                                           : slash - n - 1);
    if (seen.insert(top).second) {
      tops.push_back(top);
    }
  }
  return tops;
}

bool plKestoDebGenerator::ControlText(const std::vector<std::string>& tops,
                                      std::string& control)
{
  std::ostringstream out;
  auto write = [this, &out](ControlField const& field) {
    const char* value = this->GetOption(field.Option);
    if (!field.Mandatory && !(value && *value)) {
      return true;
    }
    std::string text = value ? value : "";
    std::string error = FieldError(field, text);
    if (!error.empty()) {
      plKestoLogger(MSG_ERROR, error);
      return false;
    }
    if (std::strcmp(field.Label, "Package") == 0) {
      std::string warning = PackageNameWarning(text);
      if (!warning.empty()) {
        plKestoLogger(MSG_WARNING, warning);
      }
      text = plsys::SystemTools::LowerCase(text);
    }
    out << field.Label << ": "
        << (field.Lines == FieldLines::Text ? ControlValue(text)
                                            : FoldedValue(text))
        << "\n";
    return true;
  };
  for (ControlField const& field : HeadFields) {
    if (!write(field)) {
      return false;
    }
  }
  // The root directory counts as well.
  unsigned long long size = 1;
  for (std::string const& top : tops) {
    size += InstalledKiB(this->PackagingRoot + "/" + top);
  }
  out << "Installed-Size: " << size << "\n";
  for (ControlField const& field : TailFields) {
    if (!write(field)) {
      return false;
    }
  }
  out << "\n";
  control = out.str();
  return true;
}

bool plKestoDebGenerator::WriteMember(const std::string& file,
                                      const std::string& text)
{
  {
    plGeneratedFileStream out(file.c_str());
    out << text;
    out.Close();
    if (out.WriteFailed()) {
      return false;
    }
  }
  return this->SetMode(file, 0644);
}

bool plKestoDebGenerator::SetMode(const std::string& file, unsigned long mode)
{
  if (plsys::SystemTools::SetPermissions(file.c_str(), mode)) {
    return true;
  }
  plKestoLogger(MSG_ERROR, "Cannot set the mode of \""
                  << ShownName(file) << "\": "
                  << plsys::SystemTools::GetLastSystemError());
  return false;
}

bool plKestoDebGenerator::MakeArchive(const std::string& archive,
                                      const std::string& dir,
                                      const std::vector<std::string>& names)
{
  // Like every archive of kesto's, the member takes its name only whole.
  std::string error;
  plArchiveFile file(archive);
  if (!file) {
    error = file.GetErrorText();
  } else {
    plArchiveWrite writer(file.GetStream(), plArchiveWrite::Gzip,
                          plArchiveWrite::GnuTar);
    writer.SetRootOwner(true);
    writer.SetPlainEntries(true);
    bool added = true;
    for (std::string const& name : names) {
      if (!writer.Add(dir + "/" + name, dir.size() + 1, "./")) {
        added = false;
        error = writer.GetErrorText();
        break;
      }
    }
    if (added && !file.Commit(writer)) {
      error = file.GetErrorText();
    }
  }
  if (!error.empty()) {
    plKestoLogger(MSG_ERROR, "Problem creating \"" << ShownName(archive)
                    << "\": " << ShownName(error));
    return false;
  }
  return this->SetMode(archive, 0644);
}

bool plKestoDebGenerator::WriteChecksums(const std::string& exe,
                                         const std::string& file)
{
  std::string sums;
  std::vector<std::string> batch;
  size_t bytes = 0;
  for (std::string const& staged : this->StagedFiles) {
    // dpkg keeps checksums of regular files alone: a link, a named pipe
    // or a device listed would be reported as changed or missing.
    plsys::SystemTools::FileStatus status =
      plsys::SystemTools::GetFileStatus(staged.c_str(), false);
    if (!status.Exists || status.IsLink || status.IsDirectory ||
        status.Special != plsys::SystemTools::NotSpecial) {
      continue;
    }
    if (!batch.empty() && bytes + staged.size() > ChecksumArgumentBytes) {
      if (!this->RunChecksums(exe, batch, sums)) {
        return false;
      }
      batch.clear();
      bytes = 0;
    }
    batch.push_back(staged);
    bytes += staged.size() + 1;
  }
  if (!batch.empty() && !this->RunChecksums(exe, batch, sums)) {
    return false;
  }
  return this->WriteMember(file, sums);
}

bool plKestoDebGenerator::RunChecksums(const std::string& exe,
                                       const std::vector<std::string>& files,
                                       std::string& sums)
{
  std::vector<std::string> argv = { exe, "-E", "md5sum" };
  argv.insert(argv.end(), files.begin(), files.end());
  std::string shown = Quoted(exe) + " -E md5sum";
  for (std::string const& f : files) {
    shown += " " + Quoted(f);
  }
  std::string output;
  if (!this->RunChild(argv, shown, this->PackagingRoot, "md5sum", output)) {
    return false;
  }
  // One line a file, its checksum, two blanks and the path as given: the
  // path loses the packaging root in front.
  std::string prefix = this->PackagingRoot + "/";
  std::string::size_type start = 0;
  while (start < output.size()) {
    std::string::size_type end = output.find('\n', start);
    end = end == std::string::npos ? output.size() : end + 1;
    std::string::size_type name = output.find("  ", start);
    if (name != std::string::npos && name < end &&
        output.compare(name + 2, prefix.size(), prefix) == 0) {
      sums.append(output, start, name + 2 - start);
      start = name + 2 + prefix.size();
    }
    sums.append(output, start, end - start);
    start = end;
  }
  return true;
}

bool plKestoDebGenerator::MakeControlArchive(const std::string& dir)
{
  std::vector<std::string> names = { "control", "md5sums" };
  const char* extra = this->GetOption("KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA");
  if (extra) {
    std::vector<std::string> files;
    plSystemTools::ExpandListArgument(extra, files);
    for (std::string const& path : files) {
      std::string name = plsys::SystemTools::GetFilenameName(path);
      std::string dest = dir + "/" + name;
      // A package without its maintainer script is not the one asked for.
      if (!this->CopyControlFile(path, dest)) {
        return false;
      }
      // dpkg runs the maintainer scripts and refuses one it cannot.
      if (!this->SetMode(dest, IsMaintainerScript(name) ? 0755 : 0644)) {
        return false;
      }
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
      }
    }
  }
  return this->MakeArchive(dir + "/control.tar.gz", dir, names);
}

bool plKestoDebGenerator::CopyControlFile(const std::string& path,
                                          const std::string& dest)
{
  FILE* in = plsys::SystemTools::OpenStreamForReading(
    path.c_str(), plsys::SystemTools::ReadRegularOnly);
  const char* failed = "read";
  if (in) {
    std::fclose(in);
    failed = "copy";
    if (plsys::SystemTools::CopyFileIfDifferent(path.c_str(), dest.c_str())) {
      return true;
    }
  }
  std::string why = errno == EISDIR || errno == ENXIO
    ? std::string("it is not a regular file")
    : plsys::SystemTools::GetLastSystemError();
  plKestoLogger(MSG_ERROR, "Cannot " << failed
                  << " the file of KESTO_DEBIAN_PACKAGE_CONTROL_EXTRA \""
                  << ShownName(path) << "\": " << why);
  return false;
}

bool plKestoDebGenerator::RunChild(const std::vector<std::string>& argv,
                                   const std::string& shown,
                                   const std::string& dir, const char* tool,
                                   std::string& output)
{
  int retVal = 1;
  bool ran = false;
  output.clear();
  if (argv.front().empty()) {
    output = "PLIMO_COMMAND is not defined";
  } else {
    ran = plSystemTools::RunSingleCommand(argv, &output, &retVal, dir.c_str(),
                                          this->VerboseChildOutput, 0);
  }
  if (ran && retVal == 0) {
    return true;
  }
  std::string log =
    this->WriteLog("# Run command: " + shown + "\n# Working directory: " +
                   dir + "\n# Output:\n" + output + "\n");
  plKestoLogger(MSG_ERROR, "Problem running " << tool << " command: " << shown
                  << "\nPlease check " << log << " for errors");
  return false;
}

std::string plKestoDebGenerator::WriteLog(const std::string& text)
{
  std::string log =
    this->OptionStore->GetSafeDefinition("KESTO_TOPLEVEL_DIRECTORY");
  log += "/Deb.log";
  plGeneratedFileStream out(log.c_str());
  out << text;
  return log;
}
