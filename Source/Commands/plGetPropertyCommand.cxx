/*
 * Runs in two stages: the scope word picks a row of a table, then the remaining words are parsed
 * into member fields that the later steps read. A request for a value or for SET goes to the
 * handler of the scope, which finds the object and passes its property to StoreResult. The
 * documentation queries and DEFINED skip the handlers and are answered from the property
 * definitions. Parsing therefore has to finish before either path starts.
 */
#include "Commands/plGetPropertyCommand.h"

#include "Commands/plSetPropertyCommand.h"
#include "Driver/plCacheManager.h"
#include "Driver/plPropertyDefinition.h"
#include "Language/plMakefile.h"
#include "Model/plSourceFile.h"
#include "Model/plTarget.h"
#include "Model/plTest.h"


// Parsing changes InfoType only when it meets one of the query words, so plain value lookup has to
// be the starting state.
plGetPropertyCommand::plGetPropertyCommand()
  : InfoType(OutValue)
{
}

bool plGetPropertyCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  // Three words are the least that can get past this test, but they do not suffice for a lookup:
  // PROPERTY and its name must also be found, which is checked after parsing.
  if (args.size() < 3) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  this->Variable = args[0];
  struct Scope
  {
    const char* Name;
    plProperty::ScopeType Type;
    // A pointer to member function, so that a new scope needs only a table row and a handler; the
    // error text below lists the scope names separately and has to be kept in step.
    bool (plGetPropertyCommand::*Run)();
  };
  // ORDER GET SCOPES: compared in this order.
  static const Scope scopes[] = {
    { "GLOBAL", plProperty::GLOBAL, &plGetPropertyCommand::HandleGlobalMode },
    { "DIRECTORY", plProperty::DIRECTORY,
      &plGetPropertyCommand::HandleDirectoryMode },
    { "TARGET", plProperty::TARGET, &plGetPropertyCommand::HandleTargetMode },
    { "SOURCE", plProperty::SOURCE_FILE,
      &plGetPropertyCommand::HandleSourceMode },
    { "TEST", plProperty::TEST, &plGetPropertyCommand::HandleTestMode },
    { "VARIABLE", plProperty::VARIABLE,
      &plGetPropertyCommand::HandleVariableMode },
    { "CACHE", plProperty::CACHE, &plGetPropertyCommand::HandleCacheMode },
  };
  Scope const* found = nullptr;
  for (Scope const& scope : scopes) {
    if (args[1] == scope.Name) {
      found = &scope;
      break;
    }
  }
  if (!found) {
    this->SetError("given invalid scope " + args[1] +
                   ".  Valid scopes are GLOBAL, DIRECTORY, TARGET, SOURCE, "
                   "TEST, VARIABLE, CACHE.");
    return false;
  }
  if (!this->ParseArguments(args)) {
    return false;
  }
  // Catches both a missing PROPERTY word and a PROPERTY word with no name after it, because
  // parsing accepts either without an error.
  if (this->PropertyName.empty()) {
    this->SetError("not given a PROPERTY <name> argument.");
    return false;
  }
  // SET needs the actual object, since it reports whether a value exists there, so it shares the
  // handlers with the plain lookup.
  if (this->InfoType == OutValue || this->InfoType == OutSet) {
    return (this->*found->Run)();
  }
  // No object is looked up on this path, so the object name is neither required nor checked:
  // TARGET PROPERTY P DEFINED is accepted without a target name.
  this->StoreDocumentation(found->Type);
  return true;
}

// A small state machine in which "doing" says what the next free word means. For "v TARGET foo
// PROPERTY P SET" it starts at foo, which becomes Name; PROPERTY then makes P the PropertyName,
// and SET changes InfoType. The fields are not reset here, so the parser relies on a newly
// constructed command.
bool plGetPropertyCommand::ParseArguments(std::vector<std::string> const& args)
{
  enum Doing
  {
    DoingNone,
    DoingName,
    DoingProperty
  };
  struct Kind
  {
    const char* Word;
    OutType Type;
  };
  static const Kind kinds[] = { { "BRIEF_DOCS", OutBriefDoc },
                                { "FULL_DOCS", OutFullDoc },
                                { "SET", OutSet },
                                { "DEFINED", OutDefined } };
  // The word right after the scope may be the object name, and it is optional: if PROPERTY or a
  // query word comes first, Name stays empty and the handler decides whether that is allowed.
  Doing doing = DoingName;
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::string const& arg = args[i];
    Kind const* kind = nullptr;
    for (Kind const& k : kinds) {
      if (arg == k.Word) {
        kind = &k;
      }
    }
    // Keywords are recognised before the state is considered, so an object or property spelled
    // like one of them cannot be given as a name. "PROPERTY SET" selects the SET query and leaves
    // the property name empty.
    if (arg == "PROPERTY") {
      doing = DoingProperty;
    } else if (kind) {
      doing = DoingNone;
      this->InfoType = kind->Type;
    } else if (doing == DoingName) {
      doing = DoingNone;
      this->Name = arg;
    } else if (doing == DoingProperty) {
      doing = DoingNone;
      this->PropertyName = arg;
    } else {
      // Reached when a free word turns up while nothing is expected, for example a second object
      // name.
      this->SetError("given invalid argument \"" + arg + "\".");
      return false;
    }
  }
  return true;
}

