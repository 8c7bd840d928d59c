#include "Generators/plDependsC.h"

#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plFileTimeComparison.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>

namespace {

const char* const IncludeLineExpression =
  "^[ \t]*#[ \t]*(include|import)[ \t]*[<\"]([^\">]+)([\">])";

// The headers of the cache file, in the order they are written and checked.
const char* const LineKey = "#IncludeRegexLine: ";
const char* const ScanKey = "#IncludeRegexScan: ";
const char* const ComplainKey = "#IncludeRegexComplain: ";
const char* const TransformKey = "#IncludeRegexTransform: ";

} // namespace

plDependsC::plDependsC()
  : OldMakeDepends(nullptr)
{
}

plDependsC::plDependsC(plLocalGenerator* lg, const char* targetDir,
                       const char* lang, std::string const* oldMakeDepends)
  : plDepends(lg, targetDir)
  , OldMakeDepends(oldMakeDepends)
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
  this->ReadOldRuleLines();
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

  std::set<std::string> dependencies;
  std::set<std::string> absent;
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
    bool found = this->FindFullName(current, isSource, fullName, absent);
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
    if (plIncludeLines* cached = this->CachedIncludeLines(fullName)) {
      cached->Used = true;
      dependencies.insert(fullName);
      for (UnscannedEntry const& entry : cached->Entries) {
        this->QueueOnce(entry);
      }
      continue;
    }
    plsys::ifstream fin(fullName.c_str());
    if (fin) {
      dependencies.insert(fullName);
      // Only "/" separates: a backslash is part of a name.
      std::string dir = plsys::SystemTools::GetLiteralFilenamePath(fullName);
      this->Scan(fin, dir.c_str(), fullName);
    }
  }
  this->WriteObjectDependencies(obj, dependencies, absent, makeDepends,
                                internalDepends);
  return true;
}

void plDependsC::WriteValidBlock(std::string const& obj,
                                 plDependsInternal::Block const& block,
                                 std::ostream& makeDepends,
                                 std::ostream& internalDepends)
{
  // The block as it stands, its time and what it did not find with it.
  std::string_view body = this->BlockBody(block);
  internalDepends << obj << "\n" << body;
  if (!body.empty() && body.back() != '\n') {
    internalDepends << "\n";
  }
  // A recorded list has the line it had: its names are not made again.
  std::string oldLine;
  if (this->FindOldRuleLine(this->LocalGenerator->ConvertToRuleName(obj, true),
                            oldLine)) {
    makeDepends << oldLine << "\n\n";
    return;
  }
  std::vector<std::string_view> deps;
  for (std::size_t i = block.DependeesBegin; i < block.DependeesEnd; ++i) {
    deps.push_back(this->BlockDependee(i));
  }
  this->WriteRuleLine(obj, deps, makeDepends);
}

void plDependsC::WriteObjectDependencies(std::string const& obj,
                                         std::set<std::string> const& deps,
                                         std::set<std::string> const& absent,
                                         std::ostream& makeDepends,
                                         std::ostream& internalDepends)
{
  internalDepends << obj << "\n";
  this->WriteScanTime(internalDepends, obj);
  for (std::string const& dep : deps) {
    // Neither file has a line for a header make cannot name.
    if (!plLocalGenerator::FindRuleNameProblem(dep)) {
      internalDepends << " " << dep << "\n";
    }
  }
  this->WriteAbsent(internalDepends, absent);
  this->WriteRuleLine(obj, deps, makeDepends);
}

template <typename Names>
void plDependsC::WriteRuleLine(std::string const& obj, Names const& deps,
                               std::ostream& makeDepends)
{
  // All of the object's dependencies on its one line: make appends each
  // further line of a target by walking the list it has.
  bool named = false;
  for (auto const& name : deps) {
    std::string dep(name);
    if (plLocalGenerator::FindRuleNameProblem(dep)) {
      continue;
    }
    auto known = this->DependRuleNames.find(dep);
    if (known == this->DependRuleNames.end()) {
      known = this->DependRuleNames
                .emplace(dep, this->LocalGenerator->ConvertToRuleName(dep, false))
                .first;
    }
    if (!named) {
      makeDepends << this->LocalGenerator->ConvertToRuleName(obj, true) << ":";
      named = true;
    }
    makeDepends << " " << known->second;
  }
  makeDepends << (named ? "\n\n" : "\n");
}

