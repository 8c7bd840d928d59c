/*
 * Builds the table of compatibility policies in the constructor and answers from it: lookups,
 * message texts, help entries and the settings that follow from a requested version. Rows live in
 * a map keyed by id, and a second map leads from the id string to the id; DefinePolicy fills both.
 * ApplyPolicyVersion parses and bounds the version, sets NEW on rows introduced up to it, asks
 * GetPolicyDefault about later ones, and hands those that no longer have an OLD behavior to
 * DiagnoseAncientPolicies. Settings go to the plMakefile, so applying a version leaves the table
 * unchanged.
 */
#include "Language/plPolicies.h"

#include "Documentation/plDocumentationEntry.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"
#include "System/plVersion.h"
#include "Driver/plimo.h"

#include <cstdio>
#include <sstream>

// One row of the table; immutable once built.
class plPolicy
{
public:
  // The numeric fields are set in the initializer list, so they hold their values even when the
  // body returns early.
  plPolicy(plPolicies::PolicyID iD, const char* idString,
           const char* shortDescription, const char* longDescription,
           unsigned int majorVersionIntroduced,
           unsigned int minorVersionIntroduced,
           unsigned int patchVersionIntroduced,
           unsigned int tweakVersionIntroduced,
           plPolicies::PolicyStatus status)
    : ID(iD)
    , MajorVersionIntroduced(majorVersionIntroduced)
    , MinorVersionIntroduced(minorVersionIntroduced)
    , PatchVersionIntroduced(patchVersionIntroduced)
    , TweakVersionIntroduced(tweakVersionIntroduced)
    , Status(status)
  {
    // Assigning a null pointer to a std::string is undefined, so the texts are tested together
    // first. On a null the error is reported and all three strings stay empty.
    if (!idString || !shortDescription || !longDescription) {
      plSystemTools::Error("Attempt to define a policy without "
                           "all parameters being specified!");
      return;
    }
    this->IDString = idString;
    this->ShortDescription = shortDescription;
    this->LongDescription = longDescription;
  }

  std::string GetVersionString() const
  {
    std::ostringstream v;
    v << this->MajorVersionIntroduced << "." << this->MinorVersionIntroduced
      << "." << this->PatchVersionIntroduced;
    if (this->TweakVersionIntroduced > 0) {
      v << "." << this->TweakVersionIntroduced;
    }
    return v.str();
  }

  // Lexicographic from major to tweak; equal is not after.
  bool IsPolicyNewerThan(unsigned int majorV, unsigned int minorV,
                         unsigned int patchV, unsigned int tweakV) const
  {
    // Both versions are laid out from the most to the least significant field, because the loop
    // below lets the first difference decide.
    unsigned int const mine[4] = { this->MajorVersionIntroduced,
                                   this->MinorVersionIntroduced,
                                   this->PatchVersionIntroduced,
                                   this->TweakVersionIntroduced };
    unsigned int const theirs[4] = { majorV, minorV, patchV, tweakV };
    for (int i = 0; i < 4; ++i) {
      if (mine[i] != theirs[i]) {
        // Later fields no longer matter here. For a row of 2.8.1 against 2.6.4 the majors are
        // equal, then 8 > 6 answers true although the patch 1 is smaller than 4.
        return mine[i] > theirs[i];
      }
    }
    // Equality must count as not newer: a project that asks for exactly the release that
    // introduced a policy gets its NEW behavior from ApplyPolicyVersion.
    return false;
  }

  plPolicies::PolicyID ID;
  // Besides appearing in messages, this string is the suffix of the PLIMO_POLICY_DEFAULT_ variable
  // that GetPolicyDefault reads, so changing it changes which variable a user has to set.
  std::string IDString;
  std::string ShortDescription;
  std::string LongDescription;
  unsigned int MajorVersionIntroduced;
  unsigned int MinorVersionIntroduced;
  unsigned int PatchVersionIntroduced;
  unsigned int TweakVersionIntroduced;
  // The built-in status, not the setting of some directory. ApplyPolicyVersion looks at it just to
  // recognize REQUIRED_ALWAYS; the value it sets for other newer rows comes from GetPolicyDefault.
  plPolicies::PolicyStatus Status;
};

