#include "Commands/plSetCommand.h"

#include "ostra/SystemTools.h"
#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"

namespace {

// The trailing keywords of a call, counted from its end.
struct SetForm
{
  bool ParentScope = false;
  bool Cache = false;
  bool Force = false;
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
  if (n > 4 && args.back() == "FORCE") {
    form.Force = true;
    form.KeywordCount = 1;
  }
  if (n > 3 && args[n - 3 - (form.Force ? 1 : 0)] == "CACHE") {
    form.Cache = true;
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

} // namespace

bool plSetCommand::IsEnvironmentForm(std::string const& word,
                                     std::string& name)
{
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
  if (IsEnvironmentForm(variable, envName)) {
    this->SetEnvironment(envName, args);
    return true;
  }
  if (args.size() == 1) {
    this->Makefile->RemoveDefinition(variable.c_str());
    return true;
  }

  SetForm form = DetectKeywords(args);
  std::string value = JoinValue(args, form.KeywordCount);
  if (form.ParentScope) {
    this->Makefile->RaiseScope(variable.c_str(),
                               value.empty() ? nullptr : value.c_str());
    return true;
  }

  std::size_t n = args.size();
  if (args[n - 1] == "CACHE" || args[n - 2] == "CACHE" ||
      (form.Force && !form.Cache)) {
    this->SetError("given invalid arguments for CACHE mode.");
    return false;
  }
  if (!form.Cache) {
    this->Makefile->AddDefinition(variable.c_str(), value.c_str());
    return true;
  }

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
