// Variable scopes, definitions and reference expansion of plMakefile.
#include "Language/plMakefile.h"

#include "Driver/plCacheManager.h"
#include "Language/plCommandArgumentParserHelper.h"
#include "Generators/plLocalGenerator.h"
#include "System/plSystemTools.h"
#include "Language/plVariableWatch.h"
#include "System/plVersion.h"

#include <cstdlib>
#include <sstream>

// Scopes ------------------------------------------------------------------------

void plMakefile::PushScope()
{
  // The address stays good after the push_back below because VarStack is a std::list, which
  // doesn't move its elements. The mark sets are copied, so a variable set outside counts as
  // initialized inside as well.
  plDefinitions* parent = &this->Internal->VarStack.back();
  std::set<std::string> init = this->Internal->VarInitStack.back();
  std::set<std::string> usage = this->Internal->VarUsageStack.back();
  this->Internal->VarStack.push_back(plDefinitions(parent));
  this->Internal->VarInitStack.push_back(init);
  this->Internal->VarUsageStack.push_back(usage);
}

// Reports the scope's own variables that were never used, then hands the remaining marks outward.
// If the outer scope sets A and the inner one only reads it, A is not local, so its usage mark
// survives and the outer scope won't report A as unused.
void plMakefile::PopScope()
{
  std::set<std::string> init = this->Internal->VarInitStack.back();
  std::set<std::string> usage = this->Internal->VarUsageStack.back();
  std::set<std::string> locals = this->Internal->VarStack.back().LocalKeys();
  // Runs before the pops, since VariableUsed and CheckForUnused look at the top of the stacks.
  // Marks on local names are dropped because they concern this scope's variable, not one of the
  // same name outside.
  for (std::string const& name : locals) {
    init.erase(name);
    if (this->VariableUsed(name)) {
      usage.erase(name);
    } else {
      this->CheckForUnused("out of scope", name);
    }
  }
  this->Internal->VarStack.pop_back();
  this->Internal->VarInitStack.pop_back();
  this->Internal->VarUsageStack.pop_back();
  // Marks on names that were not local carry over to the scope below.
  this->Internal->VarInitStack.back().insert(init.begin(), init.end());
  this->Internal->VarUsageStack.back().insert(usage.begin(), usage.end());
}

// Sets or, with a null varDef, unsets a variable one level up: in the scope below on this stack
// or, from the outermost scope, in the parent makefile. An empty name is ignored.
void plMakefile::RaiseScope(const char* var, const char* varDef)
{
  if (!var || !*var) {
    return;
  }
  std::list<plDefinitions>& stack = this->Internal->VarStack;
  if (stack.size() > 1) {
    plDefinitions& cur = stack.back();
    plDefinitions& up = *std::prev(stack.end(), 2);
    // Keep this scope seeing its own value.
    cur.Get(var);
    // Writes straight into the outer scope, so neither the watches nor the usage marks take part,
    // unlike in the parent makefile branch below.
    up.Set(var, varDef);
  } else if (plMakefile* parent = this->GetParentMakefile()) {
    // AddDefinition ignores a null value, so unsetting needs its own call.
    if (varDef) {
      parent->AddDefinition(var, varDef);
    } else {
      parent->RemoveDefinition(var);
    }
  } else {
    std::ostringstream m;
    m << "Cannot set \"" << var << "\": current scope has no parent.";
    this->IssueMessage(plimo::AUTHOR_WARNING, m.str());
  }
}

// Lists the newest file first, numbered by its depth: for a, b and c pushed in that order the
// lines start with [3] c, [2] b and [1] a.
std::string plMakefile::GetListFileStack() const
{
  std::ostringstream tmp;
  std::size_t depth = this->ListFileStack.size();
  for (auto it = this->ListFileStack.rbegin();
       it != this->ListFileStack.rend(); ++it, --depth) {
    // False only in the first round, so the separator goes between entries and not before the
    // first. An empty stack gives an empty string.
    if (depth != this->ListFileStack.size()) {
      tmp << "\n                ";
    }
    tmp << "[" << depth << "]\t" << *it;
  }
  return tmp.str();
}

