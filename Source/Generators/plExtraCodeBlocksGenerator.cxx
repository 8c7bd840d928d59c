#include "Generators/plExtraCodeBlocksGenerator.h"

#include "Documentation/plDocumentationEntry.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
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
  for (auto const& project : this->GlobalGenerator->GetProjectMap()) {
    this->CreateProjectFile(project.second);
  }
}

void plExtraCodeBlocksGenerator::CreateProjectFile(
  std::vector<plLocalGenerator*> const& lgs)
{
  plMakefile const* mf = lgs[0]->GetMakefile();
  std::string filename = mf->GetStartOutputDirectory();
  filename += "/";
  filename += mf->GetProjectName();
  filename += ".cbp";
  this->CreateNewProjectFile(lgs, filename);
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
        plsys::SystemTools::SplitPath(relative.c_str(), components, false);
        components.pop_back();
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
  std::vector<plLocalGenerator*> const& lgs, std::string const& filename)
{
  plMakefile const* mf = lgs[0]->GetMakefile();
  plGeneratedFileStream fout(filename.c_str());
  if (!fout) {
    return;
  }

  std::set<std::string> listFiles;
  Tree tree = this->BuildListFileTree(listFiles);
  std::string virtualFolders;
  tree.BuildVirtualFolder(virtualFolders);
  std::string unitFiles;
  tree.BuildUnit(unitFiles);

  std::string compiler = this->GetCBCompilerId(mf);
  std::string make = mf->GetRequiredDefinition("PLIMO_MAKE_PROGRAM");

  fout << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
          "<CodeBlocks_project_file>\n"
          "   <FileVersion major=\"1\" minor=\"6\" />\n"
          "   <Project>\n"
          "      <Option title=\""
       << EscapeForXML(mf->GetProjectName())
       << "\" />\n"
          "      <Option makefile_is_custom=\"1\" />\n"
          "      <Option compiler=\""
       << EscapeForXML(compiler) << "\" />\n"
       << "      " << virtualFolders << "\n"
       << "      <Build>\n";
  this->AppendTargets(fout, lgs, make, compiler);
  fout << "      </Build>\n";
  this->AppendUnits(fout, lgs, mf, listFiles);
  fout << unitFiles << "   </Project>\n</CodeBlocks_project_file>\n";
}

