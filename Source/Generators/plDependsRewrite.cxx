#include "Generators/plDependsRewrite.h"

#include "Generators/plDependsC.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>

namespace {

// The languages of the include scanner, whose files have one block and
// one line for each object.
bool IsIncludeLanguage(std::string const& lang)
{
  return lang == "C" || lang == "CXX" || lang == "RC" || lang == "ASM";
}

const char* const GeneratedHeader = "# PLIMO generated file: DO NOT EDIT!";

const std::ptrdiff_t MostObjectsLookedFor = 32;

// The lines that are not comments, as the check reads them.
bool IsCommentLine(std::string const& text, std::size_t begin,
                   std::size_t end)
{
  return begin == end || text[begin] == '#' || text[begin] == '\r';
}

// Whether the list's items lie plainly between its semicolons, none empty.
bool IsPlainList(std::string_view list)
{
  return !list.empty() && list.front() != ';' && list.back() != ';' &&
    list.find(";;") == std::string_view::npos &&
    !std::memchr(list.data(), '\\', list.size()) &&
    !std::memchr(list.data(), '[', list.size()) &&
    !std::memchr(list.data(), ']', list.size());
}

// The source of the pair whose object, the second item, is exactly object;
// false when no pair has it.
bool FindSource(std::string_view list, std::string_view object,
                std::string& source)
{
  // An object is never the first item: it follows a semicolon.
  std::string needle = ";";
  needle.append(object.data(), object.size());
  std::size_t counted = 0;   // the semicolons before this position
  std::size_t semicolons = 0; // are counted
  for (std::size_t found = list.find(needle); found != std::string_view::npos;
       found = list.find(needle, found + 1)) {
    std::size_t at = found + 1;
    std::size_t end = at + object.size();
    if (end != list.size() && list[end] != ';') {
      continue;
    }
    for (const char* p = list.data() + counted;
         (p = static_cast<const char*>(
            std::memchr(p, ';', list.data() + at - p)));
         ++p) {
      ++semicolons;
    }
    counted = at;
    if (semicolons % 2 == 1) {
      std::size_t begin = list.rfind(';', at - 2);
      begin = begin == std::string_view::npos ? 0 : begin + 1;
      source.assign(list.data() + begin, at - 1 - begin);
      return true;
    }
  }
  return false;
}

} // namespace

plDependsRewrite::plDependsRewrite(plLocalGenerator* lg,
                                   std::string const& targetDir,
                                   plFileTimeComparison* ftc)
  : LocalGenerator(lg)
  , TargetDirectory(targetDir)
  , FileTimeComparer(ftc)
{
}

plDependsRewrite::~plDependsRewrite() = default;

bool plDependsRewrite::ReadLanguages()
{
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  plSystemTools::ExpandListArgument(
    mf->GetSafeDefinition("PLIMO_DEPENDS_LANGUAGES"), this->Languages);
  return !this->Languages.empty() &&
    std::all_of(this->Languages.begin(), this->Languages.end(),
                IsIncludeLanguage);
}

void plDependsRewrite::SplitBlocks(std::string const& text,
                                   std::size_t& prefixEnd,
                                   std::vector<Block>& blocks)
{
  prefixEnd = text.size();
  const char* data = text.data();
  std::size_t begin = 0;
  while (begin < text.size()) {
    const char* eol = static_cast<const char*>(
      std::memchr(data + begin, '\n', text.size() - begin));
    std::size_t end = eol ? static_cast<std::size_t>(eol - data) : text.size();
    std::size_t next = eol ? end + 1 : end;
    if (end != begin && text[end - 1] == '\r') {
      --end;
    }
    if (!IsCommentLine(text, begin, end) && text[begin] != ' ') {
      if (blocks.empty()) {
        prefixEnd = begin;
      } else {
        blocks.back().End = begin;
      }
      blocks.push_back(Block{ begin, text.size(), end });
    }
    begin = next;
  }
}

bool plDependsRewrite::FindPair(std::string const& object, std::string& lang,
                                std::string& source) const
{
  std::string full = object;
  if (full.empty() || full[0] != '/') {
    full = this->LocalGenerator->GetMakefile()->GetHomeOutputDirectory();
    full += '/';
    full += object;
  }
  if (this->LocalGenerator->Convert(full.c_str(),
                                    plLocalGenerator::RootBinaryTop) !=
      object) {
    return false;
  }
  plMakefile* mf = this->LocalGenerator->GetMakefile();
  for (std::string const& l : this->Languages) {
    std::string var = "PLIMO_DEPENDS_CHECK_" + l;
    const char* value = mf->GetDefinition(var.c_str());
    if (!value || !*value) {
      continue;
    }
    if (!IsPlainList(value)) {
      return false;
    }
    if (FindSource(value, full, source)) {
      lang = l;
      return true;
    }
  }
  return false;
}

plDependsC* plDependsRewrite::ScannerOf(std::string const& lang)
{
  std::unique_ptr<plDependsC>& scanner = this->Scanners[lang];
  if (!scanner) {
    scanner.reset(new plDependsC(this->LocalGenerator,
                                 this->TargetDirectory.c_str(), lang.c_str(),
                                 nullptr));
    scanner->SetLocalGenerator(this->LocalGenerator);
    scanner->SetFileTimeComparer(this->FileTimeComparer);
    scanner->SetLanguage(lang.c_str());
    scanner->SetTargetDirectory(this->TargetDirectory.c_str());
  }
  return scanner.get();
}

