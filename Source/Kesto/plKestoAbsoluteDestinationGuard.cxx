/*
 * Keeps absolute install destinations out of the real file system while a package is staged. Start
 * builds a scratch tree with links back to the staging directory and points DESTDIR at it. The
 * variable watch, set at construction, calls Changed when the list of absolute files is modified
 * or removed; items that will not be staged are warned about and kept in Announced. The destructor
 * restores DESTDIR, warns about leftover files not in Announced, and then removes the tree.
 */
#include "Kesto/plKestoAbsoluteDestinationGuard.h"

#include "Kesto/plKestoBackgroundRemoval.h"
#include "Kesto/plKestoLog.h"
#include "Language/plMakefile.h"
#include "Language/plVariableWatch.h"
#include "System/plSystemTools.h"

#include "ostra/DirectoryWalk.h"

#include <vector>

namespace {

const char ListName[] = "KESTO_ABSOLUTE_DESTINATION_FILES";

std::vector<std::string> Items(const char* value)
{
  std::vector<std::string> items;
  if (value) {
    plSystemTools::ExpandListArgument(value, items);
  }
  return items;
}

} // namespace

// Known starts at the number of items already listed, so Changed reports only later additions:
// with two items present, it begins at index 2.
plKestoAbsoluteDestinationGuard::plKestoAbsoluteDestinationGuard(
  plMakefile* mf, plKestoLog* log, plKestoBackgroundRemoval* removal)
  : Watches(mf->GetVariableWatch())
  , Log(log)
  , Removal(removal)
  , Known(Items(mf->GetDefinition(ListName)).size())
{
  if (this->Watches) {
    this->Watches->AddWatch(ListName, &Watch, this);
  }
}

plKestoAbsoluteDestinationGuard::~plKestoAbsoluteDestinationGuard()
{
  // The watch holds a raw pointer to this object, so it is dropped before anything else is torn
  // down.
  if (this->Watches) {
    this->Watches->RemoveWatch(ListName, &Watch, this);
  }
  // Start sets Scratch once the directory exists and changes DESTDIR only after that, so an empty
  // Scratch means there is nothing to restore or remove.
  if (this->Scratch.empty()) {
    return;
  }
  if (this->HadDestDir) {
    std::string destDir = "DESTDIR=" + this->OldDestDir;
    plsys::SystemTools::PutEnv(destDir.c_str());
  } else {
    plSystemTools::UnsetEnv("DESTDIR");
  }
  // Walks the scratch tree on disk, so it has to run before the removal below.
  this->WarnUnannounced();
  // The links are removed, never followed.
  if (this->Removal) {
    this->Removal->Remove(this->Scratch, this->Root);
  } else if (!plsys::SystemTools::RemoveADirectory(this->Scratch.c_str())) {
    plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                "Cannot remove the scratch tree " << this->Scratch);
  }
}

bool plKestoAbsoluteDestinationGuard::Start(std::string const& stagingDir,
                                            std::string const& root,
                                            std::string const& prefix)
{
  // Read before DESTDIR is overwritten. The flag is needed because an empty OldDestDir could not
  // tell an unset variable from an empty one.
  this->HadDestDir =
    plsys::SystemTools::GetEnv("DESTDIR", this->OldDestDir);
  this->StagingDirectory =
    plsys::SystemTools::CollapseFullPath(stagingDir.c_str());
  this->Root = plsys::SystemTools::CollapseFullPath(root.c_str());
  std::string base = this->Root + "/.kesto-absolute";
  std::string scratch = base;
  for (int i = 1; !plsys::SystemTools::FileIsMissing(scratch.c_str()); ++i) {
    scratch = base + "-" + std::to_string(i);
  }
  if (!plsys::SystemTools::MakeDirectory(scratch.c_str())) {
    plKesto_Log(this->Log, plKestoLog::MSG_ERROR,
                "Problem creating temporary directory: " << scratch);
    return false;
  }
  // Recorded before the links are made, so the destructor also clears the tree when LinkToStaging
  // fails.
  this->Scratch = scratch;
  if (plsys::SystemTools::FileIsFullPath(prefix.c_str())) {
    std::string collapsed =
      plsys::SystemTools::CollapseFullPath(prefix.c_str());
    // The two links must not nest. With staging at /b/stage, a prefix of /b would need its link
    // where the first link's parent directory already stands, and the link for /b/stage/usr would
    // be created through the first one, inside the staging directory itself.
    if (!plsys::SystemTools::LiesInside(collapsed, this->StagingDirectory,
                                        plsys::SystemTools::Textual) &&
        !plsys::SystemTools::LiesInside(this->StagingDirectory, collapsed,
                                        plsys::SystemTools::Textual)) {
      this->Prefix = collapsed;
    }
  }
  if (!this->LinkToStaging(this->StagingDirectory) ||
      (!this->Prefix.empty() && !this->LinkToStaging(this->Prefix))) {
    return false;
  }
  std::string destDir = "DESTDIR=" + this->Scratch;
  plsys::SystemTools::PutEnv(destDir.c_str());
  return true;
}