void plExtraCodeBlocksGenerator::AppendTargets(
  std::ostream& fout, std::vector<plLocalGenerator*> const& lgs,
  std::string const& make, std::string const& compiler) const
{
  plMakefile const* top = lgs[0]->GetMakefile();
  this->AppendTarget(fout, "all", nullptr, make, top, compiler);
  for (plLocalGenerator* lg : lgs) {
    plMakefile* mf = lg->GetMakefile();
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
          this->AppendTarget(fout, name, &target, make, mf, compiler);
          this->AppendTarget(fout, name + "/fast", &target, make, mf,
                             compiler);
          break;
        case plTarget::UTILITY:
          if (!IsDashboardStepTarget(name)) {
            this->AppendTarget(fout, name, nullptr, make, mf, compiler);
          }
          break;
        case plTarget::GLOBAL_TARGET:
          if (topDirectory && (name != "edit_cache" || ListsEditCache(mf))) {
            this->AppendTarget(fout, name, nullptr, make, mf, compiler);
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
// list files.
void plExtraCodeBlocksGenerator::AppendUnits(
  std::ostream& fout, std::vector<plLocalGenerator*> const& lgs,
  plMakefile const* top, std::set<std::string> const& listFiles) const
{
  std::vector<std::string> const& sourceExts = top->GetSourceExtensions();
  std::map<std::string, plSourceFile*> cFiles;
  std::set<std::string> otherFiles;
  for (plLocalGenerator* lg : lgs) {
    for (auto& entry : lg->GetMakefile()->GetTargets()) {
      switch (entry.second.GetType()) {
        case plTarget::EXECUTABLE:
        case plTarget::STATIC_LIBRARY:
        case plTarget::SHARED_LIBRARY:
        case plTarget::MODULE_LIBRARY:
          break;
        default:
          continue;
      }
      for (std::string const& header : GetPublicHeaders(entry.second)) {
        otherFiles.insert(header);
      }
      for (plSourceFile* sf : entry.second.GetSourceFiles()) {
        const char* lang = sf->GetLanguage();
        bool compilable = lang && lang[0] == 'C' &&
          std::find(sourceExts.begin(), sourceExts.end(),
                    sf->GetExtension()) != sourceExts.end();
        if (compilable) {
          cFiles[sf->GetFullPath()] = sf;
        } else {
          otherFiles.insert(sf->GetFullPath());
        }
      }
    }
  }

  std::vector<std::string> const& headerExts = top->GetHeaderExtensions();
  for (auto const& entry : cFiles) {
    std::string base =
      plsys::SystemTools::GetFilenamePath(entry.first) + "/" +
      plsys::SystemTools::GetFilenameWithoutExtension(entry.first);
    for (std::string const& ext : headerExts) {
      std::string candidate = base + "." + ext;
      if (otherFiles.count(candidate)) {
        break;
      }
      if (plsys::SystemTools::FileExists(candidate.c_str())) {
        otherFiles.insert(candidate);
        break;
      }
    }
  }

  for (auto const& entry : cFiles) {
    if (!listFiles.count(entry.first)) {
      fout << "      <Unit filename=\"" << EscapeForXML(entry.first)
           << "\">\n      </Unit>\n";
    }
  }
  for (std::string const& file : otherFiles) {
    if (!listFiles.count(file)) {
      fout << "      <Unit filename=\"" << EscapeForXML(file)
           << "\">\n      </Unit>\n";
    }
  }
}

void plExtraCodeBlocksGenerator::AppendTarget(
  std::ostream& fout, std::string const& targetName, plTarget* target,
  std::string const& make, plMakefile const* mf,
  std::string const& compiler) const
{
  std::string makefile = mf->GetStartOutputDirectory();
  makefile += "/Makefile";
  std::string name = EscapeForXML(targetName);
  fout << "      <Target title=\"" << name << "\">\n";
  if (target) {
    std::string workingDir = mf->GetStartOutputDirectory();
    if (target->GetType() == plTarget::EXECUTABLE) {
      const char* outputDir = mf->GetDefinition("PLIMO_RUNTIME_OUTPUT_DIRECTORY");
      if (!outputDir) {
        outputDir = mf->GetDefinition("EXECUTABLE_OUTPUT_PATH");
      }
      if (outputDir) {
        workingDir = outputDir;
      }
    }
    const char* location =
      target->GetLocation(mf->GetDefinition("PLIMO_BUILD_TYPE"));
    fout << "         <Option output=\""
         << EscapeForXML(location ? location : "")
         << "\" prefix_auto=\"0\" extension_auto=\"0\" />\n"
            "         <Option working_dir=\""
         << EscapeForXML(workingDir)
         << "\" />\n"
            "         <Option object_output=\"./\" />\n"
            "         <Option type=\""
         << GetCBTargetType(target)
         << "\" />\n"
            "         <Option compiler=\""
         << EscapeForXML(compiler)
         << "\" />\n"
            "         <Compiler>\n";
    for (std::string const& dir :
         target->GetMakefile()->GetIncludeDirectories()) {
      fout << "            <Add directory=\"" << EscapeForXML(dir)
           << "\" />\n";
    }
    fout << "         </Compiler>\n";
  } else {
    fout << "         <Option working_dir=\""
         << EscapeForXML(mf->GetStartOutputDirectory()) << "\" />\n"
         << "         <Option type=\"" << 4 << "\" />\n";
  }
  fout << "         <MakeCommands>\n"
          "            <Build command=\""
       << BuildMakeCommand(make, makefile.c_str(), name.c_str())
       << "\" />\n"
          "            <CompileFile command=\""
       << BuildMakeCommand(make, makefile.c_str(), "&quot;$file&quot;")
       << "\" />\n"
          "            <Clean command=\""
       << BuildMakeCommand(make, makefile.c_str(), "clean")
       << "\" />\n"
          "            <DistClean command=\""
       << BuildMakeCommand(make, makefile.c_str(), "clean")
       << "\" />\n"
          "         </MakeCommands>\n"
          "      </Target>\n";
}

std::string plExtraCodeBlocksGenerator::GetCBCompilerId(
  plMakefile const* mf) const
{
  const char* variable = this->GlobalGenerator->GetLanguageEnabled("CXX")
    ? "PLIMO_CXX_COMPILER_ID"
    : "PLIMO_C_COMPILER_ID";
  static const std::map<std::string, std::string> ids = {
    { "MSVC", "msvc8" }, { "Borland", "bcc" }, { "SDCC", "sdcc" },
    { "Intel", "icc" },  { "Watcom", "ow" },   { "GNU", "gcc" },
  };
  auto id = ids.find(mf->GetSafeDefinition(variable));
  return id == ids.end() ? "gcc" : id->second;
}

int plExtraCodeBlocksGenerator::GetCBTargetType(plTarget* target)
{
  switch (target->GetType()) {
    case plTarget::EXECUTABLE:
      if (target->GetPropertyAsBool("WIN32_EXECUTABLE") ||
          target->GetPropertyAsBool("MACOSX_BUNDLE")) {
        return 0;
      }
      return 1;
    case plTarget::STATIC_LIBRARY:
      return 2;
    case plTarget::SHARED_LIBRARY:
    case plTarget::MODULE_LIBRARY:
      return 3;
    default:
      return 4;
  }
}

// The make program and the makefile are escaped here; the target comes
// escaped or as a fixed entity text.
std::string plExtraCodeBlocksGenerator::BuildMakeCommand(
  std::string const& make, const char* makefile, const char* target)
{
  std::string command = EscapeForXML(make);
  command += " -f &quot;";
  command += EscapeForXML(plSystemTools::ConvertToOutputPath(makefile));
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
  if (start == components.size()) {
    this->Files.push_back(file);
    return;
  }
  for (Tree& folder : this->SubFolders) {
    if (folder.FolderName == components[start]) {
      folder.InsertPath(components, start + 1, file);
      return;
    }
  }
  Tree folder;
  folder.FolderName = components[start];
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
  std::string name = EscapeForXML(this->FolderName);
  text += "Plimo Files\\" + prefix + name + "\\;";
  for (Tree const& folder : this->SubFolders) {
    folder.BuildVirtualFolderImpl(text, prefix + name + "\\");
  }
}

void plExtraCodeBlocksGenerator::Tree::BuildUnit(std::string& text) const
{
  for (std::string const& file : this->Files) {
    text += "      <Unit filename=\"" + EscapeForXML(file) +
      "\">\n"
      "          <Option virtualFolder=\"Plimo Files\\\" />\n"
      "      </Unit>\n";
  }
  for (Tree const& folder : this->SubFolders) {
    folder.BuildUnitImpl(text, "");
  }
}

void plExtraCodeBlocksGenerator::Tree::BuildUnitImpl(
  std::string& text, std::string const& virtualPrefix) const
{
  std::string name = EscapeForXML(this->FolderName);
  for (std::string const& file : this->Files) {
    text += "      <Unit filename=\"" + EscapeForXML(file) +
      "\">\n"
      "          <Option virtualFolder=\"Plimo Files\\" +
      virtualPrefix + name +
      "\\\" />\n"
      "      </Unit>\n";
  }
  for (Tree const& folder : this->SubFolders) {
    folder.BuildUnitImpl(text, virtualPrefix + name + "\\");
  }
}