// Indexed by the numeric value of PolicyStatus, so OLD is at 0 and REQUIRED_ALWAYS at 4. A status
// inserted in the middle of the enum needs its name at the same position here.
const char* plPolicies::PolicyStatusNames[] = { "OLD", "WARN", "NEW",
                                                "REQUIRED_IF_USED",
                                                "REQUIRED_ALWAYS" };

// Each call gives the id, its string, a short and a long text, the introducing version as four
// numbers, and the default status. The short text is followed by more sentences in the messages,
// so it ends with a full stop.
plPolicies::plPolicies()
{
  // ORDER POLICIES
  this->DefinePolicy(
    PLP0000, "PLP0000",
    "A minimum required Plimo version must be specified.",
    "Plimo requires that projects specify the version of Plimo to which "
    "they have been written.  "
    "This policy has been put in place so users trying to build the project "
    "may be told when they need to update their Plimo.  "
    "Specifying a version also helps the project build with Plimo versions "
    "newer than that specified.  "
    "Use the plimo_minimum_required command at the top of your main "
    "PlimoLists.txt file:\n"
    "  plimo_minimum_required(VERSION <major>.<minor>)\n"
    "where \"<major>.<minor>\" is the version of Plimo you want to support "
    "(such as \"2.6\").  "
    "The command will ensure that at least the given version of Plimo is "
    "running and help newer versions be compatible with the project.  "
    "Only the top list file of the project itself needs the call; an "
    "included file may set this policy to change how the rule is enforced "
    "for the top file.\n"
    "The OLD behavior is to silently ignore the missing invocation.  "
    "The NEW behavior is to issue an error instead of a warning.",
    2, 6, 0, 0, WARN);

  // The refusal of versions below 2.4 in ApplyPolicyVersion tells users to set this policy to OLD,
  // so that message depends on the meaning given here.
  this->DefinePolicy(
    PLP0001, "PLP0001",
    "PLIMO_BACKWARDS_COMPATIBILITY should no longer be used.",
    "The OLD behavior is to check PLIMO_BACKWARDS_COMPATIBILITY and present "
    "it to the user.  "
    "The NEW behavior is to ignore PLIMO_BACKWARDS_COMPATIBILITY "
    "completely.\n"
    "In Plimo 2.4 and below the variable PLIMO_BACKWARDS_COMPATIBILITY was "
    "used to request compatibility with earlier versions of Plimo.  "
    "In Plimo 2.6 and above all compatibility issues are handled by "
    "policies and the plimo_policy command.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0002, "PLP0002", "Logical target names must be globally unique.",
    "Targets names created with add_executable, add_library, or "
    "add_custom_target are logical build target names.  "
    "Logical target names must be globally unique because:\n"
    "  - Unique names may be referenced unambiguously both in Plimo\n"
    "    code and on make tool command lines.\n"
    "  - Logical names are used by generators to achieve unique\n"
    "    association of build rules with targets.\n"
    "The OLD behavior accepts duplicate names where the generator can cope; "
    "the NEW behavior requires every logical target name to be unique in "
    "the whole project.  Custom targets are exempt under the global "
    "property ALLOW_DUPLICATE_CUSTOM_TARGETS with a Makefile generator.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0003, "PLP0003",
    "Libraries linked via full path no longer produce linker search paths.",
    "This policy affects how libraries whose full paths are NOT known are "
    "found at link time, but was created due to a change in how Plimo deals "
    "with libraries whose full paths are known.  Consider the code\n"
    "  target_link_libraries(myexe /path/to/libA.so)\n"
    "The OLD behavior also adds the directory of a library given by full "
    "path as a linker search path, so that libraries named without a path, "
    "such as B in\n"
    "  target_link_libraries(myexe /path/to/libA.so B)\n"
    "are still found.  "
    "The NEW behavior links only what the project specified: libraries "
    "named without a path must be found through link_directories or be "
    "given by full path.\n"
    "The setting in effect when the target is created counts; the warning "
    "is given for at most one target.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0004, "PLP0004",
    "Libraries linked may not have leading or trailing whitespace.",
    "The OLD behavior removes leading and trailing whitespace of the names "
    "of linked libraries silently.  "
    "The NEW behavior diagnoses such whitespace as an error.\n"
    "The setting in effect when the target is created counts.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0005, "PLP0005",
    "Preprocessor definition values are now escaped automatically.",
    "This policy determines whether or not Plimo should generate escaped "
    "preprocessor definition values added via add_definitions.  "
    "The OLD behavior puts the values into the build rules unescaped, "
    "leaving any escaping to the project.  "
    "The NEW behavior escapes the values correctly for every native build "
    "tool, so that they reach the compiler exactly as written.  For "
    "example\n"
    "  add_definitions(-DFOO=\"a b\")\n"
    "defines FOO to the string a b under the NEW behavior.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0006, "PLP0006",
    "Installing MACOSX_BUNDLE targets requires a BUNDLE DESTINATION.",
    "This policy determines whether the install(TARGETS) command must be "
    "given a BUNDLE DESTINATION when asked to install a target with the "
    "MACOSX_BUNDLE property set.  "
    "The OLD behavior falls back to the RUNTIME DESTINATION when no BUNDLE "
    "DESTINATION is given.  "
    "The NEW behavior reports an error.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0007, "PLP0007", "list command no longer ignores empty elements.",
    "This policy determines whether the list command will ignore empty "
    "elements in the list.  "
    "The OLD behavior ignores empty elements: the list \"a;b;;c\" has "
    "length 3.  "
    "The NEW behavior counts them: the same list has length 4.",
    2, 6, 0, 0, WARN);

  this->DefinePolicy(
    PLP0008, "PLP0008",
    "Libraries linked by full-path must have a valid library file name.",
    "In Plimo 2.4 and below it is possible to write code like\n"
    "  target_link_libraries(myexe /full/path/to/somelib)\n"
    "where \"somelib\" is supposed to be a valid library file name such as "
    "\"libsomelib.a\".  "
    "The OLD behavior splits off the directory of a full path that does "
    "not name a valid library file and lets the linker search for the "
    "name.  "
    "The NEW behavior passes the full path unchanged to the native build "
    "tool.",
    2, 6, 1, 0, WARN);

  // With a request of 2.6.1 this policy is newer and takes its default; with 2.6.2 the versions
  // are equal and it becomes NEW.
  this->DefinePolicy(
    PLP0009, "PLP0009",
    "FILE GLOB_RECURSE calls should not follow symlinks by default.",
    "The OLD behavior of file(GLOB_RECURSE) follows symbolic links while "
    "traversing directories.  "
    "The NEW behavior follows them only when the FOLLOW_SYMLINKS option is "
    "given.",
    2, 6, 2, 0, WARN);

  this->DefinePolicy(
    PLP0010, "PLP0010", "Bad variable reference syntax is an error.",
    "In Plimo 2.6.2 and below, incorrect variable reference syntax such as "
    "a missing close-brace (\"${FOO\") was reported but did not stop "
    "processing of Plimo code.  "
    "The OLD behavior warns, leaves the text untouched and continues.  "
    "The NEW behavior reports an error.",
    2, 6, 3, 0, WARN);

  this->DefinePolicy(
    PLP0011, "PLP0011",
    "Included scripts do automatic plimo_policy PUSH and POP.",
    "In Plimo 2.6.2 and below, Plimo policy settings in scripts loaded by "
    "the include() and find_package() commands would affect the "
    "includer.  "
    "The OLD behavior treats every include() and find_package() as if "
    "NO_POLICY_SCOPE were given, so that the policy settings of the "
    "included script affect the includer.  "
    "The NEW behavior pushes a policy scope before the script runs and "
    "pops it after; use NO_POLICY_SCOPE to get the old effect for one "
    "inclusion.",
    2, 6, 3, 0, WARN);

  // A request for "2.8" equals the version of this row and the next two, so they become NEW, while
  // the rows from 2.8.1 on are still newer and take their defaults.
  this->DefinePolicy(
    PLP0012, "PLP0012", "if() recognizes numbers and boolean constants.",
    "In Plimo 2.6.4 and lower the if() command implicitly dereferenced "
    "arguments corresponding to variables, even those named like numbers "
    "or boolean constants, except for 0 and 1.  "
    "The OLD behavior dereferences variables named like numbers and boolean "
    "constants.  "
    "The NEW behavior takes numbers and the boolean constants true, false, "
    "yes, no, on, off, y, n, notfound and ignore (in any case) literally.",
    2, 8, 0, 0, WARN);

  this->DefinePolicy(
    PLP0013, "PLP0013", "Duplicate binary directories are not allowed.",
    "Plimo 2.6.3 and below silently permitted add_subdirectory() calls to "
    "create the same binary directory multiple times.  "
    "The OLD behavior allows the same binary directory to be used more than "
    "once.  "
    "The NEW behavior reports an error.",
    2, 8, 0, 0, WARN);

  this->DefinePolicy(
    PLP0014, "PLP0014", "Input directories must have PlimoLists.txt.",
    "Plimo 2.6.4 and below silently ignored input directories that did not "
    "contain PlimoLists.txt files.  "
    "The OLD behavior ignores a directory named by add_subdirectory() or "
    "subdirs() without a PlimoLists.txt silently, as if it were empty.  "
    "The NEW behavior reports an error.",
    2, 8, 0, 0, WARN);

  this->DefinePolicy(
    PLP0015, "PLP0015",
    "link_directories() treats paths relative to the source dir.",
    "In Plimo 2.8.0 and lower the link_directories() command passed "
    "relative paths unchanged to the linker.  "
    "The OLD behavior passes relative paths to the linker unchanged.  "
    "The NEW behavior makes them absolute by appending them to "
    "PLIMO_CURRENT_SOURCE_DIR.",
    2, 8, 1, 0, WARN);

  this->DefinePolicy(
    PLP0016, "PLP0016",
    "target_link_libraries() reports error if only argument is not a "
    "target.",
    "In Plimo 2.8.2 and lower the target_link_libraries() command silently "
    "ignored a call with a single argument that is not a target.  "
    "The OLD behavior ignores such a call.  "
    "The NEW behavior reports an error.",
    2, 8, 3, 0, WARN);

  // No row has a later version than this one, so a request of 2.8.4 or above, once accepted,
  // selects NEW for the whole table. A row with a later version changes that.
  this->DefinePolicy(
    PLP0017, "PLP0017",
    "Prefer files from the Plimo module directory when including from "
    "there.",
    "Starting with Plimo 2.8.4, if a module that lies in the Plimo module "
    "directory calls include() or find_package(), the files located in the "
    "module directory are preferred over files in PLIMO_MODULE_PATH.  "
    "This makes sure that the modules belonging to Plimo always get those "
    "files included which they expect.  "
    "The OLD behavior lets PLIMO_MODULE_PATH always win.  "
    "The NEW behavior prefers the module directory for such inclusions.  "
    "In every other case PLIMO_MODULE_PATH wins.",
    2, 8, 4, 0, WARN);
}

