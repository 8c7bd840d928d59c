/*
 * Writes the staged files into one or more archives, with the compression and format fixed at
 * construction. PackageFiles picks the layout: one archive of everything, one for each group or
 * component, or a single combined one. Each layout hands WriteArchive a callback that adds the
 * entries, while WriteArchive handles opening, header, commit and most error messages. Results are
 * 1 for success and 0 for failure, and the component layouts rebuild PackageFilePaths with the
 * names they use.
 */
#include "Kesto/plKestoArchiveGenerator.h"

#include "Language/plMakefile.h"
#include "System/plArchiveFile.h"
#include "System/plSystemTools.h"

#include <cstring>

plKestoArchiveGenerator::plKestoArchiveGenerator(
  plArchiveWrite::Compress compression, plArchiveWrite::Type format)
  : Compression(compression)
  , ArchiveFormat(format)
{
}

bool plKestoArchiveGenerator::IsA(const char* type)
{
  return std::strcmp(type, "plKestoArchiveGenerator") == 0 ||
    this->plKestoGenerator::IsA(type);
}

int plKestoArchiveGenerator::InitializeInternal()
{
  // Set ahead of the base class initialization, so that the default is already in place when that
  // runs.
  this->SetOptionIfNotSet("KESTO_INCLUDE_TOPLEVEL_DIRECTORY", "1");
  return this->plKestoGenerator::InitializeInternal();
}

bool plKestoArchiveGenerator::SupportsComponentInstallation()
{
  return this->IsOn("KESTO_ARCHIVE_COMPONENT_INSTALL");
}

int plKestoArchiveGenerator::GenerateHeader(std::ostream*)
{
  // Writes nothing and reports success; 0 would make WriteArchive give up. The call comes before
  // the archive writer is built on the same stream, so bytes written here would precede the
  // archive data.
  return 1;
}

int plKestoArchiveGenerator::PackageFiles()
{
  plKestoLogger(MSG_DEBUG, "Toplevel: " << this->PackagingRoot);
  this->PrepareGroupingKind();
  if (this->SupportsComponentInstallation()) {
    if (this->AllComponentsInOnePackage) {
      return this->PackageComponentsAllInOne(true);
    }
    // The order of these tests decides the layout. A request for all groups in one package counts
    // only if groups exist; without them, control falls to one archive for each component when
    // groups are ignored, and otherwise to PackageEverything.
    if (this->AllGroupsInOnePackage && !this->GroupsByName.empty()) {
      return this->PackageComponentsAllInOne(false);
    }
    if (!this->GroupsByName.empty() || this->IgnoreComponentGroups) {
      return this->PackageComponents(this->IgnoreComponentGroups);
    }
  }
  return this->PackageEverything();
}

// The archive takes its name only when every entry went in and it closed
// whole; any failure leaves nothing under the name.
template <typename AddEntries>
int plKestoArchiveGenerator::WriteArchive(const std::string& name,
                                          AddEntries add)
{
  plArchiveFile file(name);
  if (!file) {
    plKestoLogger(MSG_ERROR, "Problem to create archive < "
                    << name << ">. ERROR =" << file.GetErrorText());
    return 0;
  }
  if (!this->GenerateHeader(&file.GetStream())) {
    plKestoLogger(MSG_ERROR, "Problem to generate Header for archive < "
                    << name << ">.");
    return 0;
  }
  plArchiveWrite archive(file.GetStream(), this->Compression,
                         this->ArchiveFormat);
  if (!archive) {
    plKestoLogger(MSG_ERROR, "Problem to create archive < "
                    << name << ">. ERROR =" << archive.GetErrorText());
    return 0;
  }
  // A package holds what the staged files are, not what the file system
  // keeps beside them.
  archive.SetPlainEntries(true);
  archive.SetKeepAccessTimes(true);
  // The callbacks log their own errors, so none is added here. Returning without Commit is what
  // keeps a partial archive from taking the name.
  if (!add(archive)) {
    return 0;
  }
  if (!file.Commit(archive)) {
    plKestoLogger(MSG_ERROR, "Problem to close archive <"
                    << name << ">. ERROR =" << file.GetErrorText());
    return 0;
  }
  return 1;
}

int plKestoArchiveGenerator::PackageEverything()
{
  // PackageFilePaths must already hold a name here; this layout reads the first one and leaves the
  // list as it is.
  std::string name = this->PackageFilePaths.front();
  return this->WriteArchive(name, [this, &name](plArchiveWrite& archive) {
    std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
    plsys::SystemTools::ChangeDirectory(this->PackagingRoot.c_str());
    // The staged files were found below the root: their names start with
    // it.
    std::string top = this->PackagingRoot + "/";
    for (std::string const& file : this->StagedFiles) {
      // With the root /b/stage, the file /b/stage/bin/x becomes bin/x. The trailing slash in top
      // keeps /b/stage2/x from matching as if it were below the root; such a path goes through
      // RelativePath instead.
      std::string rel = file.compare(0, top.size(), top) == 0
        ? file.substr(top.size())
        : plSystemTools::RelativePath(this->PackagingRoot.c_str(),
                                      file.c_str());
      if (!archive.Add(rel)) {
        plKestoLogger(MSG_ERROR, "Problem while adding file< "
                        << file << "> to archive <" << name
                        << "> .ERROR =" << archive.GetErrorText());
        // The working directory belongs to the whole process, so it is put back on the failure
        // path as well as after the loop.
        plsys::SystemTools::ChangeDirectory(cwd.c_str());
        return 0;
      }
    }
    plsys::SystemTools::ChangeDirectory(cwd.c_str());
    return 1;
  });
}

