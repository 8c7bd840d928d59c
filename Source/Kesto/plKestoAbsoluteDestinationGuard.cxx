#include "Kesto/plKestoAbsoluteDestinationGuard.h"

#include "Kesto/plKestoLog.h"
#include "Language/plMakefile.h"
#include "Language/plVariableWatch.h"
#include "System/plSystemTools.h"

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

// The destinations judged are texts that DESTDIR goes in front of, and
// need not exist yet.
bool InsideByText(std::string const& path, std::string const& dir)
{
  return plsys::SystemTools::LiesInside(path, dir,
                                        plsys::SystemTools::Textual);
}

} // namespace

plKestoAbsoluteDestinationGuard::plKestoAbsoluteDestinationGuard(
  plMakefile* mf, plKestoLog* log)
  : Watches(mf->GetVariableWatch())
  , Log(log)
  , Known(Items(mf->GetDefinition(ListName)).size())
{
  if (this->Watches) {
    this->Watches->AddWatch(ListName, &Watch, this);
  }
}

plKestoAbsoluteDestinationGuard::~plKestoAbsoluteDestinationGuard()
{
  if (this->Watches) {
    this->Watches->RemoveWatch(ListName, &Watch, this);
  }
  if (this->Scratch.empty()) {
    return;
  }
  std::string destDir = "DESTDIR=" + this->OldDestDir;
  plsys::SystemTools::PutEnv(destDir.c_str());
  // The links are removed, never followed.
  if (!plsys::SystemTools::RemoveADirectory(this->Scratch.c_str())) {
    plKesto_Log(this->Log, plKestoLog::MSG_WARNING,
                "Cannot remove the scratch tree " << this->Scratch);
  }
}

bool plKestoAbsoluteDestinationGuard::Start(std::string const& stagingDir,
                                            std::string const& root,
                                            std::string const& prefix)
{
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
  this->Scratch = scratch;
  if (plsys::SystemTools::FileIsFullPath(prefix.c_str())) {
    std::string collapsed =
      plsys::SystemTools::CollapseFullPath(prefix.c_str());
    if (!InsideByText(collapsed, this->StagingDirectory) &&
        !InsideByText(this->StagingDirectory, collapsed)) {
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
  std::size_t known = this->Known;
  this->Known = items.size();
  for (std::size_t i = known; i < items.size(); ++i) {
    std::string const& file = items[i];
    if (this->Stages(file)) {
      plKesto_Log(this->Log, plKestoLog::MSG_DEBUG,
                  "Staging " << file << " below the staging directory "
                             << this->StagingDirectory);
      continue;
    }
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

bool plKestoAbsoluteDestinationGuard::Stages(std::string const& file) const
{
  // The installer puts DESTDIR in front of the collapsed destination (of
  // one whose ".." stays below the root: no install rule climbs above it).
  std::string leads = plsys::SystemTools::CollapseFullPath(file.c_str());
  return InsideByText(leads, this->Prefix) || InsideByText(leads, this->Root);
}
