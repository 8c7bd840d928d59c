// Documentation of modules, read from the comment block at their top.
#include "Documentation/plDocumentation.h"

#include "Documentation/plDocumentationTables.h"
#include "System/plSystemTools.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {

const std::string ModuleExtension = ".plimo";

// The module name of a file name; empty when it names no module.
std::string ModuleName(const std::string& file)
{
  std::string::size_type n = ModuleExtension.size();
  if (file.size() <= n ||
      file.compare(file.size() - n, n, ModuleExtension) != 0) {
    return std::string();
  }
  return file.substr(0, file.size() - n);
}

// The brief and full text of a module's leading comment block.
struct ModuleText
{
  std::string Brief = " ";
  std::string Full;
  bool NewParagraph = true;

  // One line of the block, "#" first.
  void AddLine(const std::string& line);
};

void ModuleText::AddLine(const std::string& line)
{
  if (line.size() <= 2) {
    this->Full += "\n";
    this->NewParagraph = true;
  } else if (line[2] == '-') {
    // "# - brief text"
    this->Brief = line.size() > 4 ? line.substr(4) : std::string();
  } else if (line[1] == ' ' && line[2] == ' ') {
    // A preformatted line keeps its leading blanks.
    if (!this->NewParagraph) {
      this->Full += "\n";
      this->NewParagraph = true;
    }
    this->Full += line.substr(1);
    this->Full += "\n";
  } else {
    // Ordinary lines join into one paragraph line.
    if (!this->NewParagraph) {
      this->Full += " ";
    }
    this->NewParagraph = false;
    this->Full += line.substr(line[1] == ' ' ? 2 : 1);
  }
}

} // namespace

bool plDocumentation::CreateModulesSection()
{
  std::unique_ptr<plDocumentationSection> owned(
    new plDocumentationSection("Standard Plimo Modules", "MODULES"));
  plDocumentationSection& section = *owned;
  this->SetSection("Modules", std::move(owned));
  plsys::Directory dir;
  dir.Load(this->PlimoRoot + "/Modules");
  if (dir.GetNumberOfFiles() > 0) {
    section.Append(plDocumentationModulesHeader);
    section.Append(plModulesDocumentationDescription);
    this->CreateModuleDocsForDir(dir, section);
  }
  return true;
}

bool plDocumentation::CreateCustomModulesSection()
{
  std::vector<std::string> dirs;
  plSystemTools::ExpandListArgument(this->PlimoModulePath, dirs);
  plDocumentationSection* section = nullptr;
  for (std::string const& d : dirs) {
    plsys::Directory dir;
    dir.Load(d);
    if (dir.GetNumberOfFiles() == 0) {
      continue;
    }
    if (!section) {
      std::unique_ptr<plDocumentationSection> owned(
        new plDocumentationSection("Custom Plimo Modules", "CUSTOM MODULES"));
      section = owned.get();
      this->SetSection("Custom Plimo Modules", std::move(owned));
      section->Append(plDocumentationCustomModulesHeader);
      section->Append(plCustomModulesDocumentationDescription);
    }
    this->CreateModuleDocsForDir(dir, *section);
  }
  return true;
}

void plDocumentation::CreateModuleDocsForDir(plsys::Directory& dir,
                                             plDocumentationSection& section)
{
  std::vector<std::string> files;
  for (unsigned long i = 0; i < dir.GetNumberOfFiles(); ++i) {
    files.push_back(dir.GetFile(i));
  }
  std::sort(files.begin(), files.end());
  for (std::string const& file : files) {
    std::string module = ModuleName(file);
    // Recorded before reading: the first directory holding a name wins,
    // documented or not.
    if (module.empty() || !this->DocumentedModules.insert(module).second) {
      continue;
    }
    std::string path = dir.GetPath();
    path += "/";
    path += file;
    this->CreateSingleModule(path.c_str(), module.c_str(), section);
  }
}

bool plDocumentation::CreateSingleModule(const char* fname,
                                         const char* moduleName,
                                         plDocumentationSection& section)
{
  plsys::ifstream fin(fname);
  if (!fin) {
    std::cerr << "Internal error: can not open module." << fname
              << std::endl;
    return false;
  }
  ModuleText text;
  std::string line;
  while (fin && plsys::SystemTools::GetLineFromStream(fin, line)) {
    if (line.empty() || line[0] != '#') {
      break;
    }
    text.AddLine(line);
  }
  if (text.Full.size() < 2 && text.Brief.size() == 1) {
    return false;
  }
  section.Append(moduleName, text.Brief.c_str(), text.Full.c_str());
  return true;
}

bool plDocumentation::PrintDocumentationSingleModule(std::ostream& os)
{
  if (this->CurrentArgument.empty()) {
    os << "Argument --help-module needs a module name.\n";
    return false;
  }
  std::string file = this->CurrentArgument + ModuleExtension;
  std::string found;
  std::vector<std::string> dirs;
  plSystemTools::ExpandListArgument(this->PlimoModulePath, dirs);
  for (std::string const& dir : dirs) {
    std::string path = dir + "/" + file;
    if (plsys::SystemTools::FileExists(path.c_str())) {
      found = path;
      break;
    }
  }
  if (found.empty()) {
    std::string path = this->PlimoRoot + "/Modules/" + file;
    if (plsys::SystemTools::FileExists(path.c_str())) {
      found = path;
    }
  }
  if (!found.empty()) {
    std::unique_ptr<plDocumentationSection> owned(
      new plDocumentationSection("Standard Plimo Modules", "MODULES"));
    plDocumentationSection& section = *owned;
    this->SetSection("Modules", std::move(owned));
    if (this->CreateSingleModule(found.c_str(),
                                 this->CurrentArgument.c_str(), section)) {
      this->PrintModule(os, section, found);
      return true;
    }
  }
  os << "Argument \"" << this->CurrentArgument
     << "\" to --help-module is not a Plimo module.  "
     << "Use --help-module-list to see all modules.\n";
  return false;
}

void plDocumentation::PrintModule(std::ostream& os,
                                  const plDocumentationSection& section,
                                  const std::string& path)
{
  Form form = this->GetForm();
  if (form == TextForm || form == UsageForm) {
    this->PrintDocumentationCommand(os, section.GetEntries()[0]);
    os << "\n       Defined in: " << path << "\n";
    return;
  }
  // In a document the file is a paragraph of the entry, so that it is
  // escaped and placed as the form wants.
  plDocumentationEntry entry = section.GetEntries()[0];
  if (!entry.Full.empty() && entry.Full.back() != '\n') {
    entry.Full += "\n";
  }
  entry.Full += "Defined in: " + path + "\n";
  this->PrintSingleItem(os, entry, section.GetName(ManForm));
}

bool plDocumentation::PrintModuleList(std::ostream& os)
{
  this->CreateCustomModulesSection();
  this->CreateModulesSection();
  std::vector<std::string> sections;
  if (this->GetSection("Custom Plimo Modules")) {
    sections.push_back("Custom Plimo Modules");
  }
  sections.push_back("Modules");
  return this->PrintNameLists(os, sections);
}
