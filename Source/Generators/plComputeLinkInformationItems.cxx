/*
 * Turns the link entries of a target, in their given order, into the items of the link line.
 * Compute sends each entry to AddItem or AddSharedDepItem, which sort it by target type or by the
 * look of its name and path. On the way they also collect file dependencies, runtime libraries and
 * the two lists for policy PLP0003. Results are appended and the current link type carries over
 * from one item to the next, so Compute is meant to run once per record.
 */
#include "Generators/plComputeLinkInformation.h"

#include "Generators/plComputeLinkDepends.h"
#include "Generators/plOrderDirectories.h"
#include "Language/plMakefile.h"
#include "Model/plTarget.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

// Compute and the conversion of link entries into link items.

bool plComputeLinkInformation::Compute()
{
  switch (this->Target->GetType()) {
    case plTarget::EXECUTABLE:
    case plTarget::STATIC_LIBRARY:
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      break;
    default:
      return false;
  }

  if (!this->LinkLanguage) {
    plSystemTools::Error("Plimo can not determine linker language for "
                         "target:",
                         this->Target->GetName());
    return false;
  }

  plComputeLinkDepends cld(this->Target, this->Config);
  cld.SetOldLinkDirMode(this->OldLinkDirMode);
  for (plComputeLinkDepends::LinkEntry const& entry : cld.Compute()) {
    if (entry.IsSharedDep) {
      this->AddSharedDepItem(entry.Item, entry.Target);
    } else {
      this->AddItem(entry.Item, entry.Target);
    }
  }

  // The link line ends in shared search mode unless asked otherwise.
  const char* endStatic = this->Target->GetProperty("LINK_SEARCH_END_STATIC");
  // A flag is added here only if the last library left the other mode in force.
  if (plSystemTools::IsOn(endStatic)) {
    this->SetCurrentLinkType(LinkStatic);
  } else {
    this->SetCurrentLinkType(this->DefaultLinkType);
  }

  if (this->OldLinkDirMode) {
    // These targets give the linker search path a directory for compatibility; they add no link
    // item of their own.
    for (plTarget* t : cld.GetOldWrongConfigItems()) {
      bool implib = this->HasImportLibraries &&
        t->GetType() == plTarget::SHARED_LIBRARY;
      this->OldLinkDirPaths.push_back(
        t->GetFullPath(this->Config, implib, true));
    }
  }

  // Has to follow the loop, because it compares the two compatibility lists that the loop fills. A
  // false result means that a fatal message has been issued.
  if (!this->FinishLinkerSearchDirectories()) {
    return false;
  }
  // Implicit libraries of other languages go after all the target's own items. As the policy check
  // is already done, names added here cannot trigger its diagnosis.
  this->AddImplicitLinkInfo();
  return true;
}

void plComputeLinkInformation::AddItem(std::string const& item,
                                       plTarget* target)
{
  bool exeWithExports = target && target->IsExecutableWithExports();
  // Without import libraries or a loader flag there is nothing to link.
  if (exeWithExports && !this->HasImportLibraries &&
      !this->ModuleLoaderFlag) {
    return;
  }

  if (target && target->IsLinkable()) {
    // The loader flag and the path form one item, so that no other item can come between them. The
    // flag is set only without import libraries, so the path is that of the executable itself.
    if (exeWithExports && this->ModuleLoaderFlag) {
      std::string exe =
        target->GetFullPath(this->Config, this->HasImportLibraries, true);
      this->Items.emplace_back(this->ModuleLoaderFlag + exe, true, target);
      this->Depends.push_back(exe);
      return;
    }
    // Where import libraries exist, the linker reads those in place of the shared library or the
    // exporting executable. Other targets are linked by their own file.
    bool implib = this->HasImportLibraries &&
      (exeWithExports || target->GetType() == plTarget::SHARED_LIBRARY);
    std::string lib = target->GetFullPath(this->Config, implib, true);
    this->Depends.push_back(lib);
    this->AddTargetItem(lib, target);
    this->AddLibraryRuntimeInfo(lib, target);
    return;
  }

  // No target, or one that cannot be linked: the name as written.
  if (!plsys::SystemTools::FileIsFullPath(item.c_str())) {
    // True marks a name whose directory is unknown, which may make it a search item under policy
    // PLP0003.
    this->AddUserItem(item, true);
  } else if (plsys::SystemTools::FileIsDirectory(item.c_str())) {
    this->AddDirectoryItem(item);
  } else {
    this->Depends.push_back(item);
    this->AddFullItem(item);
    this->AddLibraryRuntimeInfo(item);
  }
}

