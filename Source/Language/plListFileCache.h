#ifndef plListFileCache_h
#define plListFileCache_h

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

typedef struct plListFileLexer_s plListFileLexer;

// One argument of a call, as written: no escape or reference is processed.
struct plListFileArgument
{
  plListFileArgument() = default;
  plListFileArgument(const std::string& value, bool quoted,
                     const std::string& filePath, int line)
    : Value(value)
    , Quoted(quoted)
    , FilePath(filePath)
    , Line(line)
  {
  }
  // Compares value and quoted flag; the position is ignored.
  bool operator==(const plListFileArgument& r) const
  {
    return this->Value == r.Value && this->Quoted == r.Quoted;
  }
  bool operator!=(const plListFileArgument& r) const { return !(*this == r); }

  std::string Value;
  bool Quoted = false; // a quoted argument is never split into a list
  std::string FilePath;
  int Line = 0; // for a quoted argument, the line of its opening quote
};

// The position of a call; line 0 means no line.
struct plListFileContext
{
  std::string Name; // the command name as written
  std::string FilePath;
  int Line = 0;
};

// Writes "path", "path:line" or "path:line (name)".
std::ostream& operator<<(std::ostream& os, const plListFileContext& lfc);

// One parsed call: its own position and its arguments in order.
struct plListFileFunction : public plListFileContext
{
  std::vector<plListFileArgument> Arguments;
};

// A call stack, the innermost call first.
class plListFileBacktrace : public std::vector<plListFileContext>
{
};

// The calls of one list file or script.
struct plListFile
{
  // Reads path into Functions.  Returns false for a missing file (without a
  // message) or after reporting an error through plSystemTools::Error (a
  // directory or a named pipe is such an error, and is never opened); the
  // modification time is then 0.  With topLevel set, a PROJECT(Project) call
  // is put first when no project() call is present, and useOldPolicies is
  // called, when given, for a file that lacks plimo_minimum_required() and
  // is not simple: the directory state then sets its PLP0000 check flag and
  // applies policy version "2.4".
  bool ParseFile(const char* path, bool topLevel,
                 const std::function<void()>& useOldPolicies = nullptr);

  long ModifiedTime = 0;
  std::vector<plListFileFunction> Functions;

private:
  bool ParseCalls(plListFileLexer* lexer, const char* path);
  // False after reporting a call that opens a block too deep; depth counts
  // the blocks open before the call.
  static bool CheckBlockDepth(const plListFileFunction& call, int& depth);
  bool NeedsOldPolicies() const;
  void AddMissingProject(const char* path);
};

// Parses the rest of a call whose name and line are set, up to the right
// parenthesis that balances the first.  Returns false after reporting the
// error through plSystemTools::Error.
bool plListFileCacheParseFunction(plListFileLexer* lexer,
                                  plListFileFunction& function,
                                  const char* filename);

#endif
