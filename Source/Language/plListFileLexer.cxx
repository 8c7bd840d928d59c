#include "Language/plListFileLexer.h"

#include "ostra/SystemTools.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Longest-match scanner over a growable buffer.  Rules, in priority order
// (normal mode):
//   \n                      Newline
//   #[^\n]*                 comment, skipped
//   ( )                     LeftParen, RightParen
//   [A-Za-z_][A-Za-z0-9_]*  Identifier
//   unquoted argument       UnquotedArgument (plListFileLexerUnquotedLength)
//   "                       opens a quoted argument (string mode)
//   [ \t\r]                 skipped
//   any other byte          BadCharacter
// The language is deterministic enough that extending an element at a time
// and falling back to the last complete element gives the longest match.

namespace {

const size_t kReadBlock = 8192;

struct plListFileScanner
{
  char* Buffer = nullptr;
  size_t Capacity = 0;
  // Bytes not yet consumed lie in [Start, End).
  size_t Start = 0;
  size_t End = 0;
  bool InputDone = false;
};

} // namespace

struct plListFileLexer_s
{
  plListFileToken token;
  int line;
  int column;
  int size; // capacity of token.text, the NUL included; 0 when none
  FILE* file;
  char* string_buffer;
  char* string_position;
  int string_left;
  plListFileScanner* scanner;
};