// Defined here because plPolicy is just forward declared in the header: destroying the unique_ptr
// rows needs the complete type, and a destructor written inline in the header would not compile
// for other includers.
plPolicies::~plPolicies()
{
}

// The single place where the two maps are filled. The duplicate test comes first, so a second
// definition of an id leaves both maps as they were.
void plPolicies::DefinePolicy(PolicyID iD, const char* idString,
                              const char* shortDescription,
                              const char* longDescription,
                              unsigned int majorVersionIntroduced,
                              unsigned int minorVersionIntroduced,
                              unsigned int patchVersionIntroduced,
                              unsigned int tweakVersionIntroduced,
                              PolicyStatus status)
{
  auto existing = this->Policies.find(iD);
  if (existing != this->Policies.end()) {
    // Names the row that is already there, not the one being added.
    plSystemTools::Error("Attempt to redefine a Plimo policy for policy "
                         "ID ",
                         existing->second->IDString.c_str());
    return;
  }
  // The unique_ptr owns the row from the start, so it is released if one of the map insertions
  // below throws.
  std::unique_ptr<plPolicy> row(new plPolicy(
    iD, idString, shortDescription, longDescription, majorVersionIntroduced,
    minorVersionIntroduced, patchVersionIntroduced, tweakVersionIntroduced,
    status));
  // The map key is a std::string, which cannot be built from a null pointer. A row without a
  // string is still stored by id but cannot be found by name.
  if (idString) {
    // The duplicate test above covers ids, not strings: if two ids share a string, the later
    // definition takes over the name.
    this->PolicyStringMap[idString] = iD;
  }
  // Ownership moves into the map and the local pointer is null afterwards, so anything that needs
  // the row has to come before this line.
  this->Policies[iD] = std::move(row);
}