void plDependsRewrite::Scan(Stale const& stale, std::string& makeLine,
                            std::string& internalBlock)
{
  std::ostringstream makeDepends;
  std::ostringstream internalDepends;
  // A failed scan has reported itself; the object then has no lists.
  if (!this->ScannerOf(stale.Language)
         ->WriteObject(stale.Source.c_str(), stale.Object.c_str(),
                       makeDepends, internalDepends)) {
    makeLine.clear();
    internalBlock.clear();
    return;
  }
  makeLine = makeDepends.str();
  internalBlock = internalDepends.str();
  // The block is the object's line and an empty line, or an empty line.
  std::size_t eol = makeLine.find('\n');
  if (eol != std::string::npos) {
    makeLine.erase(eol);
  }
}

int plDependsRewrite::FindLine(std::string const& make,
                               std::string const& object, Line& line) const
{
  std::string needle = "\n";
  needle += this->LocalGenerator->ConvertToRuleName(object, true);
  needle += ':';
  std::size_t at = make.find(needle);
  if (at == std::string::npos) {
    return 0;
  }
  if (make.find(needle, at + 1) != std::string::npos) {
    return -1;
  }
  line.Begin = at + 1;
  line.End = make.find('\n', line.Begin);
  if (line.End == std::string::npos) {
    return -1;
  }
  return 1;
}

bool plDependsRewrite::Rewrite(plDepends const& checker, Text& makeDepends,
                               Text& internalDepends)
{
  std::string const& internal = checker.GetCheckedInternal();
  std::string const& make = checker.GetClearedMakeDepends();
  std::vector<bool> const& stale = checker.GetStaleBlocks();
  if (!this->ReadLanguages() ||
      make.compare(0, strlen(GeneratedHeader), GeneratedHeader) != 0) {
    return false;
  }
  std::size_t prefixEnd = 0;
  std::vector<Block> blocks;
  blocks.reserve(stale.size());
  SplitBlocks(internal, prefixEnd, blocks);
  if (blocks.size() != stale.size() ||
      std::find(stale.begin(), stale.end(), true) == stale.end() ||
      !this->OnlyComments(internal, prefixEnd)) {
    return false;
  }

  // Each stale object's pair and line, before anything is scanned.  Each
  // pair is looked for through the whole list: for many objects the files
  // are written whole.
  if (std::count(stale.begin(), stale.end(), true) > MostObjectsLookedFor) {
    return false;
  }
  std::vector<Stale>& todo = this->Todo;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!stale[i]) {
      continue;
    }
    Stale s;
    s.Block = i;
    s.Object = internal.substr(blocks[i].Begin,
                               blocks[i].NameEnd - blocks[i].Begin);
    if (!this->FindPair(s.Object, s.Language, s.Source)) {
      return false;
    }
    int found = this->FindLine(make, s.Object, s.OldLine);
    if (found < 0) {
      return false;
    }
    s.HadLine = found > 0;
    todo.push_back(s);
  }
  // One object named by two blocks is written whole.
  std::vector<std::size_t> lines;
  for (Stale const& s : todo) {
    if (s.HadLine) {
      lines.push_back(s.OldLine.Begin);
    }
  }
  std::sort(lines.begin(), lines.end());
  if (std::adjacent_find(lines.begin(), lines.end()) != lines.end()) {
    return false;
  }

  // In the order of the blocks: their new texts.
  for (Stale& s : todo) {
    this->Scan(s, s.NewLine, s.NewBlock);
  }
  // The blocks between two stale ones are written as one.
  std::string_view const internalText(internal);
  std::size_t copied = 0;
  for (Stale const& s : todo) {
    Block const& block = blocks[s.Block];
    internalDepends.push_back(
      internalText.substr(copied, block.Begin - copied));
    internalDepends.push_back(s.NewBlock);
    copied = block.End;
  }
  internalDepends.push_back(internalText.substr(copied));

  // In the order of the old lines: each is replaced by its object's new
  // one; an object that had none gets its line at the end.
  std::vector<Stale const*> byLine;
  for (Stale const& s : todo) {
    byLine.push_back(&s);
  }
  std::sort(byLine.begin(), byLine.end(), [](Stale const* a, Stale const* b) {
    return a->OldLine.Begin < b->OldLine.Begin;
  });
  std::string_view const makeText(make);
  copied = 0;
  for (Stale const* s : byLine) {
    if (!s->HadLine) {
      if (!s->NewLine.empty()) {
        this->Added += s->NewLine + "\n\n";
      }
      continue;
    }
    makeDepends.push_back(makeText.substr(copied, s->OldLine.Begin - copied));
    makeDepends.push_back(s->NewLine);
    // Without a line the object's block is its empty line.
    copied = s->NewLine.empty() ? s->OldLine.End + 1 : s->OldLine.End;
  }
  makeDepends.push_back(makeText.substr(copied));
  // The pieces view the new texts, which stay with this object.
  makeDepends.push_back(this->Added);
  return true;
}

bool plDependsRewrite::OnlyComments(std::string const& text,
                                    std::size_t end)
{
  std::size_t begin = 0;
  while (begin < end) {
    std::size_t eol = text.find('\n', begin);
    std::size_t lineEnd = std::min(eol, end);
    if (!IsCommentLine(text, begin, lineEnd)) {
      return false;
    }
    begin = lineEnd + 1;
  }
  return true;
}
