/*
 * Splits a line-based text into blocks and writes the same kinds of line back. Read and Parse
 * first store the text in a member, then run ParseText, which passes lines to AddLine and from
 * there to AddMark or AddObject. Objects, dependees and marks are views into the stored text, so
 * another Read or Parse invalidates whatever was handed out before. Blocks refer to the shared
 * Dependees and Absent vectors by index ranges, which holds because both only grow during a parse.
 * The static writers keep no state: the caller must put the lines in an order the parser
 * understands.
 */
#include "Generators/plDependsInternal.h"

#include "ostra/FileContents.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

// ORDER MARKS
const char InfoMark[] = "#info ";
const char FolderMark[] = "#folder ";
const char ScanTimeMark[] = "#scanned ";
const char SizeMark[] = "#size ";
const char AbsentMark[] = "#absent ";
const char SearchedMark[] = "#searched ";
// Compared with the whole line, unlike the other marks, which are prefixes ending in a blank.
const char EndLine[] = "#end";

// N counts the closing null of the literal, hence N - 1 here and in After.
template <std::size_t N>
bool StartsWith(const char* begin, const char* end, const char (&mark)[N])
{
  return static_cast<std::size_t>(end - begin) >= N - 1 &&
    std::memcmp(begin, mark, N - 1) == 0;
}

// Call it only once StartsWith holds: the length is not checked and would wrap for a line shorter
// than the mark.
template <std::size_t N>
std::string_view After(const char* begin, const char* end,
                       const char (&)[N])
{
  return std::string_view(begin + N - 1, end - begin - (N - 1));
}

// An object name that would read as another kind of line goes after a
// backslash.
bool NeedsEscape(std::string_view object)
{
  // Without the backslash AddLine would take "#x" for a mark and " x" for a dependee, and
  // ParseText would skip an empty line or one that starts with a carriage return. A leading
  // backslash needs another because AddLine removes one.
  return object.empty() || object[0] == '#' || object[0] == ' ' ||
    object[0] == '\\' || object[0] == '\r';
}

// Digits alone, as a number that fits; false for anything else.
bool ParseDigits(const char* begin, const char* end, long long& value)
{
  if (begin == end) {
    return false;
  }
  value = 0;
  for (const char* p = begin; p != end; ++p) {
    // A character below '0' wraps to a huge unsigned value, so the one comparison with 9 rejects
    // both sides of the digits, signs included.
    unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (digit > 9 || __builtin_mul_overflow(value, 10, &value) ||
        __builtin_add_overflow(value, static_cast<long long>(digit),
                               &value)) {
      return false;
    }
  }
  return true;
}

// "seconds.nanoseconds", nine digits after the point; false for any other
// text and for a time past what nanoseconds since the epoch can hold.
bool ParseTime(const char* begin, const char* end, long long& nanoseconds)
{
  const char* point =
    static_cast<const char*>(std::memchr(begin, '.', end - begin));
  long long seconds = 0;
  long long fraction = 0;
  // Ten characters are the point and its nine digits. "12.000000005" gives 12 and 5, hence
  // 12000000005; "12.5" is refused.
  return point && end - point == 10 && ParseDigits(begin, point, seconds) &&
    ParseDigits(point + 1, end, fraction) &&
    !__builtin_mul_overflow(seconds, 1000000000LL, &nanoseconds) &&
    !__builtin_add_overflow(nanoseconds, fraction, &nanoseconds);
}

// One time, or two separated by a blank, the second older; both 0 for
// any other text, which makes the block older than any file.
void ParseScanTimes(std::string_view text, long long& scanned,
                    long long& since)
{
  const char* begin = text.data();
  const char* end = begin + text.size();
  const char* blank =
    static_cast<const char*>(std::memchr(begin, ' ', text.size()));
  bool ok = ParseTime(begin, blank ? blank : end, scanned);
  since = scanned;
  if (ok && blank) {
    // A second time that is not older than the first spoils both; WriteScanTime writes no such
    // pair.
    ok = ParseTime(blank + 1, end, since) && since < scanned;
  }
  if (!ok) {
    scanned = since = 0;
  }
}