// Definitions -------------------------------------------------------------------

bool plMakefile::NotifyWatches(const char* name, int access,
                               const char* value) const
{
  // The result is false without a watch object, so callers that just notify need no test of their
  // own.
  plVariableWatch* vv = this->GetVariableWatch();
  return vv && vv->VariableAccessed(name, access, value, this);
}

void plMakefile::AddDefinition(const char* name, const char* value)
{
  // A null value leaves the variable as it was; RemoveDefinition is the way to unset one.
  if (!value) {
    return;
  }
  this->Internal->VarStack.back().Set(name, value);
  this->DefinitionChanged(name, value);
}

void plMakefile::AddDefinition(const char* name, std::string&& value)
{
  // The value has been moved from by the time the watches are told, so they get the stored text
  // that Set returns.
  const char* stored =
    this->Internal->VarStack.back().Set(name, std::move(value));
  this->DefinitionChanged(name, stored);
}

void plMakefile::AppendDefinition(const char* name, std::string const& tail)
{
  plDefinitions& scope = this->Internal->VarStack.back();
  // A null result means there was no local value to append to. The visible value is then joined
  // with the tail and stored in this scope: with "-a" outside and the tail " -b", this scope gets
  // "-a -b" and the outer one keeps "-a".
  const char* value = scope.AppendLocal(name, tail);
  if (!value) {
    // LookupDefinition is used instead of GetDefinition, so that appending counts neither as a use
    // nor as a read for the watches.
    const char* old = this->LookupDefinition(name);
    std::string joined = old ? old : "";
    joined += tail;
    value = scope.Set(name, joined.c_str());
  }
  this->DefinitionChanged(name, value);
}

// Bookkeeping shared by the ways of setting a variable, called once the new value is stored.
void plMakefile::DefinitionChanged(const char* name, const char* value)
{
  // Setting a name twice with no read between reports the first value as unused. The mark is then
  // erased, so the new value needs a use of its own. The name is inserted only after this test;
  // otherwise the very first setting would be checked as a change.
  if (this->VariableInitialized(name)) {
    this->CheckForUnused("changing definition", name);
    this->Internal->VarUsageStack.back().erase(name);
  }
  this->Internal->VarInitStack.back().insert(name);
  this->NotifyWatches(name, plVariableWatch::MODIFIED_ACCESS, value);
}

void plMakefile::AddDefinition(const char* name, bool value)
{
  this->AddDefinition(name, value ? "ON" : "OFF");
}

void plMakefile::RemoveDefinition(const char* name)
{
  // The null entry hides a value from an outer scope, but LookupDefinition still falls through to
  // a cache entry of the same name.
  this->Internal->VarStack.back().Set(name, nullptr);
  if (this->VariableInitialized(name)) {
    this->CheckForUnused("unsetting", name);
    this->Internal->VarUsageStack.back().erase(name);
  }
  this->Internal->VarInitStack.back().insert(name);
  this->NotifyWatches(name, plVariableWatch::REMOVED_ACCESS,
                      nullptr);
}

// Stores a cache entry and clears the name in the current scope. Without force, a value already
// given for an entry that has no type yet is kept, and just the type and the doc text are
// supplied.
void plMakefile::AddCacheDefinition(const char* name, const char* value,
                                    const char* doc, int type, bool force)
{
  plCacheManager* cache = this->GetCacheManager();
  plCacheManager::CacheEntryType entryType =
    static_cast<plCacheManager::CacheEntryType>(type);
  // A null value is stored as empty text.
  std::string val = value ? value : "";
  plCacheManager::CacheIterator it = cache->GetCacheIterator(name);
  if (!it.IsAtEnd() && it.GetType() == plCacheManager::UNINITIALIZED &&
      it.GetEntry().Initialized) {
    // A value given on the command line without a type wins.
    if (!force) {
      val = it.GetValue();
    }
    // An untyped path was never made absolute, so it is done now, item by item. Items that count
    // as off are left alone, as they are no paths: in /w, "a;OFF" becomes "/w/a;OFF".
    if (entryType == plCacheManager::PATH ||
        entryType == plCacheManager::FILEPATH) {
      std::vector<std::string> files;
      plSystemTools::ExpandListArgument(val, files);
      std::string nvalue;
      const char* sep = "";
      for (std::string& file : files) {
        if (!plSystemTools::IsOff(file.c_str())) {
          file = plsys::SystemTools::CollapseFullPath(file.c_str());
        }
        nvalue += sep;
        nvalue += file;
        sep = ";";
      }
      cache->AddCacheEntry(name, nvalue.c_str(), doc, entryType);
      // The store after this block runs on this path too, so it must get the expanded list and not
      // the text from before.
      val = it.GetValue();
    }
  }
  cache->AddCacheEntry(name, val.c_str(), doc, entryType);
  // Later reads must reach the cache.
  this->Internal->VarStack.back().Set(name, nullptr);
}

