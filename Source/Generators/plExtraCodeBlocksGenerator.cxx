/*
 * Writes a CodeBlocks project file for each project of the build tree, whose targets run make on
 * the generated Makefiles. Generate goes through the projects, and CreateNewProjectFile puts each
 * file together: virtual folders, build targets, source units and finally the units of the list
 * files. BuildListFileTree supplies both the folder tree and the set of paths that AppendUnits
 * must leave out. A single plProjectFileText is passed through all steps to escape names, and its
 * verdict at the end decides whether the file is discarded.
 */
#include "Generators/plExtraCodeBlocksGenerator.h"

#include "Documentation/plDocumentationEntry.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Generators/plProjectFileText.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

plExtraCodeBlocksGenerator::plExtraCodeBlocksGenerator()
{
  // The commands written by AppendTarget expect a file called Makefile in each output directory.
  // Being first in the list, this generator is also the one the bare name "CodeBlocks" selects.
  this->SupportedGlobalGenerators.push_back("Unix Makefiles");
}

void plExtraCodeBlocksGenerator::GetDocumentation(plDocumentationEntry& entry,
                                                  const char*) const
{
  entry.Name = this->GetName();
  entry.Brief = "Generates CodeBlocks project files.";
  entry.Full =
    "Project files for CodeBlocks will be created in the top directory "
    "and in every subdirectory which features a PlimoLists.txt file "
    "containing a PROJECT() call. "
    "Additionally a hierarchy of makefiles is generated into the "
    "build tree.  The appropriate make program can build the project "
    "through the default make target.  A \"make install\" target is "
    "also provided.";
}

void plExtraCodeBlocksGenerator::Generate()
{
  plProjectFileText xml(this->GlobalGenerator->GetPlimoInstance(),
                        "A CodeBlocks project file");
  for (auto const& project : this->GlobalGenerator->GetProjectMap()) {
    this->CreateProjectFile(project.second, xml);
  }
}

void plExtraCodeBlocksGenerator::CreateProjectFile(
  std::vector<plLocalGenerator*> const& lgs, plProjectFileText& xml)
{
  // The first local generator supplies the directory and name of the file, so the vector must not
  // be empty. Project "foo" with output directory /build gives /build/foo.cbp.
  plMakefile const* mf = lgs[0]->GetMakefile();
  std::string filename = mf->GetStartOutputDirectory();
  filename += "/";
  filename += mf->GetProjectName();
  filename += ".cbp";
  this->CreateNewProjectFile(lgs, filename, xml);
}

// The list files of every project of the build tree, in folders after
// their paths relative to the project's source top.
plExtraCodeBlocksGenerator::Tree plExtraCodeBlocksGenerator::BuildListFileTree(
  std::set<std::string>& listed) const
{
  Tree tree;
  for (auto const& project : this->GlobalGenerator->GetProjectMap()) {
    const char* top = project.second[0]->GetMakefile()->GetHomeDirectory();
    for (plLocalGenerator* lg : project.second) {
      for (std::string const& file : lg->GetMakefile()->GetListFiles()) {
        std::string relative = plSystemTools::RelativePath(top, file.c_str());
        std::vector<std::string> components;
        // The first component is the root, empty for a relative path, which is why InsertPath
        // starts at 1. "src/PlimoLists.txt" splits into "", "src" and the file name; dropping the
        // name leaves the folder "src". A file at the top leaves only the root component and goes
        // into the tree's own Files.
        plsys::SystemTools::SplitPath(relative.c_str(), components, false);
        components.pop_back();
        // The insert has to stay last because it marks the file as listed. A path rejected by the
        // earlier tests is then not in the set, and AppendUnits can still write it. A list file
        // read by several directories or projects is placed once, by the first that reaches it.
        if (!components.empty() &&
            relative.find("PlimoFiles") == std::string::npos &&
            listed.insert(file).second) {
          tree.InsertPath(components, 1, file);
        }
      }
    }
  }
  return tree;
}