void WriteTime(std::ostream& os, long long nanoseconds)
{
  char text[48];
  // The fraction is padded with zeros because ParseTime accepts nine digits only: 12000000005
  // becomes "12.000000005".
  std::snprintf(text, sizeof(text), "%lld.%09lld", nanoseconds / 1000000000,
                nanoseconds % 1000000000);
  os << text;
}

} // namespace

bool plDependsInternal::Read(const char* path)
{
  // Read into memory that nothing fills first.  Anything but a regular
  // file (a FIFO would hold the build) is older than any file.
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  this->Readable = plsys::FileContents::ReadRegular(path, data, size);
  // Views of the former text may dangle from here until ParseText has cleared them, so nothing may
  // use them in between.
  this->Given.clear();
  this->ReadText = this->Readable ? std::move(data) : nullptr;
  // A failed read parses an empty text, which clears the results of an earlier one and leaves
  // Whole false.
  this->ParseText(this->Readable ? std::string_view(this->ReadText.get(), size)
                                 : std::string_view());
  return this->Readable;
}

void plDependsInternal::Parse(std::string text)
{
  // The text moves into the member before the parse, since views into the parameter would not
  // outlive the call.
  this->Given = std::move(text);
  this->ReadText.reset();
  this->ParseText(this->Given);
}

void plDependsInternal::ParseText(std::string_view text)
{
  this->Text = text;
  this->Blocks.clear();
  this->Dependees.clear();
  this->Sizes.clear();
  this->Absent.clear();
  this->Folders.clear();
  this->Infos.clear();
  // Its keys are views of the former text, and FindBlock fills it only when it is empty.
  this->Index.clear();
  this->OrphansEnd = 0;
  this->Whole = false;
  this->LastTimeText = std::string_view();
  const char* data = this->Text.data();
  const char* end = data + this->Text.size();
  const char* line = data;
  while (line != end) {
    const char* eol = static_cast<const char*>(memchr(line, '\n', end - line));
    const char* next = eol ? eol + 1 : end;
    const char* lineEnd = eol ? eol : end;
    // Lines ended by a carriage return and a line break read like plain ones.
    if (lineEnd != line && lineEnd[-1] == '\r') {
      --lineEnd;
    }
    if (lineEnd != line && *line != '\r' && !this->AddLine(line, lineEnd)) {
      this->Whole = true;
      break;
    }
    line = next;
  }
  // A block the text does not end may have lost lines.
  if (!this->Blocks.empty() && !this->Whole) {
    // Its End still equals its Begin, as only a following object or the end line moves it. Its
    // dependees stay in the vector, but no block's range covers them.
    this->Blocks.pop_back();
  }
  // With no block left, the dropped one included, the whole text counts as header.
  this->HeaderEnd =
    this->Blocks.empty() ? this->Text.size() : this->Blocks.front().Begin;
}

bool plDependsInternal::AddLine(const char* begin, const char* end)
{
  std::size_t at = static_cast<std::size_t>(begin - this->Text.data());
  switch (*begin) {
    case ' ':
      this->Dependees.emplace_back(begin + 1, end - begin - 1);
      if (this->Blocks.empty()) {
        this->OrphansEnd = this->Dependees.size();
      } else {
        this->Blocks.back().DependeesEnd = this->Dependees.size();
      }
      break;
    case '#':
      if (std::string_view(begin, end - begin) == EndLine) {
        if (!this->Blocks.empty()) {
          // The end line stays outside the last block, so the text from Begin to End holds the
          // block's own lines alone.
          this->Blocks.back().End = at;
        }
        return false;
      }
      this->AddMark(begin, end);
      break;
    case '\\':
      // One backslash goes from the name, while Begin still points at it: the line "\#x" gives the
      // object "#x".
      this->AddObject(at, std::string_view(begin + 1, end - begin - 1));
      break;
    default:
      this->AddObject(at, std::string_view(begin, end - begin));
  }
  return true;
}

