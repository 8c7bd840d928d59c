#ifndef plCacheManager_h
#define plCacheManager_h

#include "Driver/plPropertyMap.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>

class plMakefile;
class plimo;

// The persistent settings of a build tree, held in memory by key and kept
// in the build directory's PlimoCache.txt.
class plCacheManager
{
public:
  // ORDER CACHE TYPES: keep the enum and the type names in step.
  enum CacheEntryType
  {
    BOOL = 0,
    PATH,
    FILEPATH,
    STRING,
    INTERNAL,
    STATIC,
    UNINITIALIZED
  };

  // The only entry properties the cache file keeps, null-terminated.
  static const char* const PersistentProperties[];

  struct CacheEntry
  {
    std::string Value;
    CacheEntryType Type = UNINITIALIZED;
    plPropertyMap Properties;  // HELPSTRING lives here too
    bool Initialized = false;  // only initialized entries have a value

    // "TYPE" and "VALUE" map to the fields; null when another property is
    // not set.
    const char* GetProperty(const std::string& name) const;
    // A null value removes a property, gives type STRING for "TYPE" and the
    // empty text for "VALUE"; Initialized never changes.
    void SetProperty(const std::string& name, const char* value);
    // Joins with ";"; "TYPE" is replaced, not appended.
    void AppendProperty(const std::string& name, const char* value);
  };

  typedef std::map<std::string, CacheEntry> CacheEntryMap;

  // Walks the entries in byte-wise key order.  Stays valid while entries
  // are added; removing the entry under it invalidates it.
  class CacheIterator
  {
  public:
    // Positioned on the first entry.
    explicit CacheIterator(plCacheManager& cm);
    // Positioned on the key's entry, or at the end; null key: the first.
    CacheIterator(plCacheManager& cm, const char* key);
    void Begin();
    // False, at the end, when there is no entry with the key.
    bool Find(const char* key);
    bool IsAtEnd() const;
    // Nothing at the end.
    void Next();
    // The accessors below need a position that is not the end.
    const char* GetName() const { return this->Position->first.c_str(); }
    CacheEntry& GetEntry() { return this->Position->second; }
    const char* GetValue() const { return this->Position->second.Value.c_str(); }
    CacheEntryType GetType() const { return this->Position->second.Type; }
    bool GetValueAsBool() const;
    // A null value empties the text and leaves Initialized as it was.
    void SetValue(const char* value);
    // The operations below do nothing, or give null or false, at the end.
    const char* GetProperty(const std::string& name) const;
    void SetProperty(const std::string& name, const char* value);
    // "ON" or "OFF".
    void SetProperty(const std::string& name, bool value);
    void AppendProperty(const std::string& name, const char* value);
    bool GetPropertyAsBool(const std::string& name) const;
    bool PropertyExists(const std::string& name) const;

  private:
    plCacheManager& Container;
    CacheEntryMap::iterator Position;
  };

  // The driver is not owned; it answers whether property names chain.
  explicit plCacheManager(plimo* driver = nullptr);

  // Reads PlimoCache.txt of the directory; false when it is missing (its
  // stale PlimoFiles/*.plimo are then removed) or cannot be opened.  Parse
  // errors are reported and skipped.  With internal false another tree's
  // cache is added as INTERNAL entries, only non-INTERNAL ones unless named
  // in includes; keys in excludes are never read.
  bool LoadCache(const char* path, bool internal,
                 const std::set<std::string>& excludes,
                 const std::set<std::string>& includes);
  bool LoadCache(const char* path, bool internal);
  bool LoadCache(const char* path);
  // Loads the cache of the directory's top build directory.
  bool LoadCache(plMakefile* mf);
  // Writes PlimoCache.txt (replaced only when its content changes) and
  // renews the stamp file; false, with the old cache file kept, after a
  // reported failure.
  bool SaveCache(const char* path);
  bool SaveCache(plMakefile* mf);
  // Removes PlimoCache.txt and the plain files of PlimoFiles; always true.
  bool DeleteCache(const char* path);
  // Removes path/PlimoFiles/*.plimo, ignoring failures.
  void CleanPlimoFiles(const char* path);
  // Writes the "-L" listing of every entry but the INTERNAL ones.
  void PrintCache(std::ostream& out) const;

