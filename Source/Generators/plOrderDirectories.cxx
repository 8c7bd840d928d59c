/*
 * Turns libraries and directories into an ordered search path by building a graph of which
 * directory must precede which and walking it depth first. The Add and Set methods only gather
 * input; the first request for the result numbers the directories, lets the constraints add their
 * edges and emits each directory after its predecessors. The implicit directories have to be set
 * before libraries are added, because each library is assigned to one of two lists at that moment.
 * A cycle leads to a warning and a complete path, not to a failure.
 */
#include "Generators/plOrderDirectories.h"

#include "Driver/plimo.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plOrderDirectoriesCompare.h"
#include "Generators/plOrderDirectoriesConstraintLibrary.h"
#include "Generators/plOrderDirectoriesConstraintSOName.h"
#include "Model/plTarget.h"

#include <algorithm>
#include <cassert>
#include <sstream>

plOrderDirectories::plOrderDirectories(plGlobalGenerator* gg,
                                       plTarget* target, const char* purpose)
  : GlobalGenerator(gg)
  , Target(target)
  , Purpose(purpose)
  , Computed(false)
  , WalkId(0)
  , CycleDiagnosed(false)
{
}

plOrderDirectories::~plOrderDirectories() = default;

std::vector<std::string> const& plOrderDirectories::GetOrderedDirectories()
{
  // The flag is never reset, so anything added after the first call has no effect on the returned
  // list.
  if (!this->Computed) {
    this->Computed = true;
    this->CollectOriginalDirectories();
    this->FindConflicts();
    this->OrderDirectories();
  }
  return this->OrderedDirectories;
}

bool plOrderDirectories::IsImplicitDirectory(std::string const& dir) const
{
  return this->ImplicitDirectories.find(dir) !=
    this->ImplicitDirectories.end();
}

void plOrderDirectories::AddRuntimeLibrary(std::string const& fullPath,
                                           const char* soname)
{
  if (!this->EmittedConstraintSOName.insert(fullPath).second) {
    return;
  }
  std::unique_ptr<plOrderDirectoriesConstraint> c(
    new plOrderDirectoriesConstraintSOName(this, fullPath, soname));
  // A library in an implicit directory adds no edge and no directory to the path. It is kept apart
  // only so that FindImplicitConflicts can warn when a listed directory may hide it.
  if (this->IsImplicitDirectory(c->GetDirectory())) {
    this->ImplicitDirEntries.push_back(std::move(c));
  } else {
    this->ConstraintEntries.push_back(std::move(c));
  }
}

void plOrderDirectories::AddLinkLibrary(std::string const& fullPath)
{
  // The constraint later matches its file name against this pattern to find rivals with other
  // extensions.
  assert(this->RemoveLibraryExtension.is_compiled());
  if (!this->EmittedConstraintLibrary.insert(fullPath).second) {
    return;
  }
  std::unique_ptr<plOrderDirectoriesConstraint> c(
    new plOrderDirectoriesConstraintLibrary(this, fullPath));
  if (this->IsImplicitDirectory(c->GetDirectory())) {
    this->ImplicitDirEntries.push_back(std::move(c));
  } else {
    this->ConstraintEntries.push_back(std::move(c));
  }
}

void plOrderDirectories::AddUserDirectories(
  std::vector<std::string> const& extra)
{
  this->UserDirectories.insert(this->UserDirectories.end(), extra.begin(),
                               extra.end());
}

void plOrderDirectories::AddLanguageDirectories(
  std::vector<std::string> const& dirs)
{
  this->LanguageDirectories.insert(this->LanguageDirectories.end(),
                                   dirs.begin(), dirs.end());
}

void plOrderDirectories::SetImplicitDirectories(
  std::set<std::string> const& implicitDirs)
{
  this->ImplicitDirectories = implicitDirs;
}

void plOrderDirectories::SetLinkExtensionInfo(
  std::vector<std::string> const& linkExtensions,
  std::string const& linkExtensionRegex)
{
  this->LinkExtensions = linkExtensions;
  this->RemoveLibraryExtension.compile(linkExtensionRegex.c_str());
}

// The order of collection sets the directory indexes, and with them the order where no constraint
// interferes. User "/u", libraries in "/a" and "/b" and language "/l" give /u, /a, /b, /l.
void plOrderDirectories::CollectOriginalDirectories()
{
  this->AddOriginalDirectories(this->UserDirectories);
  for (auto const& entry : this->ConstraintEntries) {
    entry->AddDirectory();
  }
  this->AddOriginalDirectories(this->LanguageDirectories);
}

