/*
 * Rejects a null or empty source name and otherwise succeeds, leaving both streams untouched: Java
 * objects get no lists.
 */
#include "Generators/plDependsJava.h"

#include "System/plSystemTools.h"

bool plDependsJava::WriteDependencies(const char* src, const char*,
                                      std::ostream&, std::ostream&)
{
  if (!src || !*src) {
    plSystemTools::Error("Cannot scan dependencies without an source file.");
    return false;
  }
  return true;
}
