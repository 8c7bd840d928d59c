/*
 * Checks and parses one define_property call and registers the property with the makefile's plimo
 * instance. InitialPass resolves the first word to a scope through a fixed table, then
 * ParseArguments walks the remaining words and fills the name and documentation members. The
 * required parts are tested only after that walk, so their keywords may come in any order. Nothing
 * is registered unless every check has passed.
 */
#include "Commands/plDefinePropertyCommand.h"

#include "Language/plMakefile.h"

bool plDefinePropertyCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  struct Scope
  {
    const char* Name;
    plProperty::ScopeType Type;
  };
  // ORDER DEFINE SCOPES: compared in this order.
  static const Scope scopes[] = {
    { "GLOBAL", plProperty::GLOBAL },
    { "DIRECTORY", plProperty::DIRECTORY },
    { "TARGET", plProperty::TARGET },
    { "SOURCE", plProperty::SOURCE_FILE },
    { "TEST", plProperty::TEST },
    { "VARIABLE", plProperty::VARIABLE },
    { "CACHED_VARIABLE", plProperty::CACHED_VARIABLE },
  };
  // Stays null when no entry matches. The comparison is case-sensitive, so "global" is refused.
  Scope const* found = nullptr;
  for (Scope const& scope : scopes) {
    if (args[0] == scope.Name) {
      found = &scope;
      break;
    }
  }
  if (!found) {
    this->SetError("given invalid scope " + args[0] +
                   ".  Valid scopes are GLOBAL, DIRECTORY, TARGET, SOURCE, "
                   "TEST, VARIABLE, CACHED_VARIABLE.");
    return false;
  }
  bool inherited = false;
  if (!this->ParseArguments(args, inherited)) {
    return false;
  }
  // An empty value counts as missing: PROPERTY followed by "" fails here just like a call without
  // PROPERTY.
  if (this->PropertyName.empty()) {
    this->SetError("not given a PROPERTY <name> argument.");
    return false;
  }
  if (this->BriefDocs.empty()) {
    this->SetError("not given a BRIEF_DOCS <brief-doc> argument.");
    return false;
  }
  if (this->FullDocs.empty()) {
    this->SetError("not given a FULL_DOCS <full-doc> argument.");
    return false;
  }
  this->Makefile->GetPlimoInstance()->DefineProperty(
    this->PropertyName.c_str(), found->Type, this->BriefDocs.c_str(),
    this->FullDocs.c_str(), inherited);
  return true;
}

bool plDefinePropertyCommand::ParseArguments(
  std::vector<std::string> const& args, bool& inherited)
{
  enum Doing
  {
    DoingNone,
    DoingProperty,
    DoingBrief,
    DoingFull
  };
  Doing doing = DoingNone;
  // Starts at 1 because InitialPass has already used args[0] as the scope.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string const& arg = args[i];
    // Keywords are tested before the state, so a documentation word equal to one of them switches
    // the state instead of being stored.
    if (arg == "PROPERTY") {
      doing = DoingProperty;
    } else if (arg == "BRIEF_DOCS") {
      doing = DoingBrief;
    } else if (arg == "FULL_DOCS") {
      doing = DoingFull;
    } else if (arg == "INHERITED") {
      // Also ends a running documentation list: a plain word right after INHERITED is an error.
      doing = DoingNone;
      inherited = true;
    } else if (doing == DoingProperty) {
      // PROPERTY takes a single word, so in "PROPERTY a b" the b is refused.
      doing = DoingNone;
      this->PropertyName = arg;
    } else if (doing == DoingBrief) {
      // The state stays, so further words are joined on: BRIEF_DOCS "a" "b" gives "ab".
      this->BriefDocs += arg;
    } else if (doing == DoingFull) {
      this->FullDocs += arg;
    } else {
      this->SetError("given invalid argument \"" + arg + "\".");
      return false;
    }
  }
  return true;
}

const char* plDefinePropertyCommand::GetFullDocumentation()
{
  return "  define_property(<GLOBAL | DIRECTORY | TARGET | SOURCE |\n"
         "                   TEST | VARIABLE | CACHED_VARIABLE>\n"
         "                   PROPERTY <name> [INHERITED]\n"
         "                   BRIEF_DOCS <brief-doc> [docs...]\n"
         "                   FULL_DOCS <full-doc> [docs...])\n"
         "Defines a property of a scope with its documentation, which "
         "get_property() and the help output report.  With INHERITED a "
         "lookup that finds no value on an object goes on to the enclosing "
         "scope: a directory to its parent directory, then the global "
         "scope.  The documentation arguments are joined without "
         "separator.  A property that is already defined in the scope "
         "keeps its first definition.";
}
