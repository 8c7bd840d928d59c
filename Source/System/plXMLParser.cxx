/*
 * Turns expat's C callbacks into virtual calls on a reader object. A run goes through
 * InitializeParser, one or more ParseChunk calls and then CleanupParser; Parse does all three for
 * a text in memory, and ParseFile loads a file and hands it to Parse. The open Parser and the
 * ParseError flag carry the state between these steps: a refused chunk sets the flag, and
 * CleanupParser reads it to decide whether the document can still be finished.
 */
#include "System/plXMLParser.h"

#include "ostra/FileStream.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <expat.h>

extern "C" {

static void plXMLParserStartElement(void* parser, const char* name,
                                    const char** atts)
{
  // The pointer is the one given to XML_SetUserData, so the cast gets the reader back and the
  // virtual call reaches its override.
  static_cast<plXMLParser*>(parser)->StartElement(name, atts);
}

static void plXMLParserEndElement(void* parser, const char* name)
{
  static_cast<plXMLParser*>(parser)->EndElement(name);
}

static void plXMLParserCharacterDataHandler(void* parser, const char* data,
                                            int length)
{
  static_cast<plXMLParser*>(parser)->CharacterDataHandler(data, length);
}
}

plXMLParser::plXMLParser()
  : ParseError(0)
  , Parser(nullptr)
{
}

plXMLParser::~plXMLParser()
{
  if (this->Parser) {
    // A virtual call made in a destructor reaches this class's version, not an override in a
    // derived reader.
    this->CleanupParser();
  }
}

int plXMLParser::Parse(const char* string)
{
  // Each step runs only if the one before succeeded, so after a failed feed CleanupParser must be
  // called before this object can parse again.
  return this->InitializeParser() &&
    this->ParseChunk(string, static_cast<unsigned int>(strlen(string))) &&
    this->CleanupParser();
}

int plXMLParser::ParseFile(const char* file)
{
  if (!file) {
    return 0;
  }
  plsys::ifstream ifs(file);
  if (!ifs) {
    return 0;
  }
  std::ostringstream str;
  str << ifs.rdbuf();
  // The temporary string lives until Parse returns. An empty file passes the feed and fails in
  // CleanupParser, since XML needs a root element.
  return this->Parse(str.str().c_str());
}

int plXMLParser::InitializeParser()
{
  if (this->Parser) {
    std::cerr << "Parser already initialized" << std::endl;
    this->ParseError = 1;
    return 0;
  }
  this->Parser = XML_ParserCreate(nullptr);
  XML_SetElementHandler(this->Parser, &plXMLParserStartElement,
                        &plXMLParserEndElement);
  XML_SetCharacterDataHandler(this->Parser,
                              &plXMLParserCharacterDataHandler);
  XML_SetUserData(this->Parser, this);
  this->ParseError = 0;
  return 1;
}

int plXMLParser::ParseChunk(const char* inputString, unsigned int length)
{
  if (!this->Parser) {
    std::cerr << "Parser not initialized" << std::endl;
    this->ParseError = 1;
    return 0;
  }
  int res = this->ParseBuffer(inputString, length);
  if (res == 0) {
    this->ParseError = 1;
  }
  return res;
}

int plXMLParser::CleanupParser()
{
  if (!this->Parser) {
    std::cerr << "Parser not initialized" << std::endl;
    this->ParseError = 1;
    return 0;
  }
  int result = !this->ParseError;
  if (result) {
    // The empty final piece tells expat that the input is over, which is when an unclosed element
    // shows: "<a>" passes ParseChunk but gives 0 here.
    if (!XML_Parse(this->Parser, nullptr, 0, 1)) {
      this->ReportXmlParseError();
      result = 0;
    }
  }
  XML_ParserFree(this->Parser);
  this->Parser = nullptr;
  return result;
}

int plXMLParser::ParseBuffer(const char* buffer, unsigned int count)
{
  if (!XML_Parse(this->Parser, buffer, static_cast<int>(count), 0)) {
    this->ReportXmlParseError();
    return 0;
  }
  return 1;
}

int plXMLParser::ParseBuffer(const char* buffer)
{
  return this->ParseBuffer(buffer, static_cast<unsigned int>(strlen(buffer)));
}

int plXMLParser::ParsingComplete()
{
  return 0;
}

void plXMLParser::StartElement(const char* name, const char** /*atts*/)
{
  std::cout << "Start element: " << name << std::endl;
}

void plXMLParser::EndElement(const char* name)
{
  std::cout << "End element: " << name << std::endl;
}

void plXMLParser::CharacterDataHandler(const char* /*data*/, int /*length*/)
{
}

int plXMLParser::IsSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
    c == '\r';
}

const char* plXMLParser::FindAttribute(const char** atts,
                                       const char* attribute)
{
  if (!atts || !attribute) {
    return nullptr;
  }
  // Names and values alternate up to a null: with {"id", "7", null}, asking for "id" returns "7".
  for (const char** a = atts; a[0] && a[1]; a += 2) {
    if (strcmp(a[0], attribute) == 0) {
      return a[1];
    }
  }
  return nullptr;
}

void plXMLParser::ReportXmlParseError()
{
  XML_Parser parser = this->Parser;
  this->ReportError(static_cast<int>(XML_GetCurrentLineNumber(parser)),
                    static_cast<int>(XML_GetCurrentColumnNumber(parser)),
                    XML_ErrorString(XML_GetErrorCode(parser)));
}

void plXMLParser::ReportError(int line, int /*column*/, const char* msg)
{
  std::cerr << "Error parsing XML in stream at line " << line << ": " << msg
            << std::endl;
}
