#include "Generators/plDependsC.h"

#include "Generators/plDependsMakeLines.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileContents.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <type_traits>

namespace {

const char* const IncludeLineExpression =
  "^[ \t]*#[ \t]*(include|import)[ \t]*[<\"]([^\">]+)([\">])";

// The headers of the cache file, in the order they are written and checked.
const char* const LineKey = "#IncludeRegexLine: ";
const char* const ScanKey = "#IncludeRegexScan: ";
const char* const ComplainKey = "#IncludeRegexComplain: ";
const char* const TransformKey = "#IncludeRegexTransform: ";

} // namespace

plDependsC::plDependsC() = default;

plDependsC::plDependsC(plLocalGenerator* lg, const char* targetDir,
                       const char* lang, std::string const* oldMakeDepends)
  : plDepends(lg, targetDir)
{
  this->SetIncludePathFromLanguage(lang);
  plMakefile* mf = lg->GetMakefile();
  std::string scanRegex = "^.*$";
  std::string complainRegex = "^$";
  std::string scanVar = std::string("PLIMO_") + lang + "_INCLUDE_REGEX_SCAN";
  if (const char* value = mf->GetDefinition(scanVar.c_str())) {
    scanRegex = value;
  }
  std::string complainVar =
    std::string("PLIMO_") + lang + "_INCLUDE_REGEX_COMPLAIN";
  if (const char* value = mf->GetDefinition(complainVar.c_str())) {
    complainRegex = value;
  }
  this->IncludeRegexLine.compile(IncludeLineExpression);
  this->IncludeRegexScan.compile(scanRegex.c_str());
  this->IncludeRegexComplain.compile(complainRegex.c_str());
  this->IncludeRegexLineHeader =
    std::string(LineKey) + IncludeLineExpression;
  this->IncludeRegexScanHeader = ScanKey + scanRegex;
  this->IncludeRegexComplainHeader = ComplainKey + complainRegex;
  this->SetupTransforms();
  this->IncludeCacheFile = this->TargetDirectory;
  this->IncludeCacheFile += "/";
  this->IncludeCacheFile += lang;
  this->IncludeCacheFile += ".includecache";
  this->ReadCacheFile();
  if (oldMakeDepends) {
    this->OldLines.reset(new plDependsMakeLines(*oldMakeDepends));
  }
}

plDependsC::~plDependsC()
{
  this->WriteCacheFile();
}

bool plDependsC::WriteDependencies(const char* src, const char* obj,
                                   std::ostream& makeDepends,
                                   std::ostream& internalDepends)
{
  if (!src || !*src) {
    plSystemTools::Error("Cannot scan dependencies without a source file.");
    return false;
  }
  if (!obj || !*obj) {
    plSystemTools::Error("Cannot scan dependencies without an object file.");
    return false;
  }
  if (plDependsInternal::Block const* valid = this->FindValidBlock(obj)) {
    this->WriteValidBlock(obj, *valid, makeDepends, internalDepends);
    return true;
  }
  ScannedList list;
  std::string object = obj;
  // An object make is about to compile has its headers read as the
  // compile reads them.
  if (!this->Walk(src, this->AboutToCompile(object, src), list)) {
    return false;
  }
  this->WriteBlock(internalDepends, object, list);
  this->WriteRuleLine(object, list.Dependees, makeDepends);
  return true;
}

