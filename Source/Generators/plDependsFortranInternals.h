#ifndef plDependsFortranInternals_h
#define plDependsFortranInternals_h

#include "Generators/plDependsFortranSourceInfo.h"

#include <map>
#include <set>
#include <string>

// The module tables of one Fortran scan of one target.
class plDependsFortranInternals
{
public:
  // The record of the object, made with this source when absent; a second
  // call keeps the first source.
  plDependsFortranSourceInfo& CreateObjectInfo(const char* obj,
                                               const char* src);

  // Modules some source of the target provides.
  std::set<std::string> ProvidedModules;
  // Every required module to its stamp file; empty while not located.
  std::map<std::string, std::string> ModuleStamps;
  // Keyed by object name as the base passes it.
  std::map<std::string, plDependsFortranSourceInfo> ObjectInfo;
};

#endif
