#ifndef plVersion_h
#define plVersion_h

#include <string>

// The version of the running programs.
class plVersion
{
public:
  static unsigned int GetMajorVersion();
  static unsigned int GetMinorVersion();
  static unsigned int GetPatchVersion();
  static unsigned int GetTweakVersion();
  // The full version text, "major.minor.patch".
  static std::string GetPlimoVersion();
};

#endif