bool plDependsC::Walk(const char* src, bool fresh, ScannedList& list)
{
  std::set<std::string> scanned;
  this->UnscannedQueue = std::queue<UnscannedEntry>();
  this->EncounteredNames.clear();
  UnscannedEntry root;
  root.IncludeName = src;
  this->QueueOnce(root);
  bool isSource = true;
  while (!this->UnscannedQueue.empty()) {
    UnscannedEntry current = this->UnscannedQueue.front();
    this->UnscannedQueue.pop();
    std::string fullName;
    bool found = this->FindFullName(current, isSource, fullName, list);
    isSource = false;
    if (!found) {
      if (this->IncludeRegexComplain.find(current.IncludeName)) {
        std::string e = "Cannot find file \"" + current.IncludeName + "\".";
        plSystemTools::Error(e.c_str());
        return false;
      }
      continue;
    }
    if (!scanned.insert(fullName).second) {
      continue;
    }
    plIncludeLines* lines = this->IncludeLinesOf(fullName, fresh);
    // A file of the scan's own tick is known by its text: read it now.
    if (lines && lines->Identity.ModifiedNanoseconds == this->ScanTime &&
        lines->Digest.empty()) {
      lines = this->ReadIncludeLines(fullName);
    }
    if (!lines) {
      // Gone since it was found: looked for again at the next check.
      list.Absent.insert(fullName);
      continue;
    }
    lines->Used = true;
    list.Dependees.insert(fullName);
    if (lines->Identity.ModifiedNanoseconds == this->ScanTime) {
      list.TickTexts[fullName] = { lines->Identity.Size, lines->Digest };
    }
    for (UnscannedEntry const& entry : lines->Entries) {
      this->QueueOnce(entry);
    }
  }
  return true;
}

void plDependsC::WriteValidBlock(std::string const& obj,
                                 plDependsInternal::Block const& block,
                                 std::ostream& makeDepends,
                                 std::ostream& internalDepends)
{
  // The block as it stands, its times and what it did not find with it.
  std::string_view body = this->BlockBody(block);
  plDependsInternal::WriteObject(internalDepends, obj);
  internalDepends << body;
  if (!body.empty() && body.back() != '\n') {
    internalDepends << "\n";
  }
  // A recorded list has the line it had: its names are not made again.
  std::size_t begin = 0;
  std::size_t end = 0;
  if (this->OldLines &&
      this->OldLines->Find(this->LocalGenerator->ConvertToRuleName(obj, true),
                           begin, end)) {
    std::string_view old = this->OldLines->GetText();
    makeDepends << old.substr(begin, end - begin) << "\n\n";
    return;
  }
  std::vector<std::string_view> deps;
  for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
    deps.push_back(this->BlockDependee(i));
  }
  this->WriteRuleLine(obj, deps, makeDepends);
}

void plDependsC::QueueOnce(UnscannedEntry const& entry)
{
  // Two quoted includes of one name beside different files are different
  // headers; an angle-bracket include is one name.
  std::string key = entry.IncludeName;
  if (!entry.QuotedPath.empty()) {
    key += '\n';
    key += entry.QuotedPath;
  }
  if (this->EncounteredNames.insert(key).second) {
    this->UnscannedQueue.push(entry);
  }
}

bool plDependsC::IsFile(std::string const& path)
{
  if (this->MissingFiles.count(path)) {
    return false;
  }
  // The check read the status of most names already.
  if (this->FileTimeComparer ? this->FileTimeComparer->FileIsFile(path)
                             : plsys::SystemTools::FileExists(path.c_str(),
                                                              true)) {
    return true;
  }
  this->MissingFiles.insert(path);
  return false;
}

bool plDependsC::FindFullName(UnscannedEntry const& entry, bool isSource,
                              std::string& fullName, ScannedList& list)
{
  if (this->Locate(entry, isSource, fullName)) {
    return true;
  }
  // A backslash is part of a name here, as the compiler reads it; a name
  // written with backslashes for slashes is found too.
  std::string const& name = entry.IncludeName;
  if (!isSource && name.find('\\') != std::string::npos) {
    UnscannedEntry slashed = entry;
    plsys::SystemTools::ConvertToUnixSlashes(slashed.IncludeName);
    if (!slashed.QuotedPath.empty()) {
      // The includer's folder before the name.
      slashed.QuotedPath.replace(slashed.QuotedPath.size() - name.size(),
                                 name.size(), slashed.IncludeName);
    }
    if (this->Locate(slashed, false, fullName)) {
      return true;
    }
  }
  // Looked for again at each check: a full path or beside its includer as
  // a path, along the include path by the folders' times.
  if (isSource || plsys::SystemTools::FileIsFullPath(name.c_str())) {
    list.Absent.insert(name);
    return false;
  }
  if (!entry.QuotedPath.empty()) {
    list.Absent.insert(entry.QuotedPath);
  }
  if (!this->IncludePath.empty()) {
    list.Searched.insert(name);
  }
  return false;
}

