/*
 * Sets, appends to or removes one property on objects of one scope. InitialPass picks the scope's
 * handler from a table, lets ParseArguments fill the fields and then runs the handler. The
 * handlers find their objects and reach them through Apply, with Value() telling removal from an
 * empty value. Nothing here resets the fields, so parsing relies on the constructor's start values
 * and an object serves one call.
 */
#include "Commands/plSetPropertyCommand.h"

#include "ostra/SystemTools.h"
#include "Generators/plGlobalGenerator.h"
#include "Generators/plLocalGenerator.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"
#include "System/plSystemTools.h"

namespace {

// The owner's set or append, by the command's mode.
template <class Owner>
void Apply(Owner& owner, bool append, std::string const& name,
           const char* value)
{
  // Owner can be any type with these two methods, which is why a cache iterator fits as well as a
  // target.
  if (append) {
    owner.AppendProperty(name.c_str(), value);
  } else {
    owner.SetProperty(name.c_str(), value);
  }
}

} // namespace

// Remove starts true and the first value clears it, so a call that gives no value after the
// property name asks for removal.
plSetPropertyCommand::plSetPropertyCommand()
  : Remove(true)
  , AppendMode(false)
{
}

plMakefile* plSetPropertyCommand::FindDirectory(plMakefile* mf,
                                                std::string const& name)
{
  std::string dir = name;
  // A relative name starts from the current directory: "../q" in /p becomes "/p/../q", which
  // collapses to "/q" for the lookup.
  if (!plsys::SystemTools::FileIsFullPath(dir.c_str())) {
    dir = std::string(mf->GetCurrentDirectory()) + "/" + name;
  }
  dir = plsys::SystemTools::CollapseFullPath(dir.c_str());
  plGlobalGenerator* gg = mf->GetLocalGenerator()->GetGlobalGenerator();
  plLocalGenerator* lg = gg->FindLocalGenerator(dir.c_str());
  return lg ? lg->GetMakefile() : nullptr;
}

bool plSetPropertyCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.size() < 2) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  typedef bool (plSetPropertyCommand::*Handler)();
  struct Scope
  {
    const char* Name;
    Handler Run;
  };
  // ORDER SET SCOPES: compared in this order.
  static const Scope scopes[] = {
    { "GLOBAL", &plSetPropertyCommand::HandleGlobalMode },
    { "DIRECTORY", &plSetPropertyCommand::HandleDirectoryMode },
    { "TARGET", &plSetPropertyCommand::HandleTargetMode },
    { "SOURCE", &plSetPropertyCommand::HandleSourceMode },
    { "TEST", &plSetPropertyCommand::HandleTestMode },
    { "CACHE", &plSetPropertyCommand::HandleCacheMode },
  };
  Handler run = nullptr;
  for (Scope const& scope : scopes) {
    if (args[0] == scope.Name) {
      run = scope.Run;
      break;
    }
  }
  if (!run) {
    this->SetError("given invalid scope " + args[0] +
                   ".  Valid scopes are GLOBAL, DIRECTORY, TARGET, SOURCE, "
                   "TEST, CACHE.");
    return false;
  }
  // Parsing must come before the name check and the handler, as both read what it stored.
  if (!this->ParseArguments(args)) {
    return false;
  }
  if (this->PropertyName.empty()) {
    this->SetError("not given a PROPERTY <name> argument.");
    return false;
  }
  return (this->*run)();
}

// Walks the words after the scope as a small state machine. For TARGET app APPEND PROPERTY DEFS a
// b, app goes to Names, APPEND sets the mode, DEFS becomes the property name and the value grows
// to "a;b".
bool plSetPropertyCommand::ParseArguments(std::vector<std::string> const& args)
{
  enum Doing
  {
    DoingNone,
    DoingNames,
    DoingProperty,
    DoingValues
  };
  Doing doing = DoingNames;
  const char* sep = "";
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // Both keywords are tested before the state, so they act as keywords in any position and
    // cannot serve as names or values.
    if (arg == "PROPERTY") {
      doing = DoingProperty;
    } else if (arg == "APPEND") {
      // After APPEND only PROPERTY or another APPEND may follow; other words reach the error
      // branch.
      doing = DoingNone;
      this->AppendMode = true;
    } else if (doing == DoingNames) {
      this->Names.insert(arg);
    } else if (doing == DoingProperty) {
      this->PropertyName = arg;
      doing = DoingValues;
    } else if (doing == DoingValues) {
      this->PropertyValue += sep;
      // Set even when the first value is empty, so "" and "a" give ";a".
      sep = ";";
      this->PropertyValue += arg;
      // An empty value still counts as a value, so PROPERTY X "" does not ask for removal while
      // PROPERTY X alone does.
      this->Remove = false;
    } else {
      this->SetError("given invalid argument \"" + arg + "\".");
      return false;
    }
  }
  return true;
}

// Null is the sign for removal. Otherwise the pointer leads into PropertyValue and holds only
// while that string is unchanged.
const char* plSetPropertyCommand::Value() const
{
  return this->Remove ? nullptr : this->PropertyValue.c_str();
}

bool plSetPropertyCommand::HandleGlobalMode()
{
  if (!this->Names.empty()) {
    this->SetError("given names for GLOBAL scope.");
    return false;
  }
  Apply(*this->Makefile->GetPlimoInstance(), this->AppendMode,
        this->PropertyName, this->Value());
  return true;
}

