#ifndef plPolicies_h
#define plPolicies_h

#include <map>
#include <memory>
#include <string>
#include <vector>

class plMakefile;
class plPolicy;
struct plDocumentationEntry;

// The table of compatibility policies: one row per policy with its texts, the
// release that introduced it and its default status.
class plPolicies
{
public:
  plPolicies();
  ~plPolicies();

  // ORDER STATUS: keep the enum and PolicyStatusNames in step.
  enum PolicyStatus
  {
    OLD,
    WARN,
    NEW,
    REQUIRED_IF_USED,
    REQUIRED_ALWAYS
  };
  static const char* PolicyStatusNames[];

  // ORDER POLICIES: keep the enum and the rows of the constructor in step.
  enum PolicyID
  {
    PLP0000,
    PLP0001,
    PLP0002,
    PLP0003,
    PLP0004,
    PLP0005,
    PLP0006,
    PLP0007,
    PLP0008,
    PLP0009,
    PLP0010,
    PLP0011,
    PLP0012,
    PLP0013,
    PLP0014,
    PLP0015,
    PLP0016,
    PLP0017,
    PLPCOUNT // the number of policies; bounds every loop over them
  };

  // Reports through plSystemTools::Error and adds nothing when the id
  // already has a row.
  void DefinePolicy(PolicyID id, const char* stringID, const char* shortDesc,
                    const char* longDesc, unsigned int majorVersionIntroduced,
                    unsigned int minorVersionIntroduced,
                    unsigned int patchVersionIntroduced,
                    unsigned int tweakVersionIntroduced, PolicyStatus status);

  // False for a null, empty or unknown id string (exact match).
  bool GetPolicyID(const char* id, PolicyID& pid);
  // Empty for an id without a row.
  std::string GetPolicyIDString(PolicyID pid);
  // The default status; WARN for an id without a row.
  PolicyStatus GetPolicyStatus(PolicyID id);

  // The standard texts; for an id without a row the first two report and
  // return an error text.
  std::string GetPolicyWarning(PolicyID id);
  std::string GetRequiredPolicyError(PolicyID id);
  std::string GetRequiredAlwaysPolicyError(PolicyID id);

  // Sets every policy of the directory's current policy scope from a policy
  // version; false, after a fatal error, when the version is refused.
  bool ApplyPolicyVersion(plMakefile* mf, const char* version);

  // The default for a policy newer than the requested version; false, after
  // a fatal error and with the status untouched, for a bad variable value.
  bool GetPolicyDefault(plMakefile* mf, std::string const& policy,
                        PolicyStatus* defaultStatus);

  // Issues the fatal error for policies whose OLD behaviour is gone.
  void DiagnoseAncientPolicies(std::vector<PolicyID> const& ancient,
                               unsigned int majorVer, unsigned int minorVer,
                               unsigned int patchVer, plMakefile* mf);

  // Appends one entry per policy, in id order.
  void GetDocumentation(std::vector<plDocumentationEntry>& v);

private:
  // Owns the rows; iteration is in ascending id order.
  std::map<PolicyID, std::unique_ptr<plPolicy>> Policies;
  std::map<std::string, PolicyID> PolicyStringMap;

  plPolicy* Find(PolicyID id);
};

#endif
