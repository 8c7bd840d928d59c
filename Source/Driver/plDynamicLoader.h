#ifndef plDynamicLoader_h
#define plDynamicLoader_h

#include "ostra/DynamicLoader.h"

#include <map>
#include <string>

// Every library handle the plug-in loader opened, by file name exactly as
// given; one per process.  Handles are closed only by the flushes.
class plDynamicLoaderCache
{
public:
  // Creates an empty cache when there is none.
  static plDynamicLoaderCache* GetInstance();

  // False, leaving handle unchanged, when the name is not cached.
  bool GetCacheFile(const char* name,
                    plsys::DynamicLoader::LibraryHandle& handle);
  // Closes the handle already cached under the name before replacing it.
  void CacheFile(const char* name, plsys::DynamicLoader::LibraryHandle handle);
  // Closes and forgets one entry; false when the name is not cached.
  bool FlushCache(const char* name);
  // Closes every handle in name order and deletes the instance.
  void FlushCache();

private:
  plDynamicLoaderCache() = default;
  ~plDynamicLoaderCache() = default;

  // Ordered by name; a null handle records a failed open.
  std::map<std::string, plsys::DynamicLoader::LibraryHandle> CacheMap;
  static plDynamicLoaderCache* Instance;
};

// Opens plug-in libraries at most once per name until the cache is flushed.
class plDynamicLoader
{
public:
  // Null when the library cannot be opened; the failure is cached too, so
  // later calls return null without trying again.
  static plsys::DynamicLoader::LibraryHandle OpenLibrary(const char* name);
  // Closes every library opened so far.
  static void FlushCache();
};

#endif
