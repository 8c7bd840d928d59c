#ifndef plBoundsCheckerParser_h
#define plBoundsCheckerParser_h

#include "System/plXMLParser.h"

#include <string>
#include <vector>

class plVardo;

// Reads the XML report of the bounds checker: one defect type per leak or
// error element, and a readable account of every element.
class plBoundsCheckerParser : public plXMLParser
{
public:
  explicit plBoundsCheckerParser(plVardo* driver);
  ~plBoundsCheckerParser() override;

  void StartElement(const char* name, const char** atts) override;
  void EndElement(const char*) override {}
  // Turns an error element into one defect; unknown categories count as
  // ABW after a message.
  void ParseError(const char** atts);
  // Null when the element has no such attribute.
  const char* GetAttribute(const char* name, const char** atts);

  plVardo* Driver; // not owned
  std::vector<int> Defects;
  std::string Report;
};

#endif