void plGetPropertyCommand::StoreDocumentation(int scope)
{
  // The scope arrives as an int and is cast back to the enumeration, because the same property
  // name may be defined separately for different scopes.
  plPropertyDefinition* def =
    this->Makefile->GetPlimoInstance()->GetPropertyDefinition(
      this->PropertyName.c_str(), plProperty::ScopeType(scope));
  std::string output;
  if (this->InfoType == OutDefined) {
    // A missing definition is a normal answer for DEFINED, which is why this case comes before the
    // null test that yields NOTFOUND.
    output = def ? "1" : "0";
  } else if (!def) {
    output = "NOTFOUND";
  } else if (this->InfoType == OutBriefDoc) {
    output = def->GetShortDescription();
  } else {
    output = def->GetFullDescription();
  }
  this->Makefile->AddDefinition(this->Variable.c_str(), output.c_str());
}

// The common end of the scope handlers. It returns true even for a null value, so a handler can
// return its result directly and keep false for bad names. An empty but non-null value counts as
// set: SET stores "1", and a plain lookup defines the variable as empty instead of removing it.
bool plGetPropertyCommand::StoreResult(const char* value)
{
  if (this->InfoType == OutSet) {
    this->Makefile->AddDefinition(this->Variable.c_str(), value ? "1" : "0");
  } else if (value) {
    this->Makefile->AddDefinition(this->Variable.c_str(), value);
  } else {
    this->Makefile->RemoveDefinition(this->Variable.c_str());
  }
  return true;
}

bool plGetPropertyCommand::HandleGlobalMode()
{
  if (!this->Name.empty()) {
    this->SetError("given name for GLOBAL scope.");
    return false;
  }
  plimo* driver = this->Makefile->GetPlimoInstance();
  return this->StoreResult(driver->GetProperty(this->PropertyName.c_str()));
}

bool plGetPropertyCommand::HandleDirectoryMode()
{
  plMakefile* mf = this->Makefile;
  if (!this->Name.empty()) {
    // The same lookup that set_property uses, so both commands accept the same directory names.
    // Without a name the current makefile answers.
    mf = plSetPropertyCommand::FindDirectory(this->Makefile, this->Name);
    if (!mf) {
      this->SetError("DIRECTORY scope provided but requested directory was "
                     "not found. This could be because the directory "
                     "argument was invalid or, it is valid but has not been "
                     "processed yet.");
      return false;
    }
  }
  return this->StoreResult(mf->GetProperty(this->PropertyName.c_str()));
}

bool plGetPropertyCommand::HandleTargetMode()
{
  if (this->Name.empty()) {
    this->SetError("not given name for TARGET scope.");
    return false;
  }
  plTarget* target = this->Makefile->FindTargetToUse(this->Name.c_str());
  if (!target) {
    this->SetError("could not find TARGET " + this->Name +
                   ".  Perhaps it has not yet been created.");
    return false;
  }
  return this->StoreResult(target->GetProperty(this->PropertyName.c_str()));
}

bool plGetPropertyCommand::HandleSourceMode()
{
  if (this->Name.empty()) {
    this->SetError("not given name for SOURCE scope.");
    return false;
  }
  // This lookup may create the source file entry, so asking about a file not yet mentioned is no
  // error in itself; only a null result is.
  plSourceFile* sf = this->Makefile->GetOrCreateSource(this->Name.c_str());
  if (!sf) {
    this->SetError("given SOURCE name that could not be found or created: " +
                   this->Name);
    return false;
  }
  return this->StoreResult(
    sf->GetPropertyForUser(this->PropertyName.c_str()));
}

bool plGetPropertyCommand::HandleTestMode()
{
  if (this->Name.empty()) {
    this->SetError("not given name for TEST scope.");
    return false;
  }
  plTest* test = this->Makefile->GetTest(this->Name.c_str());
  if (!test) {
    this->SetError("given TEST name that does not exist: " + this->Name);
    return false;
  }
  return this->StoreResult(test->GetProperty(this->PropertyName.c_str()));
}

// The variable to read is given by PROPERTY, so a separate object name has no meaning here and is
// rejected.
bool plGetPropertyCommand::HandleVariableMode()
{
  if (!this->Name.empty()) {
    this->SetError("given name for VARIABLE scope.");
    return false;
  }
  return this->StoreResult(
    this->Makefile->GetDefinition(this->PropertyName.c_str()));
}

bool plGetPropertyCommand::HandleCacheMode()
{
  if (this->Name.empty()) {
    this->SetError("not given name for CACHE scope.");
    return false;
  }
  plCacheManager::CacheIterator it =
    this->Makefile->GetCacheManager()->GetCacheIterator(this->Name.c_str());
  // A missing entry reads as no value.
  return this->StoreResult(it.GetProperty(this->PropertyName));
}

// The text is a single literal, so the usage lines depend on their explicit line breaks and
// leading spaces for alignment.
const char* plGetPropertyCommand::GetFullDocumentation()
{
  return "  get_property(<variable>\n"
         "               <GLOBAL             |\n"
         "                DIRECTORY [dir]    |\n"
         "                TARGET    <target> |\n"
         "                SOURCE    <source> |\n"
         "                TEST      <test>   |\n"
         "                CACHE     <entry>  |\n"
         "                VARIABLE>\n"
         "               PROPERTY <name>\n"
         "               [SET | DEFINED | BRIEF_DOCS | FULL_DOCS])\n"
         "Stores one property of one object in <variable>; a property "
         "without a value removes the variable.  DIRECTORY names a source "
         "directory already entered, the current one by default; VARIABLE "
         "reads the variable named by PROPERTY.  SET gives 1 or 0 for "
         "whether the property has a value; DEFINED gives 1 or 0 for "
         "whether define_property() defined it; BRIEF_DOCS and FULL_DOCS "
         "give its documentation, or NOTFOUND.";
}
