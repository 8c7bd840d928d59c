#ifndef plXMLParser_h
#define plXMLParser_h

typedef struct XML_ParserStruct* XML_Parser;

// Event-driven XML reader over expat.  Readers derive from it, override the
// element and character-data events and use one object per document.
class plXMLParser
{
public:
  plXMLParser();
  // Closes a parser that is still open.
  virtual ~plXMLParser();
  plXMLParser(const plXMLParser&) = delete;
  plXMLParser& operator=(const plXMLParser&) = delete;

  // Initializes, feeds the whole text and cleans up; 1 when all three
  // succeeded, else 0 (a failed feed leaves the parser open).
  virtual int Parse(const char* string);
  // 0 for a null path or a file that cannot be opened (silently); else
  // Parse of its content up to the first zero byte.
  virtual int ParseFile(const char* file);

  // 0, after a message, when a parser is already open.
  virtual int InitializeParser();
  // Feeds one piece of the document; 0 when no parser is open or expat
  // refuses the piece (reported).
  virtual int ParseChunk(const char* inputString, unsigned int length);
  // Ends the document and frees the parser; 1 when the document was
  // well-formed and complete.
  virtual int CleanupParser();

  // Always 0 here.
  virtual int ParsingComplete();

  // The events; the base prints start and end elements on standard output
  // and ignores character data, which may come in several pieces.
  virtual void StartElement(const char* name, const char** atts);
  virtual void EndElement(const char* name);
  virtual void CharacterDataHandler(const char* data, int length);

  // Reports expat's current error through ReportError.
  virtual void ReportXmlParseError();
  // Prints the line and message on standard error; the column is unused.
  virtual void ReportError(int line, int column, const char* msg);

  // Hands the bytes to expat as a non-final piece; 0 after reporting a
  // refusal.
  virtual int ParseBuffer(const char* buffer, unsigned int count);
  int ParseBuffer(const char* buffer);

  // The six white-space characters of the C locale.
  static int IsSpace(char c);
  // The value of the first attribute of that name; null when either
  // argument is null or none matches.
  static const char* FindAttribute(const char** atts, const char* attribute);

protected:
  int ParseError; // 0 after a successful InitializeParser
  XML_Parser Parser; // null when no parser is open
};

#endif
