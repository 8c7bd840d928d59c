/*
 * Dispatches on a mode word to set, read, push or pop policy settings, or to apply a whole policy
 * version. The settings themselves live in the current directory state, and this command checks
 * the arguments and forwards them. Bad arguments come back as a false result, while a policy that
 * must be NEW is issued as a fatal error with a true result.
 */
#include "Commands/plPlimoPolicyCommand.h"

#include "Language/plMakefile.h"
#include "Language/plPolicies.h"

bool plPlimoPolicyCommand::InitialPass(std::vector<std::string> const& args,
                                       plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("requires at least one argument.");
    return false;
  }
  // Mode words are compared exactly, so "set" ends up at the unknown-argument error below.
  std::string const& mode = args[0];
  if (mode == "SET") {
    return this->HandleSetMode(args);
  }
  if (mode == "GET") {
    return this->HandleGetMode(args);
  }
  if (mode == "PUSH") {
    // The mode word is counted in args, so a size above 1 means that something follows it.
    if (args.size() > 1) {
      this->SetError("PUSH may not be given additional arguments.");
      return false;
    }
    this->Makefile->PushPolicy();
    return true;
  }
  if (mode == "POP") {
    if (args.size() > 1) {
      this->SetError("POP may not be given additional arguments.");
      return false;
    }
    // A POP at a barrier is reported by the directory state.
    this->Makefile->PopPolicy();
    return true;
  }
  if (mode == "VERSION") {
    return this->HandleVersionMode(args);
  }
  std::string e = "given unknown first argument \"" + mode + "\"";
  this->SetError(e.c_str());
  return false;
}

bool plPlimoPolicyCommand::HandleSetMode(std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("SET must be given exactly 2 additional arguments.");
    return false;
  }
  // The status is assigned on both accepted words, and any other word returns before it is used.
  plPolicies::PolicyStatus status;
  if (args[2] == "OLD") {
    status = plPolicies::OLD;
  } else if (args[2] == "NEW") {
    status = plPolicies::NEW;
  } else {
    std::string e = "SET given unrecognized policy status \"" + args[2] + "\"";
    this->SetError(e.c_str());
    return false;
  }
  // The id is checked by the directory state, not here; a refusal turns into this general error.
  if (!this->Makefile->SetPolicy(args[1].c_str(), status)) {
    this->SetError("SET failed to set policy.");
    return false;
  }
  return true;
}

bool plPlimoPolicyCommand::HandleGetMode(std::vector<std::string> const& args)
{
  if (args.size() != 3) {
    this->SetError("GET must be given exactly 2 additional arguments.");
    return false;
  }
  std::string const& id = args[1];
  const char* var = args[2].c_str();
  plPolicies* policies = this->Makefile->GetPolicies();
  plPolicies::PolicyID pid;
  // The null test must come first, because the lookup goes through the pointer. pid is used only
  // after the lookup has succeeded.
  if (!policies || !policies->GetPolicyID(id.c_str(), pid)) {
    std::string e = "GET given policy \"" + id +
      "\" which is not known to this version of Plimo.";
    this->SetError(e.c_str());
    return false;
  }
  switch (this->Makefile->GetPolicyStatus(pid)) {
    case plPolicies::OLD:
      this->Makefile->AddDefinition(var, "OLD");
      break;
    case plPolicies::WARN:
      // An unset policy yields an empty value, so a script can tell it from both OLD and NEW.
      this->Makefile->AddDefinition(var, "");
      break;
    case plPolicies::NEW:
      this->Makefile->AddDefinition(var, "NEW");
      break;
    // For these two states the variable is not written and keeps whatever it held before the call.
    case plPolicies::REQUIRED_IF_USED:
    case plPolicies::REQUIRED_ALWAYS: {
      std::string e = policies->GetRequiredPolicyError(pid) + "\n" +
        "The call to plimo_policy(GET " + id +
        " ...) at which this error appears requests the policy, and this "
        "version of Plimo requires that the policy be set to NEW before it "
        "is checked.";
      this->Makefile->IssueMessage(plimo::FATAL_ERROR, e);
      break;
    }
  }
  return true;
}

bool plPlimoPolicyCommand::HandleVersionMode(
  std::vector<std::string> const& args)
{
  // The mode word counts as one, so exactly two arguments pass both checks.
  if (args.size() <= 1) {
    this->SetError("VERSION not given an argument");
    return false;
  }
  if (args.size() >= 3) {
    this->SetError("VERSION given too many arguments");
    return false;
  }
  // A refused version is reported by the policy table.
  this->Makefile->SetPolicyVersion(args[1].c_str());
  return true;
}

const char* plPlimoPolicyCommand::GetFullDocumentation()
{
  return "Policies select the OLD or NEW behaviour of a change of Plimo.  "
         "Each has an id of the form PLP<NNNN>.\n"
         "  plimo_policy(VERSION major.minor[.patch[.tweak]])\n"
         "Sets every policy introduced in that version or earlier to NEW; "
         "later policies stay unset and warn when used.\n"
         "  plimo_policy(SET PLP<NNNN> NEW)\n"
         "  plimo_policy(SET PLP<NNNN> OLD)\n"
         "Sets one policy.\n"
         "  plimo_policy(GET PLP<NNNN> <variable>)\n"
         "Stores OLD, NEW or an empty value (the policy is not set) in "
         "<variable>.\n"
         "  plimo_policy(PUSH)\n"
         "  plimo_policy(POP)\n"
         "Push and pop a level of policy settings; each PUSH needs a "
         "matching POP in the same file or function.";
}
