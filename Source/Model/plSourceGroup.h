#ifndef plSourceGroup_h
#define plSourceGroup_h

#include <string>

// A named group of source files, chosen by a regular expression on names.
class plSourceGroup
{
public:
  plSourceGroup(const char* name, const char* regex)
    : Name(name ? name : "")
    , Regex(regex ? regex : "")
  {
  }

  const char* GetName() const { return this->Name.c_str(); }
  const char* GetRegex() const { return this->Regex.c_str(); }
  void SetGroupRegex(const char* regex) { this->Regex = regex ? regex : ""; }

private:
  std::string Name;
  std::string Regex;
};

#endif
