#include "System/plDelayLoad.h"

#include "ostra/TemporaryName.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

plsys::DynamicLoader::SymbolPointer plDelayLoad::Function(const char* library,
                                                          const char* name)
{
  // Opening an open library only counts a reference.
  plsys::DynamicLoader::LibraryHandle lib =
    plsys::DynamicLoader::OpenLibrary(library);
  plsys::DynamicLoader::SymbolPointer fn =
    plsys::DynamicLoader::GetSymbolAddress(lib, name);
  if (!fn) {
    // Copied without asking for memory, which may be short.
    char why[1024];
    const char* error = plsys::DynamicLoader::LastError();
    std::strncpy(why, error ? error : name, sizeof why - 1);
    why[sizeof why - 1] = '\0';
    if (plsys::DynamicLoader::IsOutOfMemory(why)) {
      throw std::bad_alloc();
    }
    std::cerr << "error while loading shared libraries: " << library << ": "
              << why << std::endl;
    // As a failed start, which runs nothing of the program's; but the
    // files it has begun are its own.
    plsys::TemporaryName::RemoveNoted();
    std::_Exit(127);
  }
  return fn;
}
