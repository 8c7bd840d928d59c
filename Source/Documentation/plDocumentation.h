#ifndef plDocumentation_h
#define plDocumentation_h

#include "Documentation/plDocumentationEntry.h"
#include "Documentation/plDocumentationFormatter.h"
#include "Documentation/plDocumentationSection.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plDocumentationFormatterDocbook;
class plDocumentationFormatterHTML;
class plDocumentationFormatterMan;
class plDocumentationFormatterText;
class plDocumentationFormatterUsage;
namespace plsys {
class Directory;
}

// The help system of a program: parses the help options, keeps the named
// sections and prints the requested help through one formatter per form.
class plDocumentation : public plDocumentationEnums
{
public:
  // Sections by name; whoever holds the map owns the sections.
  typedef std::map<std::string, std::unique_ptr<plDocumentationSection>>
    SectionMap;
  // A document name and its introduction line.
  typedef const char* const IntroPair[2];

  // One help option of a command line.
  struct RequestedHelpItem
  {
    Form HelpForm = TextForm;
    Type HelpType = None;
    std::string Filename; // empty for the caller's stream
    std::string Argument; // the item asked about; empty when not given
  };

  // Registers the standard sections; the text form is current.
  plDocumentation();
  ~plDocumentation();
  plDocumentation(const plDocumentation&) = delete;
  plDocumentation& operator=(const plDocumentation&) = delete;

  // Help options (plDocumentationOptions.cxx) -------------------------------

  // Records one item per help option before the exit option (null for
  // none); true when something was recorded.  A command line with no
  // arguments asks for the usage.  Unknown words are ignored silently.
  bool CheckOptions(int argc, const char* const* argv,
                    const char* exitOption = nullptr);
  // True for a word beginning with "-", and for "/V" and "/?".
  static bool IsOption(const char* word);
  // The form the last extension of a file name selects; TextForm when
  // none does.
  static Form GetFormFromFilename(const std::string& filename);
  // Prints every recorded item, each to its file or to os; false when any
  // printer failed or any output could not be written.
  bool PrintRequestedDocumentation(std::ostream& os);
  // Prints one help type with the current formatter; false for None and
  // for an item that is not documented.
  bool PrintDocumentation(Type ht, std::ostream& os,
                          const char* docname = nullptr);
  // The default document name of a reference type; null for the others.
  static const char* GetDefaultDocName(Type ht);
  const std::vector<RequestedHelpItem>& GetRequestedHelpItems() const
  {
    return this->RequestedHelpItems;
  }

  // Names (plDocumentation.cxx) ---------------------------------------------

  // A null text gives an empty name.
  void SetName(const char* name);
  void SetDocName(const char* docname);
  // "Plimo" until a name is set.
  const char* GetNameString() const;
  // The document name; when it is empty, the program name with fallback,
  // else null.
  const char* GetDocName(bool fallbackToNameString = true) const;
  void SetShowGenerators(bool show) { this->ShowGenerators = show; }
  void SetPlimoRoot(const char* root) { this->PlimoRoot = root ? root : ""; }
  // A ";"-list of further module directories.
  void SetPlimoModulePath(const char* path)
  {
    this->PlimoModulePath = path ? path : "";
  }

  // Registry ----------------------------------------------------------------

  // Each stores under the name, freeing a section registered there before;
  // the object owns what it is given.
  void SetSection(const char* name,
                  std::unique_ptr<plDocumentationSection> section);
  void SetSection(const char* name,
                  const std::vector<plDocumentationEntry>& entries);
  void SetSection(const char* name, plDocumentationSection::Table table);
  // Takes every section of the map, which is left holding nulls.
  void SetSections(SectionMap& sections);
  // Create the section when the name is not registered, then add.
  void AppendSection(const char* name, plDocumentationSection::Table table);
  void AppendSection(const char* name,
                     const std::vector<plDocumentationEntry>& entries);
  void AppendSection(const char* name, const plDocumentationEntry& entry);
  void PrependSection(const char* name, plDocumentationSection::Table table);
  void PrependSection(const char* name,
                      const std::vector<plDocumentationEntry>& entries);
  void PrependSection(const char* name, const plDocumentationEntry& entry);
  // Registers "See Also": the brief texts of the table as ".B name(1), ..."
  // and then the standard rows.
  void SetSeeAlsoList(plDocumentationSection::Table table);
  // Null when nothing is registered under the name.
  const plDocumentationSection* GetSection(const std::string& name) const;

  // Print list and printing -------------------------------------------------

  // Empties the print list and the documented modules; the registry stays.
  void ClearSections();
  // Nothing when no section is registered under the name.
  void AddSectionToPrint(const char* name);
  // Nothing without a document name.
  void AddDocumentIntroToPrint(IntroPair intro);
  // Other values leave the current formatter.
  void SetForm(Form f);
  Form GetForm() const;
  // The print list with the current formatter: its index, then each
  // section under its name for the form.
  void Print(std::ostream& os);
  void Print(Form f, std::ostream& os);
  // "<name> version <version>"; always true.
  bool PrintVersion(std::ostream& os);
  // The "Copyright" rows as wrapped plain text; always true.
  bool PrintCopyright(std::ostream& os);

