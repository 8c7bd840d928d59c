#ifndef plDocumentationFormatter_h
#define plDocumentationFormatter_h

#include <iosfwd>
#include <string>
#include <vector>

class plDocumentationSection;

// The help types a help request asks for and the forms help is printed in.
class plDocumentationEnums
{
public:
  // The numbering is fixed; Policies and SinglePolicy follow Version.
  enum Type
  {
    None,
    Usage,
    SingleCommand,
    SingleModule,
    SingleProperty,
    SingleVariable,
    CommandList,
    ModuleList,
    PropertyList,
    VariableList,
    Full,
    Properties,
    Variables,
    Modules,
    CustomModules,
    Commands,
    CompatCommands,
    Copyright,
    Version,
    Policies,
    SinglePolicy
  };

  // One formatter per form.
  enum Form
  {
    TextForm,
    HTMLForm,
    ManForm,
    UsageForm,
    DocbookForm
  };
};

// Prints documentation in one output form.
class plDocumentationFormatter
{
public:
  virtual ~plDocumentationFormatter();

  virtual plDocumentationEnums::Form GetForm() const = 0;
  // Header, footer and index print nothing unless a form needs them.
  virtual void PrintHeader(const char* docname, const char* appname,
                           std::ostream& os);
  virtual void PrintFooter(std::ostream& os);
  // A null name prints the entries without a heading.
  virtual void PrintSection(std::ostream& os,
                            const plDocumentationSection& section,
                            const char* name) = 0;
  virtual void PrintPreformatted(std::ostream& os, const char* text) = 0;
  virtual void PrintParagraph(std::ostream& os, const char* text) = 0;
  virtual void PrintIndex(
    std::ostream& os, const std::vector<const plDocumentationSection*>& sections);

  // Hands each run of lines beginning with a blank to PrintPreformatted and
  // every other line to PrintParagraph; a null text prints nothing.
  void PrintFormatted(std::ostream& os, const char* text);

  // Prefix of the link anchors of a section's entries; "other", with a
  // warning on the standard error stream, for an unknown section name.
  std::string ComputeSectionLinkPrefix(std::string const& name);

protected:
  // When text starts with "http://", "ftp://" or "mailto:", the end of the
  // link there: the longest run of link characters.  Null otherwise.
  static const char* FindLinkEnd(const char* text);
};

#endif
