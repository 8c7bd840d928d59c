// The help options of every program and the printing of what they asked.
#include "Documentation/plDocumentation.h"

#include "Documentation/plDocumentationFormatterMan.h"

#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// How an option takes its item and its form.
enum ItemKind
{
  NoItem,
  LowerItem, // taken lower-cased
  PlainItem  // taken unchanged
};

struct HelpOption
{
  const char* Word;
  plDocumentationEnums::Type HelpType;
  ItemKind Item;
  bool TakesFile;
  bool FormFromFile;
  plDocumentationEnums::Form FixedForm; // unless FormFromFile
};

typedef plDocumentationEnums E;

// Compared whole, with letter case.
const HelpOption HelpOptions[] = {
  { "-help", E::Usage, LowerItem, false, false, E::UsageForm },
  { "--help", E::Usage, LowerItem, false, false, E::UsageForm },
  { "/?", E::Usage, LowerItem, false, false, E::UsageForm },
  { "-usage", E::Usage, LowerItem, false, false, E::UsageForm },
  { "-h", E::Usage, LowerItem, false, false, E::UsageForm },
  { "-H", E::Usage, LowerItem, false, false, E::UsageForm },
  { "--help-properties", E::Properties, NoItem, true, true, E::TextForm },
  { "--help-policies", E::Policies, NoItem, true, true, E::TextForm },
  { "--help-variables", E::Variables, NoItem, true, true, E::TextForm },
  { "--help-modules", E::Modules, NoItem, true, true, E::TextForm },
  { "--help-custom-modules", E::CustomModules, NoItem, true, true,
    E::TextForm },
  { "--help-commands", E::Commands, NoItem, true, true, E::TextForm },
  { "--help-compatcommands", E::CompatCommands, NoItem, true, true,
    E::TextForm },
  { "--help-full", E::Full, NoItem, true, true, E::TextForm },
  { "--help-html", E::Full, NoItem, true, false, E::HTMLForm },
  { "--help-man", E::Full, NoItem, true, false, E::ManForm },
  { "--help-command", E::SingleCommand, LowerItem, true, true, E::TextForm },
  { "--help-module", E::SingleModule, PlainItem, true, true, E::TextForm },
  { "--help-property", E::SingleProperty, PlainItem, true, true,
    E::TextForm },
  { "--help-policy", E::SinglePolicy, PlainItem, true, true, E::TextForm },
  { "--help-variable", E::SingleVariable, PlainItem, true, true,
    E::TextForm },
  { "--help-command-list", E::CommandList, NoItem, true, true, E::TextForm },
  { "--help-module-list", E::ModuleList, NoItem, true, true, E::TextForm },
  { "--help-property-list", E::PropertyList, NoItem, true, true,
    E::TextForm },
  { "--help-variable-list", E::VariableList, NoItem, true, true,
    E::TextForm },
  { "--copyright", E::Copyright, NoItem, true, false, E::UsageForm },
  { "--version", E::Version, NoItem, true, false, E::UsageForm },
  { "-version", E::Version, NoItem, true, false, E::UsageForm },
  { "/V", E::Version, NoItem, true, false, E::UsageForm },
};

const HelpOption* FindHelpOption(const char* word)
{
  for (HelpOption const& option : HelpOptions) {
    if (std::strcmp(word, option.Word) == 0) {
      return &option;
    }
  }
  return nullptr;
}

// Takes argv[i + 1] into out when it exists and is no option.
bool TakeWord(int argc, const char* const* argv, int& i, std::string& out)
{
  if (i + 1 >= argc || plDocumentation::IsOption(argv[i + 1])) {
    return false;
  }
  out = argv[++i];
  return true;
}

// The manual section that the last extension of a file name gives (".1"
// to ".9"); 0 when it gives none.
char ManSectionOf(const std::string& filename)
{
  std::string ext = plsys::SystemTools::GetFilenameLastExtension(filename);
  return ext.size() == 2 && ext[1] >= '1' && ext[1] <= '9' ? ext[1] : 0;
}

} // namespace

bool plDocumentation::IsOption(const char* word)
{
  return word[0] == '-' || std::strcmp(word, "/V") == 0 ||
    std::strcmp(word, "/?") == 0;
}

