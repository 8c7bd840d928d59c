/*
 * Holds one property's text with a flag that tells "never set" from "set to empty", and turns
 * scope values into wording for documentation and reports. Set replaces the text, Append extends
 * it, and both raise the flag that GetValue checks.
 */
#include "Driver/plProperty.h"

plProperty::plProperty()
  : ValueHasBeenSet(false)
{
}

void plProperty::Set(const char* name, const char* value)
{
  this->Name = name;
  this->Value = value;
  this->ValueHasBeenSet = true;
}

void plProperty::Append(const char* name, const char* value)
{
  // The text may point into this value, which the ";" can reallocate.
  std::string text = value;
  this->Name = name;
  // Appending "b" to "a" gives "a;b", while appending to an empty value gives just "b", with no
  // stray separator.
  if (!this->Value.empty() && !text.empty()) {
    this->Value += ";";
  }
  this->Value += text;
  this->ValueHasBeenSet = true;
}

const char* plProperty::GetValue() const
{
  // The pointer refers to the stored string, so a later Set or Append can invalidate it.
  return this->ValueHasBeenSet ? this->Value.c_str() : nullptr;
}

// ORDER SCOPES
const char* plProperty::GetScopeTitle(ScopeType scope)
{
  switch (scope) {
    case TARGET:
      return "Properties on Targets";
    case SOURCE_FILE:
      return "Properties on Source Files";
    case DIRECTORY:
      return "Properties on Directories";
    case GLOBAL:
      return "Properties of Global Scope";
    case CACHE:
      return "Properties on Cache Entries";
    case TEST:
      return "Properties on Tests";
    case VARIABLE:
      return "Variables";
    case CACHED_VARIABLE:
      return "Cached Variables";
  }
  // Reached only by a value cast from outside the enumeration.
  return "Properties of Unknown Scope";
}

// ORDER SCOPES
const char* plProperty::GetScopeName(ScopeType scope)
{
  switch (scope) {
    case TARGET:
      return "TARGET";
    case SOURCE_FILE:
      return "SOURCE_FILE";
    case DIRECTORY:
      return "DIRECTORY";
    case TEST:
      return "TEST";
    case VARIABLE:
      return "VARIABLE";
    case CACHED_VARIABLE:
      return "CACHED_VARIABLE";
    case GLOBAL:
    case CACHE:
      break;
  }
  return "unknown";
}
