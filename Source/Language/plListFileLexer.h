#ifndef plListFileLexer_h
#define plListFileLexer_h

// Tokenizer of list files and scripts, behind an opaque handle.  It gives no
// meaning to backslashes, variable references or semicolons: token texts are
// handed on exactly as written.

// ORDER TOKENS: keep this enum and the names in
// plListFileLexer_GetTypeAsString in step.
typedef enum plListFileTokenKind_e
{
  plListFileLexer_Token_Nothing,
  plListFileLexer_Token_Newline,
  plListFileLexer_Token_Identifier,
  plListFileLexer_Token_LeftParen,
  plListFileLexer_Token_RightParen,
  plListFileLexer_Token_UnquotedArgument,
  plListFileLexer_Token_QuotedArgument,
  plListFileLexer_Token_BadCharacter,
  plListFileLexer_Token_UnterminatedString
} plListFileTokenKind;

struct plListFileToken
{
  plListFileTokenKind kind;
  // Owned by the lexer; valid until the next Scan, SetFileName, SetString or
  // Delete.  NUL-terminated; null after the end of input.
  char* text;
  int length;
  int line;
  int column;
};

typedef struct plListFileLexer_s plListFileLexer;

// Returns a lexer without input at line 1, column 1; null when out of memory.
plListFileLexer* plListFileLexer_New();

// Closes any input and frees the lexer; a null lexer is ignored.
void plListFileLexer_Delete(plListFileLexer* lexer);

// Closes the current input, then opens the named file (null: only close).
// Returns 0 when the file cannot be opened, leaving the lexer without input.
int plListFileLexer_SetFileName(plListFileLexer* lexer, const char* name);

// Closes the current input, then scans a private copy of text (null: only
// close).  Returns 0, with no input set, when the copy cannot be made.
int plListFileLexer_SetString(plListFileLexer* lexer, const char* text);

// Returns the next token, or null at the end of input (which closes the
// input) or when no input is set.
plListFileToken* plListFileLexer_Scan(plListFileLexer* lexer);

// Position just after the last scanned text; 0 when no input is set.
int plListFileLexer_GetCurrentLine(plListFileLexer* lexer);
int plListFileLexer_GetCurrentColumn(plListFileLexer* lexer);

// Returns a constant name of the kind; "unknown token" for other values.
const char* plListFileLexer_GetTypeAsString(plListFileLexer* lexer,
                                            plListFileTokenKind kind);

#endif
