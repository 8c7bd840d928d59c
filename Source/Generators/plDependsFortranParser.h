#ifndef plDependsFortranParser_h
#define plDependsFortranParser_h

#include "ostra/FileStream.h"

#include <cstddef>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

class plDependsFortran;
struct plDependsFortranSourceInfo;

// The token scanner of Fortran sources and its input buffers
// (plDependsFortranLexer.cxx); the statement parser
// (plDependsFortranParserGrammar.cxx) drives it through the entry points
// below.
struct plDependsFortranLexer;
struct plDependsFortranBuffer;
typedef plDependsFortranLexer* plDependsFortran_yyscan_t;
typedef plDependsFortranBuffer* plDependsFortran_YY_BUFFER_STATE;

// The value of a WORD or STRING token: a new[] copy that the receiver
// deletes.
union plDependsFortran_yystype_u
{
  char* string;
};

// ORDER TOKENS: the kinds the scanner delivers; 0 ends the input and a
// single character is delivered as its own code.
enum plDependsFortranTokenKind
{
  EOSTMT = 258,
  ASSIGNMENT_OP,
  GARBAGE,
  CPP_INCLUDE,
  F90PPR_INCLUDE,
  COCO_INCLUDE,
  F90PPR_DEFINE,
  CPP_DEFINE,
  F90PPR_UNDEF,
  CPP_UNDEF,
  CPP_IFDEF,
  CPP_IFNDEF,
  CPP_IF,
  CPP_ELSE,
  CPP_ELIF,
  CPP_ENDIF,
  F90PPR_IFDEF,
  F90PPR_IFNDEF,
  F90PPR_IF,
  F90PPR_ELSE,
  F90PPR_ELIF,
  F90PPR_ENDIF,
  COMMA,
  DCOLON,
  UNTERMINATED_STRING,
  STRING,
  WORD,
  // The name of "#include <name>", between its brackets.
  ANGLE_NAME
};

// One open file of a scan.
struct plDependsFortranFile
{
  std::unique_ptr<plsys::ifstream> OpenFile;
  // The buffer that was current before this file, restored at its end.
  plDependsFortran_YY_BUFFER_STATE SavedBuffer;
  std::string FileDirectory;
  // The collapsed full path, to refuse an include of a file being read.
  std::string FullPath;
};

// The state of the scan of one source and the files it includes.
struct plDependsFortranParser_s
{
  // Makes an empty buffer current, so nothing is read before a push.
  plDependsFortranParser_s(plDependsFortran* owner,
                           std::set<std::string> const& defines,
                           plDependsFortranSourceInfo& info);
  // Closes what is still open.
  ~plDependsFortranParser_s();
  plDependsFortranParser_s(const plDependsFortranParser_s&) = delete;
  plDependsFortranParser_s& operator=(const plDependsFortranParser_s&) =
    delete;

  plDependsFortran* Owner;
  plDependsFortran_yyscan_t Lexer;
  // The innermost include on top.
  std::vector<plDependsFortranFile> FileStack;
  std::string StringBuffer;
  bool InInterface;
  int OldStartcond;
  // The parser's own copy: a #define reaches only this source.
  std::set<std::string> Definitions;
  // 0 while the text is active; else the open conditionals counted from
  // the one whose branch is skipped.
  unsigned long FalseBranchDepth;
  // One per open conditional: whether one of its branches was taken.
  std::vector<bool> BranchTaken;
  plDependsFortranSourceInfo& Result;
};

// False, changing nothing, when the file does not open.
bool plDependsFortranParser_FilePush(plDependsFortranParser_s* parser,
                                     const char* fname);
// False when no file is open.
bool plDependsFortranParser_FilePop(plDependsFortranParser_s* parser);
// Bytes read from the innermost file; 0 at its end or with none open.
std::size_t plDependsFortranParser_Input(plDependsFortranParser_s* parser,
                                         char* buffer, std::size_t maxSize);

