#ifndef plDelayLoad_h
#define plDelayLoad_h

#include "ostra/DynamicLoader.h"

#include <cstring>

// Opens a shared library when the program first calls one of its
// functions.  The libraries behind downloads and archives load a long chain
// of others at start-up, which every short run of the tool mode would pay
// for without using them.
class plDelayLoad
{
public:
  // The function of the library.  A library or function that cannot be
  // found ends the program with the reason, as a failed start would; a
  // library that cannot be loaded for want of memory throws
  // std::bad_alloc, as an allocation would.
  static plsys::DynamicLoader::SymbolPointer Function(const char* library,
                                                     const char* name);

  // The same as a pointer of the function's own type.
  template <typename F>
  static F Resolve(const char* library, const char* name)
  {
    plsys::DynamicLoader::SymbolPointer p = Function(library, name);
    F f;
    static_assert(sizeof(f) == sizeof(p), "function pointer width");
    std::memcpy(&f, &p, sizeof(f));
    return f;
  }
};

// The body of a function that forwards to its namesake in LIBRARY, found
// once.
#define PL_DELAY_FORWARD(library, name, ...)                                  \
  static auto const real =                                                    \
    plDelayLoad::Resolve<decltype(&name)>(library, #name);                    \
  return real(__VA_ARGS__)

#endif
