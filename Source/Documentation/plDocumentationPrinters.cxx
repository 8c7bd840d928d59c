// The printers of the help types: references, single items, name lists
// and the full documentation.
#include "Documentation/plDocumentation.h"

#include "Documentation/plDocumentationTables.h"

#include <ostream>

namespace {

// Called when GetSection returns null, that is, when no section has that name. A section that
// exists but holds no entries does not come here; its callers then just find nothing to print.
void PrintEmptyList(std::ostream& os, const char* section)
{
  os << "Internal error: " << section << " list is empty.\n";
}

// The names of the named entries, each on a line of its own after two
// blanks: a preformatted block.
std::string NamesBlock(const plDocumentationSection& section)
{
  // Nameless entries, such as introductory paragraphs, are left out: names "A", "" and "B" give "
  // A\n  B\n". A section without a single name gives an empty string, which PrintNameLists takes
  // as the sign to leave it out.
  std::string names;
  for (plDocumentationEntry const& entry : section.GetEntries()) {
    if (!entry.Name.empty()) {
      names += "  " + entry.Name + "\n";
    }
  }
  return names;
}

// The single-item section's name: the text and HTML forms print no
// heading for it.
const char SingleItemName[] = "SingleItem";

} // namespace

// The caller must have filled the print list first, since nothing is chosen here.
void plDocumentation::PrintDocument(std::ostream& os)
{
  this->CurrentFormatter->PrintHeader(this->GetDocName(),
                                      this->GetNameString(), os);
  this->Print(os);
  this->CurrentFormatter->PrintFooter(os);
}

// Does not empty the print list itself, so callers run ClearSections first. The introduction is
// added before the named sections and therefore leads the document; the sections follow in the
// order of the vector.
bool plDocumentation::PrintReference(std::ostream& os, IntroPair intro,
                                     const std::vector<std::string>& sections)
{
  this->AddDocumentIntroToPrint(intro);
  for (std::string const& name : sections) {
    this->AddSectionToPrint(name.c_str());
  }
  this->PrintDocument(os);
  return true;
}

bool plDocumentation::PrintDocumentationModules(std::ostream& os)
{
  this->ClearSections();
  this->CreateModulesSection();
  return this->PrintReference(
    os, plDocumentationModulesIntro,
    { "Description", "Modules", "Copyright", "See Also" });
}

bool plDocumentation::PrintDocumentationCustomModules(std::ostream& os)
{
  this->ClearSections();
  this->CreateCustomModulesSection();
  return this->PrintReference(
    os, plDocumentationCustomModulesIntro,
    { "Description", "Custom Plimo Modules", "See Also" });
}

bool plDocumentation::PrintDocumentationPolicies(std::ostream& os)
{
  this->ClearSections();
  return this->PrintReference(
    os, plDocumentationPoliciesIntro,
    { "Description", "Policies", "Copyright", "See Also" });
}

bool plDocumentation::PrintDocumentationProperties(std::ostream& os)
{
  this->ClearSections();
  std::vector<std::string> sections = { "Properties Description" };
  sections.insert(sections.end(), this->PropertySections.begin(),
                  this->PropertySections.end());
  sections.push_back("Copyright");
  sections.push_back("Standard See Also");
  return this->PrintReference(os, plDocumentationPropertiesIntro, sections);
}

bool plDocumentation::PrintDocumentationVariables(std::ostream& os)
{
  this->ClearSections();
  // A copy, because the two closing names appended below must not end up in VariableSections,
  // which PrintDocumentationSingleVariable searches for variables.
  std::vector<std::string> sections = this->VariableSections;
  sections.push_back("Copyright");
  sections.push_back("Standard See Also");
  return this->PrintReference(os, plDocumentationVariablesIntro, sections);
}

bool plDocumentation::PrintDocumentationCurrentCommands(std::ostream& os)
{
  this->ClearSections();
  return this->PrintReference(
    os, plDocumentationCommandsIntro,
    { "Commands", "Copyright", "Standard See Also" });
}

bool plDocumentation::PrintDocumentationCompatCommands(std::ostream& os)
{
  this->ClearSections();
  return this->PrintReference(
    os, plDocumentationCompatCommandsIntro,
    { "Compatibility Commands Description", "Compatibility Commands",
      "Copyright", "Standard See Also" });
}

