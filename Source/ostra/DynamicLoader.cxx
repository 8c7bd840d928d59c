#include "DynamicLoader.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cerrno>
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

namespace {

// Larger than the segments of any library, so that a program short of room
// for one is short of room for this.
const size_t MappingProbe = size_t(1) << 30;

bool MappingRefused()
{
  void* p = mmap(nullptr, MappingProbe, PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) {
    return errno == ENOMEM;
  }
  munmap(p, MappingProbe);
  return false;
}

} // namespace

bool DynamicLoader::IsOutOfMemory(const char* error)
{
  if (!error) {
    return false;
  }
  // The loader names no reason for a refused mapping, and says "out of
  // memory" when it cannot even build its message.
  if (std::strstr(error, "failed to map segment") ||
      std::strstr(error, "cannot map zero-fill pages")) {
    return MappingRefused();
  }
  return std::strstr(error, "out of memory") ||
    std::strstr(error, std::strerror(ENOMEM));
}

} // namespace plsys
