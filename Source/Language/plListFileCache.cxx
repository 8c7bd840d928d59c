/*
 * Turns the tokens of a list file into an ordered list of calls and, for a top-level file, adjusts
 * that list before it is run. ParseFile owns the lexer: it creates it, lets ParseCalls pull tokens
 * until the input ends or an error is reported, then deletes it. ParseCalls handles what stands
 * between calls and hands each argument list to plListFileCacheParseFunction, which reads on from
 * the same lexer. Both therefore share one scan position, and a token must be used before the next
 * scan replaces it. The policy check and the added project call work only on the finished list.
 */
#include "Language/plListFileCache.h"

#include "Language/plListFileLexer.h"
#include "System/plSystemTools.h"

#include <ostream>
#include <sstream>
#include <utility>

namespace {

// Every parse message goes through here, so all carry the same position form.
void plListFileCacheError(const char* path, int line,
                          const std::string& problem)
{
  std::ostringstream e;
  e << "Error in plimo code at\n" << path << ":" << line << ":\n" << problem;
  plSystemTools::Error(e.str().c_str());
}

// "<kind> with text \"<text>\"."
std::string plListFileCacheDescribe(plListFileLexer* lexer,
                                    const plListFileToken* token)
{
  std::string d = plListFileLexer_GetTypeAsString(lexer, token->kind);
  d += " with text \"";
  // A token's text can be null, and appending a null pointer to a std::string is undefined.
  d += token->text ? token->text : "";
  d += "\".";
  return d;
}

void plListFileCacheAddArgument(plListFileFunction& function,
                                const plListFileToken* token, bool quoted,
                                const char* filename)
{
  // The argument's constructor takes strings, so the text is copied here, before the next scan
  // reuses the token's buffer.
  function.Arguments.emplace_back(token->text, quoted, filename, token->line);
}

// The name must already be in lower case, since the table is compared byte for byte.
bool plListFileCacheIsSimpleCommand(const std::string& lowerName)
{
  static const char* const simple[] = {
    "project",        "set",     "if",
    "endif",          "else",    "elseif",
    "add_executable", "add_library", "target_link_libraries",
    "option",         "message"
  };
  for (const char* name : simple) {
    if (lowerName == name) {
      return true;
    }
  }
  return false;
}

// Only the stored names are lowered, so lowerName has to be passed in lower case to match at all.
bool plListFileCacheHasCall(const std::vector<plListFileFunction>& functions,
                            const char* lowerName)
{
  for (const plListFileFunction& f : functions) {
    if (plsys::SystemTools::LowerCase(f.Name) == lowerName) {
      return true;
    }
  }
  return false;
}

// The most blocks one file may nest.  Each level is a level of calls when
// it runs, so this stays well below the limit of those, leaving room for
// the functions and included files around the blocks.
const int plListFileCacheMaxBlockDepth = 500;

// +1 for a call that opens a block, -1 for one that closes a block, else 0.
int plListFileCacheBlockStep(const std::string& name)
{
  static const char* const opening[] = { "if", "foreach", "while",
                                         "function", "macro" };
  static const char* const closing[] = { "endif", "endforeach", "endwhile",
                                         "endfunction", "endmacro" };
  for (const char* n : opening) {
    if (plsys::SystemTools::Strucmp(name.c_str(), n) == 0) {
      return 1;
    }
  }
  for (const char* n : closing) {
    if (plsys::SystemTools::Strucmp(name.c_str(), n) == 0) {
      return -1;
    }
  }
  // "else" and "elseif" end up here: they continue a block, so if/else/endif counts as one level.
  return 0;
}

} // namespace

std::ostream& operator<<(std::ostream& os, const plListFileContext& lfc)
{
  os << lfc.FilePath;
  if (lfc.Line) {
    os << ":" << lfc.Line;
    if (!lfc.Name.empty()) {
      os << " (" << lfc.Name << ")";
    }
  }
  return os;
}