// Handles a library that a linked shared library needs but the target did not ask for itself.
// Depending on the mode it is dropped, linked like any other item, or used only for its directory.
// Without a target it must be a full path with a shared-library name, since otherwise there is no
// directory to use.
void plComputeLinkInformation::AddSharedDepItem(std::string const& item,
                                                plTarget* target)
{
  if (this->DependentLibraryMode == DependentNone) {
    return;
  }
  if (target) {
    if (target->GetType() != plTarget::SHARED_LIBRARY) {
      return;
    }
  } else {
    std::string file = plsys::SystemTools::GetFilenameName(item);
    if (!plsys::SystemTools::FileIsFullPath(item.c_str()) ||
        !this->SharedNamePattern.find(file)) {
      return;
    }
  }

  if (this->DependentLibraryMode == DependentFiles) {
    this->AddItem(item, target);
    return;
  }

  std::string lib;
  if (target) {
    lib = target->GetFullPath(this->Config, this->HasImportLibraries, false);
    // Done in both directory modes, so that the runtime path covers indirect libraries too.
    this->AddLibraryRuntimeInfo(lib, target);
  } else {
    lib = item;
    this->AddLibraryRuntimeInfo(lib);
  }

  // With LinkWithRuntimePath the linker search path has it already.
  plOrderDirectories* order = nullptr;
  if (this->DependentLibraryMode == DependentLinkDirs &&
      !this->LinkWithRuntimePath) {
    order = this->LinkerSearchPathOrder.get();
  } else if (this->DependentLibraryMode == DependentRPathLink) {
    order = this->DependentLibraryPathOrder.get();
  }
  if (!order) {
    return;
  }
  if (target) {
    std::string soname = target->GetSOName(this->Config);
    order->AddRuntimeLibrary(lib, soname.empty() ? nullptr : soname.c_str());
  } else {
    order->AddRuntimeLibrary(lib);
  }
}

void plComputeLinkInformation::AddTargetItem(std::string const& path,
                                             plTarget* target)
{
  // A static archive is given by its full path, so the search mode does not affect it and no
  // switch is spent on it.
  if (target->GetType() != plTarget::STATIC_LIBRARY) {
    this->SetCurrentLinkType(LinkShared);
  }
  if (target->GetType() == plTarget::SHARED_LIBRARY) {
    this->SharedLibrariesLinked.insert(target);
  }

  // Such a library is recorded by the path it was linked with.
  if (this->UsesPathWhenNoSOName &&
      target->IsImportedSharedLibWithoutSOName(this->Config)) {
    this->AddSharedLibNoSOName(path);
    return;
  }

  // The flag applies to the path that follows, so nothing may be added between the two items.
  if (!this->LinkLibraryFileFlag.empty()) {
    this->Items.emplace_back(this->LinkLibraryFileFlag, false, nullptr);
  }
  if (this->OldLinkDirMode && !target->IsFrameworkOnApple() &&
      this->OldLinkDirExcluded.find(plsys::SystemTools::GetFilenamePath(
        path)) == this->OldLinkDirExcluded.end()) {
    this->OldLinkDirPaths.push_back(path);
  }
  this->Items.emplace_back(path, true, target);
}

void plComputeLinkInformation::AddFullItem(std::string const& path)
{
  // Comes first because a library in an implicit directory is linked by name; when this returns
  // true the item is already added.
  if (this->CheckImplicitDirItem(path)) {
    return;
  }
  if (this->UsesPathWhenNoSOName && this->CheckSharedLibNoSOName(path)) {
    return;
  }

  // A static archive leaves the mode as it is.
  if (this->LinkTypeSwitching) {
    // The mode follows the file name: libfoo.so selects shared, libfoo.a changes nothing, and
    // foo.o, matching neither pattern, returns to the default.
    std::string name = plsys::SystemTools::GetFilenameName(path);
    if (this->SharedNamePattern.find(name)) {
      this->SetCurrentLinkType(LinkShared);
    } else if (!this->StaticNamePattern.find(name)) {
      this->SetCurrentLinkType(this->DefaultLinkType);
    }
  }

  if (this->OldLinkDirMode &&
      this->OldLinkDirExcluded.find(plsys::SystemTools::GetFilenamePath(
        path)) == this->OldLinkDirExcluded.end()) {
    this->OldLinkDirPaths.push_back(path);
  }
  if (!this->LinkLibraryFileFlag.empty()) {
    this->Items.emplace_back(this->LinkLibraryFileFlag, false, nullptr);
  }
  this->Items.emplace_back(path, true, nullptr);
}