bool plDocumentation::PrintDocumentationUsage(std::ostream& os)
{
  this->ClearSections();
  this->AddSectionToPrint("Usage");
  this->AddSectionToPrint("Options");
  if (this->ShowGenerators) {
    this->AddSectionToPrint("Generators");
  }
  // Usage is printed bare: unlike PrintDocument, this path asks the formatter for no header or
  // footer.
  this->Print(os);
  return true;
}

bool plDocumentation::PrintDocumentationFull(std::ostream& os)
{
  this->CreateFullDocumentation();
  // The program name stands in for the document name here, where PrintDocument would pass
  // GetDocName. CreateFullDocumentation has to run before Print, as it builds the print list.
  this->CurrentFormatter->PrintHeader(this->GetNameString(),
                                      this->GetNameString(), os);
  this->Print(os);
  this->CurrentFormatter->PrintFooter(os);
  return true;
}

// Builds the print list in three parts: a fixed opening order, then the registered sections that
// have no fixed place, then the closing sections for the current form. The set of placed names
// keeps the middle part from repeating the other two.
void plDocumentation::CreateFullDocumentation()
{
  this->ClearSections();
  // Custom modules first, so that they hide standard ones of their name.
  this->CreateCustomModulesSection();
  this->CreateModulesSection();

  std::set<std::string> placed;
  std::vector<std::string> first = { "Name",     "Usage",
                                     "Description", "Options",
                                     "Generators",  "Commands",
                                     "Properties Description" };
  first.insert(first.end(), this->PropertySections.begin(),
               this->PropertySections.end());
  for (std::string const& name : first) {
    // A program that shows no generators has only the header row there.
    if (name != "Generators" || this->ShowGenerators) {
      this->AddSectionToPrint(name.c_str());
    }
    // Recorded even when Generators was skipped above; otherwise the loop over SectionsByName
    // would find it unplaced and add it after all.
    placed.insert(name);
  }
  for (const char* last :
       { "Copyright", "See Also", "Standard See Also", "Author" }) {
    // The closing names are marked before the middle loop so that they cannot land among the other
    // sections. This also holds back those the current form does not print, such as Author outside
    // the manual page.
    placed.insert(last);
  }
  for (auto const& entry : this->SectionsByName) {
    if (!placed.count(entry.first)) {
      this->AddSectionToPrint(entry.first.c_str());
    }
  }
  this->AddSectionToPrint("Copyright");
  if (this->GetForm() == ManForm) {
    this->AddSectionToPrint("See Also");
    this->AddSectionToPrint("Author");
  } else {
    this->AddSectionToPrint("Standard See Also");
  }
}

// Prints bare names without indentation, header or footer. An existing section with no named
// entries prints nothing and still returns true; false means that the section was not found.
bool plDocumentation::PrintDocumentationList(std::ostream& os,
                                             const char* section)
{
  const plDocumentationSection* s = this->GetSection(section);
  if (!s) {
    PrintEmptyList(os, section);
    return false;
  }
  for (plDocumentationEntry const& entry : s->GetEntries()) {
    if (!entry.Name.empty()) {
      os << entry.Name << "\n";
    }
  }
  return true;
}

bool plDocumentation::PrintNameLists(std::ostream& os,
                                     const std::vector<std::string>& sections)
{
  Form form = this->GetForm();
  if (form == TextForm || form == UsageForm) {
    // The result of each list is ignored: a section that is not found leaves its error line in the
    // output and the remaining lists still follow.
    for (std::string const& name : sections) {
      this->PrintDocumentationList(os, name.c_str());
    }
    return true;
  }
  // A document: per section that has names, one block of them under the
  // section's title.
  std::vector<std::unique_ptr<plDocumentationSection>> lists;
  // The temporary sections belong to "lists", while SectionsToPrint holds plain pointers to them.
  // Growth of the vector moves the unique_ptrs but not the sections, so pointers stored earlier
  // stay valid until the function returns.
  this->ClearSections();
  for (std::string const& name : sections) {
    const plDocumentationSection* s = this->GetSection(name);
    // A section that is not found counts as one without names and is skipped without a message.
    // That also guards the uses of s below, which are reached only when names is not empty and s
    // is therefore not null.
    std::string names = s ? NamesBlock(*s) : std::string();
    if (names.empty()) {
      continue;
    }
    lists.emplace_back(
      new plDocumentationSection(s->GetName(TextForm), s->GetName(ManForm)));
    lists.back()->Append(nullptr, names.c_str(), nullptr);
    // Pushed directly because these sections are not registered in SectionsByName.
    this->SectionsToPrint.push_back(lists.back().get());
  }
  this->PrintDocument(os);
  // The print list must not keep the sections freed here.
  this->SectionsToPrint.clear();
  return true;
}