void plDependsC::ReadOldRuleLines()
{
  if (!this->OldMakeDepends) {
    return;
  }
  std::string const& text = *this->OldMakeDepends;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      end = text.size();
    }
    // Only a target written plainly is looked for.
    std::size_t colon = text.find(':', begin);
    if (text[begin] != '#' && colon < end &&
        std::find(text.begin() + begin, text.begin() + colon, '\\') ==
          text.begin() + colon) {
      auto entry = this->OldRuleLines.emplace(
        text.substr(begin, colon - begin),
        std::make_pair(begin, end - begin));
      if (!entry.second) {
        entry.first->second.second = std::string::npos;
      }
    }
    begin = end + 1;
  }
}

bool plDependsC::FindOldRuleLine(std::string const& target,
                                 std::string& line) const
{
  auto known = this->OldRuleLines.find(target);
  if (known == this->OldRuleLines.end() ||
      known->second.second == std::string::npos) {
    return false;
  }
  line = this->OldMakeDepends->substr(known->second.first,
                                      known->second.second);
  return true;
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
                              std::string& fullName,
                              std::set<std::string>& absent)
{
  std::string const& name = entry.IncludeName;
  if (isSource || plsys::SystemTools::FileIsFullPath(name.c_str())) {
    if (this->IsFile(name)) {
      fullName = this->FoundFileName(name);
      return true;
    }
    absent.insert(name);
    return false;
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
  // Only a quoted include is looked for again: beside its includer, then
  // along the include path.
  if (!entry.QuotedPath.empty()) {
    absent.insert(entry.QuotedPath);
    for (std::string const& dir : this->IncludePath) {
      absent.insert(dir == "." ? name : dir + "/" + name);
    }
  }
  return false;
}

void plDependsC::Scan(std::istream& is, const char* directory,
                      std::string const& fullName)
{
  std::unique_ptr<plIncludeLines>& record = this->IncludeLinesCache[fullName];
  record.reset(new plIncludeLines);
  record->Used = true;
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(is, line)) {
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
    plsys::SystemTools::ConvertToUnixSlashes(entry.IncludeName);
    if (this->IncludeRegexLine.match_text(3) == "\"" &&
        !plsys::SystemTools::FileIsFullPath(entry.IncludeName.c_str())) {
      // A file found without a directory is beside the working directory.
      entry.QuotedPath = *directory
        ? std::string(directory) + "/" + entry.IncludeName
        : entry.IncludeName;
    }
    if (this->IncludeRegexScan.find(entry.IncludeName.c_str())) {
      record->Entries.push_back(entry);
      this->QueueOnce(entry);
    }
  }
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
  std::string& text = this->CacheText;
  if (!plsys::SystemTools::ReadWholeFile(this->IncludeCacheFile.c_str(),
                                         text)) {
    text.clear();
    return;
  }
  // The headers name the settings the cache was written under: the cache
  // of other settings is not used.
  const std::pair<const char*, std::string const*> headers[] = {
    { LineKey, &this->IncludeRegexLineHeader },
    { ScanKey, &this->IncludeRegexScanHeader },
    { ComplainKey, &this->IncludeRegexComplainHeader },
    { TransformKey, &this->IncludeRegexTransformHeader },
  };
  std::size_t begin = 0;
  for (auto const& header : headers) {
    std::size_t end = text.find('\n', begin);
    std::string_view line(text.data() + begin,
                          (end == std::string::npos ? text.size() : end) -
                            begin);
    if (line.compare(0, strlen(header.first), header.first) == 0 &&
        line != *header.second) {
      text.clear();
      return;
    }
    begin = end == std::string::npos ? text.size() : end + 2;
  }
}

