/*
 * Calls a name function from each of ten OpenSceneGraph libraries, so the program links only if
 * all of them are given to the linker.
 */
#include <osgFX/Version>
#include <osgGA/Version>
#include <osgManipulator/Version>
#include <osgParticle/Version>
#include <osgShadow/Version>
#include <osgSim/Version>
#include <osgTerrain/Version>
#include <osgText/Version>
#include <osgVolume/Version>
#include <osgWidget/Version>
#include <cstdio>

// Each library found by its own module says its name.
int main()
{
  // A library left out shows up as an unresolved symbol rather than as a missing line of output.
  const char *names[] = {
    osgFXGetLibraryName(), osgGAGetLibraryName(),
    osgManipulatorGetLibraryName(), osgParticleGetLibraryName(),
    osgShadowGetLibraryName(), osgSimGetLibraryName(),
    osgTerrainGetLibraryName(), osgTextGetLibraryName(),
    osgVolumeGetLibraryName(), osgWidgetGetLibraryName()};
  for (const char *name : names)
    std::printf("%s\n", name);
  return 0;
}
