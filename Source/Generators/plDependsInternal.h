#ifndef plDependsInternal_h
#define plDependsInternal_h

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text of a depend.internal file taken apart into its blocks, for the
// check and for the rewrite of the stale blocks alone.  A block is an
// object's line, its dependees (a blank and the path), the time its list
// was scanned ("#scanned" and seconds) and the files the scan looked for
// and did not find ("#absent" and the path); the two marks are comments to
// any other reader of the file.
class plDependsInternal
{
public:
  struct Block
  {
    std::size_t Begin; // the object's line
    std::size_t End;   // after the block's last line
    std::string_view Object;
    // Nanoseconds since the epoch; 0 for a block without its time (a file
    // written before blocks had one), older than any file.
    long long ScanTime;
    // Ranges of Dependees and Absent.
    std::size_t DependeesBegin, DependeesEnd;
    std::size_t AbsentBegin, AbsentEnd;
  };

  // False, with no blocks, when the file cannot be read as a file (a
  // folder in its place among them).
  bool Read(const char* path);
  // Takes the text apart; Block views point into it.
  void Parse(std::string text);

  // Whether the last Read found a file to read.
  bool WasRead() const { return this->Readable; }
  std::string_view GetText() const { return this->Text; }
  std::vector<Block> const& GetBlocks() const { return this->Blocks; }
  std::string_view GetDependee(std::size_t i) const
  {
    return this->Dependees[i];
  }
  std::string_view GetAbsent(std::size_t i) const { return this->Absent[i]; }
  // Dependee lines before the first object's line, which belong to no
  // object: the dependees in [0, OrphansEnd).
  std::size_t GetOrphansEnd() const { return this->OrphansEnd; }
  // Where the first block starts; the text before it is the header.
  std::size_t GetHeaderEnd() const { return this->HeaderEnd; }
  // The index of the object's last block (a later block of a name stands
  // for it); -1 when it has none.
  long FindBlock(std::string_view object) const;

  // The marks of a block, as Parse reads them, each with its line end.
  static void WriteScanTime(std::ostream& os, long long nanoseconds);
  static void WriteAbsent(std::ostream& os, std::string const& path);

private:
  void ParseText(std::string_view text);
  void AddLine(const char* begin, const char* end);

  // The text is the one given to Parse or the one read, whichever came
  // last.
  std::string Given;
  std::unique_ptr<char[]> ReadText;
  std::string_view Text;
  std::vector<Block> Blocks;
  std::vector<std::string_view> Dependees;
  std::vector<std::string_view> Absent;
  bool Readable = false;
  std::size_t OrphansEnd = 0;
  std::size_t HeaderEnd = 0;
  // The last time read, in both forms.
  std::string_view LastTimeText;
  long long LastTime = 0;
  // Filled on the first FindBlock.
  mutable std::unordered_map<std::string_view, long> Index;
};

#endif