bool plDependsC::Locate(UnscannedEntry const& entry, bool isSource,
                        std::string& fullName)
{
  std::string const& name = entry.IncludeName;
  if (isSource || plsys::SystemTools::FileIsFullPath(name.c_str())) {
    if (!this->IsFile(name)) {
      return false;
    }
    fullName = this->FoundFileName(name);
    return true;
  }
  if (!entry.QuotedPath.empty() && this->IsFile(entry.QuotedPath)) {
    fullName = this->FoundFileName(entry.QuotedPath);
    return true;
  }
  auto known = this->HeaderLocations.find(name);
  if (known != this->HeaderLocations.end()) {
    fullName = known->second;
    return true;
  }
  std::string candidate;
  candidate.reserve(4096);
  for (std::string const& dir : this->IncludePath) {
    if (dir == ".") {
      candidate = name;
    } else {
      candidate = dir;
      candidate += "/";
      candidate += name;
    }
    if (this->IsFile(candidate)) {
      fullName = this->FoundFileName(candidate);
      this->HeaderLocations[name] = fullName;
      return true;
    }
  }
  return false;
}

void plDependsC::Scan(std::string_view text, std::string const& directory,
                      plIncludeLines& record)
{
  std::string line;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    end = end == std::string_view::npos ? text.size() : end;
    line.assign(text.data() + begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.erase(line.size() - 1);
    }
    if (!this->TransformRules.empty()) {
      this->TransformLine(line);
    }
    if (!this->IncludeRegexLine.find(line.c_str())) {
      continue;
    }
    UnscannedEntry entry;
    entry.IncludeName = this->IncludeRegexLine.match_text(2);
    if (this->IncludeRegexLine.match_text(3) == "\"" &&
        !plsys::SystemTools::FileIsFullPath(entry.IncludeName.c_str())) {
      // A file found without a directory is beside the working directory.
      entry.QuotedPath = !directory.empty()
        ? directory + "/" + entry.IncludeName
        : entry.IncludeName;
    }
    if (this->IncludeRegexScan.find(entry.IncludeName.c_str())) {
      record.Entries.push_back(entry);
    }
  }
}

plDependsC::plIncludeLines* plDependsC::IncludeLinesOf(
  std::string const& fullName, bool fresh)
{
  auto known = this->IncludeLinesCache.find(fullName);
  if (known != this->IncludeLinesCache.end() &&
      (known->second->ReadNow || !fresh)) {
    return known->second.get();
  }
  if (!fresh && !(this->Changed && this->Changed->count(fullName))) {
    if (plIncludeLines* cached = this->CachedIncludeLines(fullName)) {
      return cached;
    }
  }
  return this->ReadIncludeLines(fullName);
}

plDependsC::plIncludeLines* plDependsC::ReadIncludeLines(
  std::string const& fullName)
{
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  plsys::FileContents::Identity identity;
  // A FIFO or a folder in a header's place is no header.
  if (!plsys::FileContents::ReadRegular(fullName.c_str(), data, size,
                                        identity)) {
    this->IncludeLinesCache.erase(fullName);
    return nullptr;
  }
  std::unique_ptr<plIncludeLines>& record = this->IncludeLinesCache[fullName];
  record.reset(new plIncludeLines);
  record->Identity = identity;
  record->ReadNow = true;
  std::string_view text(data.get(), size);
  if (identity.ModifiedNanoseconds == this->ScanTime) {
    record->Digest = plSystemTools::ComputeStringMD5(text);
  }
  // Only "/" separates: a backslash is part of a name.
  std::string dir = plsys::SystemTools::GetLiteralFilenamePath(fullName);
  this->Scan(text, dir, *record);
  return record.get();
}

void plDependsC::SetupTransforms()
{
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  std::vector<std::string> rules;
  if (const char* xform = mf->GetDefinition("PLIMO_INCLUDE_TRANSFORMS")) {
    plSystemTools::ExpandListArgument(xform, rules, true);
  }
  for (std::string const& rule : rules) {
    this->ParseTransform(rule);
  }
  this->IncludeRegexTransformHeader = TransformKey;
  if (this->TransformRules.empty()) {
    return;
  }
  std::string expr = "^([ \t]*#[ \t]*(include|import)[ \t]*)(";
  const char* sep = "";
  for (auto const& rule : this->TransformRules) {
    expr += sep;
    expr += rule.first;
    sep = "|";
  }
  expr += ")[ \t]*\\(([^),]*)\\)";
  this->IncludeRegexTransform.compile(expr.c_str());
  this->IncludeRegexTransformHeader += expr;
  for (auto const& rule : this->TransformRules) {
    this->IncludeRegexTransformHeader += " ";
    this->IncludeRegexTransformHeader += rule.first;
    this->IncludeRegexTransformHeader += "(%)=";
    this->IncludeRegexTransformHeader += rule.second;
  }
}

