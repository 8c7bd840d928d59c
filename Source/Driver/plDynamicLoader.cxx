/*
 * Opens plug-in libraries by name and keeps the resulting handles in a single cache made on first
 * use. An open consults the cache first and stores whatever the system returns, so a later open of
 * that name is answered from the map. Flushing everything also destroys the cache object, and the
 * next open starts a new one.
 */
#include "Driver/plDynamicLoader.h"

plDynamicLoaderCache* plDynamicLoaderCache::Instance = nullptr;

plDynamicLoaderCache* plDynamicLoaderCache::GetInstance()
{
  if (!Instance) {
    Instance = new plDynamicLoaderCache;
  }
  return Instance;
}

bool plDynamicLoaderCache::GetCacheFile(
  const char* name, plsys::DynamicLoader::LibraryHandle& handle)
{
  auto i = this->CacheMap.find(name);
  if (i == this->CacheMap.end()) {
    return false;
  }
  handle = i->second;
  return true;
}

void plDynamicLoaderCache::CacheFile(
  const char* name, plsys::DynamicLoader::LibraryHandle handle)
{
  // Overwriting the map slot alone would lose the old handle without closing it.
  this->FlushCache(name);
  this->CacheMap[name] = handle;
}

bool plDynamicLoaderCache::FlushCache(const char* name)
{
  auto i = this->CacheMap.find(name);
  if (i == this->CacheMap.end()) {
    return false;
  }
  plsys::DynamicLoader::CloseLibrary(i->second);
  this->CacheMap.erase(i);
  return true;
}

void plDynamicLoaderCache::FlushCache()
{
  for (auto const& entry : this->CacheMap) {
    plsys::DynamicLoader::CloseLibrary(entry.second);
  }
  // Cleared before the delete so that the next GetInstance builds a new cache instead of returning
  // a dangling pointer.
  if (Instance == this) {
    Instance = nullptr;
  }
  delete this;
}

plsys::DynamicLoader::LibraryHandle plDynamicLoader::OpenLibrary(
  const char* name)
{
  if (!name) {
    return nullptr;
  }
  plDynamicLoaderCache* cache = plDynamicLoaderCache::GetInstance();
  plsys::DynamicLoader::LibraryHandle handle = nullptr;
  if (cache->GetCacheFile(name, handle)) {
    return handle;
  }
  handle = plsys::DynamicLoader::OpenLibrary(name);
  cache->CacheFile(name, handle);
  return handle;
}

void plDynamicLoader::FlushCache()
{
  plDynamicLoaderCache::GetInstance()->FlushCache();
}
