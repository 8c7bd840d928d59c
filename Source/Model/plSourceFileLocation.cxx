/*
 * Compares source names that may lack a full directory or a recognized extension, and sharpens
 * them as more becomes known. The constructor splits a name into directory and file name and marks
 * each part as ambiguous or known. Matches compares two locations part by part and, when both
 * parts agree, lets Update copy the better-known parts from the other. The flags go only from
 * ambiguous to known, so the first directory chosen for a relative name stays.
 */
#include "Model/plSourceFileLocation.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "ostra/SystemTools.h"

#include <algorithm>

namespace {

bool Contains(std::vector<std::string> const& list, std::string const& s)
{
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Null while the makefile has no local generator; UpdateExtension then relies on the extension
// lists and the disk.
plGlobalGenerator* GlobalGeneratorOf(plMakefile* mf)
{
  plLocalGenerator* lg = mf->GetLocalGenerator();
  return lg ? lg->GetGlobalGenerator() : nullptr;
}

// Source names are taken literally: only a leading "/" makes a full path,
// only "/" separates, and "~" and backslashes belong to the names.
bool IsFullName(const char* name)
{
  // An empty name gives false, since its first character is the terminator. A null name is not
  // allowed.
  return name[0] == '/';
}

// The part before the last slash, doubled slashes collapsed.
std::string DirectoryOfName(std::string const& name)
{
  std::string::size_type slash = name.rfind('/');
  if (slash == std::string::npos) {
    return "";
  }
  std::string dir;
  for (std::string::size_type i = 0; i < slash; ++i) {
    // Drops a slash that follows another: a//b/c.c gives a/b.
    if (name[i] != '/' || dir.empty() || dir.back() != '/') {
      dir += name[i];
    }
  }
  // A slash is left at the end only if several preceded the file name, as in a//x.c, which gives
  // a. The size test keeps the root directory intact.
  if (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  // Nothing was collected although a slash exists, as in /x.c, so the directory is the root.
  return dir.empty() ? "/" : dir;
}

} // namespace

// The order matters: UpdateExtension reads the directory flag, Directory and Name to build a path
// to test, and it can only clear the flags, so both must hold their starting values before it
// runs.
plSourceFileLocation::plSourceFileLocation(plMakefile* mf, const char* name)
  : Makefile(mf)
{
  this->AmbiguousDirectory = !IsFullName(name);
  this->AmbiguousExtension = true;
  this->Directory = DirectoryOfName(name);
  this->Name = plsys::SystemTools::GetFilenameName(name);
  this->UpdateExtension(name);
}

void plSourceFileLocation::Update(const char* name)
{
  if (this->AmbiguousDirectory) {
    this->UpdateDirectory(name);
  }
  if (this->AmbiguousExtension) {
    this->UpdateExtension(name);
  }
}

// Called by Matches once both parts agree. Each part is copied only if it is ambiguous here and
// known there, so foo matched with foo.c becomes foo.c, while a known part is never overwritten.
void plSourceFileLocation::Update(plSourceFileLocation const& loc)
{
  if (this->AmbiguousDirectory && !loc.AmbiguousDirectory) {
    this->Directory = loc.Directory;
    this->AmbiguousDirectory = false;
  }
  if (this->AmbiguousExtension && !loc.AmbiguousExtension) {
    this->Name = loc.Name;
    this->AmbiguousExtension = false;
  }
}

void plSourceFileLocation::DirectoryUseSource()
{
  if (this->AmbiguousDirectory) {
    this->Directory = plsys::SystemTools::CollapseLiteralPath(
      this->Directory.c_str(), this->Makefile->GetCurrentDirectory());
    this->AmbiguousDirectory = false;
  }
}

// With binary directory /b, a directory of sub becomes /b/sub. Clearing the flag makes any later
// call of either DirectoryUse method do nothing, so the first choice stands.
void plSourceFileLocation::DirectoryUseBinary()
{
  if (this->AmbiguousDirectory) {
    this->Directory = plsys::SystemTools::CollapseLiteralPath(
      this->Directory.c_str(), this->Makefile->GetCurrentOutputDirectory());
    this->AmbiguousDirectory = false;
  }
}

// Settles the extension if the generator knows a language for it or a list contains it, and
// returns before touching the disk. Only the last extension counts: for a.b.c that is c.
void plSourceFileLocation::UpdateExtension(const char* name)
{
  std::string ext = plsys::SystemTools::GetFilenameLastExtension(name);
  if (!ext.empty()) {
    ext = ext.substr(1);
  }
  plGlobalGenerator* gg = GlobalGeneratorOf(this->Makefile);
  if ((gg && gg->GetLanguageFromExtension(ext.c_str())) ||
      Contains(this->Makefile->GetSourceExtensions(), ext) ||
      Contains(this->Makefile->GetHeaderExtensions(), ext)) {
    this->Name = plsys::SystemTools::GetFilenameName(name);
    this->AmbiguousExtension = false;
    return;
  }

  // An unknown extension counts as known when the file exists as named.
  std::string tryPath;
  // Only the source directory is tried for a relative name; a file in the binary directory does
  // not settle the extension here.
  if (this->AmbiguousDirectory) {
    tryPath = this->Makefile->GetCurrentDirectory();
    tryPath += "/";
  }
  if (!this->Directory.empty()) {
    tryPath += this->Directory;
    tryPath += "/";
  }
  tryPath += this->Name;
  if (plsys::SystemTools::FileExists(tryPath.c_str(), true)) {
    this->Name = plsys::SystemTools::GetFilenameName(name);
    this->AmbiguousExtension = false;
    // The file was seen in the source directory, which settles the directory as well. Left
    // ambiguous, the name could later be resolved to the binary directory, away from the file just
    // found.
    if (this->AmbiguousDirectory) {
      this->DirectoryUseSource();
    }
  }
}

void plSourceFileLocation::UpdateDirectory(const char* name)
{
  if (IsFullName(name)) {
    this->Directory = DirectoryOfName(name);
    this->AmbiguousDirectory = false;
  }
}

bool plSourceFileLocation::MatchesAmbiguousExtension(
  plSourceFileLocation const& loc) const
{
  if (this->Name == loc.Name) {
    return true;
  }
  // This name must be the other's name followed by "." and an extension.
  std::string::size_type n = loc.Name.size();
  // The size test comes first, so that the character at index n exists when it is read.
  if (this->Name.size() <= n || this->Name.compare(0, n, loc.Name) != 0 ||
      this->Name[n] != '.') {
    return false;
  }
  std::string ext = this->Name.substr(n + 1);
  return Contains(this->Makefile->GetSourceExtensions(), ext) ||
    Contains(this->Makefile->GetHeaderExtensions(), ext);
}

namespace {

// Whether the relative directory, taken against the source or the binary
// directory of mf, is the full directory.
bool RelativeDirectoryMatches(plMakefile* mf, std::string const& relative,
                              std::string const& full)
{
  // With source directory /p and binary directory /b, the relative directory sub matches both
  // /p/sub and /b/sub.
  std::string srcDir = plsys::SystemTools::CollapseLiteralPath(
    relative.c_str(), mf->GetCurrentDirectory());
  std::string binDir = plsys::SystemTools::CollapseLiteralPath(
    relative.c_str(), mf->GetCurrentOutputDirectory());
  return srcDir == full || binDir == full;
}

} // namespace

// Names are checked before directories, and nothing is changed until both agree, so a failed
// comparison leaves this location as it was.
bool plSourceFileLocation::Matches(plSourceFileLocation const& loc)
{
  if (this->AmbiguousExtension && loc.AmbiguousExtension) {
    if (this->Name != loc.Name) {
      return false;
    }
  } else if (this->AmbiguousExtension) {
    if (!loc.MatchesAmbiguousExtension(*this)) {
      return false;
    }
  } else if (loc.AmbiguousExtension) {
    if (!this->MatchesAmbiguousExtension(loc)) {
      return false;
    }
  } else if (this->Name != loc.Name) {
    return false;
  }

  if (!this->AmbiguousDirectory && !loc.AmbiguousDirectory) {
    if (this->Directory != loc.Directory) {
      return false;
    }
  } else if (this->AmbiguousDirectory && loc.AmbiguousDirectory) {
    // Two relative directories can be compared as text only when they start from the same
    // makefile. Otherwise the same text may mean different places, and the call ends in an error
    // and not a guess.
    if (this->Makefile == loc.Makefile) {
      if (this->Directory != loc.Directory) {
        return false;
      }
    } else {
      this->Makefile->IssueMessage(
        plimo::INTERNAL_ERROR,
        "Matches error: Each side has a directory relative to a different "
        "location. This can occur when referencing a source file from a "
        "different directory.  This is not yet allowed.");
      return false;
    }
  } else if (this->AmbiguousDirectory) {
    // The relative side is resolved with its own makefile, which may differ from that of the full
    // side.
    if (!RelativeDirectoryMatches(this->Makefile, this->Directory,
                                  loc.Directory)) {
      return false;
    }
  } else if (!RelativeDirectoryMatches(loc.Makefile, loc.Directory,
                                       this->Directory)) {
    return false;
  }

  this->Update(loc);
  return true;
}
