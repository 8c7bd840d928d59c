#ifndef plFindLibraryHelper_h
#define plFindLibraryHelper_h

#include "ostra/RegularExpression.h"

#include <string>
#include <vector>

class plGlobalGenerator;
class plMakefile;

// Matches the entries of search directories against one library name
// between the platform's prefixes and suffixes (z: libz.so, libz.a) and
// keeps the best file: lower prefix position first, then lower suffix
// position, then the higher OpenBSD version.  Directories are listed
// through the global generator, once per run.
class plFindLibraryHelper
{
public:
  // Reads PLIMO_FIND_LIBRARY_PREFIXES and PLIMO_FIND_LIBRARY_SUFFIXES,
  // reporting an error for a missing one.
  explicit plFindLibraryHelper(plMakefile* mf);

  // Must precede CheckDirectory.
  void SetName(std::string const& name);
  // True when the name was found in dir (ending in "/"); BestMatch then
  // holds the path.
  bool CheckDirectory(std::string const& dir);
  std::string const& GetBestMatch() const { return this->BestMatch; }

  // Some suffix is shorter than the name and ends it.
  bool HasValidSuffix(std::string const& name) const;
  // Appends the text with the pattern characters escaped.
  static void RegexFromLiteral(std::string& out, std::string const& text);
  // Appends "(" the escaped items joined by "|" ")".
  static void RegexFromList(std::string& out,
                            std::vector<std::string> const& list);

private:
  // Position of the item in the list; the list's size when absent.
  static unsigned int IndexOf(std::vector<std::string> const& list,
                              std::string const& item);
  bool CheckLiteralName(std::string const& dir);

  plGlobalGenerator* GlobalGenerator;
  // Empty items kept.
  std::vector<std::string> PrefixList;
  std::vector<std::string> SuffixList;
  std::string PrefixPattern;
  std::string SuffixPattern;
  // Empty for none; the four fields below describe it otherwise.
  std::string BestMatch;
  unsigned int BestPrefixIndex;
  unsigned int BestSuffixIndex;
  bool OpenBSDVersions;
  unsigned int BestMajorVersion;
  unsigned int BestMinorVersion;
  // Sub-match 1 the prefix, 2 the suffix, 3 the version ending.
  plsys::RegularExpression NamePattern;
  bool TryLiteralName;
  std::string LiteralName;
  std::string CandidatePath;
};

#endif
