#ifndef plProperty_h
#define plProperty_h

#include <string>

// One named property value; having no value differs from the empty text.
class plProperty
{
public:
  // ORDER SCOPES: keep in step with the titles and words in plProperty.cxx.
  // Fixed to int so that a value outside the list stays well defined.
  enum ScopeType : int
  {
    TARGET,
    SOURCE_FILE,
    DIRECTORY,
    GLOBAL,
    CACHE,
    TEST,
    VARIABLE,
    CACHED_VARIABLE
  };

  plProperty();

  // The value must not be null.
  void Set(const char* name, const char* value);
  // Joins with ";" when both the old value and the text are non-empty.
  void Append(const char* name, const char* value);
  // Null until a value has been set; the empty text when set to it.
  const char* GetValue() const;

  // Title of the scope's documentation section; "Properties of Unknown
  // Scope" for a value outside the enumeration.
  static const char* GetScopeTitle(ScopeType scope);
  // Word naming the scope in reports; "unknown" for GLOBAL, CACHE and any
  // value outside the enumeration.
  static const char* GetScopeName(ScopeType scope);

private:
  std::string Name;
  std::string Value;
  bool ValueHasBeenSet;
};

#endif