bool plDependsC::FindCacheRecord(std::string const& fullName,
                                 std::pair<std::size_t, std::size_t>& range)
{
  // A few files are looked for in the text; more through an index of it.
  if (!this->CacheIndexed && ++this->CacheLookups <= 16) {
    std::string needle = "\n\n" + fullName + "\n";
    std::size_t at = this->CacheText.find(needle);
    if (at == std::string::npos) {
      return false;
    }
    std::size_t first = at + needle.size();
    std::size_t end = this->CacheText.find("\n\n", first - 1);
    range = std::make_pair(first, end == std::string::npos
                             ? this->CacheText.size()
                             : end + 1);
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
  std::string const& text = this->CacheText;
  // A record is a file's name after an empty line, then its includes up to
  // the next empty line; the headers come first, each on its own.
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      end = text.size();
    }
    if (end == begin || text[begin] == '#') {
      begin = end + 1;
      continue;
    }
    std::size_t recordEnd = text.find("\n\n", end);
    recordEnd = recordEnd == std::string::npos ? text.size() : recordEnd + 1;
    this->CacheRecords.emplace(
      std::string_view(text.data() + begin, end - begin),
      std::make_pair(end + 1, recordEnd));
    begin = recordEnd;
  }
}

plDependsC::plIncludeLines* plDependsC::CachedIncludeLines(
  std::string const& fullName)
{
  auto known = this->IncludeLinesCache.find(fullName);
  if (known != this->IncludeLinesCache.end()) {
    return known->second.get();
  }
  std::pair<std::size_t, std::size_t> range;
  if (this->CacheText.empty() ||
      (this->Changed && this->Changed->count(fullName)) ||
      !this->FindCacheRecord(fullName, range)) {
    return nullptr;
  }
  // Only a file not changed since the cache was written keeps its record.
  if (!this->CacheComparer) {
    this->CacheComparer.reset(new plFileTimeComparison);
  }
  int newer = 0;
  if (!this->CacheComparer->FileTimeCompare(this->IncludeCacheFile, fullName,
                                            &newer) ||
      newer != 1) {
    return nullptr;
  }
  std::unique_ptr<plIncludeLines>& record = this->IncludeLinesCache[fullName];
  record.reset(new plIncludeLines);
  std::size_t begin = range.first;
  while (begin < range.second) {
    std::size_t end = this->CacheText.find('\n', begin);
    if (end == std::string::npos || end >= range.second) {
      break;
    }
    std::size_t next = this->CacheText.find('\n', end + 1);
    // A name without its quoted path is dropped.
    if (next == std::string::npos || next >= range.second) {
      break;
    }
    UnscannedEntry entry;
    entry.IncludeName.assign(this->CacheText, begin, end - begin);
    if (next - end - 1 != 1 || this->CacheText[end + 1] != '-') {
      entry.QuotedPath.assign(this->CacheText, end + 1, next - end - 1);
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
  if (cacheOut.WriteFailed()) {
    return;
  }
  // A record holds for a file older than the cache: one written while the
  // scan read it must be read again.
  plsys::SystemTools::FileTimes times;
  times.Access = std::nullopt;
  times.Modified = this->ScanTime;
  plsys::SystemTools::SetFileTimes(this->IncludeCacheFile.c_str(), times);
}

void plDependsC::WriteCacheRecords(std::ostream& cacheOut) const
{
  cacheOut << this->IncludeRegexLineHeader << "\n\n";
  cacheOut << this->IncludeRegexScanHeader << "\n\n";
  cacheOut << this->IncludeRegexComplainHeader << "\n\n";
  cacheOut << this->IncludeRegexTransformHeader << "\n\n";
  for (auto const& record : this->IncludeLinesCache) {
    if (!record.second->Used) {
      continue;
    }
    cacheOut << record.first << "\n";
    for (UnscannedEntry const& entry : record.second->Entries) {
      cacheOut << entry.IncludeName << "\n";
      cacheOut << (entry.QuotedPath.empty() ? "-" : entry.QuotedPath)
               << "\n";
    }
    cacheOut << "\n";
  }
}