// The pointer is borrowed: the table keeps ownership and callers must not delete it. It stays
// valid as later rows are added, because the map holds pointers and DefinePolicy refuses to
// replace a row.
plPolicy* plPolicies::Find(PolicyID id)
{
  auto i = this->Policies.find(id);
  return i == this->Policies.end() ? nullptr : i->second.get();
}

// Writes pid on success alone, so a caller has to test the result before using it.
bool plPolicies::GetPolicyID(const char* id, PolicyID& pid)
{
  // The null test has to come first: it keeps both the dereference beside it and the std::string
  // key built for the lookup below from seeing a null pointer.
  if (!id || !*id) {
    return false;
  }
  auto i = this->PolicyStringMap.find(id);
  if (i == this->PolicyStringMap.end()) {
    return false;
  }
  pid = i->second;
  return true;
}

std::string plPolicies::GetPolicyIDString(PolicyID pid)
{
  plPolicy* row = this->Find(pid);
  return row ? row->IDString : std::string();
}

plPolicies::PolicyStatus plPolicies::GetPolicyStatus(PolicyID id)
{
  plPolicy* row = this->Find(id);
  // An id without a row gives the same answer as a real row with status WARN; a caller that must
  // tell them apart can use GetPolicyIDString, which is empty for a missing row.
  return row ? row->Status : WARN;
}

