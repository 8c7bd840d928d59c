#ifndef plCommand_h
#define plCommand_h

#include "Language/plCommandArgumentsHelper.h"
#include "Language/plObject.h"

#include <cstring>
#include <string>
#include <vector>

class plExecutionStatus;
class plMakefile;
struct plListFileArgument;

// The class-name members of a command class: GetNameOfClass, IsTypeOf (the
// class's own name, else its base's answer; exact and case-sensitive) and
// IsA.  Put it in the public section.
#define PL_COMMAND_TYPE(thisClass, superClass)                                \
  const char* GetNameOfClass() override { return #thisClass; }                \
  static bool IsTypeOf(const char* type)                                      \
  {                                                                           \
    return (type && strcmp(type, #thisClass) == 0) ||                         \
      superClass::IsTypeOf(type);                                             \
  }                                                                           \
  bool IsA(const char* type) override { return thisClass::IsTypeOf(type); }

// Base of every command.  The driver keeps one prototype per name; each call
// runs on a fresh clone bound to the directory state.
class plCommand : public plObject
{
public:
  plCommand()
    : Makefile(nullptr)
    , Enabled(true)
  {
  }
  ~plCommand() override {}

  const char* GetNameOfClass() override { return "plCommand"; }
  // True for "plCommand" and "plObject" only.
  static bool IsTypeOf(const char* type);
  bool IsA(const char* type) override { return plCommand::IsTypeOf(type); }

  // Expands the arguments and runs InitialPass.  True without running when
  // the expansion failed (the error is already reported).
  virtual bool InvokeInitialPass(const std::vector<plListFileArgument>& args,
                                 plExecutionStatus& status);

  // False after SetError when the command fails.
  virtual bool InitialPass(std::vector<std::string> const& args,
                           plExecutionStatus& status) = 0;

  // Runs once at the end of the directory when HasFinalPass says so.
  virtual void FinalPass() {}
  virtual bool HasFinalPass() const { return false; }

  // A new object of the same class in its initial state, owned by the
  // caller.
  virtual plCommand* Clone() = 0;

  // Whether the command may run in script mode; false by default.
  virtual bool IsScriptable() { return false; }
  // Whether the command is kept only for compatibility; false by default.
  virtual bool IsDiscouraged() { return false; }

  // The name as scripts write it.  The documentation texts live as long as
  // the object.
  virtual const char* GetName() = 0;
  virtual const char* GetTerseDocumentation() { return ""; }
  virtual const char* GetFullDocumentation() { return ""; }

  void SetMakefile(plMakefile* m) { this->Makefile = m; }
  // Null until the dispatcher binds the clone.
  plMakefile* GetMakefile() { return this->Makefile; }

  // A disabled clone is skipped without a message.
  void SetEnabled(bool enabled) { this->Enabled = enabled; }
  bool GetEnabled() const { return this->Enabled; }

  // The error text; "<name> unknown error." when none was set.
  const char* GetError();
  // Sets the error text to the name, a blank and the reason.
  void SetError(const char* e);
  void SetError(std::string const& e) { this->SetError(e.c_str()); }

protected:
  plMakefile* Makefile; // not owned
  // Keyword arguments a command registers at construction; not owned.
  plCommandArgumentsHelper Helper;

private:
  bool Enabled;
  std::string Error;
};

#endif