bool plKestoAbsoluteDestinationGuard::LinkToStaging(std::string const& path)
{
  // With the scratch tree at /b/.kesto-absolute and path /opt/app, the link is
  // /b/.kesto-absolute/opt/app, and a write to bin/x below it lands at bin/x in the staging
  // directory.
  std::string link = this->Scratch + path;
  std::string parent = plsys::SystemTools::GetParentDirectory(link.c_str());
  if (plsys::SystemTools::MakeDirectory(parent.c_str()) &&
      plsys::SystemTools::CreateSymlink(this->StagingDirectory.c_str(),
                                        link.c_str())) {
    return true;
  }
  plKesto_Log(this->Log, plKestoLog::MSG_ERROR,
              "Cannot create symlink: " << link << "--> "
                                        << this->StagingDirectory);
  return false;
}

void plKestoAbsoluteDestinationGuard::Watch(const std::string&, int access,
                                            void* self, const char* newValue,
                                            const plMakefile*)
{
  if (access == plVariableWatch::MODIFIED_ACCESS ||
      access == plVariableWatch::REMOVED_ACCESS) {
    static_cast<plKestoAbsoluteDestinationGuard*>(self)->Changed(newValue);
  }
}

void plKestoAbsoluteDestinationGuard::Changed(const char* value)
{
  std::vector<std::string> items = Items(value);
  // Progress is kept as a count, so new items are expected at the end of the list. Growth from 2
  // to 5 handles indexes 2, 3 and 4; a shorter list handles none and lowers Known.
  std::size_t known = this->Known;
  this->Known = items.size();
  for (std::size_t i = known; i < items.size(); ++i) {
    std::string const& file = items[i];
    std::string leads = plsys::SystemTools::CollapseFullPath(file.c_str());
    if (this->Stages(leads)) {
      plKesto_Log(this->Log, plKestoLog::MSG_DEBUG,
                  "Staging " << file << " below the staging directory "
                             << this->StagingDirectory);
      continue;
    }
    // Stored collapsed, because WasAnnounced compares it with full places taken from the scratch
    // tree.
    this->Announced.push_back(leads);
    std::string where = this->Prefix.empty()
      ? std::string("the staging tree")
      : "the install prefix " + this->Prefix;
    plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                "Leaving " << file << " out of the package: its absolute "
                              "destination lies outside "
                           << where
                           << "; set KESTO_SET_DESTDIR to ON to package it");
  }
}

bool plKestoAbsoluteDestinationGuard::Stages(std::string const& leads) const
{
  return plsys::SystemTools::LiesInside(leads, this->Prefix,
                                        plsys::SystemTools::Textual) ||
    plsys::SystemTools::LiesInside(leads, this->Root,
                                   plsys::SystemTools::Textual);
}

bool plKestoAbsoluteDestinationGuard::WasAnnounced(
  std::string const& place) const
{
  for (std::string const& announced : this->Announced) {
    if (plsys::SystemTools::LiesInside(place, announced,
                                       plsys::SystemTools::Textual)) {
      return true;
    }
  }
  return false;
}

void plKestoAbsoluteDestinationGuard::WarnUnannounced()
{
  plsys::DirectoryWalk walk;
  if (!walk.Open(this->Scratch, false)) {
    return;
  }
  for (;;) {
    plsys::DirectoryWalk::Step step = walk.Next();
    if (step == plsys::DirectoryWalk::End) {
      return;
    }
    // The place the file would have had, as the scratch tree mirrors it.
    std::string place = walk.GetPath().substr(this->Scratch.size());
    // The two links are passed over because what lies behind them is staged. An announced
    // directory is not entered either, so nothing below it is warned about again.
    if (step != plsys::DirectoryWalk::Entry || this->WasAnnounced(place) ||
        place == this->StagingDirectory || place == this->Prefix) {
      continue;
    }
    if (walk.GetKind() == plsys::Directory::KindDirectory) {
      walk.Enter(false);
      continue;
    }
    plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                "Leaving " << place
                           << " out of the package: its destination leads "
                              "out of the staging directory "
                           << this->StagingDirectory);
  }
}