std::string plPolicies::GetPolicyWarning(PolicyID id)
{
  plPolicy* row = this->Find(id);
  if (!row) {
    const char* text = "Request for warning text for undefined policy!";
    // The problem is reported at once and the same text is also returned, so a caller that just
    // prints the result still shows something meaningful.
    plSystemTools::Error(text);
    return text;
  }
  std::ostringstream msg;
  // The short text goes in unchanged and is followed by two spaces and a new sentence. The id
  // appears twice, the second time inside a command the user can copy.
  msg << "Policy " << row->IDString << " is not set: "
      << row->ShortDescription << "  Run \"plimo --help-policy "
      << row->IDString << "\" for policy details.  "
      << "Use the plimo_policy command to set the policy "
      << "and suppress this warning.";
  return msg.str();
}

// Offers two remedies, setting this one policy or raising the policy version. The version shown is
// the introducing one, the lowest for which ApplyPolicyVersion picks NEW: for PLP0015 it reads
// plimo_policy(VERSION 2.8.1).
std::string plPolicies::GetRequiredPolicyError(PolicyID id)
{
  plPolicy* row = this->Find(id);
  if (!row) {
    const char* text = "Request for error text for undefined policy!";
    plSystemTools::Error(text);
    return text;
  }
  std::ostringstream msg;
  msg << "Policy " << row->IDString << " is not set to NEW: "
      << row->ShortDescription << "  Run \"plimo --help-policy "
      << row->IDString << "\" for policy details.  "
      << "Plimo now requires this policy to be set to NEW by the project.  "
      << "The policy may be set explicitly using the code\n"
      << "  plimo_policy(SET " << row->IDString << " NEW)\n"
      << "or by upgrading all policies with the code\n"
      << "  plimo_policy(VERSION " << row->GetVersionString()
      << ") # or later\n"
      << "Run \"plimo --help-command plimo_policy\" for more information.";
  return msg.str();
}

std::string plPolicies::GetRequiredAlwaysPolicyError(PolicyID id)
{
  plPolicy* row = this->Find(id);
  if (!row) {
    // Only rows that exist can be REQUIRED_ALWAYS; answer anyway.
    return this->GetRequiredPolicyError(id);
  }
  std::ostringstream e;
  e << "Policy " << row->IDString << " may not be set to OLD behavior "
    << "because this "
    << "version of Plimo no longer supports it.  "
    << "The policy was introduced in "
    << "Plimo version " << row->GetVersionString()
    << ", and use of NEW behavior is now required."
    << "\n"
    << "Please either update your PlimoLists.txt files to conform to "
    << "the new behavior or use an older version of Plimo that still "
    << "supports the old behavior.  "
    << "Run plimo --help-policy " << row->IDString
    << " for more information.";
  return e.str();
}

namespace {

// Field by field from major to tweak.
bool VersionGreater(unsigned int const a[4], unsigned int const b[4])
{
  for (int i = 0; i < 4; ++i) {
    if (a[i] != b[i]) {
      return a[i] > b[i];
    }
  }
  // Equal versions are not greater, so a project may request exactly the running version.
  return false;
}

} // namespace