// Only the cache changes; a value set in a scope stays visible.
void plMakefile::RemoveCacheDefinition(const char* name)
{
  this->GetCacheManager()->RemoveCacheEntry(name);
}

// The scope's value hides the cache's, and null means that neither has one. It leaves no usage
// mark and tells no watch, which lets AppendDefinition and GetDefinition look without side
// effects.
const char* plMakefile::LookupDefinition(const char* name) const
{
  const char* def = this->Internal->VarStack.back().Get(name);
  plimo* cm = this->GetPlimoInstance();
  if (!def && cm) {
    def = cm->GetCacheManager()->GetCacheValue(name);
  }
  return def;
}

const char* plMakefile::GetDefinition(const char* name) const
{
  // Reading is what marks a variable as used, even one that turns out to be undefined. The marks
  // are kept only when unused variables are to be reported.
  if (this->WarnUnused) {
    this->Internal->VarUsageStack.back().insert(name);
  }
  // The test of the permission flag below asks this scope directly. Going through GetDefinition,
  // an undefined flag would look itself up again without end.
  plDefinitions& scope = this->Internal->VarStack.back();
  const char* def = this->LookupDefinition(name);
  if (this->GetVariableWatch()) {
    if (def) {
      // A watch that changed the variable has freed the text found.
      if (this->NotifyWatches(name, plVariableWatch::READ_ACCESS, def)) {
        // The new lookup can also give null, if the watch removed the variable.
        def = this->LookupDefinition(name);
      }
    } else if (plSystemTools::IsOn(
                 scope.Get("PLIMO_ALLOW_UNKNOWN_VARIABLE_READ_ACCESS"))) {
      this->NotifyWatches(
        name, plVariableWatch::ALLOWED_UNKNOWN_READ_ACCESS, nullptr);
    } else {
      this->NotifyWatches(name, plVariableWatch::UNKNOWN_READ_ACCESS,
                          nullptr);
    }
  }
  return def;
}

const char* plMakefile::GetSafeDefinition(const char* name) const
{
  const char* def = this->GetDefinition(name);
  return def ? def : "";
}

// After the error the caller still gets an empty string and not null, so it can use the result
// without a test.
const char* plMakefile::GetRequiredDefinition(const char* name) const
{
  const char* ret = this->GetDefinition(name);
  if (!ret) {
    plSystemTools::Error("Error required internal Plimo variable not "
                         "set, plimo may be not be built correctly.\n",
                         "Missing variable is:\n", name);
    return "";
  }
  return ret;
}

// An empty value counts as set, unlike in IsSet. Asking counts as a use, but the watches hear of
// it only when the name is undefined.
bool plMakefile::IsDefinitionSet(const char* name) const
{
  const char* def = this->Internal->VarStack.back().Get(name);
  this->Internal->VarUsageStack.back().insert(name);
  plimo* cm = this->GetPlimoInstance();
  if (!def && cm) {
    def = cm->GetCacheManager()->GetCacheValue(name);
  }
  if (!def) {
    this->NotifyWatches(name, plVariableWatch::UNKNOWN_DEFINED_ACCESS,
                        nullptr);
  }
  return def != nullptr;
}

bool plMakefile::IsOn(const char* name) const
{
  return plSystemTools::IsOn(this->GetDefinition(name));
}