bool plSetPropertyCommand::HandleDirectoryMode()
{
  if (this->Names.size() > 1) {
    this->SetError("allows at most one name for DIRECTORY scope.");
    return false;
  }
  plMakefile* mf = this->Makefile;
  // Without a name the current directory is meant.
  if (!this->Names.empty()) {
    mf = FindDirectory(this->Makefile, *this->Names.begin());
    if (!mf) {
      this->SetError("DIRECTORY scope provided but requested directory was "
                     "not found. This could be because the directory "
                     "argument was invalid or, it is valid but has not been "
                     "processed yet.");
      return false;
    }
  }
  Apply(*mf, this->AppendMode, this->PropertyName, this->Value());
  return true;
}

// Works name by name and stops at the first unknown target; targets before it keep their change.
// With no names it succeeds and does nothing.
bool plSetPropertyCommand::HandleTargetMode()
{
  for (std::string const& name : this->Names) {
    plTarget* target = this->Makefile->FindTargetToUse(name.c_str());
    if (!target) {
      this->SetError("could not find TARGET " + name +
                     ".  Perhaps it has not yet been created.");
      return false;
    }
    if (!this->HandleTarget(target)) {
      return false;
    }
  }
  return true;
}

bool plSetPropertyCommand::HandleTarget(plTarget* target)
{
  Apply(*target, this->AppendMode, this->PropertyName, this->Value());
  // Runs after the change, so the check sees the new value; the result is true whatever it finds.
  target->CheckProperty(this->PropertyName.c_str(), this->Makefile);
  return true;
}

bool plSetPropertyCommand::HandleSourceMode()
{
  for (std::string const& name : this->Names) {
    // A source unknown so far is created, so naming it here first is no error; only null is.
    plSourceFile* sf = this->Makefile->GetOrCreateSource(name.c_str());
    if (!sf) {
      this->SetError("given SOURCE name that could not be found or created: " +
                     name);
      return false;
    }
    if (!this->HandleSource(sf)) {
      return false;
    }
  }
  return true;
}

bool plSetPropertyCommand::HandleSource(plSourceFile* sf)
{
  Apply(*sf, this->AppendMode, this->PropertyName, this->Value());
  return true;
}

bool plSetPropertyCommand::HandleTestMode()
{
  // Unlike an unknown target, a missing test does not stop the loop: tests that exist are changed,
  // and the missing names are reported together, sorted and each once.
  std::set<std::string> missing;
  for (std::string const& name : this->Names) {
    plTest* test = this->Makefile->GetTest(name.c_str());
    if (!test) {
      missing.insert(name);
    } else if (!this->HandleTest(test)) {
      return false;
    }
  }
  if (!missing.empty()) {
    std::string e = "given TEST names that do not exist:\n";
    for (std::string const& name : missing) {
      e += "  " + name + "\n";
    }
    this->SetError(e);
    return false;
  }
  return true;
}

bool plSetPropertyCommand::HandleTest(plTest* test)
{
  Apply(*test, this->AppendMode, this->PropertyName, this->Value());
  return true;
}

bool plSetPropertyCommand::CheckCacheProperty()
{
  std::string const& prop = this->PropertyName;
  if (prop == "ADVANCED") {
    const char* v = this->PropertyValue.c_str();
    // Without a value ADVANCED is being removed, so there is no boolean to check.
    if (!this->Remove && !plSystemTools::IsOn(v) && !plSystemTools::IsOff(v)) {
      this->SetError("given non-boolean value \"" + this->PropertyValue +
                     "\" for CACHE property \"ADVANCED\".  ");
      return false;
    }
  } else if (prop == "TYPE") {
    if (!plCacheManager::IsType(this->PropertyValue.c_str())) {
      this->SetError("given invalid CACHE entry TYPE \"" +
                     this->PropertyValue + "\"");
      return false;
    }
  } else if (prop != "HELPSTRING" && prop != "STRINGS" && prop != "VALUE") {
    this->SetError("given invalid CACHE property " + prop +
                   ".  Settable CACHE properties are: ADVANCED, HELPSTRING, "
                   "STRINGS, TYPE, and VALUE.");
    return false;
  }
  return true;
}

bool plSetPropertyCommand::HandleCacheMode()
{
  // Done once before the loop, so a bad property changes no entry and is an error even when no
  // names are given.
  if (!this->CheckCacheProperty()) {
    return false;
  }
  plCacheManager* cm = this->Makefile->GetCacheManager();
  for (std::string const& name : this->Names) {
    plCacheManager::CacheIterator it = cm->GetCacheIterator(name.c_str());
    // Entries are looked up, not created; those before a missing one keep their change.
    if (it.IsAtEnd()) {
      this->SetError("could not find CACHE variable " + name +
                     ".  Perhaps it has not yet been created.");
      return false;
    }
    if (!this->HandleCacheEntry(it)) {
      return false;
    }
  }
  return true;
}

bool plSetPropertyCommand::HandleCacheEntry(plCacheManager::CacheIterator& it)
{
  Apply(it, this->AppendMode, this->PropertyName, this->Value());
  return true;
}

const char* plSetPropertyCommand::GetFullDocumentation()
{
  return "  set_property(<GLOBAL                            |\n"
         "                DIRECTORY [dir]                   |\n"
         "                TARGET    [target1 [target2 ...]] |\n"
         "                SOURCE    [src1 [src2 ...]]       |\n"
         "                TEST      [test1 [test2 ...]]     |\n"
         "                CACHE     [entry1 [entry2 ...]]>\n"
         "               [APPEND]\n"
         "               PROPERTY <name> [value1 [value2 ...]])\n"
         "Sets one property on zero or more objects of one scope.  GLOBAL "
         "takes no name; DIRECTORY takes at most one source directory, the "
         "current one by default; TARGET, SOURCE, TEST and CACHE take the "
         "names of existing targets, source files, tests of this directory "
         "and cache entries.  The values are joined into one list; with no "
         "value the property is removed.  APPEND adds the values to the "
         "property's list instead.";
}
