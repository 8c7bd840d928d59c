#ifndef plsys_DynamicLoader_h
#define plsys_DynamicLoader_h

namespace plsys {

// Opens shared libraries and finds symbols in them; keeps no state.
class DynamicLoader
{
public:
  // The system's library handle; null means no library.
  typedef void* LibraryHandle;
  typedef void (*SymbolPointer)();

  // Opens the library with lazy binding; null on failure (see LastError).
  static LibraryHandle OpenLibrary(const char* libname);

  // 1 when the library was closed; 0 for a null handle or a failed close.
  static int CloseLibrary(LibraryHandle lib);

  // Address of the symbol; null when it is not found or lib is null.
  static SymbolPointer GetSymbolAddress(LibraryHandle lib, const char* sym);

  // Description of the last failure of the calls above, or null when none
  // occurred since the previous call.
  static const char* LastError();

  // Whether ERROR, a description LastError returned, tells of a library
  // that could not be loaded for want of memory.  The loader gives no
  // cause for a refused mapping, which a library on a file system that
  // forbids running code meets too, and a broken one that asks for more
  // than the machine holds: it counts only where that library fits the
  // machine and a page of it may be mapped as code (where the library
  // cannot be found, while a large mapping is refused too).  The call asks
  // the loader where the library is, which ends the life of ERROR: copy it
  // first.
  static bool IsOutOfMemory(const char* error);
};

} // namespace plsys

#endif
