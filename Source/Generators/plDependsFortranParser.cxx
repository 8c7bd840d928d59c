/*
 * Holds the state of one source's scan and records the modules and includes found in it. The
 * scanner pulls bytes through the input function and pops each file at its end; an include pushes
 * a file, which is then read before the rest of its includer. The conditional rules keep the skip
 * depth and the stack of taken branches, and the rules that record or define something do nothing
 * while that depth is not 0. Definitions change as the text is read, so the rules must be called
 * in source order.
 */
#include "Generators/plDependsFortranParser.h"

#include "Generators/plDependsFortran.h"
#include "Generators/plDependsFortranSourceInfo.h"
#include "System/plSystemTools.h"
#include "ostra/FileStream.h"

#include <algorithm>

namespace {

// The scanner's chunk size for a file.
const std::size_t FileBufferSize = 16384;

} // namespace

plDependsFortranParser_s::plDependsFortranParser_s(
  plDependsFortran* owner, std::set<std::string> const& defines,
  plDependsFortranSourceInfo& info)
  : Owner(owner)
  , Lexer(nullptr)
  , InInterface(false)
  , OldStartcond(0)
  , Definitions(defines)
  , FalseBranchDepth(0)
  , Result(info)
{
  plDependsFortran_yylex_init(&this->Lexer);
  plDependsFortran_yyset_extra(this, this->Lexer);
  // This base buffer lies under those of all files. With no file open the input function yields 0,
  // so it stays empty.
  plDependsFortran_yy_switch_to_buffer(
    plDependsFortran_yy_create_buffer(4, this->Lexer), this->Lexer);
}

plDependsFortranParser_s::~plDependsFortranParser_s()
{
  // Each pop deletes that file's buffer and restores the one before it, which leaves only the base
  // buffer for yylex_destroy to free.
  while (plDependsFortranParser_FilePop(this)) {
  }
  plDependsFortran_yylex_destroy(this->Lexer);
}

bool plDependsFortranParser_FilePush(plDependsFortranParser_s* parser,
                                     const char* fname)
{
  std::unique_ptr<plsys::ifstream> file(
    new plsys::ifstream(fname, std::ios::in | std::ios::binary));
  if (!*file) {
    return false;
  }
  plDependsFortranFile f;
  f.OpenFile = std::move(file);
  // Taken before the switch below, which would lose the includer's buffer and the position in it.
  f.SavedBuffer = plDependsFortranLexer_GetCurrentBuffer(parser->Lexer);
  // Only "/" separates: a backslash is part of a name.
  f.FileDirectory = plsys::SystemTools::GetLiteralFilenamePath(fname);
  f.FullPath = plsys::SystemTools::CollapseFullPath(fname);
  plDependsFortran_yy_switch_to_buffer(
    plDependsFortran_yy_create_buffer(FileBufferSize, parser->Lexer),
    parser->Lexer);
  parser->FileStack.push_back(std::move(f));
  return true;
}

bool plDependsFortranParser_FilePop(plDependsFortranParser_s* parser)
{
  if (parser->FileStack.empty()) {
    return false;
  }
  plDependsFortranFile f = std::move(parser->FileStack.back());
  parser->FileStack.pop_back();
  f.OpenFile->close();
  // The current buffer belongs to the file just taken off the stack, so it is deleted before the
  // saved one is restored; the other way round the includer's buffer would go.
  plDependsFortran_yy_delete_buffer(
    plDependsFortranLexer_GetCurrentBuffer(parser->Lexer), parser->Lexer);
  plDependsFortran_yy_switch_to_buffer(f.SavedBuffer, parser->Lexer);
  return true;
}

std::size_t plDependsFortranParser_Input(plDependsFortranParser_s* parser,
                                         char* buffer, std::size_t maxSize)
{
  if (parser->FileStack.empty()) {
    return 0;
  }
  plsys::ifstream& file = *parser->FileStack.back().OpenFile;
  // A short read leaves the stream failed, so the call after it ends here. With chunks of 16384 a
  // file of 20000 bytes gives 16384, then 3616, then 0.
  if (!file) {
    return 0;
  }
  file.read(buffer, static_cast<std::streamsize>(maxSize));
  return static_cast<std::size_t>(file.gcount());
}

void plDependsFortranParser_StringStart(plDependsFortranParser_s* parser)
{
  parser->StringBuffer.clear();
}

void plDependsFortranParser_StringAppend(plDependsFortranParser_s* parser,
                                         char c)
{
  parser->StringBuffer += c;
}

const char* plDependsFortranParser_StringEnd(plDependsFortranParser_s* parser)
{
  return parser->StringBuffer.c_str();
}

void plDependsFortranParser_SetInInterface(plDependsFortranParser_s* parser,
                                           bool is_in)
{
  // An interface statement in a skipped branch must not hide the modules of active text.
  if (parser->FalseBranchDepth == 0) {
    parser->InInterface = is_in;
  }
}

bool plDependsFortranParser_GetInInterface(plDependsFortranParser_s* parser)
{
  return parser->InInterface;
}

void plDependsFortranParser_SetOldStartcond(plDependsFortranParser_s* parser,
                                            int arg)
{
  parser->OldStartcond = arg;
}

int plDependsFortranParser_GetOldStartcond(plDependsFortranParser_s* parser)
{
  return parser->OldStartcond;
}

void plDependsFortranParser_Error(plDependsFortranParser_s*, const char*)
{
}

// Module and symbol actions: nothing in a skipped branch -----------------

