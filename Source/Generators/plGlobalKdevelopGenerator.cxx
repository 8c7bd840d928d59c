/*
 * Goes through the projects of the global generator and writes a file list and a project file for
 * each, plus a session file when the project file is new. CreateFilelistFile has to run first,
 * because it also completes FilePattern and picks FileToOpen, which go into the later files.
 * CreateProjectFile then merges into an existing project file, or looks for build trees and writes
 * a new one. Blacklist and the xml helper are shared between projects, so both are restarted on
 * the way.
 */
#include "Generators/plGlobalKdevelopGenerator.h"

#include "Documentation/plDocumentationEntry.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plProjectFileText.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <fstream>
#include <set>

plGlobalKdevelopGenerator::plGlobalKdevelopGenerator()
{
  this->SupportedGlobalGenerators.push_back("Unix Makefiles");
}

void plGlobalKdevelopGenerator::GetDocumentation(plDocumentationEntry& entry,
                                                 const char*) const
{
  entry.Name = this->GetName();
  entry.Brief = "Generates KDevelop 3 project files.";
  entry.Full =
    "Project files for KDevelop 3 will be created in the top directory "
    "and in every subdirectory which features a PlimoLists.txt file "
    "containing a PROJECT() call. "
    "If you change the settings using KDevelop plimo will try its best "
    "to keep your changes when regenerating the project files. "
    "Additionally a hierarchy of UNIX makefiles is generated into the "
    "build tree.  Any "
    "standard UNIX-style make program can build the project through the "
    "default make target.  A \"make install\" target is also provided.";
}

void plGlobalKdevelopGenerator::Generate()
{
  plProjectFileText xml(this->GlobalGenerator->GetPlimoInstance(),
                        "A KDevelop project file");
  for (auto const& entry : this->GlobalGenerator->GetProjectMap()) {
    // The first local generator supplies the directories and the name for the whole project, so
    // the list must not be empty.
    plMakefile* mf = entry.second[0]->GetMakefile();
    Project project;
    project.OutputDir = mf->GetStartOutputDirectory();
    project.ProjectDir = mf->GetHomeDirectory();
    project.Name = mf->GetProjectName();
    project.FilePattern = "PlimoLists.txt;*.plimo;";
    // A failure here ends the loop, so the remaining projects get no files either.
    if (!this->CreateFilelistFile(entry.second, project)) {
      plSystemTools::Error("Can not create filelist file");
      return;
    }
    project.Executable = GetExecutable(entry.second);
    this->CreateProjectFile(project, xml);
  }
}

// The location of the first executable, walking directories in order.
std::string plGlobalKdevelopGenerator::GetExecutable(
  std::vector<plLocalGenerator*> const& lgs)
{
  for (plLocalGenerator* lg : lgs) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      if (entry.second.GetType() == plTarget::EXECUTABLE) {
        // Only the first executable counts: if it has no LOCATION the result is empty, and the
        // search does not go on.
        const char* location = entry.second.GetProperty("LOCATION");
        return location ? location : "";
      }
    }
  }
  return "";
}

namespace {

// Paths of the file list are relative to the project directory.
std::string Relativise(std::string path, std::string const& prefix)
{
  // With the prefix "/p/", "/p/src/a.cxx" becomes "src/a.cxx"; a path outside the project stays
  // absolute, which callers recognise by its leading slash.
  plsys::SystemTools::ReplaceString(path, prefix.c_str(), "");
  return path;
}

// Keeps out empty names, paths that Relativise could not shorten and anything inside a PlimoFiles
// directory.
bool Listable(std::string const& relative)
{
  return !relative.empty() && relative[0] != '/' &&
    relative.find("PlimoFiles/") == std::string::npos;
}

void AddSourceFiles(plMakefile* mf, std::string const& prefix,
                    std::set<std::string>& files)
{
  std::vector<std::string> const& headerExts = mf->GetHeaderExtensions();
  for (auto& entry : mf->GetTargets()) {
    for (plSourceFile* sf : entry.second.GetSourceFiles()) {
      std::string full = sf->GetFullPath(nullptr);
      // The stem stays absolute so that FileExists does not depend on the working directory:
      // "/p/src/a.cxx" gives "/p/src/a", and "/p/src/a.h" is tried if "h" is a header extension.
      // The first header found ends the search.
      std::string stem = plsys::SystemTools::GetFilenamePath(full) + "/" +
        plsys::SystemTools::GetFilenameWithoutExtension(full);
      std::string relative = Relativise(full, prefix);
      if (!Listable(relative) ||
          plsys::SystemTools::GetFilenameExtension(relative) == ".moc") {
        continue;
      }
      files.insert(relative);
      for (std::string const& ext : headerExts) {
        std::string header = stem + "." + ext;
        if (plsys::SystemTools::FileExists(header.c_str())) {
          files.insert(Relativise(header, prefix));
          break;
        }
      }
    }
  }
}

bool IsFileToOpen(std::string const& path)
{
  static const std::set<std::string> exts = { ".c",  ".cc", ".cpp", ".cxx",
                                              ".C",  ".h",  ".hpp" };
  return exts.count(plsys::SystemTools::GetFilenameExtension(path)) != 0;
}

} // namespace

