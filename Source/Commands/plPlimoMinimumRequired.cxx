/*
 * Reads the required version from the arguments, compares it with the running program and then
 * selects the policy version. The order matters: the version is stored as a definition first, a
 * too-new version ends the call next, and only then are unknown arguments refused and policies
 * set.
 */
#include "Commands/plPlimoMinimumRequired.h"

#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"

#include <cstdio>

namespace {

// True when a.b.c.d is above the running version.
bool IsNewerThanRunning(unsigned int const v[4])
{
  unsigned int const running[4] = { plVersion::GetMajorVersion(),
                                    plVersion::GetMinorVersion(),
                                    plVersion::GetPatchVersion(),
                                    plVersion::GetTweakVersion() };
  // The first differing part decides, from major to tweak: 2.8.12 against a running 2.10.0 stops
  // at 8 < 10 and is not newer. Equal versions give false.
  for (int i = 0; i < 4; ++i) {
    if (v[i] != running[i]) {
      return v[i] > running[i];
    }
  }
  return false;
}

} // namespace

bool plPlimoMinimumRequired::InitialPass(std::vector<std::string> const& args,
                                         plExecutionStatus&)
{
  std::string version;
  bool haveVersion = false;
  // haveVersion means that VERSION was read and its value is still awaited. In (VERSION 2.8
  // FATAL_ERROR) the value clears it before FATAL_ERROR is met; in (VERSION FATAL_ERROR) it is
  // still set, which is an error.
  for (std::string const& arg : args) {
    if (arg == "VERSION") {
      haveVersion = true;
    } else if (arg == "FATAL_ERROR") {
      if (haveVersion) {
        this->SetError("called with no value for VERSION.");
        return false;
      }
    } else if (haveVersion) {
      version = arg;
      haveVersion = false;
    } else {
      this->UnknownArguments.push_back(arg);
    }
  }
  if (haveVersion) {
    this->SetError("called with no value for VERSION.");
    return false;
  }
  // Without a version there is nothing to compare or store, so the result depends on unknown
  // arguments alone.
  if (version.empty()) {
    return this->EnforceUnknownArguments();
  }

  this->Makefile->AddDefinition("PLIMO_MINIMUM_REQUIRED_VERSION",
                                version.c_str());
  unsigned int v[4] = { 0, 0, 0, 0 };
  // At least major and minor must be read: "2" converts one number and is refused, while "2.8"
  // converts two and leaves patch and tweak at 0.
  if (sscanf(version.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) <
      2) {
    std::string e = "could not parse VERSION \"" + version + "\".";
    this->SetError(e.c_str());
    return false;
  }
  if (IsNewerThanRunning(v)) {
    std::string e = "Plimo " + version +
      " or higher is required.  You are running version " +
      plVersion::GetPlimoVersion();
    this->Makefile->IssueMessage(plimo::FATAL_ERROR, e);
    plSystemTools::SetFatalErrorFlag();
    // The error has been issued already, so the call returns true and leaves the policies alone.
    return true;
  }
  if (!this->EnforceUnknownArguments()) {
    return false;
  }
  // Policies start at 2.4; the policy table reports its own refusals.
  if (v[0] < 2 || (v[0] == 2 && v[1] < 4)) {
    this->Makefile->SetPolicyVersion("2.4");
  } else {
    this->Makefile->SetPolicyVersion(version.c_str());
  }
  return true;
}

bool plPlimoMinimumRequired::EnforceUnknownArguments()
{
  if (this->UnknownArguments.empty()) {
    return true;
  }
  std::string e =
    "called with unknown argument \"" + this->UnknownArguments[0] + "\".";
  this->SetError(e.c_str());
  return false;
}

const char* plPlimoMinimumRequired::GetFullDocumentation()
{
  return "  plimo_minimum_required(VERSION major.minor[.patch[.tweak]]\n"
         "                         [FATAL_ERROR])\n"
         "Stops with an error when the running Plimo is older than the "
         "version given, and otherwise sets the policies to the behaviour "
         "of that version, as plimo_policy(VERSION) does.  The version is "
         "also stored in PLIMO_MINIMUM_REQUIRED_VERSION.  FATAL_ERROR is "
         "accepted for compatibility and has no effect.";
}