namespace {

[[noreturn]] void plListFileLexerOutOfMemory()
{
  fputs("plListFileLexer: out of dynamic memory\n", stderr);
  exit(2);
}

void* plListFileLexerAlloc(size_t n)
{
  void* p = malloc(n);
  if (!p) {
    plListFileLexerOutOfMemory();
  }
  return p;
}

void plListFileLexerSetToken(plListFileLexer* lexer, const char* text,
                             int length)
{
  plListFileToken& tok = lexer->token;
  tok.line = lexer->line;
  tok.column = lexer->column;
  if (!text) {
    free(tok.text);
    tok.text = nullptr;
    tok.length = 0;
    lexer->size = 0;
    return;
  }
  if (length >= lexer->size) {
    free(tok.text);
    tok.text = static_cast<char*>(plListFileLexerAlloc(size_t(length) + 1));
    lexer->size = length + 1;
  }
  memcpy(tok.text, text, size_t(length));
  tok.text[length] = 0;
  tok.length = length;
}

void plListFileLexerAppend(plListFileLexer* lexer, const char* text,
                           int length)
{
  plListFileToken& tok = lexer->token;
  int newSize = tok.length + length + 1;
  if (!tok.text || newSize > lexer->size) {
    char* p = static_cast<char*>(plListFileLexerAlloc(size_t(newSize)));
    if (tok.text) {
      memcpy(p, tok.text, size_t(tok.length));
      free(tok.text);
    }
    tok.text = p;
    lexer->size = newSize;
  }
  memcpy(tok.text + tok.length, text, size_t(length));
  tok.length += length;
  tok.text[tok.length] = 0;
}

size_t plListFileLexerInput(plListFileLexer* lexer, char* buffer, size_t size)
{
  if (lexer->file) {
    return fread(buffer, 1, size, lexer->file);
  }
  if (lexer->string_left > 0) {
    size_t n = size < size_t(lexer->string_left) ? size
                                                 : size_t(lexer->string_left);
    memcpy(buffer, lexer->string_position, n);
    lexer->string_position += n;
    lexer->string_left -= int(n);
    return n;
  }
  return 0;
}

void plListFileLexerInit(plListFileLexer* lexer)
{
  if (lexer->file || lexer->string_buffer) {
    lexer->scanner = new plListFileScanner;
  }
}

void plListFileLexerDestroy(plListFileLexer* lexer)
{
  if (lexer->scanner) {
    free(lexer->scanner->Buffer);
    delete lexer->scanner;
    lexer->scanner = nullptr;
  }
  if (lexer->file) {
    fclose(lexer->file);
    lexer->file = nullptr;
  }
  if (lexer->string_buffer) {
    free(lexer->string_buffer);
    lexer->string_buffer = nullptr;
    lexer->string_position = nullptr;
    lexer->string_left = 0;
  }
}

// Makes room for one more read block after the unconsumed bytes.
void plListFileLexerReserve(plListFileScanner* s)
{
  if (s->Capacity - s->End >= kReadBlock) {
    return;
  }
  if (s->Start > 0) {
    memmove(s->Buffer, s->Buffer + s->Start, s->End - s->Start);
    s->End -= s->Start;
    s->Start = 0;
  }
  if (s->Capacity - s->End < kReadBlock) {
    // Token lengths are ints; a longer buffer could not be handed on.
    if (s->End > size_t(0x7fffffff) - 2 * kReadBlock) {
      plListFileLexerOutOfMemory();
    }
    size_t cap = s->Capacity * 2 < s->End + kReadBlock ? s->End + kReadBlock
                                                       : s->Capacity * 2;
    char* p = static_cast<char*>(realloc(s->Buffer, cap));
    if (!p) {
      plListFileLexerOutOfMemory();
    }
    s->Buffer = p;
    s->Capacity = cap;
  }
}

// Returns the byte i places after the scan position, or -1 past the end.
int plListFileLexerPeek(plListFileLexer* lexer, size_t i)
{
  plListFileScanner* s = lexer->scanner;
  while (s->End - s->Start <= i) {
    if (s->InputDone) {
      return -1;
    }
    plListFileLexerReserve(s);
    size_t n = plListFileLexerInput(lexer, s->Buffer + s->End, kReadBlock);
    if (n == 0) {
      s->InputDone = true;
    }
    s->End += n;
  }
  return static_cast<unsigned char>(s->Buffer[s->Start + i]);
}

const char* plListFileLexerText(plListFileLexer* lexer)
{
  return lexer->scanner->Buffer + lexer->scanner->Start;
}

void plListFileLexerConsume(plListFileLexer* lexer, size_t n)
{
  lexer->scanner->Start += n;
}

bool plListFileLexerIsWordByte(int c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
    (c >= '0' && c <= '9') || c == '_';
}

// Any byte but blanks, line ends, parentheses, '#', '"' and '\'; a NUL
// byte is plain too.
bool plListFileLexerIsPlainByte(int c)
{
  switch (c) {
    case -1:
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '(':
    case ')':
    case '#':
    case '"':
    case '\\':
      return false;
    default:
      return true;
  }
}

// Bytes that end an embedded quoted section unclosed.
bool plListFileLexerBreaksSection(int c)
{
  return c < 0 || c == '\n' || c == '\r' || c == '#' || c == '(' ||
    c == ')';
}

// Length of an identifier at the scan position; 0 when there is none.
size_t plListFileLexerIdentifierLength(plListFileLexer* lexer)
{
  int c = plListFileLexerPeek(lexer, 0);
  if (!plListFileLexerIsWordByte(c) || (c >= '0' && c <= '9')) {
    return 0;
  }
  size_t n = 1;
  while (plListFileLexerIsWordByte(plListFileLexerPeek(lexer, n))) {
    ++n;
  }
  return n;
}

// ref -> '$(' [A-Za-z0-9_]* ')'; returns its length at i, or 0.
size_t plListFileLexerReferenceLength(plListFileLexer* lexer, size_t i)
{
  if (plListFileLexerPeek(lexer, i) != '$' ||
      plListFileLexerPeek(lexer, i + 1) != '(') {
    return 0;
  }
  size_t k = i + 2;
  while (plListFileLexerIsWordByte(plListFileLexerPeek(lexer, k))) {
    ++k;
  }
  return plListFileLexerPeek(lexer, k) == ')' ? k + 1 - i : 0;
}

// escape -> '\' [^\n]; returns 2 when one starts at i, else 0.
size_t plListFileLexerEscapeLength(plListFileLexer* lexer, size_t i)
{
  if (plListFileLexerPeek(lexer, i) != '\\') {
    return 0;
  }
  int d = plListFileLexerPeek(lexer, i + 1);
  return d >= 0 && d != '\n' ? 2 : 0;
}

// section -> '"' ([^\n\r#()"\\] | escape | ref)* '"'; length at i, or 0.
size_t plListFileLexerSectionLength(plListFileLexer* lexer, size_t i)
{
  size_t k = i + 1;
  for (;;) {
    int c = plListFileLexerPeek(lexer, k);
    if (c == '"') {
      return k + 1 - i;
    }
    if (plListFileLexerBreaksSection(c)) {
      return 0;
    }
    size_t n = c == '\\' ? plListFileLexerEscapeLength(lexer, k)
                         : plListFileLexerReferenceLength(lexer, k);
    if (c == '\\' && n == 0) {
      return 0;
    }
    k += n ? n : 1;
  }
}

// unquoted -> (plain | escape | ref) (plain | escape | ref | section)*
size_t plListFileLexerUnquotedLength(plListFileLexer* lexer)
{
  size_t pos = 0;
  for (;;) {
    int c = plListFileLexerPeek(lexer, pos);
    size_t n = plListFileLexerReferenceLength(lexer, pos);
    if (n == 0 && c == '\\') {
      n = plListFileLexerEscapeLength(lexer, pos);
    } else if (n == 0 && c == '"' && pos > 0) {
      n = plListFileLexerSectionLength(lexer, pos);
    } else if (n == 0 && plListFileLexerIsPlainByte(c)) {
      n = 1;
    }
    if (n == 0) {
      return pos;
    }
    pos += n;
  }
}

// Sets the token to the identifier, unquoted argument or bad character at
// the scan position, whichever is longest, identifiers winning ties.
void plListFileLexerMatchWord(plListFileLexer* lexer)
{
  size_t ident = plListFileLexerIdentifierLength(lexer);
  size_t unquoted = plListFileLexerUnquotedLength(lexer);
  plListFileTokenKind kind = plListFileLexer_Token_UnquotedArgument;
  size_t n = unquoted;
  if (ident > 0 && ident >= unquoted) {
    kind = plListFileLexer_Token_Identifier;
  } else if (unquoted == 0) {
    kind = plListFileLexer_Token_BadCharacter;
    n = 1;
  }
  plListFileLexerSetToken(lexer, plListFileLexerText(lexer), int(n));
  lexer->token.kind = kind;
  lexer->column += int(n);
  plListFileLexerConsume(lexer, n);
}

// Length of a string-mode run: ([^\n"\\] | '\' any)+ at the scan position.
size_t plListFileLexerStringRunLength(plListFileLexer* lexer)
{
  size_t n = 0;
  for (;;) {
    int c = plListFileLexerPeek(lexer, n);
    if (c < 0 || c == '\n' || c == '"') {
      return n;
    }
    if (c == '\\') {
      if (plListFileLexerPeek(lexer, n + 1) < 0) {
        return n;
      }
      ++n;
    }
    ++n;
  }
}

void plListFileLexerAppendInput(plListFileLexer* lexer, size_t n)
{
  plListFileLexerAppend(lexer, plListFileLexerText(lexer), int(n));
  plListFileLexerConsume(lexer, n);
}

// Scans the rest of a quoted argument into the token.
plListFileToken* plListFileLexerScanString(plListFileLexer* lexer)
{
  for (;;) {
    int c = plListFileLexerPeek(lexer, 0);
    if (c < 0) {
      lexer->token.kind = plListFileLexer_Token_UnterminatedString;
      return &lexer->token;
    }
    if (c == '"') {
      plListFileLexerConsume(lexer, 1);
      lexer->column += 1;
      return &lexer->token;
    }
    if (c == '\n') {
      plListFileLexerAppendInput(lexer, 1);
      ++lexer->line;
      lexer->column = 1;
      continue;
    }
    size_t n = plListFileLexerStringRunLength(lexer);
    n = n ? n : 1; // a backslash that ends the input
    plListFileLexerAppendInput(lexer, n);
    lexer->column += int(n);
  }
}

void plListFileLexerSingle(plListFileLexer* lexer, plListFileTokenKind kind)
{
  plListFileLexerSetToken(lexer, plListFileLexerText(lexer), 1);
  lexer->token.kind = kind;
  plListFileLexerConsume(lexer, 1);
}

plListFileToken* plListFileLexerEndOfInput(plListFileLexer* lexer)
{
  lexer->token.kind = plListFileLexer_Token_Nothing;
  plListFileLexerSetToken(lexer, nullptr, 0);
  plListFileLexer_SetFileName(lexer, nullptr);
  return nullptr;
}

plListFileToken* plListFileLexerScanNormal(plListFileLexer* lexer)
{
  for (;;) {
    int c = plListFileLexerPeek(lexer, 0);
    if (c < 0) {
      return plListFileLexerEndOfInput(lexer);
    }
    if (c == '\n') {
      plListFileLexerSingle(lexer, plListFileLexer_Token_Newline);
      ++lexer->line;
      lexer->column = 1;
      return &lexer->token;
    }
    if (c == '#') {
      size_t n = 1;
      for (int d; (d = plListFileLexerPeek(lexer, n)) >= 0 && d != '\n';) {
        ++n;
      }
      plListFileLexerConsume(lexer, n);
      lexer->column += int(n);
    } else if (c == '(' || c == ')') {
      plListFileLexerSingle(lexer, c == '(' ? plListFileLexer_Token_LeftParen
                                            : plListFileLexer_Token_RightParen);
      lexer->column += 1;
      return &lexer->token;
    } else if (c == '"') {
      plListFileLexerSetToken(lexer, "", 0);
      lexer->token.kind = plListFileLexer_Token_QuotedArgument;
      plListFileLexerConsume(lexer, 1);
      lexer->column += 1;
      return plListFileLexerScanString(lexer);
    } else if (c == ' ' || c == '\t' || c == '\r') {
      plListFileLexerConsume(lexer, 1);
      lexer->column += 1;
    } else {
      plListFileLexerMatchWord(lexer);
      return &lexer->token;
    }
  }
}

// Editors may start a UTF-8 file with an invisible byte-order mark; only
// there is it no text.  The column stays where the text starts.
void plListFileLexerSkipByteOrderMark(plListFileLexer* lexer)
{
  if (plListFileLexerPeek(lexer, 0) == 0xEF &&
      plListFileLexerPeek(lexer, 1) == 0xBB &&
      plListFileLexerPeek(lexer, 2) == 0xBF) {
    plListFileLexerConsume(lexer, 3);
  }
}

} // namespace