int plKestoArchiveGenerator::PackageComponents(bool ignoreGroups)
{
  this->PackageFilePaths.clear();
  // With the root /b/stage, the file name app-1.0, the entry dev and the extension .tgz, the
  // archive is /b/stage/app-1.0-dev.tgz.
  std::string base = this->PackagingRoot + "/" +
    this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_FILE_NAME") + "-";
  if (!ignoreGroups) {
    for (auto& entry : this->GroupsByName) {
      plKestoLogger(MSG_VERBOSE, "Packaging component group: "
                      << entry.first);
      std::string name = base + entry.first + this->GetOutputExtension();
      plKestoComponentGroup& group = entry.second;
      // Each failed component has logged its error.
      if (!this->WriteArchive(name, [this, &group](plArchiveWrite& a) {
            int ok = 1;
            for (plKestoComponent* component : group.Members) {
              // A failed component clears ok but does not stop the loop, so the rest still run and
              // log their own errors. The group's archive is then dropped as a whole.
              ok &= this->addOneComponentToArchive(a, component);
            }
            return ok;
          })) {
        return 0;
      }
      // Listed only after the archive is complete; on a failure the list holds just the archives
      // finished before it.
      this->PackageFilePaths.push_back(name);
    }
    return 1;
  }
  for (auto& entry : this->ComponentsByName) {
    std::string name = base + entry.first + this->GetOutputExtension();
    plKestoComponent* component = &entry.second;
    if (!this->WriteArchive(name, [this, component](plArchiveWrite& a) {
          return this->addOneComponentToArchive(a, component);
        })) {
      return 0;
    }
    this->PackageFilePaths.push_back(name);
  }
  return 1;
}

int plKestoArchiveGenerator::PackageComponentsAllInOne(bool allComponents)
{
  this->PackageFilePaths.clear();
  std::string name = this->PackagingRoot + "/" +
    this->OptionStore->GetSafeDefinition("KESTO_PACKAGE_FILE_NAME") + "-ALL" +
    this->GetOutputExtension();
  // Unlike in PackageComponents, the name is listed before writing, so it stays in the list even
  // when WriteArchive fails.
  this->PackageFilePaths.push_back(name);
  plKestoLogger(MSG_VERBOSE, "Packaging all groups in one package..."
                             "(KESTO_COMPONENTS_ALL_GROUPS_IN_ONE_PACKAGE is "
                             "set)");
  return this->WriteArchive(name, [this, allComponents](plArchiveWrite& a) {
    int ok = 1;
    if (allComponents) {
      for (auto& entry : this->ComponentsByName) {
        ok &= this->addOneComponentToArchive(a, &entry.second);
      }
      return ok;
    }
    for (auto& entry : this->GroupsByName) {
      plKestoLogger(MSG_VERBOSE, "Packaging component group: "
                      << entry.first);
      for (plKestoComponent* component : entry.second.Members) {
        ok &= this->addOneComponentToArchive(a, component);
      }
    }
    return ok;
  });
}

int plKestoArchiveGenerator::addOneComponentToArchive(
  plArchiveWrite& archive, plKestoComponent* component)
{
  plKestoLogger(MSG_VERBOSE, "   - packaging component: "
                  << component->Name);
  // Each component is staged in its own directory below the temporary one. Files are added by
  // their names relative to it, so the component's name is not put in front of the entries and
  // several components can share one tree in a combined archive.
  std::string dir =
    this->OptionStore->GetSafeDefinition("KESTO_TEMPORARY_DIRECTORY");
  dir += "/" + component->Name;
  std::string cwd = plsys::SystemTools::GetCurrentWorkingDirectory();
  plsys::SystemTools::ChangeDirectory(dir.c_str());
  for (std::string const& file : component->Files) {
    plKestoLogger(MSG_DEBUG, "Adding file: " << file);
    if (!archive.Add(file)) {
      plKestoLogger(MSG_ERROR, "ERROR while packaging files: "
                      << archive.GetErrorText());
      plsys::SystemTools::ChangeDirectory(cwd.c_str());
      return 0;
    }
  }
  // Needed between components too: a relative temporary directory would otherwise be resolved
  // against the previous component's directory.
  plsys::SystemTools::ChangeDirectory(cwd.c_str());
  return 1;
}