  // One entry line, KEY:TYPE=VALUE or KEY=VALUE; false, changing nothing,
  // when the line fits neither.  The untyped form leaves the type alone.
  static bool ParseEntry(const char* entry, std::string& var,
                         std::string& value, CacheEntryType& type);
  // The value of one entry of the directory's PlimoCache.txt, read record
  // by record as LoadCache reads them, with nothing loaded, reported or
  // removed; false when the file cannot be read or has no such entry.
  static bool ReadValue(const char* path, const char* key,
                        std::string& value);

  // Writers of the pieces of a record.  The key is double-quoted when it
  // holds ":" or begins with "//", "#" or a blank; the value
  // single-quoted when it ends in a blank, tab or carriage return or is
  // itself in single quotes, and written only up to a line break; the help
  // text as "//" comment lines.  None writes a line break of its text.
  static void OutputKey(std::ostream& fout, std::string const& key);
  static void OutputValue(std::ostream& fout, std::string const& value);
  static void OutputHelpString(std::ostream& fout,
                               std::string const& helpString);

  // The entry, initialized or not; null when absent.
  CacheEntry* GetCacheEntry(const char* key);
  // Null unless the entry exists and is initialized.
  const char* GetCacheValue(const char* key) const;
  // On the key's entry or at the end; a null key: on the first entry.
  CacheIterator GetCacheIterator(const char* key = nullptr);
  // Creates or updates the entry, keeping its properties; PATH and
  // FILEPATH values get forward slashes; the help text becomes HELPSTRING.
  // A null value leaves a new entry uninitialized.
  void AddCacheEntry(const char* key, const char* value,
                     const char* helpString, CacheEntryType type);
  // Nothing happens when there is no such entry.
  void RemoveCacheEntry(const char* key);
  // The keys of the initialized entries whose name or value holds a line
  // break, which the file cannot keep whole.
  std::set<std::string> FindLineBreaks() const;
  // Reports those entries now, as the next save would, which then leaves
  // them out of its own reports; true when there was one.
  bool ReportLineBreaks();
  int GetSize() const { return static_cast<int>(this->Cache.size()); }

  // The versions recorded in the loaded cache; 0 when it had none.
  unsigned int GetCacheMajorVersion() const { return this->CacheMajorVersion; }
  unsigned int GetCacheMinorVersion() const { return this->CacheMinorVersion; }
  void SetCacheVersion(unsigned int major, unsigned int minor);
  // Whether the cache was written by major.minor or an earlier release;
  // false for a cache without versions.
  bool NeedCacheCompatibility(int major, int minor) const;

  // "UNINITIALIZED" for a value outside the enumeration.
  static const char* TypeToString(CacheEntryType type);
  // STRING for any text that is not exactly one of the type names.
  static CacheEntryType StringToType(const char* s);
  static bool IsType(const char* s);

  // Defines the CACHE-scope properties with the driver.
  static void DefineProperties(plimo* cm);

private:
  static bool ParseEntryWithoutType(const char* entry, std::string& var,
                                    std::string& value);
  // True when the INTERNAL entry was a property record; then applied.
  bool ReadPropertyEntry(std::string const& key, CacheEntry const& e);
  void ReadStream(std::istream& fin, const char* path, bool internal,
                  const std::set<std::string>& excludes,
                  const std::set<std::string>& includes);
  void ReadVersions();
  void CheckCacheFileDir(const char* path);
  void RecordSaveEntries(const char* path, std::string& currentcwd);
  void WriteCache(std::ostream& fout, std::string const& currentcwd);
  void WriteHeader(std::ostream& fout, std::string const& currentcwd);
  void WriteExternalEntries(std::ostream& fout);
  void WriteInternalEntries(std::ostream& fout);
  // Reports the entry's line break unless it was reported since the last
  // save: in its name, the entry is not saved; in its value, written cut.
  void ReportLineBreak(std::string const& key, bool inName);
  // Reports a value that holds a line break; writes it cut there.
  void WriteRecord(std::ostream& fout, std::string const& key,
                   const char* type, std::string const& value);
  void WritePropertyEntries(std::ostream& os, CacheIterator const& i);
  static bool ReplaceCacheFile(std::string const& tempFile,
                               std::string const& cacheFile);
  static bool WriteStamp(const char* path);

  unsigned int CacheMajorVersion;
  unsigned int CacheMinorVersion;
  plimo* PlimoInstance;  // not owned
  CacheEntryMap Cache;   // byte-wise key order
  // The entries whose line break was reported; emptied by each save.
  std::set<std::string> ReportedLineBreaks;
};

#endif