bool plDocumentation::CheckOptions(int argc, const char* const* argv,
                                   const char* exitOption)
{
  if (argc == 1) {
    RequestedHelpItem help;
    help.HelpType = Usage;
    help.HelpForm = UsageForm;
    this->RequestedHelpItems.push_back(help);
    return true;
  }
  bool result = false;
  for (int i = 1; i < argc; ++i) {
    if (exitOption && std::strcmp(argv[i], exitOption) == 0) {
      return result;
    }
    const HelpOption* option = FindHelpOption(argv[i]);
    if (!option) {
      continue;
    }
    RequestedHelpItem help;
    help.HelpType = option->HelpType;
    if (option->Item != NoItem) {
      TakeWord(argc, argv, i, help.Argument);
      if (option->Item == LowerItem) {
        help.Argument = plsys::SystemTools::LowerCase(help.Argument);
      }
    }
    if (option->TakesFile) {
      TakeWord(argc, argv, i, help.Filename);
    }
    if (help.HelpType == Usage && !help.Argument.empty()) {
      help.HelpType = SingleCommand;
    }
    help.HelpForm = option->FormFromFile
      ? GetFormFromFilename(help.Filename)
      : option->FixedForm;
    this->RequestedHelpItems.push_back(help);
    result = true;
  }
  return result;
}

plDocumentationEnums::Form plDocumentation::GetFormFromFilename(
  const std::string& filename)
{
  std::string ext = plsys::SystemTools::UpperCase(
    plsys::SystemTools::GetFilenameLastExtension(filename));
  if (ext == ".HTM" || ext == ".HTML") {
    return HTMLForm;
  }
  if (ext == ".DOCBOOK") {
    return DocbookForm;
  }
  if (ManSectionOf(filename)) {
    return ManForm;
  }
  return TextForm;
}

bool plDocumentation::PrintRequestedDocumentation(std::ostream& os)
{
  bool result = true;
  for (RequestedHelpItem const& item : this->RequestedHelpItems) {
    this->SetForm(item.HelpForm);
    char section = ManSectionOf(item.Filename);
    this->ManFormatter->SetPageSection(section ? section : '1');
    this->CurrentArgument = item.Argument;
    plsys::ofstream file;
    std::ostream* out = &os;
    std::string docname;
    if (!item.Filename.empty()) {
      // A file that cannot be created fails the item without a message.
      file.open(item.Filename.c_str());
      out = &file;
      docname =
        plsys::SystemTools::GetFilenameWithoutLastExtension(item.Filename);
    }
    if (!this->PrintDocumentation(item.HelpType, *out, docname.c_str()) ||
        !*out) {
      result = false;
    }
  }
  return result;
}

const char* plDocumentation::GetDefaultDocName(Type ht)
{
  switch (ht) {
    case Properties:
      return "plimoprops";
    case Variables:
      return "plimovars";
    case Modules:
      return "plimomodules";
    case CustomModules:
      return "plimocustommodules";
    case Commands:
      return "plimocommands";
    case CompatCommands:
      return "plimocompat";
    case Policies:
      return "plimopolicies";
    default:
      return nullptr;
  }
}

bool plDocumentation::PrintDocumentation(Type ht, std::ostream& os,
                                         const char* docname)
{
  Form form = this->GetForm();
  if (form == TextForm || form == UsageForm) {
    this->PrintVersion(os);
  }
  this->SetDocName(docname && *docname ? docname : GetDefaultDocName(ht));
  switch (ht) {
    case Usage:
      return this->PrintDocumentationUsage(os);
    case SingleCommand:
      return this->PrintDocumentationSingle(os);
    case SingleModule:
      return this->PrintDocumentationSingleModule(os);
    case SingleProperty:
      return this->PrintDocumentationSingleProperty(os);
    case SingleVariable:
      return this->PrintDocumentationSingleVariable(os);
    case SinglePolicy:
      return this->PrintDocumentationSinglePolicy(os);
    case CommandList:
      return this->PrintNameLists(os,
                                  { "Commands", "Compatibility Commands" });
    case ModuleList:
      return this->PrintModuleList(os);
    case PropertyList: {
      std::vector<std::string> sections = { "Properties Description" };
      sections.insert(sections.end(), this->PropertySections.begin(),
                      this->PropertySections.end());
      return this->PrintNameLists(os, sections);
    }
    case VariableList:
      return this->PrintNameLists(os, this->VariableSections);
    case Full:
      return this->PrintDocumentationFull(os);
    case Properties:
      return this->PrintDocumentationProperties(os);
    case Variables:
      return this->PrintDocumentationVariables(os);
    case Modules:
      return this->PrintDocumentationModules(os);
    case CustomModules:
      return this->PrintDocumentationCustomModules(os);
    case Commands:
      return this->PrintDocumentationCurrentCommands(os);
    case CompatCommands:
      return this->PrintDocumentationCompatCommands(os);
    case Copyright:
      return this->PrintCopyright(os);
    case Version:
      return true;
    case Policies:
      return this->PrintDocumentationPolicies(os);
    default:
      return false;
  }
}