// Is false for an unset or empty variable and for a NOTFOUND value. A value such as "OFF" still
// counts as set, which is where this differs from IsOn.
bool plMakefile::IsSet(const char* name) const
{
  const char* value = this->GetDefinition(name);
  return value && *value && !plSystemTools::IsNOTFOUND(value);
}

bool plMakefile::PlatformIs64Bit() const
{
  const char* sizeof_dptr = this->GetDefinition("PLIMO_SIZEOF_VOID_P");
  // An unset or non-numeric size gives false, since atoi yields 0 for text without a number.
  return sizeof_dptr && atoi(sizeof_dptr) == 8;
}

bool plMakefile::CanIWriteThisFile(const char* fileName) const
{
  if (!this->IsOn("PLIMO_DISABLE_SOURCE_CHANGES")) {
    return true;
  }
  // An in-source build may write anywhere unless that is disabled too.
  if (plsys::SystemTools::SameFile(this->GetHomeDirectory(),
                                   this->GetHomeOutputDirectory())) {
    return !this->IsOn("PLIMO_DISABLE_IN_SOURCE_BUILD");
  }
  // A build tree inside the source tree stays writable. With the source in /s and the build in
  // /s/b, /s/x is refused, while /s/b/x and a file outside /s are allowed.
  if (plsys::SystemTools::IsSubDirectory(fileName, this->GetHomeDirectory()) &&
      !plsys::SystemTools::IsSubDirectory(fileName,
                                          this->GetHomeOutputDirectory())) {
    return false;
  }
  return true;
}

// Collects names, not values. The set makes a name found both in a scope and in the cache appear
// once, and puts the result in sorted order.
std::vector<std::string> plMakefile::GetDefinitions(int cacheonly) const
{
  std::set<std::string> definitions;
  if (!cacheonly) {
    definitions = this->Internal->VarStack.back().ClosureKeys();
  }
  if (plimo* cm = this->GetPlimoInstance()) {
    plCacheManager::CacheIterator cit = cm->GetCacheManager()->GetCacheIterator();
    for (cit.Begin(); !cit.IsAtEnd(); cit.Next()) {
      definitions.insert(cit.GetName());
    }
  }
  return std::vector<std::string>(definitions.begin(), definitions.end());
}

void plMakefile::AddDefaultDefinitions()
{
  this->AddDefinition("UNIX", "1");
  this->AddDefinition("PLIMO_HOST_UNIX", "1");
  this->AddDefinition("PLIMO_MINOR_VERSION",
                      std::to_string(plVersion::GetMinorVersion()).c_str());
  this->AddDefinition("PLIMO_MAJOR_VERSION",
                      std::to_string(plVersion::GetMajorVersion()).c_str());
  this->AddDefinition("PLIMO_PATCH_VERSION",
                      std::to_string(plVersion::GetPatchVersion()).c_str());
  this->AddDefinition("PLIMO_TWEAK_VERSION",
                      std::to_string(plVersion::GetTweakVersion()).c_str());
  this->AddDefinition("PLIMO_VERSION", plVersion::GetPlimoVersion().c_str());
  this->AddDefinition("PLIMO_FILES_DIRECTORY", "/PlimoFiles");
}

// Unused and uninitialized variables -------------------------------------------

void plMakefile::MarkVariableAsUsed(const char* var)
{
  // Marks the current scope only; PopScope carries the mark outward unless the name is local
  // there.
  this->Internal->VarUsageStack.back().insert(var);
}

bool plMakefile::VariableInitialized(const std::string& var) const
{
  return this->Internal->VarInitStack.back().count(var) != 0;
}

bool plMakefile::VariableUsed(const std::string& var) const
{
  return this->Internal->VarUsageStack.back().count(var) != 0;
}

// Accepts files of the source tree and of the build tree, except those under the build tree's
// PlimoFiles directory. The source tree is tested first, so it wins where the two overlap.
bool plMakefile::ShouldReportUnused(const std::string& path) const
{
  std::string filesDir = this->HomeOutputDirectory + "/PlimoFiles";
  return plsys::SystemTools::IsSubDirectory(path.c_str(),
                                            this->plHomeDirectory.c_str()) ||
    (plsys::SystemTools::IsSubDirectory(path.c_str(),
                                        this->HomeOutputDirectory.c_str()) &&
     !plsys::SystemTools::IsSubDirectory(path.c_str(), filesDir.c_str()));
}