bool plListFile::ParseFile(const char* path, bool topLevel,
                           const std::function<void()>& useOldPolicies)
{
  if (!plsys::SystemTools::FileExists(path)) {
    return false;
  }
  // Checked before the lexer opens the path: opening a named pipe would
  // wait for a writer, and a directory reads as an empty file.
  if (const char* problem = plSystemTools::FileKindProblem(path)) {
    // Begins with the quote that closes the one opened before the path in the message below.
    std::string e = "\" " + std::string(problem) + ".";
    plSystemTools::Error("The list file \"", path, e.c_str());
    return false;
  }
  plListFileLexer* lexer = plListFileLexer_New();
  if (!lexer) {
    plSystemTools::Error("plListFileCache: error allocating lexer ");
    return false;
  }
  if (!plListFileLexer_SetFileName(lexer, path)) {
    plListFileLexer_Delete(lexer);
    plSystemTools::Error("plListFileCache: error can not open file ", path);
    return false;
  }
  this->ModifiedTime = plsys::SystemTools::ModifiedTime(path);
  // Calls are appended to Functions as they are read, so after a failure the list still holds
  // those that precede the faulty one.
  bool parseError = !this->ParseCalls(lexer, path);
  if (parseError) {
    this->ModifiedTime = 0;
  }
  plListFileLexer_Delete(lexer);

  if (topLevel) {
    // Must come before AddMissingProject, whose extra call would count towards the limit of 30: a
    // file of 29 simple calls without project() is simple here, but would have 30 calls
    // afterwards.
    if (this->NeedsOldPolicies() && useOldPolicies) {
      useOldPolicies();
    }
    this->AddMissingProject(path);
  }
  return !parseError;
}

// file -> { newline | call }, a call starting a line
bool plListFile::ParseCalls(plListFileLexer* lexer, const char* path)
{
  // True at the start, so that the first call needs no line break before it.
  bool haveNewline = true;
  int blockDepth = 0;
  while (plListFileToken* token = plListFileLexer_Scan(lexer)) {
    if (token->kind == plListFileLexer_Token_Newline) {
      haveNewline = true;
    } else if (token->kind == plListFileLexer_Token_Identifier &&
               haveNewline) {
      // Only a newline token seen by this loop sets the flag again; those inside the parentheses
      // are consumed by the argument parser. A second call after the closing parenthesis on the
      // same line is thus an error.
      haveNewline = false;
      plListFileFunction inFunction;
      // Name and line are taken before the arguments are parsed, because that scans further and
      // overwrites the token.
      inFunction.Name = token->text;
      inFunction.FilePath = path;
      inFunction.Line = token->line;
      if (!plListFileCacheParseFunction(lexer, inFunction, path)) {
        return false;
      }
      if (!CheckBlockDepth(inFunction, blockDepth)) {
        return false;
      }
      this->Functions.push_back(std::move(inFunction));
    } else if (token->kind == plListFileLexer_Token_Identifier) {
      plListFileCacheError(path, token->line,
                           "Parse error.  Expected a newline, got " +
                             plListFileCacheDescribe(lexer, token));
      return false;
    } else {
      // Also reached by a name such as foo-bar: the lexer prefers the longest match, so the 7
      // bytes of the unquoted argument win over the 3 of the identifier foo.
      plListFileCacheError(path, token->line,
                           "Parse error.  Expected a command name, got " +
                             plListFileCacheDescribe(lexer, token));
      return false;
    }
  }
  return true;
}

// Blocks that a file opens deeper than the limit are refused before any
// call runs; a closing call without an open block changes nothing here.
bool plListFile::CheckBlockDepth(const plListFileFunction& call, int& depth)
{
  int step = plListFileCacheBlockStep(call.Name);
  // Without the test for an open block, a stray closing call would take the depth to -1 and let a
  // later nest go one level over the limit. Kinds are not matched: an endif() also lowers the
  // depth for an open foreach(). With 500 blocks open, the next opening call raises depth to 501
  // and is refused.
  if (step < 0 && depth > 0) {
    --depth;
  } else if (step > 0 && ++depth > plListFileCacheMaxBlockDepth) {
    plListFileCacheError(
      call.FilePath.c_str(), call.Line,
      "Blocks nest too deeply: this " + call.Name + "() would open level " +
        std::to_string(depth) + ", and at most " +
        std::to_string(plListFileCacheMaxBlockDepth) +
        " levels may be nested.");
    return false;
  }
  return true;
}

