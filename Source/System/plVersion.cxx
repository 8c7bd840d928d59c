/*
 * Serves the version from four constants fixed at build time, so the numbers and the text come
 * from one place.
 */
#include "System/plVersion.h"

namespace {
const unsigned int MajorVersion = 2;
const unsigned int MinorVersion = 8;
const unsigned int PatchVersion = 4;
const unsigned int TweakVersion = 0;
}

unsigned int plVersion::GetMajorVersion() { return MajorVersion; }
unsigned int plVersion::GetMinorVersion() { return MinorVersion; }
unsigned int plVersion::GetPatchVersion() { return PatchVersion; }
unsigned int plVersion::GetTweakVersion() { return TweakVersion; }

std::string plVersion::GetPlimoVersion()
{
  // The tweak number is left out, so the constants above give "2.8.4".
  return std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) +
    "." + std::to_string(PatchVersion);
}