void plDependsFortranParser_RuleUse(plDependsFortranParser_s* parser,
                                    const char* name)
{
  if (parser->FalseBranchDepth == 0) {
    // Fortran names ignore case: "USE Foo" and "module FOO" must both come out as "foo" to be
    // matched.
    parser->Result.Requires.insert(plsys::SystemTools::LowerCase(name));
  }
}

void plDependsFortranParser_RuleModule(plDependsFortranParser_s* parser,
                                       const char* name)
{
  // Inside an interface block "module procedure" names procedures and provides no module.
  if (parser->FalseBranchDepth == 0 && !parser->InInterface) {
    parser->Result.Provides.insert(plsys::SystemTools::LowerCase(name));
  }
}

void plDependsFortranParser_RuleDefine(plDependsFortranParser_s* parser,
                                       const char* name)
{
  if (parser->FalseBranchDepth == 0) {
    // Symbols keep their case, unlike module names.
    parser->Definitions.insert(name);
  }
}

void plDependsFortranParser_RuleUndef(plDependsFortranParser_s* parser,
                                      const char* name)
{
  if (parser->FalseBranchDepth == 0) {
    parser->Definitions.erase(name);
  }
}

namespace {

// Reads the file found for an include, once per file stack: a file that
// includes itself, directly or through others, would never end.
void ReadIncluded(plDependsFortranParser_s* parser, std::string const& path)
{
  std::string full = plsys::SystemTools::CollapseFullPath(path.c_str());
  // Only files still open are compared, so a file included twice in a row is read twice. When
  // a.inc includes b.inc and that includes a.inc again, the last one is recorded but not pushed.
  bool open = std::any_of(
    parser->FileStack.begin(), parser->FileStack.end(),
    [&full](plDependsFortranFile const& f) { return f.FullPath == full; });
  if (open || plDependsFortranParser_FilePush(parser, path.c_str())) {
    parser->Result.Includes.insert(path);
  } else {
    // Gone since it was found: looked for again at the next check.
    parser->Result.Absent.insert(path);
  }
}

} // namespace

void plDependsFortranParser_RuleInclude(plDependsFortranParser_s* parser,
                                        const char* name)
{
  if (parser->FalseBranchDepth != 0 || parser->FileStack.empty()) {
    return;
  }
  // The directory of the innermost file, so a name in a nested include is looked for beside that
  // file, not beside the source.
  std::string dir = parser->FileStack.back().FileDirectory;
  std::string path;
  if (parser->Owner->FindIncludeFile(dir.c_str(), name, path,
                                     &parser->Result.Absent)) {
    ReadIncluded(parser, path);
  }
}

void plDependsFortranParser_RuleIncludeAngle(plDependsFortranParser_s* parser,
                                             const char* name)
{
  if (parser->FalseBranchDepth != 0 || parser->FileStack.empty()) {
    return;
  }
  std::string path;
  if (parser->Owner->FindAngleInclude(name, path, parser->Result)) {
    ReadIncluded(parser, path);
  }
}

// Conditionals: followed in skipped branches too ---------------------------

namespace {

// The start of #ifdef and #ifndef: skipped when defined differs from what
// the directive wants.
void StartConditional(plDependsFortranParser_s* parser, bool active)
{
  // Pushed in skipped text too, so that every #endif pops the entry of its own conditional. An
  // #ifdef inside a skipped one raises the depth from 1 to 2, and the two #endif lines bring it
  // back to 0.
  parser->BranchTaken.push_back(false);
  if (parser->FalseBranchDepth != 0) {
    ++parser->FalseBranchDepth;
  } else if (!active) {
    parser->FalseBranchDepth = 1;
  } else {
    parser->BranchTaken.back() = true;
  }
}

} // namespace

void plDependsFortranParser_RuleIfdef(plDependsFortranParser_s* parser,
                                      const char* name)
{
  StartConditional(parser, parser->Definitions.count(name) != 0);
}

void plDependsFortranParser_RuleIfndef(plDependsFortranParser_s* parser,
                                       const char* name)
{
  StartConditional(parser, parser->Definitions.count(name) == 0);
}

void plDependsFortranParser_RuleIf(plDependsFortranParser_s* parser)
{
  // The condition is not evaluated: every branch stays active.
  parser->BranchTaken.push_back(false);
  // The entry pushed above stays false, so a later #elif or #else finds no taken branch to skip
  // for.
  if (parser->FalseBranchDepth != 0) {
    ++parser->FalseBranchDepth;
  }
}

void plDependsFortranParser_RuleElif(plDependsFortranParser_s* parser)
{
  // Once the #ifdef or #ifndef branch was taken, the depth goes from 0 to 1 here and a following
  // #else keeps it at 1.
  if (!parser->BranchTaken.empty() && parser->BranchTaken.back() &&
      parser->FalseBranchDepth == 0) {
    parser->FalseBranchDepth = 1;
  }
}

void plDependsFortranParser_RuleElse(plDependsFortranParser_s* parser)
{
  // From 2 on, this conditional lies inside a skipped branch and its #else changes nothing.
  // Otherwise the #else is the active or skipped conditional's own: with the first branch taken
  // the depth becomes 1, else 0.
  if (parser->FalseBranchDepth >= 2) {
    return;
  }
  parser->FalseBranchDepth =
    !parser->BranchTaken.empty() && parser->BranchTaken.back() ? 1 : 0;
}

void plDependsFortranParser_RuleEndif(plDependsFortranParser_s* parser)
{
  // Both tests serve an #endif without an opening: popping an empty vector is undefined, and the
  // unsigned depth would wrap and skip all that follows.
  if (!parser->BranchTaken.empty()) {
    parser->BranchTaken.pop_back();
  }
  if (parser->FalseBranchDepth != 0) {
    --parser->FalseBranchDepth;
  }
}
