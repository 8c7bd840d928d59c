/*
 * Carries out set() by sorting a call into one of several forms. InvokeInitialPass sees the
 * unexpanded arguments and handles a self-append directly; other calls go through the base class,
 * which expands them and leads to InitialPass. There the environment form is tested first, then
 * removal, PARENT_SCOPE, the plain variable and the cache entry. DetectKeywords reads the trailing
 * keywords, and JoinValue builds the list from what lies between them and the name.
 */
#include "Commands/plSetCommand.h"

#include "ostra/SystemTools.h"
#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <cctype>
#include <cstring>

namespace {

// The trailing keywords of a call, counted from its end.
struct SetForm
{
  bool ParentScope = false;
  bool Cache = false;
  bool Force = false;
  // Arguments at the end that are not part of the value; the name is never among them.
  std::size_t KeywordCount = 0;
};

SetForm DetectKeywords(std::vector<std::string> const& args)
{
  SetForm form;
  std::size_t n = args.size();
  if (n >= 2 && args.back() == "PARENT_SCOPE") {
    form.ParentScope = true;
    form.KeywordCount = 1;
    return form;
  }
  // The bounds keep the CACHE index past the name: set(V CACHE STRING doc FORCE) has five
  // arguments, and CACHE is looked for at 5 - 3 - 1 = 1.
  if (n > 4 && args.back() == "FORCE") {
    form.Force = true;
    form.KeywordCount = 1;
  }
  if (n > 3 && args[n - 3 - (form.Force ? 1 : 0)] == "CACHE") {
    form.Cache = true;
    // set(V a CACHE STRING doc FORCE) counts 1 + 3 = 4 of its six arguments, which leaves "a" as
    // the value.
    form.KeywordCount += 3;
  }
  return form;
}

std::string JoinValue(std::vector<std::string> const& args,
                      std::size_t keywordCount)
{
  std::string value;
  std::size_t end = args.size() - keywordCount;
  for (std::size_t i = 1; i < end; ++i) {
    if (i > 1) {
      value += ";";
    }
    value += args[i];
  }
  return value;
}

bool IsPlainName(std::string const& name)
{
  if (name.empty()) {
    return false;
  }
  for (char c : name) {
    // Braces and "$" are not in the set, so set(ENV{X} ...) and computed names take the general
    // path. The cast is needed because isalnum is undefined for most negative values.
    if (!isalnum(static_cast<unsigned char>(c)) && !strchr("/_.+-", c)) {
      return false;
    }
  }
  return true;
}

// The text after "${<name>}" when the call is set(<name> "${<name>}<text>")
// and the text holds no reference, escape or "@": the value then expands to
// the variable's value followed by the text, one word.
bool IsSelfAppend(std::vector<plListFileArgument> const& args,
                  std::string& tail)
{
  if (args.size() != 2 || !args[1].Quoted) {
    return false;
  }
  std::string const& name = args[0].Value;
  std::string const& value = args[1].Value;
  // Length of "${<name>}", which is 6 for SRC. In "${SRC};a.c" the closing brace is at 5 and the
  // tail is ";a.c". The size test below must come before the comparisons and the index.
  std::string::size_type n = name.size() + 3;
  if (!IsPlainName(name) || name == "PLIMO_CURRENT_LIST_LINE" ||
      value.size() < n || value.compare(0, 2, "${") != 0 ||
      value.compare(2, name.size(), name) != 0 || value[n - 1] != '}' ||
      value.find_first_of("$@\\", n) != std::string::npos) {
    return false;
  }
  tail = value.substr(n);
  return true;
}

} // namespace

bool plSetCommand::InvokeInitialPass(const std::vector<plListFileArgument>& args,
                                     plExecutionStatus& status)
{
  std::string tail;
  if (!IsSelfAppend(args, tail)) {
    return plCommand::InvokeInitialPass(args, status);
  }
  std::string const& name = args[0].Value;
  const char* old = this->Makefile->ReadReference(
    name.c_str(), args[1].FilePath.c_str(), args[1].Line);
  // After a fatal error the variable is left as it was; the global flag, not the result, carries
  // the failure.
  if (plSystemTools::GetFatalErrorFlag()) {
    return true;
  }
  // A value of "PARENT_SCOPE" is the keyword form.  The old value is
  // measured only as far as that word reaches.
  std::size_t const keyword = strlen("PARENT_SCOPE");
  // strnlen stops at 13, so a longer old value can never add up to 12. "PARENT" plus "_SCOPE"
  // gives 6 + 6 = 12 and goes to InitialPass, which compares the actual word.
  if ((old ? strnlen(old, keyword + 1) : 0) + tail.size() == keyword) {
    std::vector<std::string> expanded = { name, (old ? old : "") + tail };
    return this->InitialPass(expanded, status);
  }
  this->Makefile->AppendDefinition(name.c_str(), tail);
  return true;
}