void plExtraCodeBlocksGenerator::CreateNewProjectFile(
  std::vector<plLocalGenerator*> const& lgs, std::string const& filename,
  plProjectFileText& xml)
{
  plMakefile const* mf = lgs[0]->GetMakefile();
  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }
  // Comes before the first use of xml for this file, which is already in BuildUnit below and not
  // only in the output statements.
  xml.StartFile();

  std::set<std::string> listFiles;
  Tree tree = this->BuildListFileTree(listFiles);
  // Both texts are built from the same tree up front because they go to different places: the
  // folders into the project options, the units after all other units.
  std::string virtualFolders;
  tree.BuildVirtualFolder(virtualFolders);
  std::string unitFiles;
  tree.BuildUnit(unitFiles, xml);

  std::string compiler = this->GetCBCompilerId(mf);
  std::string make = mf->GetRequiredDefinition("PLIMO_MAKE_PROGRAM");

  fout << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
          "<CodeBlocks_project_file>\n"
          "   <FileVersion major=\"1\" minor=\"6\" />\n"
          "   <Project>\n"
          "      <Option title=\""
       << xml.Name("The project name", mf->GetProjectName())
       << "\" />\n"
          "      <Option makefile_is_custom=\"1\" />\n"
          "      <Option compiler=\""
       << plProjectFileText::Text(compiler) << "\" />\n"
       << "      " << virtualFolders << "\n"
       << "      <Build>\n";
  this->AppendTargets(fout, lgs, make, compiler, xml);
  fout << "      </Build>\n";
  this->AppendUnits(fout, lgs, mf, listFiles, xml);
  fout << unitFiles << "   </Project>\n</CodeBlocks_project_file>\n";
  // Checked only after the last name has been written, since a name in any section can cause the
  // refusal.
  if (xml.FileRefused()) {
    fout.Discard();
  }
}

void plExtraCodeBlocksGenerator::AppendTargets(
  std::ostream& fout, std::vector<plLocalGenerator*> const& lgs,
  std::string const& make, std::string const& compiler,
  plProjectFileText& xml) const
{
  plMakefile const* top = lgs[0]->GetMakefile();
  // "all" has no plTarget, so it gets an entry with make commands but without output or compiler
  // settings.
  this->AppendTarget(fout, "all", nullptr, make, top, compiler, xml);
  for (plLocalGenerator* lg : lgs) {
    plMakefile* mf = lg->GetMakefile();
    // True only for the directory at the top of the whole build tree. A project that starts in a
    // subdirectory therefore lists no global targets.
    bool topDirectory = strcmp(mf->GetStartOutputDirectory(),
                               mf->GetHomeOutputDirectory()) == 0;
    for (auto& entry : mf->GetTargets()) {
      plTarget& target = entry.second;
      std::string const& name = entry.first;
      switch (target.GetType()) {
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY:
          this->AppendTarget(fout, name, &target, make, mf, compiler, xml);
          // Gets the same output and compiler settings as the entry before; only the title and the
          // make target differ.
          this->AppendTarget(fout, name + "/fast", &target, make, mf,
                             compiler, xml);
          break;
        case plTarget::UTILITY:
          // Drops step targets such as NightlyStart and keeps Nightly.
          if (!IsDashboardStepTarget(name)) {
            this->AppendTarget(fout, name, nullptr, make, mf, compiler, xml);
          }
          break;
        case plTarget::GLOBAL_TARGET:
          // Without the directory test a global target present in several directories would be
          // listed once for each. The editor is looked up only for edit_cache.
          if (topDirectory && (name != "edit_cache" || ListsEditCache(mf))) {
            this->AppendTarget(fout, name, nullptr, make, mf, compiler, xml);
          }
          break;
        default:
          break;
      }
    }
  }
}

