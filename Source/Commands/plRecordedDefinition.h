#ifndef plRecordedDefinition_h
#define plRecordedDefinition_h

#include "Language/plListFileCache.h"
#include "Language/plPolicies.h"
#include "Language/plRecordedCalls.h"

#include <map>
#include <string>
#include <vector>

class plCommand;
class plExecutionStatus;
class plFunctionBlocker;
class plMakefile;

// What a function() or macro() block recorded, and the steps the commands
// it defines share: the argument check, the joined argument lists, running
// a recorded call and registering the command.
class plRecordedDefinition
{
public:
  typedef std::map<plPolicies::PolicyID, plPolicies::PolicyStatus> PolicyMap;

  // kind is "Function" or "Macro" and names the definition in its texts;
  // nameAndParameters is never empty.  The policies are those in force in
  // mf now.
  plRecordedDefinition(const char* kind,
                       std::vector<std::string> const& nameAndParameters,
                       plRecordedCalls const& calls, plMakefile& mf);

  std::string const& GetName() const { return this->NameAndParameters[0]; }
  std::size_t GetParameterCount() const
  {
    return this->NameAndParameters.size() - 1;
  }
  // k counts from 1.
  std::string const& GetParameter(std::size_t k) const
  {
    return this->NameAndParameters[k];
  }
  // Shared with the recorder and every copy of the definition.
  plRecordedCalls const& GetCalls() const { return this->Calls; }
  PolicyMap const& GetPolicies() const { return this->Policies; }
  // "<Kind> named: <name>", the defined command's documentation.
  const char* GetDocumentation() const
  {
    return this->Documentation.c_str();
  }

  // False, after SetError on cmd, with fewer values than parameters.
  bool CheckArguments(plCommand& cmd,
                      std::vector<std::string> const& values) const;

  // The values from position first on joined with ";", empty ones kept
  // except at the start.
  static std::string JoinValues(std::vector<std::string> const& values,
                                std::size_t first);

  // Runs one call of the body into local (cleared first); false after a
  // failure, which sets the nested-error flag on status.
  static bool RunCall(plMakefile& mf, plListFileFunction const& call,
                      plExecutionStatus& local, plExecutionStatus& status);

  // Hands command to the driver under the definition's name, keeping a
  // command of that name reachable as "_" and its name; then removes the
  // recorder from mf and destroys it.
  void Install(plMakefile& mf, plCommand* command, plFunctionBlocker* recorder,
               plListFileFunction const& closing) const;

private:
  const char* Kind;
  // The name as written, then the parameter names.
  std::vector<std::string> NameAndParameters;
  plRecordedCalls Calls;
  PolicyMap Policies; // as they stood when the block closed
  std::string Documentation;
};

#endif