void plDependsInternal::AddMark(const char* begin, const char* end)
{
  // Folder and info lines count only ahead of the first object, and the marks of a block only
  // after it; elsewhere they are passed over.
  if (this->Blocks.empty()) {
    if (StartsWith(begin, end, FolderMark)) {
      this->Folders.push_back(After(begin, end, FolderMark));
    } else if (StartsWith(begin, end, InfoMark)) {
      this->Infos.push_back(After(begin, end, InfoMark));
    }
    return;
  }
  Block& block = this->Blocks.back();
  if (StartsWith(begin, end, ScanTimeMark)) {
    // The lists scanned together carry one time.
    std::string_view text = After(begin, end, ScanTimeMark);
    // The times are parsed again only when their text differs from that of the mark before.
    if (text != this->LastTimeText) {
      this->LastTimeText = text;
      ParseScanTimes(text, this->LastScanTime, this->LastSince);
    }
    block.ScanTime = this->LastScanTime;
    block.Since = this->LastSince;
  } else if (StartsWith(begin, end, SizeMark)) {
    long long size = 0;
    std::string_view text = After(begin, end, SizeMark);
    std::size_t blank = text.find(' ');
    // The size belongs to the dependee read last. In a block that has none yet, DependeesEnd - 1
    // would name a dependee of an earlier block, or wrap at zero.
    if (block.DependeesEnd != block.DependeesBegin &&
        blank != std::string_view::npos &&
        ParseDigits(text.data(), text.data() + blank, size)) {
      // Dependee indexes never fall during a parse, so Sizes stays sorted, as the binary search in
      // GetDependeeText requires.
      this->Sizes.push_back(
        TextMark{ block.DependeesEnd - 1, size, text.substr(blank + 1) });
    }
  } else if (StartsWith(begin, end, AbsentMark)) {
    this->Absent.push_back(After(begin, end, AbsentMark));
    block.AbsentEnd = this->Absent.size();
  } else if (StartsWith(begin, end, SearchedMark)) {
    block.Searched = After(begin, end, SearchedMark);
  }
}

void plDependsInternal::AddObject(std::size_t at, std::string_view object)
{
  if (!this->Blocks.empty()) {
    this->Blocks.back().End = at;
  }
  Block block;
  block.Begin = at;
  block.End = at;
  block.Object = object;
  block.ScanTime = block.Since = 0;
  // Both ranges start empty at the current ends of the vectors; AddLine and AddMark then move only
  // their ends.
  block.DependeesBegin = block.DependeesEnd = this->Dependees.size();
  block.AbsentBegin = block.AbsentEnd = this->Absent.size();
  this->Blocks.push_back(block);
}

bool plDependsInternal::GetDependeeText(std::size_t i, long long& size,
                                        std::string_view& digest) const
{
  // Finds the first mark whose index is not below i. With marks for dependees 2 and 5, i = 3 lands
  // on 5, and the comparison below turns that into false.
  auto found = std::lower_bound(
    this->Sizes.begin(), this->Sizes.end(), i,
    [](TextMark const& s, std::size_t index) { return s.Dependee < index; });
  if (found == this->Sizes.end() || found->Dependee != i) {
    return false;
  }
  size = found->Size;
  digest = found->Digest;
  return true;
}

long plDependsInternal::FindBlock(std::string_view object) const
{
  if (this->Index.empty()) {
    this->Index.reserve(this->Blocks.size());
    for (std::size_t i = 0; i < this->Blocks.size(); ++i) {
      // Assignment, not insertion, lets a later block of the same name replace the earlier one.
      this->Index[this->Blocks[i].Object] = static_cast<long>(i);
    }
  }
  auto found = this->Index.find(object);
  return found == this->Index.end() ? -1 : found->second;
}