// Compilable sources first, then every other file with the public headers
// and the headers found beside the sources; a list file is listed with the
// list files.  Each file is kept with the first target that has it.
void plExtraCodeBlocksGenerator::AppendUnits(
  std::ostream& fout, std::vector<plLocalGenerator*> const& lgs,
  plMakefile const* top, std::set<std::string> const& listFiles,
  plProjectFileText& xml) const
{
  std::vector<std::string> const& sourceExts = top->GetSourceExtensions();
  // Keyed by full path, so units come out sorted by path whatever the order of the targets.
  // emplace leaves an existing entry alone, which is how the first target keeps a shared file.
  std::map<std::string, plTarget*> cFiles;
  std::map<std::string, plTarget*> otherFiles;
  for (plLocalGenerator* lg : lgs) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      plTarget* target = &entry.second;
      switch (target->GetType()) {
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY:
          break;
        default:
          // Continues the loop over targets, not the switch, so the files of utility and global
          // targets are not collected.
          continue;
      }
      for (std::string const& header : target->GetPublicHeaderPaths()) {
        otherFiles.emplace(header, target);
      }
      for (plSourceFile* sf : target->GetSourceFiles()) {
        const char* lang = sf->GetLanguage();
        // The first letter accepts both C and CXX. A source with no language, or with an extension
        // outside the list, goes to the other files.
        bool compilable = lang && lang[0] == 'C' &&
          std::find(sourceExts.begin(), sourceExts.end(),
                    sf->GetExtension()) != sourceExts.end();
        (compilable ? cFiles : otherFiles).emplace(sf->GetFullPath(), target);
      }
    }
  }

  std::vector<std::string> const& headerExts = top->GetHeaderExtensions();
  for (auto const& entry : cFiles) {
    // For /src/a.cxx the base is /src/a, and the candidates are /src/a.h and so on, in the order
    // of the header extensions.
    std::string base =
      plsys::SystemTools::GetFilenamePath(entry.first) + "/" +
      plsys::SystemTools::GetFilenameWithoutExtension(entry.first);
    for (std::string const& ext : headerExts) {
      std::string candidate = base + "." + ext;
      // A header that is already known ends the search without a look at the disk. At most one
      // header is added for each source.
      if (otherFiles.count(candidate)) {
        break;
      }
      if (plsys::SystemTools::FileExists(candidate.c_str())) {
        otherFiles.emplace(candidate, entry.second);
        break;
      }
    }
  }

  for (auto const* files : { &cFiles, &otherFiles }) {
    for (auto const& entry : *files) {
      // The list files already have units from BuildUnit, with a virtual folder; writing them here
      // would list them twice.
      if (!listFiles.count(entry.first)) {
        fout << "      <Unit filename=\""
             << xml.Name(*entry.second, "file", entry.first)
             << "\">\n      </Unit>\n";
      }
    }
  }
}