void plDependsC::ParseTransform(std::string const& xform)
{
  std::string::size_type pos = xform.find("(%)=");
  if (pos == std::string::npos || pos == 0) {
    return;
  }
  this->TransformRules[xform.substr(0, pos)] = xform.substr(pos + 4);
}

void plDependsC::TransformLine(std::string& line)
{
  if (!this->IncludeRegexTransform.find(line.c_str())) {
    return;
  }
  auto rule = this->TransformRules.find(
    this->IncludeRegexTransform.match_text(3));
  if (rule == this->TransformRules.end()) {
    return;
  }
  std::string arg = this->IncludeRegexTransform.match_text(4);
  std::string newline = this->IncludeRegexTransform.match_text(1);
  for (char c : rule->second) {
    if (c == '%') {
      newline += arg;
    } else {
      newline += c;
    }
  }
  line = newline;
}

void plDependsC::ReadCacheFile()
{
  if (this->IncludeCacheFile.empty()) {
    return;
  }
  // A FIFO in its place is no cache.
  std::size_t size = 0;
  if (!plsys::FileContents::ReadRegular(this->IncludeCacheFile.c_str(),
                                        this->CacheData, size)) {
    this->CacheData.reset();
    return;
  }
  std::string_view text(this->CacheData.get(), size);
  // The headers name the settings the cache was written under, each
  // followed by an empty line, as each record is: a cache of other
  // settings, or one cut short, is no cache.
  std::string const* const headers[] = {
    &this->IncludeRegexLineHeader,
    &this->IncludeRegexScanHeader,
    &this->IncludeRegexComplainHeader,
    &this->IncludeRegexTransformHeader,
  };
  std::size_t begin = 0;
  for (std::string const* header : headers) {
    std::size_t end = begin + header->size();
    if (end + 2 > text.size() ||
        text.compare(begin, header->size(), *header) ||
        text.compare(end, 2, "\n\n")) {
      this->CacheData.reset();
      return;
    }
    begin = end + 2;
  }
  if (text.compare(text.size() - 2, 2, "\n\n")) {
    this->CacheData.reset();
    return;
  }
  this->CacheText = text;
}

bool plDependsC::FindCacheRecord(std::string const& fullName,
                                 std::pair<std::size_t, std::size_t>& range)
{
  std::string_view text = this->CacheText;
  // A few files are looked for in the text; more through an index of it.
  if (!this->CacheIndexed && ++this->CacheLookups <= 16) {
    std::string needle = "\n\n" + fullName + "\n";
    std::size_t at = text.find(needle);
    if (at == std::string_view::npos) {
      return false;
    }
    std::size_t first = at + needle.size();
    std::size_t end = text.find("\n\n", first - 1);
    range = std::make_pair(
      first, end == std::string_view::npos ? text.size() : end + 1);
    return true;
  }
  if (!this->CacheIndexed) {
    this->CacheIndexed = true;
    this->IndexCacheRecords();
  }
  auto recorded = this->CacheRecords.find(fullName);
  if (recorded == this->CacheRecords.end()) {
    return false;
  }
  range = recorded->second;
  return true;
}

void plDependsC::IndexCacheRecords()
{
  std::string_view text = this->CacheText;
  // A record is a file's name after an empty line, then its lines up to
  // the next empty line; the headers come first, each on its own.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    if (end == begin || text[begin] == '#') {
      begin = end + 1;
      continue;
    }
    std::size_t recordEnd = text.find("\n\n", end);
    recordEnd =
      recordEnd == std::string_view::npos ? text.size() : recordEnd + 1;
    this->CacheRecords.emplace(text.substr(begin, end - begin),
                               std::make_pair(end + 1, recordEnd));
    begin = recordEnd;
  }
}

