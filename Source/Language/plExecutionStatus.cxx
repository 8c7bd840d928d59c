/*
 * Answers type-name queries by trying the derived class and then its base, null matching neither,
 * and resets the flags of a call.
 */
#include "Language/plExecutionStatus.h"

#include <cstring>

bool plObject::IsA(const char* type)
{
  return type && strcmp(type, "plObject") == 0;
}

bool plExecutionStatus::IsA(const char* type)
{
  return (type && strcmp(type, "plExecutionStatus") == 0) ||
    this->plObject::IsA(type);
}

void plExecutionStatus::Clear()
{
  this->ReturnInvoked = false;
  this->BreakInvoked = false;
  this->NestedError = false;
}