// The checks run before the loop, so a version that is malformed, too old or too new is refused
// before any policy is set. A failure inside the loop or after it leaves the settings already made
// in place.
bool plPolicies::ApplyPolicyVersion(plMakefile* mf, const char* version)
{
  // A null or empty version means 2.4.0, the oldest request that passes the lower bound. Since no
  // row was introduced before 2.6.0, each of them then counts as newer.
  std::string ver = "2.4.0";
  if (version && *version) {
    ver = version;
  }

  unsigned int v[4] = { 0, 0, 0, 0 };
  // sscanf returns the number of fields it converted, so at least major and minor are demanded:
  // "2" gives 1 and is refused. Reading stops at the first mismatch without an error, so "2.6.x"
  // converts two fields and counts as 2.6.0.0.
  if (sscanf(ver.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) < 2) {
    std::ostringstream e;
    e << "Invalid policy version value \"" << ver << "\".  "
      << "A numeric major.minor[.patch[.tweak]] must be given.";
    mf->IssueMessage(plimo::FATAL_ERROR, e.str());
    return false;
  }

  // The minor is compared just when the major is 2: 2.3.9 and 1.9 are refused, 2.4 and 3.0 pass.
  if (v[0] < 2 || (v[0] == 2 && v[1] < 4)) {
    mf->IssueMessage(
      plimo::FATAL_ERROR,
      "An attempt was made to set the policy version of Plimo to something "
      "earlier than \"2.4\".  "
      "In Plimo 2.4 and below backwards compatibility was handled with the "
      "PLIMO_BACKWARDS_COMPATIBILITY variable.  "
      "In order to get compatibility features supporting versions earlier "
      "than 2.4 set policy PLP0001 to OLD to tell Plimo to check the "
      "PLIMO_BACKWARDS_COMPATIBILITY variable.  "
      "One way to do this is to set the policy version to 2.4 exactly.");
    return false;
  }

  // Same field order as v, which VersionGreater relies on.
  unsigned int const running[4] = { plVersion::GetMajorVersion(),
                                     plVersion::GetMinorVersion(),
                                     plVersion::GetPatchVersion(),
                                     plVersion::GetTweakVersion() };
  if (VersionGreater(v, running)) {
    std::ostringstream e;
    e << "An attempt was made to set the policy version of Plimo to \""
      << version << "\" which is greater than this version of Plimo.  "
      << "This is not allowed because the greater version may have new "
      << "policies not known to this Plimo.  "
      << "You may need a newer Plimo version to build this project.";
    mf->IssueMessage(plimo::FATAL_ERROR, e.str());
    return false;
  }

  // Collects the rows that cannot be given an old behavior, so the user sees them in one message
  // instead of one per run.
  std::vector<PolicyID> ancient;
  // Taken by reference because the unique_ptr in each entry cannot be copied.
  for (auto const& entry : this->Policies) {
    plPolicy const& row = *entry.second;
    // Tested before the status, so a REQUIRED_ALWAYS policy raises no complaint when the requested
    // version already covers it. For a request of 2.6.2, PLP0009 (2.6.2) becomes NEW here, while
    // PLP0010 (2.6.3) goes on to the steps below.
    if (!row.IsPolicyNewerThan(v[0], v[1], v[2], v[3])) {
      if (!mf->SetPolicy(row.ID, NEW)) {
        return false;
      }
      continue;
    }
    // The request predates the policy and so implies its OLD behavior, which this status rules
    // out. The loop goes on, so the remaining rows are still set.
    if (row.Status == REQUIRED_ALWAYS) {
      ancient.push_back(row.ID);
      continue;
    }
    PolicyStatus status = WARN;
    // The order matters: when the default is refused, the short circuit keeps SetPolicy from
    // storing a status the user did not choose.
    if (!this->GetPolicyDefault(mf, row.IDString, &status) ||
        !mf->SetPolicy(row.ID, status)) {
      return false;
    }
  }

  if (ancient.empty()) {
    return true;
  }
  // The tweak is not passed on, so the message shows the request with three fields.
  this->DiagnoseAncientPolicies(ancient, v[0], v[1], v[2], mf);
  // Issued in addition to the message, so the failure is also recorded in plSystemTools.
  plSystemTools::SetFatalErrorFlag();
  return false;
}

