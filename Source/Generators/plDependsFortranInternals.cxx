/*
 * Hands out one record per object name; living in a std::map, it stays put as others are added.
 */
#include "Generators/plDependsFortranInternals.h"

plDependsFortranSourceInfo& plDependsFortranInternals::CreateObjectInfo(
  const char* obj, const char* src)
{
  auto inserted = this->ObjectInfo.emplace(obj, plDependsFortranSourceInfo());
  if (inserted.second) {
    inserted.first->second.Source = src;
  }
  return inserted.first->second;
}
