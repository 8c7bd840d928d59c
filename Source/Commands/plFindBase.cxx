/*
 * Turns the words of a find command into a list of names and an ordered list of places, and writes
 * the result into the cache. ParseArguments comes first; when the variable already holds a result
 * it stops early and sets AlreadyFound, which KeepFoundResult then reports so that the caller can
 * skip the search. Otherwise ExpandPaths fills SearchPaths group by group, and the order of those
 * calls is the search priority. The caller searches, with SearchInOrder to arrange two kinds of
 * search, and gives the outcome to StoreResult. The documentation is a template whose placeholders
 * ReplacePlaceholders fills in.
 */
#include "Commands/plFindBase.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

#include <set>

plFindBase::plFindBase()
  : AlreadyFound(false)
  , CachedWithoutType(false)
{
}

const char* plFindBase::GetFullDocumentation()
{
  // The text is built at the first request and kept. The returned pointer belongs to
  // FullDocumentation and holds only while that string is unchanged.
  if (this->FullDocumentation.empty()) {
    this->GenerateDocumentation();
  }
  return this->FullDocumentation.c_str();
}

bool plFindBase::ParseArguments(std::vector<std::string> const& argsIn)
{
  if (argsIn.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  // Projects that ask for 2.3 or older do not search the platform's places
  // unless the call uses one of the newer options.
  bool compatibility = this->Makefile->NeedBackwardsCompatibility(2, 3);

  std::vector<std::string> args;
  this->ExpandDocAndEnv(argsIn, args);
  // Counted again because ENV and DOC take words away: VAR DOC "text" has three words at first but
  // leaves only VAR.
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->VariableName = args[0];
  // This needs VariableName, and it comes after DOC was read so that KeepFoundResult has the text.
  // On a hit, the names and places are not parsed at all, so Names and SearchPaths must not be
  // relied on then.
  if (this->CheckForVariableInCache()) {
    this->AlreadyFound = true;
    return true;
  }
  this->AlreadyFound = false;
  this->SelectDefaultRootPathMode();
  this->SelectDefaultMacMode();

  bool newStyle = this->ParseSections(args, compatibility);
  // Must follow ParseSections, which takes the flag by reference and clears it when the call uses
  // PATH_SUFFIXES or one of the common options.
  if (compatibility) {
    this->NoPlimoSystemPath = true;
  }
  // Still empty only when there was no DOC text and no cached entry to take a help string from.
  if (this->VariableDocumentation.empty()) {
    this->DefaultDocumentation();
  }
  if (!newStyle) {
    // The short form: the first word is the name, the rest are PATHS.
    if (this->Names.empty()) {
      // Reached by a call such as VAR NO_SYSTEM_PATH: it has enough words, but none of them is a
      // name.
      this->SetError("called with incorrect number of arguments");
      return false;
    }
    // Without a section keyword every plain word was collected as a name. For VAR foo /opt/a
    // /opt/b, Names shrinks to foo and the other two become guesses; the copy is needed because
    // resize drops them.
    std::vector<std::string> shortArgs = this->Names;
    this->Names.resize(1);
    for (std::size_t j = 1; j < shortArgs.size(); ++j) {
      this->AddUserPath(shortArgs[j], this->UserGuessPaths);
    }
  }
  // Only now are the user's places complete, since the short form has just added its own.
  this->ExpandPaths();

  std::set<std::string> ignored;
  this->GetIgnoredPaths(ignored);
  // Ignored places are taken out first, so they are compared with the places as ExpandPaths made
  // them, before any root is applied. The trailing slashes come last, when the list is final.
  this->FilterPaths(this->SearchPaths, ignored);
  this->RerootPaths(this->SearchPaths);
  this->AddTrailingSlashes(this->SearchPaths);
  return true;
}

void plFindBase::ExpandDocAndEnv(std::vector<std::string> const& argsIn,
                                 std::vector<std::string>& args)
{
  bool docTaken = false;
  for (std::size_t j = 0; j < argsIn.size(); ++j) {
    // The entries of the environment variable take the place of the two words, so they join
    // whichever section is open: with FOO set to "/a:/b" on Unix, PATHS ENV FOO reads like PATHS
    // /a /b. An ENV at the very end is dropped.
    if (argsIn[j] == "ENV") {
      if (++j < argsIn.size()) {
        plsys::SystemTools::GetPath(args, argsIn[j].c_str());
      }
    } else if (argsIn[j] == "DOC" && !docTaken) {
      // Only the first DOC that has a text after it counts; a later DOC is passed on as an
      // ordinary word.
      if (++j < argsIn.size()) {
        docTaken = true;
        this->VariableDocumentation = argsIn[j];
      }
    } else {
      args.push_back(argsIn[j]);
    }
  }
}

bool plFindBase::ParseSections(std::vector<std::string> const& args,
                               bool& compatibility)
{
  enum Doing
  {
    DoingNone,
    DoingNames,
    DoingPaths,
    DoingPathSuffixes,
    DoingHints
  };
  // Starting among the names is what lets the short form work: its words are gathered there and
  // split up afterwards by ParseArguments. Word 0 is the variable, so the loop starts at 1.
  Doing doing = DoingNames;
  bool newStyle = false;
  for (std::size_t j = 1; j < args.size(); ++j) {
    std::string const& arg = args[j];
    if (arg == "NAMES") {
      doing = DoingNames;
      newStyle = true;
    } else if (arg == "PATHS") {
      doing = DoingPaths;
      newStyle = true;
    } else if (arg == "HINTS") {
      doing = DoingHints;
      newStyle = true;
    } else if (arg == "PATH_SUFFIXES") {
      doing = DoingPathSuffixes;
      compatibility = false;
      newStyle = true;
    } else if (arg == "NO_SYSTEM_PATH") {
      // Handled here and not as a common option, so it does not clear compatibility. Like the
      // other options it closes the open section: plain words after it are ignored until the next
      // section keyword.
      doing = DoingNone;
      this->NoDefaultPath = true;
    } else if (this->CheckCommonArgument(arg)) {
      doing = DoingNone;
      compatibility = false;
    } else if (doing == DoingNames) {
      this->Names.push_back(arg);
    } else if (doing == DoingPaths) {
      this->AddUserPath(arg, this->UserGuessPaths);
    } else if (doing == DoingHints) {
      this->AddUserPath(arg, this->UserHintsPaths);
    } else if (doing == DoingPathSuffixes) {
      this->AddPathSuffix(arg);
    }
  }
  return newStyle;
}

void plFindBase::DefaultDocumentation()
{
  std::string doc = "Where can ";
  if (this->Names.empty()) {
    doc += "the (unknown) library be found";
  } else if (this->Names.size() == 1) {
    doc += "the " + this->Names[0] + " library be found";
  } else {
    doc += "one of the " + this->Names[0];
    // The loop stops before the last name, which gets the "or": a, b and c give "one of the a, b
    // or c libraries be found", and two names skip the loop.
    for (std::size_t j = 1; j + 1 < this->Names.size(); ++j) {
      doc += ", " + this->Names[j];
    }
    doc += " or " + this->Names.back() + " libraries be found";
  }
  this->VariableDocumentation = doc;
}

// The order of these calls is the order of the search, so moving one changes which file wins when
// several places hold a match. The hints and guesses of the call are added even under
// NoDefaultPath, while the other four groups then add nothing. The suffixes must come last because
// they rewrite the whole list.
void plFindBase::ExpandPaths()
{
  this->AddPlimoVariablePath();
  this->AddPlimoEnvironmentPath();
  this->AddUserHintsPath();
  this->AddSystemEnvironmentPath();
  this->AddPlimoSystemVariablePath();
  this->AddUserGuessPath();
  this->AddPathSuffixes();
}

std::string plFindBase::MacPathVariable(const char* stem) const
{
  // For programs the stem "SYSTEM_" gives PLIMO_SYSTEM_APPBUNDLE_PATH and the empty stem
  // PLIMO_APPBUNDLE_PATH; every other kind ends in FRAMEWORK_PATH.
  return std::string("PLIMO_") + stem +
    (this->PlimoPathName == "PROGRAM" ? "APPBUNDLE_PATH" : "FRAMEWORK_PATH");
}

void plFindBase::AddPlimoVariablePath()
{
  if (!this->NoPlimoPath && !this->NoDefaultPath) {
    this->AddScriptVariablePaths("");
  }
}

void plFindBase::AddPlimoEnvironmentPath()
{
  if (this->NoPlimoEnvironmentPath || this->NoDefaultPath) {
    return;
  }
  std::string var = "PLIMO_" + this->PlimoPathName + "_PATH";
  // Prefixes go first, then the variable for the kind, then the Mac one, the same order
  // AddScriptVariablePaths uses for script variables.
  this->AddEnvPrefixPath("PLIMO_PREFIX_PATH");
  this->AddEnvPath(var.c_str());
  this->AddEnvPath(this->MacPathVariable("").c_str());
}

void plFindBase::AddUserHintsPath()
{
  this->AddPathsInternal(this->UserHintsPaths, OriginScript);
}

void plFindBase::AddSystemEnvironmentPath()
{
  if (this->NoSystemEnvironmentPath || this->NoDefaultPath) {
    return;
  }
  // An empty EnvironmentPath means the command has no variable of its own, so this step is left
  // out.
  if (!this->EnvironmentPath.empty()) {
    this->AddEnvPath(this->EnvironmentPath.c_str());
  }
  this->AddEnvPath(nullptr);
}

void plFindBase::AddPlimoSystemVariablePath()
{
  if (!this->NoPlimoSystemPath && !this->NoDefaultPath) {
    this->AddScriptVariablePaths("SYSTEM_");
  }
}

void plFindBase::AddScriptVariablePaths(const char* stem)
{
  // One routine serves two groups: for libraries the empty stem reads PLIMO_PREFIX_PATH and
  // PLIMO_LIBRARY_PATH, and "SYSTEM_" reads PLIMO_SYSTEM_PREFIX_PATH and
  // PLIMO_SYSTEM_LIBRARY_PATH.
  std::string prefix = std::string("PLIMO_") + stem;
  this->AddPlimoPrefixPath((prefix + "PREFIX_PATH").c_str());
  this->AddPlimoPath((prefix + this->PlimoPathName + "_PATH").c_str());
  this->AddPlimoPath(this->MacPathVariable(stem).c_str());
}

void plFindBase::AddUserGuessPath()
{
  this->AddPathsInternal(this->UserGuessPaths, OriginScript);
}

void plFindBase::AddPlimoPrefixPath(const char* variable)
{
  // An undefined variable adds nothing; a defined one is split as a list, so it may name several
  // prefixes.
  if (const char* value = this->Makefile->GetDefinition(variable)) {
    std::vector<std::string> prefixes;
    plSystemTools::ExpandListArgument(value, prefixes);
    this->AddPrefixPaths(prefixes, OriginScript);
  }
}

void plFindBase::AddEnvPrefixPath(const char* variable)
{
  std::vector<std::string> prefixes;
  plsys::SystemTools::GetPath(prefixes, variable);
  this->AddPrefixPaths(prefixes, OriginEnvironment);
}

void plFindBase::AddPrefixPaths(std::vector<std::string> const& prefixes,
                                PathOrigin origin)
{
  // Any kind other than INCLUDE and LIBRARY is searched as a program, in "bin" and then "sbin".
  std::string subdir = "bin";
  // Libraries of a multiarch prefix live in lib/<arch>, searched before lib.
  std::string archdir;
  if (this->PlimoPathName == "INCLUDE") {
    subdir = "include";
  } else if (this->PlimoPathName == "LIBRARY") {
    subdir = "lib";
    const char* arch =
      this->Makefile->GetDefinition("PLIMO_LIBRARY_ARCHITECTURE");
    if (arch && *arch) {
      archdir = std::string("lib/") + arch;
    }
  }
  // Each prefix is used up before the next, from the most specific place to the prefix itself. For
  // libraries with the architecture "x86_64-linux-gnu", "/usr" gives "/usr/lib/x86_64-linux-gnu",
  // "/usr/lib" and "/usr"; for programs it gives "/usr/bin", "/usr/sbin" and "/usr".
  for (std::string const& prefix : prefixes) {
    std::string base = prefix;
    if (!base.empty() && base[base.size() - 1] != '/') {
      base += "/";
    }
    if (!archdir.empty()) {
      this->AddPathInternal(base + archdir, origin);
    }
    this->AddPathInternal(base + subdir, origin);
    if (subdir == "bin") {
      this->AddPathInternal(base + "sbin", origin);
    }
    // The root directory itself is not searched, though its subdirectories are.
    if (prefix != "/") {
      this->AddPathInternal(prefix, origin);
    }
  }
}

void plFindBase::AddPathSuffixes()
{
  std::vector<std::string> places;
  // The old list is moved aside and rebuilt. Places /a and /b with the suffixes s and t become
  // /a/s, /a/t, /a, /b/s, /b/t, /b, so a place is finished with all its suffixes before the next
  // one starts. Without suffixes only the slashes change.
  places.swap(this->SearchPaths);
  for (std::string& place : places) {
    plsys::SystemTools::ConvertToUnixSlashes(place);
    for (std::string const& suffix : this->SearchPathSuffixes) {
      std::string p = place;
      if (!p.empty() && p[p.size() - 1] != '/') {
        p += "/";
      }
      this->SearchPaths.push_back(p + suffix);
    }
    this->SearchPaths.push_back(place);
  }
}

bool plFindBase::CheckForVariableInCache()
{
  // The definition is read first, so a plain script variable that is not in the cache also ends
  // the search when it holds a result.
  const char* value = this->Makefile->GetDefinition(this->VariableName.c_str());
  if (!value) {
    return false;
  }
  plCacheManager::CacheIterator it =
    this->Makefile->GetCacheManager()->GetCacheIterator(
      this->VariableName.c_str());
  bool cached = !it.IsAtEnd();
  if (!plSystemTools::IsNOTFOUND(value)) {
    // Remembered for KeepFoundResult, which gives the entry its type; the type is not known here.
    if (cached && it.GetType() == plCacheManager::UNINITIALIZED) {
      this->CachedWithoutType = true;
    }
    return true;
  }
  // The last search failed, so another one follows. The entry's help string is carried over to the
  // new result and replaces a DOC text given in this call.
  if (cached) {
    const char* help = it.GetProperty("HELPSTRING");
    this->VariableDocumentation = help ? help : "(none)";
  }
  return false;
}

std::string plFindBase::SearchInOrder(
  bool first, bool only, bool last,
  std::function<std::string()> const& special,
  std::function<std::string()> const& normal)
{
  std::string found;
  // An empty string means not found. With first the special search comes before the normal one,
  // with last after it, with only the normal one is never run, and with no flag the special one is
  // never run.
  if (first || only) {
    found = special();
  }
  if (found.empty() && !only) {
    found = normal();
  }
  if (found.empty() && last) {
    found = special();
  }
  return found;
}

bool plFindBase::KeepFoundResult(int cacheType)
{
  // Valid only after ParseArguments has set the flag. False tells the caller that it has to
  // search.
  if (!this->AlreadyFound) {
    return false;
  }
  // Only an entry cached without a type is written again, to give it cacheType and the
  // documentation; a typed entry or a plain variable is left alone.
  if (this->CachedWithoutType) {
    this->Makefile->AddCacheDefinition(this->VariableName.c_str(), "",
                                       this->VariableDocumentation.c_str(),
                                       cacheType);
  }
  return true;
}

void plFindBase::StoreResult(std::string const& value, int cacheType)
{
  // For the variable FOO an empty value is stored as "FOO-NOTFOUND". CheckForVariableInCache
  // recognizes that form in the next call and lets the search run again.
  std::string stored =
    value.empty() ? this->VariableName + "-NOTFOUND" : value;
  this->Makefile->AddCacheDefinition(this->VariableName.c_str(),
                                     stored.c_str(),
                                     this->VariableDocumentation.c_str(),
                                     cacheType);
}

void plFindBase::GenerateDocumentation()
{
  // The base class goes first because its texts are used here: the placeholder in
  // SearchOrderDocumentation must be filled before that text is appended at the end.
  this->plFindCommon::GenerateDocumentation();
  plsys::SystemTools::ReplaceString(this->SearchOrderDocumentation,
                                    "FIND_ARGS_XXX", "<VAR> NAMES name");
  this->FullDocumentation =
    "   FIND_XXX(<VAR> name1 [path1 path2 ...])\n"
    "This is the short form of the command, which is enough in many "
    "cases.  It is the same as FIND_XXX(<VAR> name1 [PATHS path1 path2 "
    "...])\n"
    "   FIND_XXX(\n"
    "             <VAR>\n"
    "             name | NAMES name1 [name2 ...]\n"
    "             [HINTS path1 [path2 ... ENV var]]\n"
    "             [PATHS path1 [path2 ... ENV var]]\n"
    "             [PATH_SUFFIXES suffix1 [suffix2 ...]]\n"
    "             [DOC \"cache documentation string\"]\n"
    "             [NO_DEFAULT_PATH]\n"
    "             [NO_PLIMO_ENVIRONMENT_PATH]\n"
    "             [NO_PLIMO_PATH]\n"
    "             [NO_SYSTEM_ENVIRONMENT_PATH]\n"
    "             [NO_PLIMO_SYSTEM_PATH]\n"
    "             [PLIMO_FIND_ROOT_PATH_BOTH |\n"
    "              ONLY_PLIMO_FIND_ROOT_PATH |\n"
    "              NO_PLIMO_FIND_ROOT_PATH]\n"
    "            )\n"
    "This command looks for a SEARCH_XXX_DESC.  The cache entry named by "
    "<VAR> receives the result.  When the SEARCH_XXX is found, the entry "
    "holds it and later calls with the same variable search nothing, "
    "unless the entry is cleared.  When nothing is found, the entry holds "
    "<VAR>-NOTFOUND and the next call of FIND_XXX with the same variable "
    "searches again.  The names given after NAMES are tried in turn, each "
    "one in every place before the next name.  The places given after "
    "PATHS are searched after the default places, those after HINTS "
    "before the system's own places; \"ENV var\" reads the environment "
    "variable var as a list of places.  DOC sets the help string of the "
    "cache entry.  PATH_SUFFIXES adds subdirectories to try below each "
    "place, before the place itself.\n"
    "When the NO_DEFAULT_PATH option is given, only the HINTS and PATHS "
    "places are searched.  Otherwise the search goes through these "
    "groups, in order:\n"
    "1. The places of the plimo cache and script variables, skipped with "
    "NO_PLIMO_PATH:\n"
    "   <prefix>/XXX_SUBDIR for each <prefix> in PLIMO_PREFIX_PATH\n"
    "   PLIMO_XXX_PATH\n"
    "   PLIMO_XXX_MAC_PATH\n"
    "2. The same variables read as environment variables, each a list "
    "separated by \":\", skipped with NO_PLIMO_ENVIRONMENT_PATH:\n"
    "   <prefix>/XXX_SUBDIR for each <prefix> in PLIMO_PREFIX_PATH\n"
    "   PLIMO_XXX_PATH\n"
    "   PLIMO_XXX_MAC_PATH\n"
    "3. The places given after HINTS.  Give places computed from what is "
    "already known, such as the place of an item found before.\n"
    "4. The system environment variables, skipped with "
    "NO_SYSTEM_ENVIRONMENT_PATH:\n"
    "   PATH\n"
    "   XXX_SYSTEM\n"
    "5. The places of the platform files, skipped with "
    "NO_PLIMO_SYSTEM_PATH:\n"
    "   <prefix>/XXX_SUBDIR for each <prefix> in PLIMO_SYSTEM_PREFIX_PATH\n"
    "   PLIMO_SYSTEM_XXX_PATH\n"
    "   PLIMO_SYSTEM_XXX_MAC_PATH\n"
    "6. The places given after PATHS, or after the name in the short "
    "form.  Give fixed places here, such as the usual install places of "
    "the item.\n"
    "A place that is already in the list keeps its first position.  The "
    "variables PLIMO_IGNORE_PATH and PLIMO_SYSTEM_IGNORE_PATH name places "
    "that are never searched.\n";
  // Appended before any call of ReplacePlaceholders, which works on FullDocumentation alone, so
  // that placeholders in these three texts are filled in as well.
  this->FullDocumentation += this->MacPolicyDocumentation;
  this->FullDocumentation += this->RootPathDocumentation;
  this->FullDocumentation += this->SearchOrderDocumentation;
}

void plFindBase::ReplacePlaceholders(DocumentationWords const& words)
{
  // ORDER PLACEHOLDERS: SEARCH_XXX_DESC before SEARCH_XXX, which it holds.
  const char* const table[][2] = {
    { "FIND_XXX", words.Find },
    { "PLIMO_XXX_PATH", words.Path },
    { "PLIMO_XXX_MAC_PATH", words.MacPath },
    { "PLIMO_SYSTEM_XXX_MAC_PATH", words.SystemMacPath },
    { "XXX_SYSTEM", words.SystemEnvironment },
    { "PLIMO_SYSTEM_XXX_PATH", words.SystemPath },
    { "SEARCH_XXX_DESC", words.SearchDescription },
    { "SEARCH_XXX", words.Search },
    { "XXX_SUBDIR", words.Subdirectory },
    { "PLIMO_FIND_ROOT_PATH_MODE_XXX", words.RootPathMode },
  };
  // Each row runs over the result of the rows before it, so a replacement word that contains a
  // later placeholder is itself changed. Keep this in mind when adding a row or choosing the
  // words.
  for (auto const& row : table) {
    plsys::SystemTools::ReplaceString(this->FullDocumentation, row[0],
                                      row[1]);
  }
}