void plExtraCodeBlocksGenerator::AppendTarget(
  std::ostream& fout, std::string const& targetName, plTarget* target,
  std::string const& make, plMakefile const* mf, std::string const& compiler,
  plProjectFileText& xml) const
{
  // Taken from the directory that defines the target, so make is run on that directory's Makefile
  // and not always on the top one.
  std::string makefile = mf->GetStartOutputDirectory();
  makefile += "/Makefile";
  // Escaped once here and then used both as the title and as the make target. BuildMakeCommand
  // inserts its target unchanged, so passing the raw name there would leave it unescaped.
  std::string name = xml.Name("The target name", targetName);
  fout << "      <Target title=\"" << name << "\">\n";
  // A null target marks an entry that only runs make, such as "all" or a utility.
  if (target) {
    std::string workingDir = xml.Name("The directory",
                                      mf->GetStartOutputDirectory());
    // An executable runs where it is built: PLIMO_RUNTIME_OUTPUT_DIRECTORY comes first, then
    // EXECUTABLE_OUTPUT_PATH. With neither set, and for libraries, the directory's own output path
    // stays.
    if (target->GetType() == plTarget::EXECUTABLE) {
      const char* outputDir = mf->GetDefinition("PLIMO_RUNTIME_OUTPUT_DIRECTORY");
      if (!outputDir) {
        outputDir = mf->GetDefinition("EXECUTABLE_OUTPUT_PATH");
      }
      if (outputDir) {
        workingDir = xml.Name(*target, "output directory", outputDir);
      }
    }
    // The build type may be undefined and the location null; a null location is written as an
    // empty output name.
    const char* location =
      target->GetLocation(mf->GetDefinition("PLIMO_BUILD_TYPE"));
    fout << "         <Option output=\""
         << xml.Name(*target, "output file", location ? location : "")
         << "\" prefix_auto=\"0\" extension_auto=\"0\" />\n"
            "         <Option working_dir=\""
         << workingDir
         << "\" />\n"
            "         <Option object_output=\"./\" />\n"
            "         <Option type=\""
         << GetCBTargetType(target)
         << "\" />\n"
            "         <Option compiler=\""
         << plProjectFileText::Text(compiler)
         << "\" />\n"
            "         <Compiler>\n";
    for (std::string const& dir :
         target->GetMakefile()->GetIncludeDirectories()) {
      fout << "            <Add directory=\""
           << xml.Name("The include directory", dir) << "\" />\n";
    }
    fout << "         </Compiler>\n";
  } else {
    // The literal 4 is the value GetCBTargetType returns for types it does not list, so the two
    // have to change together.
    fout << "         <Option working_dir=\""
         << xml.Name("The directory", mf->GetStartOutputDirectory())
         << "\" />\n"
         << "         <Option type=\"" << 4 << "\" />\n";
  }
  // $file is left for CodeBlocks to fill in. Its quotation marks are already entities because the
  // command stands inside a quoted attribute. Clean and DistClean run the same make target.
  fout << "         <MakeCommands>\n"
          "            <Build command=\""
       << BuildMakeCommand(make, makefile, name, xml)
       << "\" />\n"
          "            <CompileFile command=\""
       << BuildMakeCommand(make, makefile, "&quot;$file&quot;", xml)
       << "\" />\n"
          "            <Clean command=\""
       << BuildMakeCommand(make, makefile, "clean", xml)
       << "\" />\n"
          "            <DistClean command=\""
       << BuildMakeCommand(make, makefile, "clean", xml)
       << "\" />\n"
          "         </MakeCommands>\n"
          "      </Target>\n";
}

std::string plExtraCodeBlocksGenerator::GetCBCompilerId(
  plMakefile const* mf) const
{
  // The C++ compiler decides whenever C++ is enabled, even if the project also uses C.
  const char* variable = this->GlobalGenerator->GetLanguageEnabled("CXX")
    ? "PLIMO_CXX_COMPILER_ID"
    : "PLIMO_C_COMPILER_ID";
  static const std::map<std::string, std::string> ids = {
    { "MSVC", "msvc8" }, { "Borland", "bcc" }, { "SDCC", "sdcc" },
    { "Intel", "icc" },  { "Watcom", "ow" },   { "GNU", "gcc" },
  };
  auto id = ids.find(mf->GetSafeDefinition(variable));
  // An identification that is missing from the table falls back to "gcc", while "MSVC" gives
  // "msvc8".
  return id == ids.end() ? "gcc" : id->second;
}

int plExtraCodeBlocksGenerator::GetCBTargetType(plTarget* target)
{
  switch (target->GetType()) {
    case plTarget::EXECUTABLE:
      // Either property is enough to give an executable type 0 instead of 1.
      if (target->GetPropertyAsBool("WIN32_EXECUTABLE") ||
          target->GetPropertyAsBool("MACOSX_BUNDLE")) {
        return 0;
      }
      return 1;
    case plTarget::STATIC_LIBRARY:
      return 2;
    case plTarget::SHARED_LIBRARY:
    // Modules share the number of shared libraries.
    case plTarget::MODULE_LIBRARY:
      return 3;
    default:
      return 4;
  }
}