// Prints the first entry whose name equals CurrentArgument exactly, case included. False covers a
// section not found, an empty argument and no match; the last gives no message, so that
// PrintSingleFromSections can go on to the next section.
bool plDocumentation::PrintDocumentationGeneric(std::ostream& os,
                                                const char* section)
{
  const plDocumentationSection* s = this->GetSection(section);
  if (!s) {
    PrintEmptyList(os, section);
    return false;
  }
  // Needed before the search: nameless entries have an empty name, so an empty argument would
  // match the first of them and print a paragraph as if it were the item asked for.
  if (this->CurrentArgument.empty()) {
    os << "Required argument missing.\n";
    return false;
  }
  for (plDocumentationEntry const& entry : s->GetEntries()) {
    if (entry.Name == this->CurrentArgument) {
      this->PrintSingleItem(os, entry, s->GetName(ManForm));
      return true;
    }
  }
  return false;
}

void plDocumentation::PrintSingleItem(std::ostream& os,
                                      const plDocumentationEntry& entry,
                                      const char* manName)
{
  this->CurrentFormatter->PrintHeader(this->GetDocName(),
                                      this->GetNameString(), os);
  this->PrintDocumentationCommand(os, entry, manName);
  this->CurrentFormatter->PrintFooter(os);
}

// Prints one entry by wrapping it in a section registered for a moment as "temp". The entry is
// copied into it, so the section it came from stays unchanged.
void plDocumentation::PrintDocumentationCommand(
  std::ostream& os, const plDocumentationEntry& entry, const char* manName)
{
  std::unique_ptr<plDocumentationSection> section(
    new plDocumentationSection(SingleItemName, manName));
  section->Append(entry);
  // Ownership passes to the registry here and the local pointer is null afterwards; the section
  // must be reached by its name from now on.
  this->SetSection("temp", std::move(section));
  this->ClearSections();
  this->AddSectionToPrint("temp");
  this->Print(os);
  // The print list must not keep the section freed here.
  this->SectionsToPrint.clear();
  // Destroys the section, hence after the print list was emptied. Left registered, "temp" would be
  // picked up by CreateFullDocumentation, which adds any section it has not placed.
  this->SectionsByName.erase("temp");
}

// Searches the sections in the given order and stops at the first hit, so a name present in two
// sections is printed from the earlier one only. The notFound text completes a sentence that
// starts with the quoted argument.
bool plDocumentation::PrintSingleFromSections(
  std::ostream& os, const std::vector<std::string>& sections,
  const char* notFound)
{
  for (std::string const& name : sections) {
    if (this->PrintDocumentationGeneric(os, name.c_str())) {
      return true;
    }
  }
  os << "Argument \"" << this->CurrentArgument << "\" " << notFound << "\n";
  return false;
}

bool plDocumentation::PrintDocumentationSingle(std::ostream& os)
{
  // For an unknown "foo" the message begins: Argument "foo" to --help-command is not a Plimo
  // command.
  return this->PrintSingleFromSections(
    os, { "Commands", "Compatibility Commands" },
    "to --help-command is not a Plimo command.  "
    "Use --help-command-list to see all commands.");
}

bool plDocumentation::PrintDocumentationSingleProperty(std::ostream& os)
{
  return this->PrintSingleFromSections(
    os, this->PropertySections,
    "to --help-property is not a Plimo property.  "
    "Use --help-property-list to see all properties.");
}

bool plDocumentation::PrintDocumentationSingleVariable(std::ostream& os)
{
  return this->PrintSingleFromSections(
    os, this->VariableSections,
    "to --help-variable is not a defined variable.  "
    "Use --help-variable-list to see all defined variables.");
}

bool plDocumentation::PrintDocumentationSinglePolicy(std::ostream& os)
{
  return this->PrintSingleFromSections(
    os, { "Policies" }, "to --help-policy is not a Plimo policy.");
}
