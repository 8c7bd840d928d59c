/*
 * Links one file's node to another, ignoring self-includes and repeats.
 */
#include "Generators/plDependInformation.h"

void plDependInformation::AddDependencies(plDependInformation* info)
{
  if (this != info) {
    this->Dependencies.insert(info);
  }
}