namespace {

// One number of a record's first line, and the blank after it unless it
// is the last; false for anything else.  Only a time is below 0.
template <typename Number>
bool ParseNumber(const char*& p, bool last, Number& value)
{
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(p, &end, 10);
  if (end == p || errno || (n < 0 && !std::is_signed<Number>::value) ||
      *end != (last ? '\0' : ' ')) {
    return false;
  }
  value = static_cast<Number>(n);
  p = end + 1;
  return true;
}

// "<time> <size> <device> <inode> <change time>", the times in
// nanoseconds: what the file was when its includes were read.
bool ParseIdentity(std::string_view line,
                   plsys::FileContents::Identity& identity)
{
  std::string text(line);
  const char* p = text.c_str();
  return ParseNumber(p, false, identity.ModifiedNanoseconds) &&
    ParseNumber(p, false, identity.Size) && identity.Size >= 0 &&
    ParseNumber(p, false, identity.Device) &&
    ParseNumber(p, false, identity.Inode) &&
    ParseNumber(p, true, identity.ChangedNanoseconds);
}

} // namespace

plDependsC::plIncludeLines* plDependsC::CachedIncludeLines(
  std::string const& fullName)
{
  std::pair<std::size_t, std::size_t> range;
  if (this->CacheText.empty() || !this->FindCacheRecord(fullName, range)) {
    return nullptr;
  }
  // The record's first line tells what its file was; it holds only for
  // the same file, however old.
  std::string_view text = this->CacheText;
  std::size_t eol = text.find('\n', range.first);
  plsys::FileContents::Identity was;
  plsys::FileContents::Identity now;
  if (eol == std::string_view::npos || eol >= range.second ||
      !ParseIdentity(text.substr(range.first, eol - range.first), was) ||
      !plsys::FileContents::Identify(fullName.c_str(), now) || now != was) {
    return nullptr;
  }
  std::unique_ptr<plIncludeLines>& record = this->IncludeLinesCache[fullName];
  record.reset(new plIncludeLines);
  record->Identity = was;
  std::size_t begin = eol + 1;
  while (begin < range.second) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos || end >= range.second) {
      break;
    }
    std::size_t next = text.find('\n', end + 1);
    // A name without its quoted path is dropped.
    if (next == std::string_view::npos || next >= range.second) {
      break;
    }
    UnscannedEntry entry;
    entry.IncludeName.assign(text.data() + begin, end - begin);
    if (next - end - 1 != 1 || text[end + 1] != '-') {
      entry.QuotedPath.assign(text.data() + end + 1, next - end - 1);
    }
    record->Entries.push_back(entry);
    begin = next + 1;
  }
  return record.get();
}

void plDependsC::WriteCacheFile() const
{
  if (this->IncludeCacheFile.empty()) {
    return;
  }
  // Replaced by rename: a failed write never leaves a truncated cache.
  plGeneratedFileStream cacheOut(this->IncludeCacheFile.c_str(), true);
  if (!cacheOut) {
    return;
  }
  this->WriteCacheRecords(cacheOut);
  cacheOut.Close();
}

void plDependsC::WriteCacheRecords(std::ostream& cacheOut) const
{
  cacheOut << this->IncludeRegexLineHeader << "\n\n";
  cacheOut << this->IncludeRegexScanHeader << "\n\n";
  cacheOut << this->IncludeRegexComplainHeader << "\n\n";
  cacheOut << this->IncludeRegexTransformHeader << "\n\n";
  for (auto const& record : this->IncludeLinesCache) {
    plIncludeLines const& lines = *record.second;
    if (!lines.Used) {
      continue;
    }
    plsys::FileContents::Identity const& id = lines.Identity;
    cacheOut << record.first << "\n" << id.ModifiedNanoseconds << " "
             << id.Size << " " << id.Device << " " << id.Inode << " "
             << id.ChangedNanoseconds << "\n";
    for (UnscannedEntry const& entry : lines.Entries) {
      cacheOut << entry.IncludeName << "\n";
      cacheOut << (entry.QuotedPath.empty() ? "-" : entry.QuotedPath)
               << "\n";
    }
    cacheOut << "\n";
  }
}
