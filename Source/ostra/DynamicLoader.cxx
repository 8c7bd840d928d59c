#include "DynamicLoader.h"

#include <dlfcn.h>

#include <cstring>

namespace plsys {

DynamicLoader::LibraryHandle DynamicLoader::OpenLibrary(const char* libname)
{
  return dlopen(libname, RTLD_LAZY);
}

int DynamicLoader::CloseLibrary(LibraryHandle lib)
{
  if (!lib) {
    return 0;
  }
  return dlclose(lib) == 0 ? 1 : 0;
}

DynamicLoader::SymbolPointer DynamicLoader::GetSymbolAddress(
  LibraryHandle lib, const char* sym)
{
  // A null handle would make dlsym search the whole process.
  if (!lib || !sym) {
    return nullptr;
  }
  void* addr = dlsym(lib, sym);
  // Object and function pointers share a representation where dlsym exists.
  SymbolPointer fn;
  static_assert(sizeof(fn) == sizeof(addr), "function pointer width");
  std::memcpy(&fn, &addr, sizeof(fn));
  return fn;
}

const char* DynamicLoader::LastError()
{
  return dlerror();
}

} // namespace plsys