// The caller passes the id string, so for PLP0010 the variable is PLIMO_POLICY_DEFAULT_PLP0010. It
// is consulted just for policies newer than the requested version, so it cannot override the NEW
// that a version brings.
bool plPolicies::GetPolicyDefault(plMakefile* mf, std::string const& policy,
                                  PolicyStatus* defaultStatus)
{
  std::string defaultVar = "PLIMO_POLICY_DEFAULT_" + policy;
  std::string defaultValue = mf->GetSafeDefinition(defaultVar.c_str());
  // The comparison is exact and case-sensitive: "new", "ON" or "WARN" end in the error branch.
  // WARN is chosen by leaving the value empty.
  if (defaultValue == "NEW") {
    *defaultStatus = NEW;
  } else if (defaultValue == "OLD") {
    *defaultStatus = OLD;
  } else if (defaultValue.empty()) {
    *defaultStatus = WARN;
  } else {
    std::ostringstream e;
    // Quotes both the variable and its value, since the value may have been set far from the call
    // that applies the version.
    e << defaultVar << " has value \"" << defaultValue
      << "\" but must be \"OLD\", \"NEW\", or \"\" (empty).";
    mf->IssueMessage(plimo::FATAL_ERROR, e.str());
    return false;
  }
  return true;
}

void plPolicies::DiagnoseAncientPolicies(std::vector<PolicyID> const& ancient,
                                         unsigned int majorVer,
                                         unsigned int minorVer,
                                         unsigned int patchVer,
                                         plMakefile* mf)
{
  std::ostringstream e;
  e << "The project requests behavior compatible with Plimo version \""
    << majorVer << "." << minorVer << "." << patchVer
    << "\", which requires the OLD behavior for some policies:\n";
  // The ids were collected in table order, so the list comes out in ascending id order, one line
  // per policy.
  for (PolicyID id : ancient) {
    plPolicy* row = this->Find(id);
    // An id without a row is left out of the list instead of being dereferenced; the ids that
    // ApplyPolicyVersion passes come from the table itself.
    if (row) {
      e << "  " << row->IDString << ": " << row->ShortDescription << "\n";
    }
  }
  e << "However, this version of Plimo no longer supports the OLD "
    << "behavior for these policies.  "
    << "Please either update your PlimoLists.txt files to conform to "
    << "the new behavior or use an older version of Plimo that still "
    << "supports the old behavior.";
  mf->IssueMessage(plimo::FATAL_ERROR, e.str());
}

namespace {

// Each result completes a sentence that GetDocumentation begins with "Plimo version" and the
// running version, which is why the texts start with a lower-case verb. The strings are literals,
// so the pointer stays valid.
const char* StatusSentence(plPolicies::PolicyStatus status)
{
  // There is no default label, so compilers that check switches over enums can point out a new
  // status that has no sentence.
  switch (status) {
    case plPolicies::OLD:
      return "defaults to the OLD behavior for this policy.";
    case plPolicies::WARN:
      return "warns when the policy is not set and uses OLD behavior.  "
             "Use the plimo_policy command to set it to OLD or NEW "
             "explicitly.";
    case plPolicies::NEW:
      return "defaults to the NEW behavior for this policy.";
    case plPolicies::REQUIRED_IF_USED:
      return "requires the policy to be set to NEW if you use it.  "
             "Use the plimo_policy command to set it to NEW.";
    case plPolicies::REQUIRED_ALWAYS:
      return "requires the policy to be set to NEW.  "
             "Use the plimo_policy command to set it to NEW.";
  }
  // Reached just for a value outside the enumerators; the help text then simply lacks its ending.
  return "";
}

} // namespace

void plPolicies::GetDocumentation(std::vector<plDocumentationEntry>& v)
{
  for (auto const& entry : this->Policies) {
    plPolicy const& row = *entry.second;
    // A working copy, since the row is const and its long text must stay as defined for the next
    // call.
    std::string full = row.LongDescription;
    full += "\nThis policy was introduced in Plimo version ";
    full += row.GetVersionString();
    full += ".";
    // PLP0000 gets the introducing version but no sentence about its default status. Other
    // policies get both, so for PLP0012 the text ends with the 2.8.0 line followed by what the
    // running version does.
    if (row.ID != PLP0000) {
      full += "  Plimo version ";
      full += plVersion::GetPlimoVersion();
      full += " ";
      full += StatusSentence(row.Status);
    }
    // Appends without clearing, so entries that the caller already placed in the vector are kept.
    v.push_back(plDocumentationEntry(row.IDString.c_str(),
                                     row.ShortDescription.c_str(),
                                     full.c_str()));
  }
}
