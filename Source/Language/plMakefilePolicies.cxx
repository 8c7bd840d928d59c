// The policy stack of plMakefile.
#include "Language/plMakefile.h"

#include "Driver/plCacheManager.h"
#include "System/plSystemTools.h"

// Answers which behavior a policy has in this directory and lets scopes change it for a while. A
// lookup walks the PolicyStack from the newest entry down, goes on through the parent makefiles,
// and falls back to the table held by the plimo instance; a setting lands on the newest entries
// only. PolicyBarriers holds stack sizes that mark how far a pop may go, so pushes and pops must
// nest, with entry and barrier undone in reverse order.
plPolicies* plMakefile::GetPolicies() const
{
  plimo* cm = this->GetPlimoInstance();
  return cm ? cm->GetPolicies() : nullptr;
}

namespace {

// Without a policy table the answer is WARN, so a null policies can never compare equal to one of
// the REQUIRED states.
plPolicies::PolicyStatus TableDefault(plPolicies* policies,
                                      plPolicies::PolicyID id)
{
  return policies ? policies->GetPolicyStatus(id) : plPolicies::WARN;
}

} // namespace

plPolicies::PolicyStatus plMakefile::GetPolicyStatus(
  plPolicies::PolicyID id) const
{
  plPolicies::PolicyStatus status = plPolicies::WARN;
  if (!this->GetPolicyStatusInternal(id, status)) {
    status = TableDefault(this->GetPolicies(), id);
  }
  // A table that now requires the policy overrules a recorded OLD or WARN: with OLD on the stack
  // and REQUIRED_ALWAYS in the table, the caller gets REQUIRED_ALWAYS. A recorded NEW is returned
  // as it is.
  if (status == plPolicies::OLD || status == plPolicies::WARN) {
    plPolicies::PolicyStatus def = TableDefault(this->GetPolicies(), id);
    if (def == plPolicies::REQUIRED_ALWAYS ||
        def == plPolicies::REQUIRED_IF_USED) {
      return def;
    }
  }
  return status;
}

// Leaves status untouched when it returns false, and the caller then asks the table.
bool plMakefile::GetPolicyStatusInternal(plPolicies::PolicyID id,
                                         plPolicies::PolicyStatus& status) const
{
  for (auto i = this->PolicyStack.rbegin(); i != this->PolicyStack.rend();
       ++i) {
    auto found = i->find(id);
    if (found != i->end()) {
      status = found->second;
      return true;
    }
  }
  // The enclosing directory's settings as they stand now.
  if (plMakefile* parent = this->GetParentMakefile()) {
    return parent->GetPolicyStatusInternal(id, status);
  }
  return false;
}

bool plMakefile::SetPolicy(const char* id, plPolicies::PolicyStatus status)
{
  plPolicies::PolicyID pid;
  plPolicies* policies = this->GetPolicies();
  if (!policies || !policies->GetPolicyID(id, pid)) {
    std::string e = "Policy \"";
    e += id ? id : "";
    e += "\" is not known to this version of Plimo.";
    this->IssueMessage(plimo::FATAL_ERROR, e);
    return false;
  }
  return this->SetPolicy(pid, status);
}

bool plMakefile::SetPolicy(plPolicies::PolicyID id,
                           plPolicies::PolicyStatus status)
{
  plPolicies* policies = this->GetPolicies();
  // NEW is accepted for a required policy. The error text can use policies without a null test,
  // because TableDefault gives WARN for null and so this branch is not entered.
  if (status != plPolicies::NEW &&
      TableDefault(policies, id) == plPolicies::REQUIRED_ALWAYS) {
    this->IssueMessage(plimo::FATAL_ERROR,
                       policies->GetRequiredAlwaysPolicyError(id));
    return false;
  }

  // Weak entries pass the setting down to the first strong one.
  for (auto i = this->PolicyStack.rbegin(); i != this->PolicyStack.rend();
       ++i) {
    (*i)[id] = status;
    // With a strong entry, a second strong one and a weak one on top, the weak one and the second
    // are set and the bottom one keeps its value.
    if (!i->Weak) {
      break;
    }
  }

  // Only a missing cache value is filled in, so a value already in the cache is kept.
  if (id == plPolicies::PLP0001 &&
      (status == plPolicies::WARN || status == plPolicies::OLD)) {
    plimo* cm = this->GetPlimoInstance();
    if (cm &&
        !cm->GetCacheManager()->GetCacheValue(
          "PLIMO_BACKWARDS_COMPATIBILITY")) {
      this->AddCacheDefinition(
        "PLIMO_BACKWARDS_COMPATIBILITY", "2.4",
        "For backwards compatibility, what version of Plimo "
        "commands and syntax should this version of Plimo "
        "try to support.",
        plCacheManager::STRING);
    }
  }
  return true;
}

bool plMakefile::SetPolicyVersion(const char* version)
{
  plPolicies* policies = this->GetPolicies();
  if (!policies) {
    return false;
  }
  return policies->ApplyPolicyVersion(this, version);
}

// Stores effective statuses, with table defaults and requirements already applied, not just what
// the stack holds.
void plMakefile::RecordPolicies(PolicyMap& pm)
{
  for (int pid = plPolicies::PLP0000; pid < plPolicies::PLPCOUNT; ++pid) {
    plPolicies::PolicyID id = static_cast<plPolicies::PolicyID>(pid);
    pm[id] = this->GetPolicyStatus(id);
  }
}

void plMakefile::PushPolicy(bool weak, PolicyMap const& pm)
{
  this->PolicyStack.push_back(PolicyStackEntry(pm, weak));
}

void plMakefile::PopPolicy()
{
  std::size_t barrier =
    this->PolicyBarriers.empty() ? 0 : this->PolicyBarriers.back();
  // Entries at or below the newest barrier belong to an outer scope, so a surplus POP gets an
  // error instead of removing them.
  if (this->PolicyStack.size() > barrier) {
    this->PolicyStack.pop_back();
  } else {
    this->IssueMessage(plimo::FATAL_ERROR,
                       "plimo_policy POP without matching PUSH");
  }
}

void plMakefile::PushPolicyBarrier()
{
  this->PolicyBarriers.push_back(this->PolicyStack.size());
}

void plMakefile::PopPolicyBarrier(bool reportError)
{
  std::size_t barrier =
    this->PolicyBarriers.empty() ? 0 : this->PolicyBarriers.back();
  while (this->PolicyStack.size() > barrier) {
    if (reportError) {
      this->IssueMessage(plimo::FATAL_ERROR,
                         "plimo_policy PUSH without matching POP");
      // One message covers all the leftover entries; the loop still removes each of them.
      reportError = false;
    }
    this->PopPolicy();
  }
  if (!this->PolicyBarriers.empty()) {
    this->PolicyBarriers.pop_back();
  }
}

plMakefile::PolicyPushPop::PolicyPushPop(plMakefile* m, bool weak,
                                         PolicyMap const& pm)
  : Makefile(m)
  , ReportError(true)
{
  // The entry goes on before the barrier, so it lies beneath it: a stack of 3 grows to 4 and the
  // barrier is 4, which keeps a POP inside the scope from taking this entry.
  this->Makefile->PushPolicy(weak, pm);
  this->Makefile->PushPolicyBarrier();
}

plMakefile::PolicyPushPop::~PolicyPushPop()
{
  // The barrier must go first. While it stands, PopPolicy would refuse to remove the entry under
  // it and report an unmatched POP.
  this->Makefile->PopPolicyBarrier(this->ReportError);
  this->Makefile->PopPolicy();
}