std::string plExtraCodeBlocksGenerator::BuildMakeCommand(
  std::string const& make, std::string const& makefile,
  std::string const& target, plProjectFileText& xml)
{
  std::string command = xml.Name("The make program", make);
  command += " -f &quot;";
  // The path is first converted for the command line and then escaped for XML; the other way
  // round, the conversion would work on entities. Make program "make", makefile /b/Makefile and
  // target "foo" give make -f, the quoted path, VERBOSE=1 and foo.
  command += xml.Name("The makefile",
                      plSystemTools::ConvertToOutputPath(makefile.c_str()));
  command += "&quot; ";
  command += " VERBOSE=1 ";
  command += target;
  return command;
}

// The virtual folder tree ----------------------------------------------------

void plExtraCodeBlocksGenerator::Tree::InsertPath(
  std::vector<std::string> const& components,
  std::vector<std::string>::size_type start, std::string const& file)
{
  // All components are used up, so this node is the file's folder. When start equals the size on
  // the first call, the file lands in the root.
  if (start == components.size()) {
    this->Files.push_back(file);
    return;
  }
  // Reusing a folder of the same name keeps files with a common path together, so each folder is
  // declared once.
  for (Tree& folder : this->SubFolders) {
    if (folder.FolderName == components[start]) {
      folder.InsertPath(components, start + 1, file);
      return;
    }
  }
  Tree folder;
  folder.FolderName = components[start];
  // Filled before push_back, which stores a copy; files inserted into the local folder afterwards
  // would not reach the tree.
  folder.InsertPath(components, start + 1, file);
  this->SubFolders.push_back(folder);
}

void plExtraCodeBlocksGenerator::Tree::BuildVirtualFolder(
  std::string& text) const
{
  text += "<Option virtualFolders=\"Plimo Files\\;";
  for (Tree const& folder : this->SubFolders) {
    folder.BuildVirtualFolderImpl(text, "");
  }
  text += "\" />";
}

void plExtraCodeBlocksGenerator::Tree::BuildVirtualFolderImpl(
  std::string& text, std::string const& prefix) const
{
  // Only this folder's name is escaped here. The prefix consists of names escaped by the outer
  // calls, and escaping it again would alter their entities.
  std::string name = plProjectFileText::Text(this->FolderName);
  text += "Plimo Files\\" + prefix + name + "\\;";
  for (Tree const& folder : this->SubFolders) {
    folder.BuildVirtualFolderImpl(text, prefix + name + "\\");
  }
}

void plExtraCodeBlocksGenerator::Tree::BuildUnit(
  std::string& text, plProjectFileText& xml) const
{
  // Files directly in the root have no folder name, so they are handled here and not in
  // BuildUnitImpl.
  for (std::string const& file : this->Files) {
    text += "      <Unit filename=\"" + xml.Name("The list file", file) +
      "\">\n"
      "          <Option virtualFolder=\"Plimo Files\\\" />\n"
      "      </Unit>\n";
  }
  for (Tree const& folder : this->SubFolders) {
    folder.BuildUnitImpl(text, "", xml);
  }
}

void plExtraCodeBlocksGenerator::Tree::BuildUnitImpl(
  std::string& text, std::string const& virtualPrefix,
  plProjectFileText& xml) const
{
  // Name and prefix must be put together just as in BuildVirtualFolderImpl, so that each unit
  // refers to a folder that was declared. With prefix "src\" and name "lib" the unit goes into
  // Plimo Files\src\lib\.
  std::string name = plProjectFileText::Text(this->FolderName);
  for (std::string const& file : this->Files) {
    text += "      <Unit filename=\"" + xml.Name("The list file", file) +
      "\">\n"
      "          <Option virtualFolder=\"Plimo Files\\" +
      virtualPrefix + name +
      "\\\" />\n"
      "      </Unit>\n";
  }
  // A folder's own files come before those of its subfolders, which receive the path extended by
  // this name.
  for (Tree const& folder : this->SubFolders) {
    folder.BuildUnitImpl(text, virtualPrefix + name + "\\", xml);
  }
}
