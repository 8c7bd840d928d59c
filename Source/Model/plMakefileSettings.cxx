// The build-model half of the directory state: compile and link settings.
#include "Language/plMakefile.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// Appends one blank and the flag, line breaks made blanks.
void AppendFlag(const char* flag, std::string& dflags)
{
  // The flag is copied because the caller's text is const. Each line break character becomes its
  // own blank, so "\r\n" turns into two and the collected flags stay on one line.
  std::string f = flag;
  std::replace(f.begin(), f.end(), '\n', ' ');
  std::replace(f.begin(), f.end(), '\r', ' ');
  dflags += " ";
  dflags += f;
}

// Decides the word borders for RemoveFlag. The plain comparisons do not depend on the locale and
// accept negative char values, which isspace does not.
bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
    c == '\f';
}

// Removes every whole-word occurrence of the flag; the blanks stay.
void RemoveFlag(const char* flag, std::string::size_type len,
                std::string& dflags)
{
  std::string::size_type lpos = 0;
  std::string::size_type pos;
  while ((pos = dflags.find(flag, lpos)) != std::string::npos) {
    std::string::size_type epos = pos + len;
    // The tests for the start and the end come first, so no character outside the string is read
    // as a neighbour. Removing "-DA" from " -DA -DAB" erases the first match, but the second is
    // followed by "B" and stays.
    if ((pos == 0 || IsBlank(dflags[pos - 1])) &&
        (epos == dflags.size() || IsBlank(dflags[epos]))) {
      dflags.erase(pos, len);
      // The rest of the text has moved down to pos, so the search resumes there and not behind the
      // erased length.
      lpos = pos;
    } else {
      lpos = pos + 1;
    }
  }
}

} // namespace

// Definitions and flags -------------------------------------------------------------

void plMakefile::AddDefineFlag(const char* flag)
{
  if (!flag) {
    return;
  }
  // Recorded before the flag is parsed, so the DEFINITIONS property shows every flag given,
  // wherever it ends up.
  AppendFlag(flag, this->DefineFlagsOrig);
  // A flag taken over as a definition must not reach DefineFlags as well. "-DA=1" becomes the
  // entry "A=1" in COMPILE_DEFINITIONS, while "-O2" is no definition and goes on to DefineFlags.
  if (this->ParseDefineFlag(flag, false)) {
    return;
  }
  AppendFlag(flag, this->DefineFlags);
}

// Mirrors AddDefineFlag over the same two strings and the property. The flag must not be null,
// since its length is taken first.
void plMakefile::RemoveDefineFlag(const char* flag)
{
  std::string::size_type len = strlen(flag);
  // An empty flag would match without erasing anything, and the loop in RemoveFlag would never
  // advance.
  if (len < 1) {
    return;
  }
  RemoveFlag(flag, len, this->DefineFlagsOrig);
  if (this->ParseDefineFlag(flag, true)) {
    return;
  }
  RemoveFlag(flag, len, this->DefineFlags);
}

// Returns true when the flag was handled through COMPILE_DEFINITIONS, and false when the caller
// has to treat it as plain text in DefineFlags.
bool plMakefile::ParseDefineFlag(std::string const& def, bool remove)
{
  // Both expressions are compiled together on first use, so testing one of them is enough.
  if (!this->ValidDefineFlagRegex.is_compiled()) {
    this->ValidDefineFlagRegex.compile(
      "^[-/]D[A-Za-z_][A-Za-z0-9_]*(=.*)?$");
    this->PlainDefineFlagRegex.compile(
      "^[-/]D[A-Za-z_][A-Za-z0-9_]*(=[A-Za-z0-9_.]+)?$");
  }
  // The name must be an identifier: "/DA" and "-DA=x y" pass, "-D1A" does not.
  if (!this->ValidDefineFlagRegex.find(def)) {
    return false;
  }
  // Values of other characters move only under PLP0005 NEW.
  if (!this->PlainDefineFlagRegex.find(def)) {
    // Reached for values such as "a b", and for "-DA=" because the plain form wants at least one
    // character after the sign. Every case but NEW returns false, so the flag stays in DefineFlags
    // even after the error is issued.
    switch (this->GetPolicyStatus(plPolicies::PLP0005)) {
      case plPolicies::WARN:
        this->IssueMessage(
          plimo::AUTHOR_WARNING,
          this->GetPolicies()->GetPolicyWarning(plPolicies::PLP0005));
        return false;
      case plPolicies::OLD:
        return false;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        this->IssueMessage(
          plimo::FATAL_ERROR,
          this->GetPolicies()->GetRequiredPolicyError(plPolicies::PLP0005));
        return false;
      case plPolicies::NEW:
        break;
    }
  }

  // Drops the two characters "-D" or "/D".
  std::string define = def.substr(2);
  if (remove) {
    if (const char* cdefs = this->GetProperty("COMPILE_DEFINITIONS")) {
      std::vector<std::string> defs;
      plSystemTools::ExpandListArgument(cdefs, defs);
      std::string ndefs;
      const char* sep = "";
      for (std::string const& d : defs) {
        // Whole entries are compared, so removing "-DA" drops each "A" but keeps "A=1".
        if (d != define) {
          ndefs += sep;
          ndefs += d;
          sep = ";";
        }
      }
      this->SetProperty("COMPILE_DEFINITIONS", ndefs.c_str());
    }
  } else {
    this->AppendProperty("COMPILE_DEFINITIONS", define.c_str());
  }
  // Also true when the entry to remove was not found, so RemoveDefineFlag then leaves DefineFlags
  // alone.
  return true;
}

