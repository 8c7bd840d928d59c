#ifndef plExecutionStatus_h
#define plExecutionStatus_h

#include "Language/plObject.h"

// What one dispatched call reports back to its caller.
class plExecutionStatus : public plObject
{
public:
  plExecutionStatus() { this->Clear(); }

  const char* GetNameOfClass() override { return "plExecutionStatus"; }
  bool IsA(const char* type) override;

  virtual void SetReturnInvoked(bool val) { this->ReturnInvoked = val; }
  virtual bool GetReturnInvoked() { return this->ReturnInvoked; }
  virtual void SetBreakInvoked(bool val) { this->BreakInvoked = val; }
  virtual bool GetBreakInvoked() { return this->BreakInvoked; }

  // Clears all three flags.
  virtual void Clear();

  // Nested error: a fatal or internal error was already reported for the call.
  virtual void SetNestedError(bool val) { this->NestedError = val; }
  virtual bool GetNestedError() { return this->NestedError; }

private:
  bool ReturnInvoked;
  bool BreakInvoked;
  bool NestedError;
};

#endif
