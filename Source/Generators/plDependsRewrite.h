#ifndef plDependsRewrite_h
#define plDependsRewrite_h

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class plDepends;
class plDependsC;
class plFileTimeComparison;
class plLocalGenerator;

// The dependency files of a target after a check that found some objects'
// lists out of date while its information files stayed as they were:
// every other object keeps its block of depend.internal and its line of
// depend.make as they stand, and only the stale objects are scanned again.
class plDependsRewrite
{
public:
  // The local generator holds the target's information; not owned.
  plDependsRewrite(plLocalGenerator* lg, std::string const& targetDir,
                   plFileTimeComparison* ftc);
  ~plDependsRewrite();
  plDependsRewrite(plDependsRewrite const&) = delete;
  plDependsRewrite& operator=(plDependsRewrite const&) = delete;

  // A file's text in pieces, in order; they view the checker's texts and
  // this object's own, and are valid while both live.
  typedef std::vector<std::string_view> Text;

  // The new texts of depend.make and depend.internal from what the checker
  // read; false for files or languages of a form it does not take apart
  // (the files are then written whole, nothing scanned twice).
  bool Rewrite(plDepends const& checker, Text& makeDepends,
               Text& internalDepends);

private:
  // One block of the internal file: where it starts and ends, and where
  // the name of its object ends.
  struct Block
  {
    std::size_t Begin;
    std::size_t End;
    std::size_t NameEnd;
  };
  // Where a target's line starts in the old depend.make and where it ends.
  struct Line
  {
    std::size_t Begin = std::string::npos;
    std::size_t End = std::string::npos;
  };
  // An object to scan again: its block, its pair, its old line if any.
  struct Stale
  {
    std::size_t Block = 0;
    std::string Object;
    std::string Language;
    std::string Source;
    bool HadLine = false;
    Line OldLine;
    std::string NewLine;
    std::string NewBlock;
  };
  // Every language is one of the include scanner.
  bool ReadLanguages();
  static void SplitBlocks(std::string const& text, std::size_t& prefixEnd,
                          std::vector<Block>& blocks);
  static bool OnlyComments(std::string const& text, std::size_t end);
  // The language and source of the object's pair; false when no pair of
  // the target converts to that object name.
  bool FindPair(std::string const& object, std::string& lang,
                std::string& source) const;
  // 1 with the object's line found, 0 without one, -1 for a name that
  // starts several lines.
  int FindLine(std::string const& make, std::string const& object,
               Line& line) const;
  // The object's new line (empty when it names nothing, or when the scan
  // failed and reported itself) and its new block of depend.internal.
  void Scan(Stale const& stale, std::string& makeLine,
            std::string& internalBlock);
  plDependsC* ScannerOf(std::string const& lang);

  plLocalGenerator* LocalGenerator;
  std::string TargetDirectory;
  plFileTimeComparison* FileTimeComparer;
  std::vector<std::string> Languages;
  // The objects scanned again and the lines of those that had none, which
  // the texts of Rewrite view.
  std::vector<Stale> Todo;
  std::string Added;
  // The scanners made so far, by language; each writes its include cache
  // when destroyed.
  std::map<std::string, std::unique_ptr<plDependsC>> Scanners;
};

#endif