void plDependsFortranParser_StringStart(plDependsFortranParser_s* parser);
void plDependsFortranParser_StringAppend(plDependsFortranParser_s* parser,
                                         char c);
const char* plDependsFortranParser_StringEnd(plDependsFortranParser_s* parser);
void plDependsFortranParser_SetInInterface(plDependsFortranParser_s* parser,
                                           bool is_in);
bool plDependsFortranParser_GetInInterface(plDependsFortranParser_s* parser);
void plDependsFortranParser_SetOldStartcond(plDependsFortranParser_s* parser,
                                            int arg);
int plDependsFortranParser_GetOldStartcond(plDependsFortranParser_s* parser);
// Syntax errors are never shown.
void plDependsFortranParser_Error(plDependsFortranParser_s* parser,
                                  const char* message);

void plDependsFortranParser_RuleUse(plDependsFortranParser_s* parser,
                                    const char* name);
// A name in angle brackets is looked for along the include path alone.
void plDependsFortranParser_RuleIncludeAngle(plDependsFortranParser_s* parser,
                                             const char* name);
void plDependsFortranParser_RuleInclude(plDependsFortranParser_s* parser,
                                        const char* name);
void plDependsFortranParser_RuleModule(plDependsFortranParser_s* parser,
                                       const char* name);
void plDependsFortranParser_RuleDefine(plDependsFortranParser_s* parser,
                                       const char* name);
void plDependsFortranParser_RuleUndef(plDependsFortranParser_s* parser,
                                      const char* name);
void plDependsFortranParser_RuleIfdef(plDependsFortranParser_s* parser,
                                      const char* name);
void plDependsFortranParser_RuleIfndef(plDependsFortranParser_s* parser,
                                       const char* name);
void plDependsFortranParser_RuleIf(plDependsFortranParser_s* parser);
void plDependsFortranParser_RuleElif(plDependsFortranParser_s* parser);
void plDependsFortranParser_RuleElse(plDependsFortranParser_s* parser);
void plDependsFortranParser_RuleEndif(plDependsFortranParser_s* parser);

// The scanner.  Every file is read whole into its buffer and scanned as if
// it ended with a newline.
int plDependsFortran_yylex_init(plDependsFortran_yyscan_t* scanner);
int plDependsFortran_yylex_destroy(plDependsFortran_yyscan_t scanner);
void plDependsFortran_yyset_extra(plDependsFortranParser_s* extra,
                                  plDependsFortran_yyscan_t scanner);
plDependsFortranParser_s* plDependsFortran_yyget_extra(
  plDependsFortran_yyscan_t scanner);
// A buffer filled from plDependsFortranParser_Input in chunks of size.
plDependsFortran_YY_BUFFER_STATE plDependsFortran_yy_create_buffer(
  std::size_t size, plDependsFortran_yyscan_t scanner);
void plDependsFortran_yy_switch_to_buffer(
  plDependsFortran_YY_BUFFER_STATE buffer, plDependsFortran_yyscan_t scanner);
void plDependsFortran_yy_delete_buffer(plDependsFortran_YY_BUFFER_STATE buffer,
                                       plDependsFortran_yyscan_t scanner);
plDependsFortran_YY_BUFFER_STATE plDependsFortranLexer_GetCurrentBuffer(
  plDependsFortran_yyscan_t scanner);
// The next token kind; the value of a WORD or STRING goes to value.
int plDependsFortran_yylex(plDependsFortran_yystype_u* value,
                           plDependsFortran_yyscan_t scanner);

// The statement parser: 0 when the input was accepted, which every input
// is.
int plDependsFortran_yyparse(plDependsFortran_yyscan_t scanner);
void plDependsFortranError(plDependsFortran_yyscan_t scanner,
                           const char* message);
// Equal ignoring the case of A to Z.
bool plDependsFortranParserIsKeyword(const char* word, const char* keyword);

#endif
