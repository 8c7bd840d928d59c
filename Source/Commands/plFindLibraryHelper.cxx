/*
 * Turns one library name into a regular expression and uses it to pick the best-ranked file from
 * the directories it is given. The constructor reads the prefix and suffix lists and builds their
 * pattern parts once, SetName joins them around a name, and CheckDirectory then tests the entries
 * of one directory. The best match and its rank live in the object and carry over from one
 * directory to the next, so a later entry must rank strictly higher to replace an earlier one.
 */
#include "Commands/plFindLibraryHelper.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cstdio>
#include <set>

plFindLibraryHelper::plFindLibraryHelper(plMakefile* mf)
  : GlobalGenerator(mf->GetLocalGenerator()->GetGlobalGenerator())
  , BestMajorVersion(0)
  , BestMinorVersion(0)
  , TryLiteralName(false)
{
  plSystemTools::ExpandListArgument(
    mf->GetRequiredDefinition("PLIMO_FIND_LIBRARY_PREFIXES"),
    this->PrefixList, true);
  plSystemTools::ExpandListArgument(
    mf->GetRequiredDefinition("PLIMO_FIND_LIBRARY_SUFFIXES"),
    this->SuffixList, true);
  RegexFromList(this->PrefixPattern, this->PrefixList);
  RegexFromList(this->SuffixPattern, this->SuffixList);
  this->OpenBSDVersions = mf->GetPlimoInstance()->GetPropertyAsBool(
    "FIND_LIBRARY_USE_OPENBSD_VERSIONING");
  // One past the last position is the worst rank, the same value IndexOf gives for an item that is
  // not listed.
  this->BestPrefixIndex = static_cast<unsigned int>(this->PrefixList.size());
  this->BestSuffixIndex = static_cast<unsigned int>(this->SuffixList.size());
}

void plFindLibraryHelper::RegexFromLiteral(std::string& out,
                                           std::string const& text)
{
  for (char c : text) {
    switch (c) {
      case '[': case ']': case '(': case ')': case '\\': case '.':
      case '*': case '+': case '?': case '-': case '^': case '$':
        out += '\\';
        break;
      default:
        break;
    }
    out += c;
  }
}

void plFindLibraryHelper::RegexFromList(std::string& out,
                                        std::vector<std::string> const& list)
{
  // The parentheses are written even for an empty list, because CheckDirectory reads the prefix,
  // suffix and version by sub-match number.
  out += "(";
  const char* sep = "";
  for (std::string const& item : list) {
    out += sep;
    sep = "|";
    RegexFromLiteral(out, item);
  }
  out += ")";
}

bool plFindLibraryHelper::HasValidSuffix(std::string const& name) const
{
  for (std::string const& suffix : this->SuffixList) {
    // The strict size test keeps the subtraction from wrapping and refuses a name that is nothing
    // but a suffix: with ".a" listed, "libz.a" passes and ".a" does not.
    if (suffix.size() < name.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) ==
          0) {
      return true;
    }
  }
  return false;
}

void plFindLibraryHelper::SetName(std::string const& name)
{
  this->TryLiteralName = this->HasValidSuffix(name);
  this->LiteralName = name;
  // For the name z, prefix "lib" and suffixes ".so" and ".a", the pattern is ^(lib)z(\.so|\.a)$.
  // The anchors keep libz.so.1 from matching.
  std::string regex = "^";
  regex += this->PrefixPattern;
  RegexFromLiteral(regex, name);
  regex += this->SuffixPattern;
  if (this->OpenBSDVersions) {
    regex += "(\\.[0-9]+\\.[0-9]+)?";
  }
  regex += "$";
  this->NamePattern.compile(regex.c_str());
}

unsigned int plFindLibraryHelper::IndexOf(std::vector<std::string> const& list,
                                          std::string const& item)
{
  unsigned int i = 0;
  while (i < list.size() && list[i] != item) {
    ++i;
  }
  return i;
}

bool plFindLibraryHelper::CheckLiteralName(std::string const& dir)
{
  this->CandidatePath = dir + this->LiteralName;
  if (!plsys::SystemTools::FileExists(this->CandidatePath.c_str(), true)) {
    return false;
  }
  this->BestMatch =
    plsys::SystemTools::CollapseFullPath(this->CandidatePath.c_str());
  plsys::SystemTools::ConvertToUnixSlashes(this->BestMatch);
  return true;
}

bool plFindLibraryHelper::CheckDirectory(std::string const& dir)
{
  // A file with exactly the given name wins at once, before any ranking against the other entries.
  if (this->TryLiteralName && this->CheckLiteralName(dir)) {
    return true;
  }
  std::string listed = dir;
  plsys::SystemTools::ConvertToUnixSlashes(listed);
  std::set<std::string> const& entries =
    this->GlobalGenerator->GetDirectoryContent(listed, true);
  for (std::string const& entry : entries) {
    // Every match holds the name as it is: a cheap test first.
    if (entry.find(this->LiteralName) == std::string::npos ||
        !this->NamePattern.find(entry)) {
      continue;
    }
    this->CandidatePath = dir + entry;
    if (plsys::SystemTools::FileIsDirectory(this->CandidatePath.c_str())) {
      continue;
    }
    // match_text refers to the last find on NamePattern, so these reads belong to the entry
    // matched just above.
    unsigned int prefix =
      IndexOf(this->PrefixList, this->NamePattern.match_text(1));
    unsigned int suffix =
      IndexOf(this->SuffixList, this->NamePattern.match_text(2));
    unsigned int major = 0;
    unsigned int minor = 0;
    if (this->OpenBSDVersions) {
      std::string version = this->NamePattern.match_text(3);
      // An entry without a version ending leaves both numbers at 0. Comparing numbers rather than
      // text puts .2.10 above .2.9.
      sscanf(version.c_str(), ".%u.%u", &major, &minor);
    }
    if (this->BestMatch.empty() || prefix < this->BestPrefixIndex ||
        (prefix == this->BestPrefixIndex &&
         suffix < this->BestSuffixIndex) ||
        (prefix == this->BestPrefixIndex &&
         suffix == this->BestSuffixIndex &&
         major > this->BestMajorVersion) ||
        (prefix == this->BestPrefixIndex &&
         suffix == this->BestSuffixIndex &&
         major == this->BestMajorVersion &&
         minor > this->BestMinorVersion)) {
      this->BestMatch = this->CandidatePath;
      this->BestPrefixIndex = prefix;
      this->BestSuffixIndex = suffix;
      this->BestMajorVersion = major;
      this->BestMinorVersion = minor;
    }
  }
  return !this->BestMatch.empty();
}
