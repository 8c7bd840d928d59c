#include "Generators/plDependsInternal.h"

#include "ostra/FileContents.h"

#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

const char ScanTimeMark[] = "#scanned ";
const char AbsentMark[] = "#absent ";

bool StartsWith(const char* begin, const char* end, const char* mark,
                std::size_t size)
{
  return static_cast<std::size_t>(end - begin) >= size &&
    std::memcmp(begin, mark, size) == 0;
}

// "seconds.nanoseconds", nine digits after the point; 0 for any other
// text, which makes the block older than any file.
long long ParseScanTime(const char* begin, const char* end)
{
  const char* point =
    static_cast<const char*>(memchr(begin, '.', end - begin));
  if (!point || point == begin || point - begin > 12 || end - point != 10) {
    return 0;
  }
  // With nine digits after it, the number without the point is the time.
  long long nanoseconds = 0;
  for (const char* p = begin; p != end; ++p) {
    unsigned digit = static_cast<unsigned char>(*p) - '0';
    if (p != point) {
      if (digit > 9) {
        return 0;
      }
      nanoseconds = nanoseconds * 10 + digit;
    }
  }
  return nanoseconds;
}

} // namespace

bool plDependsInternal::Read(const char* path)
{
  // Read into memory that nothing fills first.  Anything but a regular
  // file (a FIFO would hold the build) is older than any file.
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  this->Readable = plsys::FileContents::ReadRegular(path, data, size);
  this->Given.clear();
  this->ReadText = this->Readable ? std::move(data) : nullptr;
  this->ParseText(this->Readable ? std::string_view(this->ReadText.get(), size)
                                 : std::string_view());
  return this->Readable;
}

void plDependsInternal::Parse(std::string text)
{
  this->Given = std::move(text);
  this->ReadText.reset();
  this->ParseText(this->Given);
}

void plDependsInternal::ParseText(std::string_view text)
{
  this->Text = text;
  this->Blocks.clear();
  this->Dependees.clear();
  this->Absent.clear();
  this->Index.clear();
  this->OrphansEnd = 0;
  this->LastTimeText = std::string_view();
  const char* data = this->Text.data();
  const char* end = data + this->Text.size();
  const char* line = data;
  while (line != end) {
    const char* eol = static_cast<const char*>(memchr(line, '\n', end - line));
    const char* next = eol ? eol + 1 : end;
    const char* lineEnd = eol ? eol : end;
    if (lineEnd != line && lineEnd[-1] == '\r') {
      --lineEnd;
    }
    if (lineEnd != line && *line != '\r') {
      this->AddLine(line, lineEnd);
    }
    line = next;
  }
  if (!this->Blocks.empty()) {
    this->Blocks.back().End = this->Text.size();
  }
  this->HeaderEnd =
    this->Blocks.empty() ? this->Text.size() : this->Blocks.front().Begin;
}

void plDependsInternal::AddLine(const char* begin, const char* end)
{
  std::size_t at = static_cast<std::size_t>(begin - this->Text.data());
  if (*begin == ' ') {
    this->Dependees.emplace_back(begin + 1, end - begin - 1);
    if (this->Blocks.empty()) {
      this->OrphansEnd = this->Dependees.size();
    } else {
      this->Blocks.back().DependeesEnd = this->Dependees.size();
    }
    return;
  }
  if (*begin == '#') {
    if (this->Blocks.empty()) {
      return;
    }
    Block& block = this->Blocks.back();
    if (StartsWith(begin, end, ScanTimeMark, sizeof(ScanTimeMark) - 1)) {
      // The lists scanned together carry one time.
      std::string_view text(begin + sizeof(ScanTimeMark) - 1,
                            end - begin - (sizeof(ScanTimeMark) - 1));
      if (text != this->LastTimeText) {
        this->LastTimeText = text;
        this->LastTime = ParseScanTime(text.data(), text.data() + text.size());
      }
      block.ScanTime = this->LastTime;
    } else if (StartsWith(begin, end, AbsentMark, sizeof(AbsentMark) - 1)) {
      this->Absent.emplace_back(begin + sizeof(AbsentMark) - 1,
                                end - begin - (sizeof(AbsentMark) - 1));
      block.AbsentEnd = this->Absent.size();
    }
    return;
  }
  if (!this->Blocks.empty()) {
    this->Blocks.back().End = at;
  }
  Block block;
  block.Begin = at;
  block.End = at;
  block.Object = std::string_view(begin, end - begin);
  block.ScanTime = 0;
  block.DependeesBegin = block.DependeesEnd = this->Dependees.size();
  block.AbsentBegin = block.AbsentEnd = this->Absent.size();
  this->Blocks.push_back(block);
}

long plDependsInternal::FindBlock(std::string_view object) const
{
  if (this->Index.empty()) {
    this->Index.reserve(this->Blocks.size());
    for (std::size_t i = 0; i < this->Blocks.size(); ++i) {
      this->Index[this->Blocks[i].Object] = static_cast<long>(i);
    }
  }
  auto found = this->Index.find(object);
  return found == this->Index.end() ? -1 : found->second;
}

void plDependsInternal::WriteScanTime(std::ostream& os, long long nanoseconds)
{
  char text[48];
  snprintf(text, sizeof(text), "%lld.%09lld", nanoseconds / 1000000000,
           nanoseconds % 1000000000);
  os << ScanTimeMark << text << "\n";
}

void plDependsInternal::WriteAbsent(std::ostream& os, std::string const& path)
{
  os << AbsentMark << path << "\n";
}
