#ifndef plLoadCacheCommand_h
#define plLoadCacheCommand_h

#include "Language/plCommand.h"

#include <set>

// load_cache(): reads the cache of another build tree, either into the
// current cache as internal entries or as prefixed variables.
class plLoadCacheCommand : public plCommand
{
public:
  PL_COMMAND_TYPE(plLoadCacheCommand, plCommand)

  // False without arguments, and in the prefix form without a prefix or a
  // cache file.  The other tree is never changed.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plLoadCacheCommand; }
  const char* GetName() override { return "load_cache"; }
  const char* GetTerseDocumentation() override
  {
    return "Load in the values from another project's Plimo cache.";
  }
  const char* GetFullDocumentation() override;

  // The READ_WITH_PREFIX form; false as InitialPass.
  bool ReadWithPrefix(std::vector<std::string> const& args);
  // Defines or removes the prefixed variable of one cache line when its
  // entry was asked for; other lines are ignored.
  void CheckLine(const char* line);

private:
  void LoadDirectory(std::string const& dir,
                     std::set<std::string> const& excludes,
                     std::set<std::string> const& includes);

  std::set<std::string> EntryNames; // entries the prefix form reads
  std::string EntryPrefix;          // put before each name read
};

#endif