// A file without plimo_minimum_required() is simple when it has fewer than 30
// calls, all of commands whose meaning no policy changes.
bool plListFile::NeedsOldPolicies() const
{
  if (plListFileCacheHasCall(this->Functions, "plimo_minimum_required")) {
    return false;
  }
  if (this->Functions.size() >= 30) {
    return true;
  }
  for (const plListFileFunction& f : this->Functions) {
    if (!plListFileCacheIsSimpleCommand(
          plsys::SystemTools::LowerCase(f.Name))) {
      return true;
    }
  }
  // An empty file gets here too and counts as simple.
  return false;
}

void plListFile::AddMissingProject(const char* path)
{
  if (plListFileCacheHasCall(this->Functions, "project")) {
    return;
  }
  plListFileFunction project;
  // Upper case makes no difference to plListFileCacheHasCall, which lowers stored names before
  // comparing.
  project.Name = "PROJECT";
  project.Arguments.emplace_back("Project", false, path, 0);
  this->Functions.insert(this->Functions.begin(), std::move(project));
}

// call -> '(' { argument | newline | '(' ... ')' } ')'
bool plListFileCacheParseFunction(plListFileLexer* lexer,
                                  plListFileFunction& function,
                                  const char* filename)
{
  plListFileToken* token = plListFileLexer_Scan(lexer);
  if (!token) {
    plListFileCacheError(filename, plListFileLexer_GetCurrentLine(lexer),
                         "Parse error.  Function missing opening \"(\".");
    return false;
  }
  // Blanks before the parenthesis are skipped by the lexer, but a line break is a token of its
  // own, so the parenthesis must be on the line of the name.
  if (token->kind != plListFileLexer_Token_LeftParen) {
    plListFileCacheError(filename, plListFileLexer_GetCurrentLine(lexer),
                         "Parse error.  Expected \"(\", got " +
                           plListFileCacheDescribe(lexer, token));
    return false;
  }

  // Remembered after each token because the lexer closes its input at the end and then gives 0 as
  // its line, which would be useless in the final message.
  int lastLine = plListFileLexer_GetCurrentLine(lexer);
  // Counts inner parentheses only; the opening one of the call is already consumed. For if(a AND
  // (b)) the arguments are a, AND, (, b and ): the first right parenthesis takes depth from 1 to 0
  // and is stored, the second finds 0 and ends the call.
  unsigned long depth = 0;
  while ((token = plListFileLexer_Scan(lexer))) {
    switch (token->kind) {
      case plListFileLexer_Token_LeftParen:
        ++depth;
        plListFileCacheAddArgument(function, token, false, filename);
        break;
      case plListFileLexer_Token_RightParen:
        if (depth == 0) {
          return true;
        }
        --depth;
        plListFileCacheAddArgument(function, token, false, filename);
        break;
      case plListFileLexer_Token_Identifier:
      case plListFileLexer_Token_UnquotedArgument:
        plListFileCacheAddArgument(function, token, false, filename);
        break;
      case plListFileLexer_Token_QuotedArgument:
        // An empty quoted argument is kept as an empty value; the flag tells it from unquoted
        // text.
        plListFileCacheAddArgument(function, token, true, filename);
        break;
      case plListFileLexer_Token_Newline:
        break;
      // Bad characters and unterminated strings arrive here.
      default:
        plListFileCacheError(
          filename, plListFileLexer_GetCurrentLine(lexer),
          "Parse error.  Function missing ending \")\".  Instead found " +
            plListFileCacheDescribe(lexer, token));
        return false;
    }
    lastLine = plListFileLexer_GetCurrentLine(lexer);
  }

  plListFileCacheError(filename, lastLine,
                       "Parse error.  Function missing ending \")\".  "
                       "End of file reached.");
  return false;
}