void plComputeLinkInformation::AddUserItem(std::string const& item,
                                           bool pathNotKnown)
{
  // Options, variable references and command substitutions pass unchanged.
  if (item[0] == '-' || item[0] == '$' || item[0] == '`') {
    // Only these options make the linker search for a library. Others, such as -pthread, do not
    // count for policy PLP0003.
    if (item.compare(0, 2, "-l") == 0 || item.compare(0, 6, "-Wl,-l") == 0) {
      this->OldLinkDirSearchItems.push_back(item);
    }
    this->SetCurrentLinkType(this->DefaultLinkType);
    this->Items.emplace_back(item, false, nullptr);
    return;
  }

  std::string name;
  // Prefix and extension are removed because the link flag supplies them again. With the flag -l
  // and no suffix, libfoo.a selects static mode and becomes -lfoo, while plain foo becomes -lfoo
  // in the default mode. The shared pattern is tried first, which settles extensions found in both
  // lists.
  if (this->SharedNamePattern.find(item)) {
    this->SetCurrentLinkType(LinkShared);
    name = this->SharedNamePattern.match_text(2);
  } else if (this->StaticNamePattern.find(item)) {
    this->SetCurrentLinkType(LinkStatic);
    name = this->StaticNamePattern.match_text(2);
  } else if (this->AnyNamePattern.find(item)) {
    this->SetCurrentLinkType(this->DefaultLinkType);
    name = this->AnyNamePattern.match_text(2);
  } else {
    if (pathNotKnown) {
      this->OldLinkDirSearchItems.push_back(item);
    }
    this->SetCurrentLinkType(this->DefaultLinkType);
    name = item;
  }

  this->Items.emplace_back(
    this->LinkLibraryFlag + name + this->LinkLibrarySuffix, false, nullptr);
}

void plComputeLinkInformation::AddDirectoryItem(std::string const& path)
{
  if (this->Makefile->IsOn("APPLE") &&
      plSystemTools::IsPathToFramework(path.c_str())) {
    this->AddFrameworkItem(path);
  } else {
    // The directory is reported and left out; the remaining entries are still processed.
    this->DropDirectoryItem(path);
  }
}

void plComputeLinkInformation::DropDirectoryItem(std::string const& path)
{
  std::string msg = "WARNING: Target \"";
  msg += this->Target->GetName();
  msg += "\" requests linking to directory \"";
  msg += path;
  msg += "\".  ";
  msg += "Targets may link only to libraries.  ";
  msg += "Plimo is dropping the item.";
  plSystemTools::Message(msg.c_str());
}

void plComputeLinkInformation::AddFrameworkItem(std::string const& path)
{
  if (!this->FrameworkPattern.find(path)) {
    std::string e = "Could not parse framework path \"";
    e += path;
    e += "\" ";
    e += "linked by target ";
    e += this->Target->GetName();
    e += ".";
    plSystemTools::Error(e.c_str());
    return;
  }
  this->AddFrameworkPath(this->FrameworkPattern.match_text(1));
  this->Items.emplace_back("-framework " + this->FrameworkPattern.match_text(2),
                           false, nullptr);
}

void plComputeLinkInformation::AddFrameworkPath(std::string const& dir)
{
  // The insertion succeeds once per directory, so the list holds no duplicates and keeps the order
  // of first use.
  if (this->FrameworkPathsAdded.insert(dir).second) {
    this->FrameworkPaths.push_back(dir);
  }
}

bool plComputeLinkInformation::CheckSharedLibNoSOName(std::string const& path)
{
  std::string file = plsys::SystemTools::GetFilenameName(path);
  std::string soname;
  // Only the success of the guess matters; the soname itself is discarded. The name test comes
  // first, so other files are not examined.
  if (this->SharedNamePattern.find(file) &&
      !plSystemTools::GuessLibrarySOName(path, soname)) {
    this->AddSharedLibNoSOName(path);
    return true;
  }
  return false;
}

void plComputeLinkInformation::AddSharedLibNoSOName(std::string const& path)
{
  // Linked by name, so the path is not recorded; the directory comes
  // ahead of others holding a file of that name.
  this->AddUserItem(plsys::SystemTools::GetFilenameName(path), false);
  this->LinkerSearchPathOrder->AddLinkLibrary(path);
}
