#ifndef plDependsInternal_h
#define plDependsInternal_h

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The text of a depend.internal file taken apart into its blocks, for the
// check and for the rewrite of the stale blocks alone, and the one writer
// of its lines.  Before the first block, "#info" lines tell what the
// information files of the step were (their time, size, the MD5 of a file
// of the step's own tick or "-", and path), and "#folder" lines name the
// include folders the scans looked along.  A block is an object's line
// (after a backslash when the name is empty or begins with "#", a blank,
// a backslash or a carriage return), the times of its list ("#scanned"),
// its dependees (a blank and the path, each maybe followed by "#size",
// the size and the MD5 of the text the scan read), the files looked for
// at a path and not found ("#absent" and the path) and the names looked
// for along the folders and not found ("#searched", each name in angle
// brackets).  A block ends where the next begins, the last at the "#end"
// line that ends the file: a file cut short has no such line, and its
// last block is no block.  The marks are comments to any other reader.
class plDependsInternal
{
public:
  struct Block
  {
    std::size_t Begin; // the object's line
    std::size_t End;   // after the block's last line
    std::string_view Object;
    // Nanoseconds since the epoch: when the list was read, and the time
    // from which a change of a dependee counts (the object's, when it was
    // older than the scan).  0 for a block without its times, which makes
    // it older than any file.
    long long ScanTime;
    long long Since;
    // Ranges of Dependees and Absent.
    std::size_t DependeesBegin, DependeesEnd;
    std::size_t AbsentBegin, AbsentEnd;
    // The "#searched" names as written, without the mark.
    std::string_view Searched;
  };

  // False, with no blocks, when the file cannot be read as a regular file
  // (a folder or a FIFO in its place among them).
  bool Read(const char* path);
  // Takes the text apart; Block views point into it.
  void Parse(std::string text);

  // Whether the last Read found a file to read.
  bool WasRead() const { return this->Readable; }
  // Whether the text ends where the writer ended it.
  bool IsWhole() const { return this->Whole; }
  std::string_view GetText() const { return this->Text; }
  std::vector<Block> const& GetBlocks() const { return this->Blocks; }
  std::string_view GetDependee(std::size_t i) const
  {
    return this->Dependees[i];
  }
  // The size and digest of the text the scan read of the dependee; false
  // when it recorded none.
  bool GetDependeeText(std::size_t i, long long& size,
                       std::string_view& digest) const;
  std::string_view GetAbsent(std::size_t i) const { return this->Absent[i]; }
  std::vector<std::string_view> const& GetFolders() const
  {
    return this->Folders;
  }
  // What an "#info" line says of the file (digest empty when it records
  // none): false when none names it.
  bool GetInfo(std::string_view path, long long& time, long long& size,
               std::string_view& digest) const;
  // Dependee lines before the first object's line, which belong to no
  // object: the dependees in [0, OrphansEnd).
  std::size_t GetOrphansEnd() const { return this->OrphansEnd; }
  // Where the first block starts; the text before it is the header.
  std::size_t GetHeaderEnd() const { return this->HeaderEnd; }
  // The index of the object's last block (a later block of a name stands
  // for it); -1 when it has none.
  long FindBlock(std::string_view object) const;
  // The names of a "#searched" text, in order.
  static void SplitSearched(std::string_view text,
                            std::vector<std::string_view>& names);

  // ORDER MARKS: the lines as Parse reads them, each with its line end.
  static void WriteInfo(std::ostream& os, std::string_view path,
                        long long time, long long size,
                        std::string_view digest);
  static void WriteFolder(std::ostream& os, std::string_view folder);
  static void WriteObject(std::ostream& os, std::string_view object);
  // The second time is written only when it is older than the first.
  static void WriteScanTime(std::ostream& os, long long scanned,
                            long long since);
  static void WriteDependee(std::ostream& os, std::string_view path);
  // Whether a dependee's line reads back as the path: it holds no line
  // break and ends in no carriage return.
  static bool CanHold(std::string_view path);
  static void WriteSize(std::ostream& os, long long size,
                        std::string_view digest);
  static void WriteAbsent(std::ostream& os, std::string_view path);
  // Nothing for no names.
  static void WriteSearched(std::ostream& os,
                            std::set<std::string> const& names);
  static void WriteEnd(std::ostream& os);

private:
  void ParseText(std::string_view text);
  // False at the closing line, after which nothing is read.
  bool AddLine(const char* begin, const char* end);
  void AddMark(const char* begin, const char* end);
  void AddObject(std::size_t at, std::string_view object);

  // The text is the one given to Parse or the one read, whichever came
  // last.
  std::string Given;
  std::unique_ptr<char[]> ReadText;
  std::string_view Text;
  std::vector<Block> Blocks;
  std::vector<std::string_view> Dependees;
  // The dependees with a size mark, by index, in order.
  struct TextMark
  {
    std::size_t Dependee;
    long long Size;
    std::string_view Digest;
  };
  std::vector<TextMark> Sizes;
  std::vector<std::string_view> Absent;
  std::vector<std::string_view> Folders;
  // The "#info" lines: their text after the mark.
  std::vector<std::string_view> Infos;
  bool Readable = false;
  bool Whole = false;
  std::size_t OrphansEnd = 0;
  std::size_t HeaderEnd = 0;
  // The last times read, as written and as read.
  std::string_view LastTimeText;
  long long LastScanTime = 0;
  long long LastSince = 0;
  // Filled on the first FindBlock.
  mutable std::unordered_map<std::string_view, long> Index;
};

#endif