bool plSetCommand::IsEnvironmentForm(std::string const& word,
                                     std::string& name)
{
  // ENV{X} has six characters, the shortest accepted. ENV{PATH} has nine, and the four from
  // position 4 are the name.
  if (word.size() < 6 || word.compare(0, 4, "ENV{") != 0) {
    return false;
  }
  name = word.substr(4, word.size() - 5);
  return true;
}

void plSetCommand::SetEnvironment(std::string const& name,
                                  std::vector<std::string> const& args)
{
  std::string current;
  bool exists = plsys::SystemTools::GetEnv(name.c_str(), current);
  if (args.size() < 2 || args[1].empty()) {
    // An existing variable is emptied, not removed.
    if (exists) {
      plsys::SystemTools::PutEnv((name + "=").c_str());
    }
    return;
  }
  if (exists && current == args[1]) {
    return;
  }
  plsys::SystemTools::PutEnv((name + "=" + args[1]).c_str());
}

bool plSetCommand::InitialPass(std::vector<std::string> const& args,
                               plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  std::string const& variable = args[0];
  std::string envName;
  // Tested before the one-argument case, since set(ENV{X}) empties an environment variable and
  // must not remove a definition.
  if (IsEnvironmentForm(variable, envName)) {
    this->SetEnvironment(envName, args);
    return true;
  }
  // set(X) removes X, while set(X "") has two arguments and defines it as empty.
  if (args.size() == 1) {
    this->Makefile->RemoveDefinition(variable.c_str());
    return true;
  }

  SetForm form = DetectKeywords(args);
  std::string value = JoinValue(args, form.KeywordCount);
  if (form.ParentScope) {
    // An empty value goes up as null, so set(X PARENT_SCOPE) and set(X "" PARENT_SCOPE) act alike.
    this->Makefile->RaiseScope(variable.c_str(),
                               value.empty() ? nullptr : value.c_str());
    return true;
  }

  std::size_t n = args.size();
  // CACHE in one of the last two places leaves no room for both type and docstring. At least two
  // arguments are present here, so both indexes are in range.
  if (args[n - 1] == "CACHE" || args[n - 2] == "CACHE" ||
      (form.Force && !form.Cache)) {
    this->SetError("given invalid arguments for CACHE mode.");
    return false;
  }
  if (!form.Cache) {
    this->Makefile->AddDefinition(variable.c_str(), value.c_str());
    return true;
  }

  // FORCE moves type and docstring one place away from the end: with six arguments they are at 3
  // and 4.
  std::size_t force = form.Force ? 1 : 0;
  plCacheManager::CacheEntryType type =
    plCacheManager::StringToType(args[n - 2 - force].c_str());
  std::string const& docstring = args[n - 1 - force];
  plCacheManager::CacheIterator it =
    this->Makefile->GetCacheManager()->GetCacheIterator(variable.c_str());
  // A typed entry keeps the user's value unless forced or INTERNAL.
  if (!it.IsAtEnd() && it.GetType() != plCacheManager::UNINITIALIZED &&
      type != plCacheManager::INTERNAL && !form.Force) {
    return true;
  }
  this->Makefile->AddCacheDefinition(variable.c_str(), value.c_str(),
                                     docstring.c_str(), type, form.Force);
  return true;
}

const char* plSetCommand::GetFullDocumentation()
{
  return "  set(<variable> <value>\n"
         "      [[CACHE <type> <docstring> [FORCE]] | PARENT_SCOPE])\n"
         "Within Plimo sets <variable> to the value <value>.  <value> is "
         "expanded before <variable> is set to it.  Several values are "
         "joined into a ;-separated list.  With no value the variable is "
         "removed from the current scope.\n"
         "With CACHE the variable is a cache entry of the given <type> "
         "(BOOL, PATH, FILEPATH, STRING, INTERNAL) with <docstring> as its "
         "help text.  An existing typed entry keeps its value unless FORCE "
         "is given or the type is INTERNAL.\n"
         "With PARENT_SCOPE the variable is set in the scope above the "
         "current one: the caller of a function, or the parent directory.  "
         "The current scope is not changed.\n"
         "  set(ENV{<name>} <value>)\n"
         "sets the environment variable <name> of the running process; an "
         "empty or missing value empties an existing variable.";
}
