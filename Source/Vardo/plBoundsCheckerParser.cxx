/*
 * Collects defects and a readable report while the base class drives the parse. Each start tag
 * reaches StartElement, which sorts it by name, passes error elements to ParseError for a category
 * lookup, and appends its attributes to Report. Both results grow over the whole document and are
 * read from the public members afterwards.
 */
#include "Vardo/plBoundsCheckerParser.h"

#include "System/plXMLSafe.h"
#include "Vardo/plVardo.h"
#include "Vardo/plVardoMemCheckHandler.h"

#include <cstring>

plBoundsCheckerParser::plBoundsCheckerParser(plVardo* driver)
  : Driver(driver)
{
}

plBoundsCheckerParser::~plBoundsCheckerParser() = default;

void plBoundsCheckerParser::StartElement(const char* name, const char** atts)
{
  if (strcmp(name, "MemoryLeak") == 0 || strcmp(name, "ResourceLeak") == 0) {
    this->Defects.push_back(plVardoMemCheckHandler::MLK);
  }
  if (strcmp(name, "Error") == 0 || strcmp(name, "Dangling Pointer") == 0) {
    this->ParseError(atts);
  }
  std::string report = std::string(name) + ":\n";
  for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
    // Names and values are escaped, so an attribute value of a<b appears in the report as a&lt;b.
    report += "   " + plXMLSafe(atts[i]).str() + " - " +
      plXMLSafe(atts[i + 1]).str() + "\n";
  }
  this->Report += report + "\n";
}

// This method hides the base class's ParseError flag by name; the base methods still use the flag.
void plBoundsCheckerParser::ParseError(const char** atts)
{
  const char* cat = this->GetAttribute("ErrorCategory", atts);
  if (!cat) {
    // A defect is recorded even without a category, so the error still counts.
    this->Defects.push_back(plVardoMemCheckHandler::ABW);
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "No Category found in Bounds checker XML\n");
    return;
  }
  // The table ends at a row whose Text is null, and the first exact match decides the defect.
  for (const auto* row = plVardoMemCheckHandler::BoundsCheckerCategories();
       row->Text; ++row) {
    if (strcmp(row->Text, cat) == 0) {
      this->Defects.push_back(row->Defect);
      return;
    }
  }
  this->Defects.push_back(plVardoMemCheckHandler::ABW);
  plVardoLog(this->Driver, ERROR_MESSAGE,
             "Found unknown Bounds Checker error " << cat << std::endl);
}

const char* plBoundsCheckerParser::GetAttribute(const char* name,
                                                const char** atts)
{
  for (int i = 0; atts[i]; i += 2) {
    if (strcmp(atts[i], name) == 0) {
      return atts[i + 1];
    }
  }
  return nullptr;
}