void plMakefile::CheckForUnused(const char* reason,
                                const std::string& name) const
{
  // The callers clear usage marks after this call, not before, because this test depends on them.
  if (!this->WarnUnused || this->VariableUsed(name)) {
    return;
  }
  plListFileContext lfc;
  if (!this->CallStack.empty()) {
    lfc = *this->CallStack.back().Context;
  } else {
    lfc.FilePath = this->plStartDirectory + "/PlimoLists.txt";
    lfc.Line = 0;
  }
  // Unless system variables are to be checked too, a warning placed outside the project's own
  // trees is dropped.
  if (!this->CheckSystemVars && !this->ShouldReportUnused(lfc.FilePath)) {
    return;
  }
  plimo* cm = this->GetPlimoInstance();
  if (!cm) {
    return;
  }
  std::ostringstream msg;
  msg << "unused variable (" << reason << ") '" << name << "'";
  plListFileBacktrace bt;
  bt.push_back(lfc);
  cm->IssueMessage(plimo::AUTHOR_WARNING, msg.str(), bt);
}

// Makes the check PopScope makes, for the scope still on top, without removing it or changing its
// marks.
void plMakefile::CheckForUnusedVariables() const
{
  if (!this->WarnUnused) {
    return;
  }
  for (std::string const& name : this->Internal->VarStack.back().LocalKeys()) {
    this->CheckForUnused("out of scope", name);
  }
}

// Variable references ----------------------------------------------------------

const char* plMakefile::ExpandVariablesInString(std::string& source) const
{
  return this->ExpandVariablesInString(source, false, false);
}

std::string plMakefile::ExpandAtReferences(std::string const& source,
                                           bool escapeQuotes) const
{
  // Built apart from the source, which in keeps pointing into. Inserted values are not searched
  // again, so a value that itself holds @B@ is copied as it stands.
  std::string result;
  const char* in = source.c_str();
  while (this->AtVarRegex.find(in)) {
    result.append(in, this->AtVarRegex.match_start());
    std::string var = this->AtVarRegex.match_text(1);
    // The matched text still has its two at signs: "@AB@" has 4 characters, and substr(1, 2)
    // leaves "AB".
    var = var.substr(1, var.size() - 2);
    // A reference to an undefined variable vanishes from the result.
    if (const char* val = this->GetDefinition(var.c_str())) {
      result += escapeQuotes ? plSystemTools::EscapeQuotes(val) : val;
    }
    in += this->AtVarRegex.match_end();
  }
  result += in;
  return result;
}

const char* plMakefile::ExpandVariablesInString(
  std::string& source, bool escapeQuotes, bool noEscapes, bool atOnly,
  const char* filename, long line, bool removeEmpty, bool replaceAt) const
{
  // Text with none of these three characters has no reference or escape to work on, so the parser
  // is not started.
  if (source.empty() || source.find_first_of("$@\\") == std::string::npos) {
    return source.c_str();
  }

  if (atOnly) {
    // This mode handles no escapes, so callers must pass all three flags as true, as
    // ConfigureString does. A wrong call is reported, and the expansion still takes place.
    if (!noEscapes || !removeEmpty || !replaceAt) {
      this->IssueMessage(plimo::INTERNAL_ERROR,
                         "ExpandVariablesInString @ONLY called "
                         "on something with escapes.");
    }
    source = this->ExpandAtReferences(source, escapeQuotes);
    return source.c_str();
  }

  plCommandArgumentParserHelper parser;
  parser.SetMakefile(this);
  parser.SetLineFile(line, filename);
  parser.SetEscapeQuotes(escapeQuotes);
  parser.SetNoEscapeMode(noEscapes);
  parser.SetReplaceAtSyntax(replaceAt);
  parser.SetRemoveEmpty(removeEmpty);
  int res = parser.ParseString(source.c_str(), 0);
  const char* error = parser.GetError();
  // The parse can succeed while a variable lookup leaves an error text, so both are tested. On
  // failure the source keeps its unexpanded text, and the report tells the two cases apart by res.
  if (res && (!error || !*error)) {
    source = parser.GetResult();
    return source.c_str();
  }
  this->ReportExpansionError(source, filename, line, res != 0,
                             error ? error : "");
  return source.c_str();
}

