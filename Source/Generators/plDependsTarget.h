#ifndef plDependsTarget_h
#define plDependsTarget_h

#include "Generators/plDepends.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class plDependsFolders;
class plDependsInternal;
class plFileTimeComparison;
class plLocalUnixMakefileGenerator3;

// The depend step's view of one target: the source and object pairs of
// its information file, and its objects as the step may remove them,
// which it does only for the objects of the pairs, inside the target's
// directory: nothing else the generate step or anyone wrote.
class plDependsTarget
{
public:
  // lg's directory state holds the information file; neither is owned.
  plDependsTarget(plLocalUnixMakefileGenerator3* lg,
                  std::string const& targetDir, plFileTimeComparison* ftc,
                  bool verbose);
  ~plDependsTarget();
  plDependsTarget(plDependsTarget const&) = delete;
  plDependsTarget& operator=(plDependsTarget const&) = delete;

  // Whether every object of a language whose scanner records its list
  // has a block in the internal file; the first without one is reported.
  // inOrder tells whether the blocks are those of the pairs, one each, in
  // order, every language recording them.
  bool AllHaveBlocks(plDependsInternal const& internal, bool& inOrder);
  // The language and source of the index-th pair; false when there are
  // fewer.
  bool PairOfBlock(std::size_t index, std::string& lang, std::string& source);
  // False, with the source, when a pair's source lies in the target's
  // directory and its object outside: the list lost an item (a bad merge,
  // a hand edit) and its objects stand where sources should.
  bool PairsInStep(std::string& misplaced);
  // Whether the path, as depend.internal names it, is the source of a
  // pair.
  bool IsSource(std::string_view path);

  // Removes the objects of the blocks judged so.
  void RemoveStaleObjects(plDependsInternal const& internal,
                          std::vector<plDepends::Verdict> const& verdicts);
  // After the object's scan: why the object is out of date, when it is
  // there and was made before a file its list names, before a folder
  // where a file it did not find was looked for changed (that file may
  // have been there when the object was made), or before the target's
  // flags changed (make builds it again); empty otherwise, and for a file
  // that is no object of the target.  includePath holds the folders the
  // scan looked along.
  std::string OutdatedBy(std::string const& object,
                         plDepends::ScannedList const& list,
                         std::vector<std::string> const& includePath);
  // Removes the objects, each reported with why.
  void RemoveOutdatedObjects(
    std::vector<plDepends::OutdatedObject> const& outdated);
  // The blocks the check found valid whose objects make is about to
  // compile, judged again: an object missing, or one older than the flags
  // of that time (given when the flags may be newer than the lists, null
  // otherwise).  Their lists are scanned again as the compile reads them;
  // so are those of objects newer than such flags, which a goal that
  // skips the scan made.  False when any was.
  bool JudgeObjects(plDepends& checker, long long const* flags);

private:
  struct Pair
  {
    std::string_view Source;
    std::string_view Object;
  };
  // The pairs of one language's list, in order.
  struct LanguagePairs
  {
    std::string Language;
    std::vector<std::string> Items; // for a list not split in place
    std::vector<Pair> Pairs;
  };
  // The lists of every language, read on first use.
  std::vector<LanguagePairs> const& PairLists();
  void SplitPairs(const char* value, LanguagePairs& pairs);
  // The object's name in depend.internal: relative to the top build
  // directory where Write makes it so.
  std::string BlockName(std::string_view object);
  // Whether Write names the object so.
  bool Names(std::string_view object, std::string_view name);
  bool InTargetDirectory(std::string_view name) const;
  // Whether the name, as depend.internal names it, is the object of a
  // pair in the target's directory.
  bool IsObject(std::string_view name);
  // False when it was removed already or is no object of the target.
  bool RemoveObject(std::string_view name, std::string const& why);
  // Why the object made at that time is out of date; empty when it is not.
  std::string OutdatedSince(plDepends::ScannedList const& list,
                            long long made,
                            std::vector<std::string> const& includePath);
  // Whether the path's folder, listed once, holds its name.
  bool IsListed(std::string_view path);
  plDependsFolders& FoldersOf(std::vector<std::string> const& includePath);

  plLocalUnixMakefileGenerator3* LocalGenerator;
  std::string TargetDirectory;
  std::string TopBuildDirectory;
  plFileTimeComparison* FileTimeComparer;
  bool Verbose;
  std::set<std::string> Removed;
  std::vector<LanguagePairs> Lists;
  bool ListsRead = false;
  std::unordered_set<std::string> Sources; // filled on the first IsSource
  bool SourcesRead = false;
  // The pairs' objects as written, filled after a few IsObject, and as
  // depend.internal names them, for a name found otherwise in none.
  std::unordered_set<std::string_view> Objects;
  bool ObjectsRead = false;
  unsigned ObjectLookups = 0;
  std::unordered_set<std::string> ObjectNames;
  bool BlockNamesRead = false;
  struct Listing;
  std::map<std::string, std::unique_ptr<Listing>> Listings;
  std::string LastFolder; // of LastListing
  Listing* LastListing = nullptr;
  // What the folders of each include path say, made on first use.
  std::map<std::vector<std::string>, std::unique_ptr<plDependsFolders>>
    Folders;
};

#endif
