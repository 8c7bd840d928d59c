/*
 * Maps names to property values for one object and reports, when a lookup misses, whether the
 * caller should go on to look elsewhere. Writes go through GetOrCreateProperty, so setting or
 * appending to an absent name creates it first.
 */
#include "Driver/plPropertyMap.h"

#include "Driver/plimo.h"

plProperty& plPropertyMap::GetOrCreateProperty(const std::string& name)
{
  return this->Properties[name];
}

const char* plPropertyMap::GetPropertyValue(const std::string& name) const
{
  auto i = this->Properties.find(name);
  return i == this->Properties.end() ? nullptr : i->second.GetValue();
}

const char* plPropertyMap::GetPropertyValue(const char* name,
                                            plProperty::ScopeType scope,
                                            bool& chain) const
{
  chain = false;
  if (!name) {
    return nullptr;
  }
  auto i = this->Properties.find(name);
  if (i != this->Properties.end()) {
    // A property that is present without a value also ends here: the result is null but chain
    // stays false, so the lookup stops at this object.
    return i->second.GetValue();
  }
  if (this->PlimoInstance) {
    chain = this->PlimoInstance->IsPropertyChained(name, scope);
  }
  return nullptr;
}

void plPropertyMap::SetProperty(const std::string& name, const char* value)
{
  if (!value) {
    this->Properties.erase(name);
    return;
  }
  this->GetOrCreateProperty(name).Set(name.c_str(), value);
}

void plPropertyMap::SetProperty(const char* name, const char* value,
                                plProperty::ScopeType)
{
  if (name) {
    this->SetProperty(std::string(name), value);
  }
}

void plPropertyMap::AppendProperty(const char* name, const char* value,
                                   plProperty::ScopeType)
{
  // Checked before the property is created, so an empty append leaves no entry behind.
  if (!name || !value || !*value) {
    return;
  }
  this->GetOrCreateProperty(name).Append(name, value);
}