// Returns the index of a new or an already known directory. The third distinct one gets 2; adding
// it again returns 2 and leaves the list as it was.
int plOrderDirectories::AddOriginalDirectory(std::string const& dir)
{
  auto inserted = this->DirectoryIndex.insert(
    std::make_pair(dir, static_cast<int>(this->OriginalDirectories.size())));
  if (inserted.second) {
    this->OriginalDirectories.push_back(dir);
  }
  return inserted.first->second;
}

void plOrderDirectories::AddOriginalDirectories(
  std::vector<std::string> const& dirs)
{
  for (std::string const& dir : dirs) {
    if (!dir.empty() && !this->IsImplicitDirectory(dir)) {
      this->AddOriginalDirectory(dir);
    }
  }
}

void plOrderDirectories::FindConflicts()
{
  size_t n = this->OriginalDirectories.size();
  // The graph must have its full size before the constraints run, since they write straight into
  // the row of each directory.
  this->ConflictGraph.resize(n);
  this->DirectoryVisited.assign(n, 0);
  this->DirectoryOnPath.assign(n, false);

  for (unsigned int k = 0; k < this->ConstraintEntries.size(); ++k) {
    this->ConstraintEntries[k]->FindConflicts(k);
  }

  // Each directory that must come first is kept once, with the smallest
  // constraint index.
  for (ConflictList& cl : this->ConflictGraph) {
    // Sorting is required because unique drops only neighbours. The pairs (2,5), (0,3), (2,1)
    // become (0,3), (2,1), (2,5), and (2,5) is then removed.
    std::sort(cl.begin(), cl.end());
    cl.erase(std::unique(cl.begin(), cl.end(), plOrderDirectoriesCompare()),
             cl.end());
  }

  this->FindImplicitConflicts();
}

void plOrderDirectories::FindImplicitConflicts()
{
  std::ostringstream conflicts;
  for (auto const& entry : this->ImplicitDirEntries) {
    entry->FindImplicitConflicts(conflicts);
  }
  std::string text = conflicts.str();
  if (text.empty()) {
    return;
  }
  std::ostringstream w;
  w << "Cannot generate a safe " << this->Purpose << " for target "
    << this->Target->GetName()
    << " because files in some directories may conflict with "
    << " libraries in implicit directories:\n"
    << text << "Some of these libraries may not be found correctly.";
  this->GlobalGenerator->GetPlimoInstance()->IssueMessage(
    plimo::WARNING, w.str(), this->Target->GetBacktrace());
}

void plOrderDirectories::OrderDirectories()
{
  this->CycleDiagnosed = false;
  this->WalkId = 0;
  for (unsigned int i = 0; i < this->OriginalDirectories.size(); ++i) {
    // Raised before the visit so that a walk's number is at least 1; 0 marks a directory not yet
    // visited.
    ++this->WalkId;
    this->VisitDirectory(i);
  }
}

// Emits a directory only after the recursion has emitted those that must precede it. If 1 must
// precede 0, visiting 0 lists 1 and then 0, and the later visit to 1 returns at once.
void plOrderDirectories::VisitDirectory(unsigned int i)
{
  if (this->DirectoryVisited[i] > 0) {
    // Meeting a finished directory again is normal, as several may share a predecessor. Meeting
    // one still on the path means a cycle; returning here ends the recursion, so 0 and 1 that each
    // demand to be first come out as 1, 0.
    if (this->DirectoryOnPath[i]) {
      this->DiagnoseCycle();
    }
    return;
  }
  this->DirectoryVisited[i] = this->WalkId;
  this->DirectoryOnPath[i] = true;
  for (ConflictPair const& p : this->ConflictGraph[i]) {
    this->VisitDirectory(p.first);
  }
  this->OrderedDirectories.push_back(this->OriginalDirectories[i]);
  this->DirectoryOnPath[i] = false;
}

void plOrderDirectories::DiagnoseCycle()
{
  if (this->CycleDiagnosed) {
    return;
  }
  this->CycleDiagnosed = true;

  std::ostringstream e;
  e << "Cannot generate a safe " << this->Purpose << " for target "
    << this->Target->GetName()
    << " because there is a cycle in the constraint graph:\n";
  for (unsigned int i = 0; i < this->ConflictGraph.size(); ++i) {
    e << "  dir " << i << " is [" << this->OriginalDirectories[i] << "]\n";
    for (ConflictPair const& p : this->ConflictGraph[i]) {
      e << "    dir " << p.first << " must precede it due to ";
      // The second number is valid as an index here because only members of ConstraintEntries add
      // edges.
      this->ConstraintEntries[p.second]->Report(e);
      e << "\n";
    }
  }
  e << "Some of these libraries may not be found correctly.";
  this->GlobalGenerator->GetPlimoInstance()->IssueMessage(
    plimo::WARNING, e.str(), this->Target->GetBacktrace());
}