  // Printers by help type (plDocumentationPrinters.cxx) ---------------------

  bool PrintDocumentationUsage(std::ostream& os);
  bool PrintDocumentationFull(std::ostream& os);
  bool PrintDocumentationModules(std::ostream& os);
  bool PrintDocumentationCustomModules(std::ostream& os);
  bool PrintDocumentationPolicies(std::ostream& os);
  bool PrintDocumentationProperties(std::ostream& os);
  bool PrintDocumentationVariables(std::ostream& os);
  bool PrintDocumentationCurrentCommands(std::ostream& os);
  bool PrintDocumentationCompatCommands(std::ostream& os);
  // The single items: false, after a message on os, when the argument is
  // missing or names nothing documented.
  bool PrintDocumentationSingle(std::ostream& os);
  bool PrintDocumentationSingleProperty(std::ostream& os);
  bool PrintDocumentationSingleVariable(std::ostream& os);
  bool PrintDocumentationSinglePolicy(std::ostream& os);
  // The names of a section's named entries, one a line; false, after an
  // internal-error line, when the section is not registered.
  bool PrintDocumentationList(std::ostream& os, const char* section);
  // The lists of the sections: in the text forms as PrintDocumentationList
  // prints them, in the others as a document with a block of names under
  // each section's title (sections without names left out); always true.
  bool PrintNameLists(std::ostream& os,
                      const std::vector<std::string>& sections);
  // Prints the entry of the section named like the current argument;
  // false when there is none (silently) or the section or argument is
  // missing (with a message).
  bool PrintDocumentationGeneric(std::ostream& os, const char* section);
  // One entry alone, without header or footer; the manual-page form
  // shows it under manName.
  void PrintDocumentationCommand(std::ostream& os,
                                 const plDocumentationEntry& entry,
                                 const char* manName = "");
  // One entry as a document of its own: header, entry, footer.
  void PrintSingleItem(std::ostream& os, const plDocumentationEntry& entry,
                       const char* manName);
  // Fills the print list of the full documentation.
  void CreateFullDocumentation();

  // Modules (plDocumentationModules.cxx) ------------------------------------

  // Registers "Modules" from the root's Modules directory; always true.
  bool CreateModulesSection();
  // Registers "Custom Plimo Modules" when a module path entry can be
  // listed; always true.
  bool CreateCustomModulesSection();
  // Documents the modules of dir not documented yet into section.
  void CreateModuleDocsForDir(plsys::Directory& dir,
                              plDocumentationSection& section);
  // Reads the leading comment block of one module; false, with an internal
  // error line for an unreadable file, when no entry was added.
  bool CreateSingleModule(const char* fname, const char* moduleName,
                          plDocumentationSection& section);
  bool PrintDocumentationSingleModule(std::ostream& os);
  // The names of the custom, then the standard modules; always true.
  bool PrintModuleList(std::ostream& os);

private:
  // The section under the name, created when missing.
  plDocumentationSection& GetOrCreateSection(const char* name);
  // The module's entry of the section and the file it is defined in.
  void PrintModule(std::ostream& os, const plDocumentationSection& section,
                   const std::string& path);
  // The print list between the formatter's header and footer.
  void PrintDocument(std::ostream& os);
  // Prints a reference document: header, introduction, sections, footer.
  bool PrintReference(std::ostream& os, IntroPair intro,
                      const std::vector<std::string>& sections);
  // Tries each section in turn; false after the message when none has it.
  bool PrintSingleFromSections(std::ostream& os,
                               const std::vector<std::string>& sections,
                               const char* notFound);
  plDocumentationFormatter& FormatterFor(Form f);

  bool ShowGenerators;
  std::string NameString;
  std::string DocName;
  // Never holds a null section.
  SectionMap SectionsByName;
  std::string SeeAlsoText;
  std::string PlimoRoot;
  std::string PlimoModulePath;
  // Module names documented since the print list was last cleared.
  std::set<std::string> DocumentedModules;
  // Sections of the registry and introductions, in print order.
  std::vector<const plDocumentationSection*> SectionsToPrint;
  // Introduction sections made for printing; kept until destruction.
  std::vector<std::unique_ptr<plDocumentationSection>> IntroSections;
  std::string CurrentArgument;
  std::vector<RequestedHelpItem> RequestedHelpItems;

  std::unique_ptr<plDocumentationFormatterHTML> HTMLFormatter;
  std::unique_ptr<plDocumentationFormatterDocbook> DocbookFormatter;
  std::unique_ptr<plDocumentationFormatterMan> ManFormatter;
  std::unique_ptr<plDocumentationFormatterText> TextFormatter;
  std::unique_ptr<plDocumentationFormatterUsage> UsageFormatter;
  plDocumentationFormatter* CurrentFormatter; // one of the five above

  std::vector<std::string> PropertySections;
  std::vector<std::string> VariableSections;
};

#endif