// Gathers names from the list files, the target sources and the previous file list into one sorted
// set, so duplicates vanish. It also changes project: FilePattern grows and FileToOpen is set. The
// result is false only when the list cannot be opened for writing.
bool plGlobalKdevelopGenerator::CreateFilelistFile(
  std::vector<plLocalGenerator*> const& lgs, Project& project)
{
  std::string prefix = project.ProjectDir + "/";
  std::string filename =
    project.OutputDir + "/" + project.Name + ".kdevelop.filelist";
  std::set<std::string> files;
  for (plLocalGenerator* lg : lgs) {
    plMakefile* mf = lg->GetMakefile();
    for (std::string const& listFile : mf->GetListFiles()) {
      std::string relative = Relativise(listFile, prefix);
      if (Listable(relative)) {
        files.insert(relative);
      }
      std::string name = plsys::SystemTools::GetFilenameName(relative);
      // The pattern starts with PlimoLists.txt and *.plimo, so only other names are appended:
      // "extra.inc" adds "extra.inc;". This happens even if the path was not listable.
      if (name != "PlimoLists.txt" && name.find(".plimo") == std::string::npos) {
        project.FilePattern += name + ";";
      }
    }
    AddSourceFiles(mf, prefix, files);
  }

  // Files the user added survive while they exist.
  plsys::ifstream oldList(filename.c_str());
  std::string line;
  // The old list must be read to its end before the same path is opened for output. If there is
  // none, the stream is false at once and nothing is added.
  while (oldList && plsys::SystemTools::GetLineFromStream(oldList, line)) {
    if (!line.empty() && line[0] != '/' &&
        plsys::SystemTools::FileExists((prefix + line).c_str())) {
      files.insert(line);
    }
  }
  oldList.close();

  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return false;
  }
  project.FileToOpen.clear();
  for (std::string const& file : files) {
    std::string full =
      plsys::SystemTools::CollapseFullPath(file.c_str(), prefix.c_str());
    // The set is sorted, so the choice is repeatable: from "README", "src/a.cxx" and "src/b.cxx"
    // it takes "src/a.cxx", stored as a full path.
    if (project.FileToOpen.empty() && IsFileToOpen(full)) {
      project.FileToOpen = full;
    }
    std::string relative = Relativise(full, prefix);
    // Collapsing can lead out of the project: with the project in /p, "../q/a.txt" becomes
    // "/q/a.txt", keeps its leading slash and is not written.
    if (!relative.empty() && relative[0] != '/') {
      fout << relative << "\n";
    }
  }
  return true;
}

void plGlobalKdevelopGenerator::CreateProjectFile(Project const& project,
                                                  plProjectFileText& xml)
{
  // Blacklist is a member and would otherwise carry the previous project's directories into this
  // one.
  this->Blacklist.clear();
  std::string filename = project.OutputDir + "/" + project.Name + ".kdevelop";
  std::string sessionFilename =
    project.OutputDir + "/" + project.Name + ".kdevses";
  if (plsys::SystemTools::FileExists(filename.c_str())) {
    this->MergeProjectFiles(project, filename, sessionFilename, xml);
    return;
  }
  // Build trees below the project directory are not watched.
  plsys::Directory dir;
  if (dir.Load(project.ProjectDir)) {
    for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
      std::string name = dir.GetFile(i);
      if (name == "." || name == "..") {
        continue;
      }
      std::string path = project.ProjectDir + "/" + name;
      if (!plsys::SystemTools::FileIsDirectory(path.c_str())) {
        continue;
      }
      // Only direct children are examined. A child "build" that holds PlimoCache.txt is listed as
      // "build", without its path.
      if (name == "PlimoFiles" ||
          plsys::SystemTools::FileExists((path + "/PlimoCache.txt").c_str())) {
        this->Blacklist.push_back(name);
      }
    }
  }
  this->CreateNewProjectFile(project, filename, sessionFilename, xml);
}

