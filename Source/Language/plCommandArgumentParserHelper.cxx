/*
 * Expands the variable references in a text, such as ${X}, $ENV{X}, $CACHE{X} and @X@. ParseString
 * stores the text and attaches this object to the scanner; LexInput then supplies the characters,
 * while the grammar's reductions call the expansion methods and finally SetResult. Token values
 * are bare pointers: those allocated here belong to Variables and must stay alive until the result
 * has been copied. Options, makefile and file position are read during the parse, so they have to
 * be set before it. An unsupported key records an error without stopping the grammar, which is why
 * return code and error text are separate.
 */
#include "Language/plCommandArgumentParserHelper.h"

#include "Driver/plCacheManager.h"
#include "Language/plCommandArgumentLexer.h"
#include "Language/plCommandArgumentParser.h"
#include "Language/plListFileCache.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "Driver/plimo.h"

#include "ostra/SystemTools.h"

#include <cstring>
#include <iostream>

plCommandArgumentParserHelper::plCommandArgumentParserHelper()
  : InputBufferPos(0)
  , Makefile(nullptr)
  , FileName(nullptr)
  , FileLine(-1)
  , WarnUninitialized(false)
  , CheckSystemVars(false)
  , EscapeQuotes(false)
  , NoEscapeMode(false)
  , ReplaceAtSyntax(false)
  , RemoveEmpty(true)
  , Verbose(0)
{
}

plCommandArgumentParserHelper::~plCommandArgumentParserHelper()
{
  // A failed ParseString returns before its own cleanup, so its strings are still held at this
  // point.
  this->CleanupParser();
}

void plCommandArgumentParserHelper::SetMakefile(const plMakefile* mf)
{
  this->Makefile = mf;
  plimo* cm = mf ? mf->GetPlimoInstance() : nullptr;
  // The switches are copied here, so a later change in the driver does not reach this object.
  this->WarnUninitialized = cm && cm->GetWarnUninitialized();
  this->CheckSystemVars = cm && cm->GetCheckSystemVars();
}

void plCommandArgumentParserHelper::SetLineFile(long line, const char* file)
{
  this->FileLine = line;
  this->FileName = file;
}

int plCommandArgumentParserHelper::ParseString(const char* str, int verbose)
{
  if (!str) {
    return 0;
  }
  this->Verbose = verbose;
  this->InputBuffer = str;
  this->InputBufferPos = 0;
  this->Result.clear();

  plCommandArgumentScanner scanner;
  plCommandArgument_yylex_init(&scanner);
  // The parser fetches this pointer back from the scanner when it is constructed and sends its
  // actions and errors through it, so it must be set before yyparse runs.
  plCommandArgument_yyset_extra(this, scanner);
  plCommandArgument_SetupEscapes(scanner, this->NoEscapeMode);
  int res = plCommandArgument_yyparse(scanner);
  plCommandArgument_yylex_destroy(scanner);
  if (res != 0) {
    return 0;
  }

  // SetResult has already copied the final value into Result, so nothing needs the token strings
  // any more.
  this->CleanupParser();
  if (this->Verbose) {
    std::cerr << "Expanding [" << str << "] produced: [" << this->Result
              << "]" << std::endl;
  }
  return 1;
}

int plCommandArgumentParserHelper::LexInput(char* buf, int maxlen)
{
  if (maxlen < 1) {
    return 0;
  }
  // The position moves only when a character is delivered, so at the end it equals the text's
  // length; Error prints this count.
  if (this->InputBufferPos < this->InputBuffer.size()) {
    buf[0] = this->InputBuffer[this->InputBufferPos++];
    return 1;
  }
  buf[0] = '\n';
  return 0;
}

bool plCommandArgumentParserHelper::HandleEscapeSymbol(ParserType* pt,
                                                       char symbol)
{
  switch (symbol) {
    case ' ':
    case '"':
    case '#':
    case '$':
    case '(':
    case ')':
    case '@':
    case '\\':
    case '^':
      // The length must be explicit: symbol is a single char without a terminator, and length 0
      // would run strlen on it.
      this->AllocateParserType(pt, &symbol, 1);
      return true;
    case ';':
      // Stays escaped so that list splitting keeps the semicolon.
      this->AllocateParserType(pt, "\\;", 2);
      return true;
    case 't':
      this->AllocateParserType(pt, "\t", 1);
      return true;
    case 'n':
      this->AllocateParserType(pt, "\n", 1);
      return true;
    case 'r':
      this->AllocateParserType(pt, "\r", 1);
      return true;
    case '0':
      // The escape \0 yields the shared empty text, not a NUL character, and allocates nothing.
      pt->str = this->EmptyVariable;
      return true;
    default:
      this->SetError(std::string("Invalid escape sequence \\") + symbol);
      return false;
  }
}

void plCommandArgumentParserHelper::AllocateParserType(ParserType* pt,
                                                       const char* str,
                                                       int len)
{
  pt->str = nullptr;
  if (len == 0) {
    len = static_cast<int>(strlen(str));
  }
  // An empty text leaves the value null, which CombineUnions treats as nothing to append.
  if (len == 0) {
    return;
  }
  char* copy = new char[len + 1];
  memcpy(copy, str, len);
  copy[len] = '\0';
  // Growing the vector moves the owning pointers but not the arrays, so token values handed out
  // earlier stay valid.
  this->Variables.emplace_back(copy);
  pt->str = copy;
}

const char* plCommandArgumentParserHelper::AddString(const std::string& str)
{
  if (str.empty()) {
    return this->EmptyVariable;
  }
  char* copy = new char[str.size() + 1];
  memcpy(copy, str.c_str(), str.size() + 1);
  this->Variables.emplace_back(copy);
  return copy;
}

