#include "System/plDelayLoad.h"

#include <cstdlib>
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
    const char* why = plsys::DynamicLoader::LastError();
    if (plsys::DynamicLoader::IsOutOfMemory(why)) {
      throw std::bad_alloc();
    }
    std::cerr << "error while loading shared libraries: " << library << ": "
              << (why ? why : name) << std::endl;
    std::_Exit(127);
  }
  return fn;
}