plListFileLexer* plListFileLexer_New()
{
  plListFileLexer* lexer =
    static_cast<plListFileLexer*>(calloc(1, sizeof(plListFileLexer)));
  if (!lexer) {
    return nullptr;
  }
  lexer->line = 1;
  lexer->column = 1;
  return lexer;
}

void plListFileLexer_Delete(plListFileLexer* lexer)
{
  if (!lexer) {
    return;
  }
  plListFileLexer_SetFileName(lexer, nullptr);
  free(lexer->token.text);
  free(lexer);
}

int plListFileLexer_SetFileName(plListFileLexer* lexer, const char* name)
{
  int result = 1;
  plListFileLexerDestroy(lexer);
  if (name) {
    // A list file is a regular one: opening anything else could wait for
    // a writer or read without end.
    lexer->file = plsys::SystemTools::OpenStreamForReading(
      name, plsys::SystemTools::ReadRegularOnly);
    if (!lexer->file) {
      result = 0;
    }
  }
  plListFileLexerInit(lexer);
  if (lexer->file) {
    plListFileLexerSkipByteOrderMark(lexer);
  }
  return result;
}

int plListFileLexer_SetString(plListFileLexer* lexer, const char* text)
{
  int result = 1;
  plListFileLexerDestroy(lexer);
  if (text) {
    size_t length = strlen(text);
    if (length <= size_t(0x7fffffff) - 1) {
      lexer->string_buffer = static_cast<char*>(malloc(length + 1));
    }
    if (lexer->string_buffer) {
      memcpy(lexer->string_buffer, text, length + 1);
      lexer->string_position = lexer->string_buffer;
      lexer->string_left = int(length);
    } else {
      result = 0;
    }
  }
  plListFileLexerInit(lexer);
  return result;
}

plListFileToken* plListFileLexer_Scan(plListFileLexer* lexer)
{
  if (!lexer->scanner) {
    return nullptr;
  }
  return plListFileLexerScanNormal(lexer);
}

int plListFileLexer_GetCurrentLine(plListFileLexer* lexer)
{
  return lexer->scanner ? lexer->line : 0;
}

int plListFileLexer_GetCurrentColumn(plListFileLexer* lexer)
{
  return lexer->scanner ? lexer->column : 0;
}

const char* plListFileLexer_GetTypeAsString(plListFileLexer* /*lexer*/,
                                            plListFileTokenKind kind)
{
  static const char* const names[] = {
    "nothing",         "newline",           "identifier",
    "left paren",      "right paren",       "unquoted argument",
    "quoted argument", "bad character",     "unterminated string"
  };
  int k = static_cast<int>(kind);
  if (k < 0 || k >= int(sizeof(names) / sizeof(names[0]))) {
    return "unknown token";
  }
  return names[k];
}