// Rewrites the old file line by line: lines with generated settings are dropped and fresh ones
// inserted after their enclosing tags, while other lines pass through unchanged. The session file
// is left alone unless the old project file cannot be read and a new one is made.
void plGlobalKdevelopGenerator::MergeProjectFiles(
  Project const& project, std::string const& filename,
  std::string const& sessionFilename, plProjectFileText& xml)
{
  plsys::ifstream oldProjectFile(filename.c_str());
  if (!oldProjectFile) {
    this->CreateNewProjectFile(project, filename, sessionFilename, xml);
    return;
  }
  std::vector<std::string> lines;
  std::string line;
  while (plsys::SystemTools::GetLineFromStream(oldProjectFile, line)) {
    lines.push_back(line);
  }
  oldProjectFile.close();

  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }
  static const char* const replaced[] = {
    "<projectdirectory>", "<projectmanagement>", "<absoluteprojectpath>",
    "<filelistdirectory>", "<buildtool>",        "<builddir>"
  };
  xml.StartFile();
  std::string projectDir = xml.Name("The directory", project.ProjectDir);
  std::string outputDir = xml.Name("The directory", project.OutputDir);
  for (std::string const& old : lines) {
    bool drop = false;
    for (const char* tag : replaced) {
      drop = drop || old.find(tag) != std::string::npos;
    }
    if (drop) {
      continue;
    }
    fout << old << "\n";
    // Since the old settings were dropped above, repeated merges do not pile them up. If an anchor
    // is missing from the old file, its group is not written.
    if (old.find("<general>") != std::string::npos) {
      fout << "  <projectmanagement>KDevCustomProject</projectmanagement>\n"
           << "  <projectdirectory>" << projectDir << "</projectdirectory>\n"
           << "  <absoluteprojectpath>true</absoluteprojectpath>\n";
    }
    if (old.find("<kdevcustomproject>") != std::string::npos) {
      fout << "    <filelistdirectory>" << outputDir
           << "</filelistdirectory>\n";
    }
    // The closing bracket matters: without it the text would also match the buildtool and builddir
    // lines.
    if (old.find("<build>") != std::string::npos) {
      fout << "      <buildtool>make</buildtool>\n"
           << "      <builddir>" << outputDir << "</builddir>\n";
    }
  }
  if (xml.FileRefused()) {
    fout.Discard();
  }
}

void plGlobalKdevelopGenerator::CreateNewProjectFile(
  Project const& project, std::string const& filename,
  std::string const& sessionFilename, plProjectFileText& xml)
{
  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }
  xml.StartFile();
  bool cFamily = this->GlobalGenerator->GetLanguageEnabled("C") ||
    this->GlobalGenerator->GetLanguageEnabled("CXX");
  bool fortran = this->GlobalGenerator->GetLanguageEnabled("Fortran");
  this->WriteProjectFileBody(fout, project, cFamily, fortran, xml);
  // All names of the project file have passed through xml by now, so one test decides about the
  // whole file.
  if (xml.FileRefused()) {
    fout.Discard();
    return;
  }
  fout.Close();

  // The project file is closed before this point, so a failure from here on costs the session
  // alone.
  plGeneratedFileStream session(sessionFilename.c_str());
  if (!session) {
    return;
  }
  session << "<?xml version = '1.0' encoding = 'UTF-8'?>\n"
             "<!DOCTYPE KDevPrjSession>\n"
             "<KDevPrjSession>\n"
             " <DocsAndViews NumberOfDocuments=\"1\" >\n"
             "  <Doc0 NumberOfViews=\"1\" URL=\"file://"
          << xml.Name("The file", project.FileToOpen)
          << "\" >\n"
             "   <View0 line=\"0\" Type=\"Source\" />\n"
             "  </Doc0>\n"
             " </DocsAndViews>\n"
             "</KDevPrjSession>\n";
  if (xml.FileRefused()) {
    session.Discard();
  }
}
