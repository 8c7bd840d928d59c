#ifndef plPropertyMap_h
#define plPropertyMap_h

#include "Driver/plProperty.h"

#include <map>
#include <string>

class plimo;

// Properties of one object (the global scope, a directory, a target, a
// source file, a test or a cache entry), ordered by name.
class plPropertyMap
{
public:
  typedef std::map<std::string, plProperty>::const_iterator const_iterator;

  plPropertyMap()
    : PlimoInstance(nullptr)
  {
  }

  // The property of that name, created without a value when absent.
  plProperty& GetOrCreateProperty(const std::string& name);

  // Null when the property is absent or has no value.
  const char* GetPropertyValue(const std::string& name) const;
  // As above; chain becomes true only when the map holds no property of
  // that name and the owning driver defines it as chained in the scope.
  // A null name gives null.
  const char* GetPropertyValue(const char* name, plProperty::ScopeType scope,
                               bool& chain) const;

  // A null value removes the property.
  void SetProperty(const std::string& name, const char* value);
  // As above; a null name does nothing.  The scope takes no part.
  void SetProperty(const char* name, const char* value,
                   plProperty::ScopeType scope);
  // Joins with ";"; nothing happens for a null name or a null or empty
  // value.  The scope takes no part.
  void AppendProperty(const char* name, const char* value,
                      plProperty::ScopeType scope);

  void SetPlimoInstance(plimo* cm) { this->PlimoInstance = cm; }

  // Forgets every property; the owning driver stays.
  void Clear() { this->Properties.clear(); }
  const_iterator begin() const { return this->Properties.begin(); }
  const_iterator end() const { return this->Properties.end(); }

private:
  std::map<std::string, plProperty> Properties;
  plimo* PlimoInstance; // not owned; null means no lookup chains
};

#endif