bool plDependsInternal::GetInfo(std::string_view path, long long& time,
                                long long& size,
                                std::string_view& digest) const
{
  // "<time> <size> <digest or -> <path>"
  for (std::string_view info : this->Infos) {
    // Only the first three blanks separate fields, so the path may hold blanks. In "12.000000005
    // 40 - a b.txt" they are at 12, 15 and 17, and the path is "a b.txt".
    std::size_t blank[3];
    std::size_t at = 0;
    std::size_t n = 0;
    for (; n < 3; ++n) {
      at = info.find(' ', at);
      if (at == std::string_view::npos) {
        break;
      }
      blank[n] = at++;
    }
    if (n < 3 || info.substr(blank[2] + 1) != path) {
      continue;
    }
    digest = info.substr(blank[1] + 1, blank[2] - blank[1] - 1);
    if (digest == "-") {
      digest = std::string_view();
    }
    // The first line that names the path decides: if its numbers do not parse, the result is false
    // without a look at later lines, and the output arguments may have changed.
    return ParseTime(info.data(), info.data() + blank[0], time) &&
      ParseDigits(info.data() + blank[0] + 1, info.data() + blank[1], size);
  }
  return false;
}

void plDependsInternal::SplitSearched(std::string_view text,
                                      std::vector<std::string_view>& names)
{
  // "<a.h><sys/b.h>": no name holds a ">", as no include line can.
  std::size_t begin = 0;
  // Stops at the first text outside brackets and keeps the names found so far. In "<a.h><sys/b.h>"
  // the first close is 4, which gives "a.h", and begin moves to 5.
  while (begin < text.size() && text[begin] == '<') {
    std::size_t close = text.find('>', begin + 1);
    if (close == std::string_view::npos) {
      return;
    }
    if (close != begin + 1) {
      names.push_back(text.substr(begin + 1, close - begin - 1));
    }
    begin = close + 1;
  }
}

void plDependsInternal::WriteInfo(std::ostream& os, std::string_view path,
                                  long long time, long long size,
                                  std::string_view digest)
{
  os << InfoMark;
  WriteTime(os, time);
  os << ' ' << size << ' ';
  if (digest.empty()) {
    // The dash keeps the field in place, as GetInfo counts three blanks before the path.
    os << '-';
  } else {
    os << digest;
  }
  os << ' ' << path << "\n";
}

void plDependsInternal::WriteFolder(std::ostream& os, std::string_view folder)
{
  os << FolderMark << folder << "\n";
}

void plDependsInternal::WriteObject(std::ostream& os, std::string_view object)
{
  if (NeedsEscape(object)) {
    os << '\\';
  }
  os << object << "\n";
}

void plDependsInternal::WriteScanTime(std::ostream& os, long long scanned,
                                      long long since)
{
  os << ScanTimeMark;
  WriteTime(os, scanned);
  // For equal times one is enough: ParseScanTimes sets since to the scan time when it finds no
  // second.
  if (since < scanned) {
    os << ' ';
    WriteTime(os, since);
  }
  os << "\n";
}

void plDependsInternal::WriteDependee(std::ostream& os, std::string_view path)
{
  os << ' ' << path << "\n";
}

bool plDependsInternal::CanHold(std::string_view path)
{
  // A line break would split the path over two lines, and ParseText strips a carriage return at
  // the end. Leading blanks survive, as AddLine removes only the one written by WriteDependee.
  return path.find('\n') == std::string_view::npos &&
    (path.empty() || path.back() != '\r');
}

void plDependsInternal::WriteSize(std::ostream& os, long long size,
                                  std::string_view digest)
{
  // Write it after its dependee's line and before the next one, since AddMark gives it to the last
  // dependee read.
  os << SizeMark << size << ' ' << digest << "\n";
}

void plDependsInternal::WriteAbsent(std::ostream& os, std::string_view path)
{
  os << AbsentMark << path << "\n";
}

void plDependsInternal::WriteSearched(std::ostream& os,
                                      std::set<std::string> const& names)
{
  if (names.empty()) {
    return;
  }
  os << SearchedMark;
  for (std::string const& name : names) {
    os << '<' << name << '>';
  }
  os << "\n";
}

void plDependsInternal::WriteEnd(std::ostream& os)
{
  // Write it after the last block: ParseText reads nothing beyond it, and without it drops that
  // block and leaves Whole false.
  os << EndLine << "\n";
}