const char* plCommandArgumentParserHelper::AddEscapedString(const char* value)
{
  if (this->EscapeQuotes) {
    return this->AddString(plSystemTools::EscapeQuotes(value));
  }
  return this->AddString(value);
}

const char* plCommandArgumentParserHelper::ExpandSpecialVariable(
  const char* key, const char* var)
{
  // The null checks come before the comparisons because strcmp needs a real key and the lookups
  // need a real name. An empty reference such as $ENV{} arrives with a null var.
  if (!key) {
    return this->ExpandVariable(var);
  }
  if (!var) {
    return this->EmptyVariable;
  }
  if (strcmp(key, "ENV") == 0) {
    const char* value = plsys::SystemTools::GetEnv(var);
    // Unlike ExpandVariable, an unset environment or cache entry becomes empty text whatever
    // RemoveEmpty says.
    return value ? this->AddEscapedString(value) : this->EmptyVariable;
  }
  if (strcmp(key, "CACHE") == 0) {
    plimo* cm = this->Makefile ? this->Makefile->GetPlimoInstance() : nullptr;
    const char* value =
      cm ? cm->GetCacheManager()->GetCacheValue(var) : nullptr;
    return value ? this->AddEscapedString(value) : this->EmptyVariable;
  }
  this->SetError(std::string("Syntax $") + key +
                 "{} is not supported.  "
                 "Only ${}, $ENV{}, and $CACHE{} are allowed.");
  return nullptr;
}

// The name may itself be the product of an expansion: in ${A${B}} with B set to 1, the inner
// reference is reduced first and var arrives as "A1".
const char* plCommandArgumentParserHelper::ExpandVariable(const char* var)
{
  if (!var) {
    return nullptr;
  }
  // The line number is computed only when a line is known; at -1 the name is looked up like an
  // ordinary variable.
  if (this->FileLine >= 0 && strcmp(var, "PLIMO_CURRENT_LIST_LINE") == 0) {
    return this->AddString(std::to_string(this->FileLine));
  }
  const char* value = this->LookupVariable(var);
  if (!value && !this->RemoveEmpty) {
    return nullptr;
  }
  return value ? this->AddEscapedString(value) : this->EmptyVariable;
}

const char* plCommandArgumentParserHelper::LookupVariable(const char* var)
{
  const char* value =
    this->Makefile ? this->Makefile->GetDefinition(var) : nullptr;
  if (!value && !this->RemoveEmpty) {
    this->CheckUninitialized(var);
  }
  return value;
}

// The uninitialized-variable diagnostic, for files of the project unless
// system files are checked too.
void plCommandArgumentParserHelper::CheckUninitialized(const char* var) const
{
  if (!this->WarnUninitialized || !this->Makefile ||
      this->Makefile->VariableInitialized(var)) {
    return;
  }
  const char* file = this->FileName;
  // A file counts as part of the project when it lies below the source or the output directory.
  // Without a file name it does not, and only CheckSystemVars lets the warning through.
  bool inProject = file &&
    (plsys::SystemTools::IsSubDirectory(file,
                                        this->Makefile->GetHomeDirectory()) ||
     plsys::SystemTools::IsSubDirectory(
       file, this->Makefile->GetHomeOutputDirectory()));
  plimo* cm = this->Makefile->GetPlimoInstance();
  if (!cm || !(this->CheckSystemVars || inProject)) {
    return;
  }
  plListFileContext lfc;
  lfc.FilePath = file ? file : "";
  lfc.Line = static_cast<int>(this->FileLine);
  plListFileBacktrace bt;
  bt.push_back(lfc);
  cm->IssueMessage(plimo::AUTHOR_WARNING,
                   std::string("uninitialized variable '") + var + "'", bt);
}

// With replacement on and X undefined, @X@ becomes empty text if RemoveEmpty is set and otherwise
// stays "@X@". With replacement off, the variable is not looked up at all.
const char* plCommandArgumentParserHelper::ExpandVariableForAt(
  const char* var)
{
  if (this->ReplaceAtSyntax) {
    if (const char* value = this->ExpandVariable(var)) {
      return value;
    }
    if (this->RemoveEmpty) {
      return this->EmptyVariable;
    }
  }
  std::string ref = "@";
  ref += var ? var : "";
  ref += "@";
  return this->AddString(ref);
}

// Goal is right-recursive, so pieces join from the end: for a${X}b with X set to 1, the calls
// yield "b", then "1b", then "a1b". A null side returns the other pointer unchanged, which saves a
// copy and keeps null out of std::string.
const char* plCommandArgumentParserHelper::CombineUnions(const char* in1,
                                                         const char* in2)
{
  if (!in1) {
    return in2;
  }
  if (!in2) {
    return in1;
  }
  return this->AddString(std::string(in1) + in2);
}

void plCommandArgumentParserHelper::SetResult(const char* value)
{
  this->Result = value ? value : "";
}

void plCommandArgumentParserHelper::Error(const char* str)
{
  // For the text ${X, the message reads "syntax error, unexpected $end, expecting } (3)".
  this->SetError(std::string(str) + " (" +
                 std::to_string(this->InputBufferPos) + ")");
}

void plCommandArgumentParserHelper::SetError(std::string const& msg)
{
  // Later errors are often consequences of the first, so an unsupported key stays reported even if
  // a syntax error follows it.
  if (this->ErrorString.empty()) {
    this->ErrorString = msg;
  }
}

void plCommandArgumentParserHelper::CleanupParser()
{
  this->Variables.clear();
}