const char* plMakefile::ReadReference(const char* name, const char* filename,
                                      long line) const
{
  plCommandArgumentParserHelper parser;
  parser.SetMakefile(this);
  parser.SetLineFile(line, filename);
  parser.SetRemoveEmpty(false);
  return parser.LookupVariable(name);
}

void plMakefile::ReportExpansionError(std::string const& source,
                                      const char* filename, long line,
                                      bool parsed,
                                      std::string const& error) const
{
  std::ostringstream msg;
  msg << "Syntax error in plimo code ";
  // ConfigureString passes a null filename and line -1, so its errors carry no location.
  if (filename && line > 0) {
    msg << "at\n  " << filename << ":" << line << "\n";
  }
  msg << "when parsing string\n  " << source << "\n" << error;
  plimo::MessageType mtype = plimo::FATAL_ERROR;
  // A grammar failure follows PLP0010; a callback's error is always fatal.
  if (!parsed) {
    plPolicies* policies = this->GetPolicies();
    // OLD and WARN lower the message to an author warning. The other states keep it a FATAL_ERROR
    // and set the global error flag as well.
    switch (this->GetPolicyStatus(plPolicies::PLP0010)) {
      case plPolicies::OLD:
        mtype = plimo::AUTHOR_WARNING;
        break;
      case plPolicies::WARN:
        if (policies) {
          msg << "\n" << policies->GetPolicyWarning(plPolicies::PLP0010);
        }
        mtype = plimo::AUTHOR_WARNING;
        break;
      case plPolicies::NEW:
        plSystemTools::SetFatalErrorFlag();
        break;
      case plPolicies::REQUIRED_IF_USED:
      case plPolicies::REQUIRED_ALWAYS:
        if (policies) {
          msg << "\n"
              << policies->GetRequiredPolicyError(plPolicies::PLP0010);
        }
        plSystemTools::SetFatalErrorFlag();
        break;
    }
  }
  this->IssueMessage(mtype, msg.str());
}

namespace {

// Deletes every match, searching again from the start after each one.
void RemoveMatches(std::string& source, plsys::RegularExpression& re)
{
  // Starting over also finds references that a deletion has joined: "${A${B}C}" first becomes
  // "${AC}" and then nothing. Each pass removes at least two characters, so the loop ends.
  while (re.find(source)) {
    source.erase(re.match_start(), re.match_end() - re.match_start());
  }
}

} // namespace

const char* plMakefile::RemoveVariablesInString(std::string& source,
                                                bool atOnly) const
{
  // With atOnly, the ${} and $ENV{} forms stay in the text.
  if (!atOnly) {
    plsys::RegularExpression var("(\\${[A-Za-z_0-9]*})");
    RemoveMatches(source, var);
    plsys::RegularExpression varEnv("(\\$ENV{[A-Za-z_0-9]*})");
    RemoveMatches(source, varEnv);
  }
  // The name may be empty, so "@@" is deleted too, and "a@b@c" becomes "ac".
  plsys::RegularExpression var2("(@[A-Za-z_0-9]*@)");
  RemoveMatches(source, var2);
  return source.c_str();
}

void plMakefile::ExpandVariables()
{
  // The entries are rewritten in place, with quotes in the values escaped and escape sequences in
  // the text left unprocessed.
  for (std::string& dir : this->IncludeDirectories) {
    this->ExpandVariablesInString(dir, true, true);
  }
  for (std::string& dir : this->LinkDirectories) {
    this->ExpandVariablesInString(dir, true, true);
  }
  // Only the first part of each pair is expanded; the second is left as it is.
  for (auto& lib : this->LinkLibraries) {
    this->ExpandVariablesInString(lib.first, true, true);
  }
}