// Link libraries and directories -----------------------------------------------------

void plMakefile::AddLinkLibrary(const char* lib, plTarget::LinkLibraryType llt)
{
  // AddGlobalLinkInformation merges this list into a target while the target is being added, so a
  // library named later does not reach earlier targets that way.
  this->LinkLibraries.push_back(plTarget::LibraryID(lib, llt));
}

void plMakefile::AddLinkLibrary(const char* lib)
{
  this->AddLinkLibrary(lib, plTarget::GENERAL);
}

void plMakefile::AddLinkLibraryForTarget(const char* target, const char* lib,
                                         plTarget::LinkLibraryType llt)
{
  plTarget* t = this->FindTarget(target);
  if (!t) {
    std::ostringstream e;
    e << "Attempt to add link library \"" << lib << "\" to target \""
      << target << "\" which is not built in this directory.";
    this->IssueMessage(plimo::FATAL_ERROR, e.str());
    return;
  }
  plTarget* tgt =
    this->LocalGenerator->GetGlobalGenerator()->FindTarget(nullptr, lib);
  // A library that is no known target, such as one of the system, is accepted without a check of
  // its kind.
  if (tgt) {
    plTarget::TargetType type = tgt->GetType();
    if (type != plTarget::STATIC_LIBRARY &&
        type != plTarget::SHARED_LIBRARY &&
        !tgt->IsExecutableWithExports()) {
      std::ostringstream e;
      e << "Target \"" << lib << "\" of type "
        << plTarget::TargetTypeNames[type]
        << " may not be linked into another target.  "
        << "One may link only to STATIC or SHARED libraries, or "
        << "to executables with the ENABLE_EXPORTS property set.";
      bool allowModule = false;
      if (type == plTarget::MODULE_LIBRARY) {
        e << "\n"
          << "If you are developing a new project, re-organize it to avoid "
          << "linking to modules.  "
          << "If you are just trying to build an existing project, "
          << "set PLIMO_BACKWARDS_COMPATIBILITY to 2.2 or lower to allow "
          << "linking to modules.";
        // Only a module can be let through, and only under the compatibility setting; the message
        // is then built but not issued.
        allowModule = this->NeedBackwardsCompatibility(2, 2);
      }
      if (!allowModule) {
        this->IssueMessage(plimo::FATAL_ERROR, e.str());
      }
    }
  }
  // A refused kind is reported and still recorded.
  t->AddLinkLibrary(*this, target, lib, llt);
}

void plMakefile::AddLinkDirectoryForTarget(const char* target, const char* d)
{
  if (plTarget* t = this->FindTarget(target)) {
    t->AddLinkDirectory(d);
    return;
  }
  plSystemTools::Error(
    "Attempt to add link directories to non-existant target: ", target,
    " for directory ", d);
}

void plMakefile::AddLinkDirectory(const char* dir)
{
  if (!dir) {
    return;
  }
  std::string newdir = dir;
  // Testing for empty first matters because back() needs at least one character. With the slash
  // cut, "lib/" and "lib" count as one directory.
  if (!newdir.empty() && newdir.back() == '/') {
    newdir.pop_back();
  }
  if (std::find(this->LinkDirectories.begin(), this->LinkDirectories.end(),
                newdir) == this->LinkDirectories.end()) {
    this->LinkDirectories.push_back(newdir);
  }
}

// Include directories -------------------------------------------------------------------

void plMakefile::AddIncludeDirectory(const char* inc, bool before)
{
  if (!inc) {
    return;
  }
  // Compares the exact text, without the slash handling of AddLinkDirectory.
  auto i = std::find(this->IncludeDirectories.begin(),
                     this->IncludeDirectories.end(), inc);
  if (i == this->IncludeDirectories.end()) {
    if (before) {
      this->IncludeDirectories.insert(this->IncludeDirectories.begin(), inc);
    } else {
      this->IncludeDirectories.push_back(inc);
    }
  } else if (before) {
    // A known directory moves only when it is wanted in front: with a, b, c listed, adding c
    // before gives c, a, b. The erase invalidates i, so begin() is fetched anew.
    this->IncludeDirectories.erase(i);
    this->IncludeDirectories.insert(this->IncludeDirectories.begin(), inc);
  }
}

void plMakefile::AddSystemIncludeDirectory(const char* dir)
{
  // Marks the path without adding it to IncludeDirectories; the two collections are kept apart.
  this->SystemIncludeDirectories.insert(dir);
}

bool plMakefile::IsSystemIncludeDirectory(const char* dir) const
{
  return this->SystemIncludeDirectories.count(dir) > 0;
}
