/*
 * Walks the named cache entries and gives each an ADVANCED property of "1" or "0". An optional
 * first word picks the value and turns on overwriting; without it an existing property is left as
 * it is.
 */
#include "Commands/plMarkAsAdvancedCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"

bool plMarkAsAdvancedCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  const char* value = "1";
  bool overwrite = false;
  std::size_t first = 0;
  // The word counts only in first place: in (A FORCE) the second argument is taken as an entry
  // name.
  if (args[0] == "CLEAR" || args[0] == "FORCE") {
    overwrite = true;
    value = args[0] == "CLEAR" ? "0" : "1";
    first = 1;
  }
  plCacheManager* manager = this->Makefile->GetCacheManager();
  for (std::size_t i = first; i < args.size(); ++i) {
    const char* name = args[i].c_str();
    plCacheManager::CacheIterator it = manager->GetCacheIterator(name);
    if (it.IsAtEnd()) {
      // Once one entry had to be created, every later one is overwritten.
      manager->AddCacheEntry(name, nullptr, nullptr,
                             plCacheManager::UNINITIALIZED);
      overwrite = true;
    }
    it.Find(name);
    // The test is for presence, not value, so without overwriting even an entry whose ADVANCED is
    // "0" keeps it.
    if (!it.PropertyExists("ADVANCED") || overwrite) {
      it.SetProperty("ADVANCED", value);
    }
  }
  return true;
}

const char* plMarkAsAdvancedCommand::GetFullDocumentation()
{
  return "  mark_as_advanced([CLEAR|FORCE] VAR VAR2 VAR...)\n"
         "Marks the named cache entries as advanced, so that the cache "
         "editor shows them only in its advanced view.  An entry that "
         "already has an advanced state keeps it unless FORCE is given; "
         "CLEAR marks the entries as not advanced.  A name that is not in "
         "the cache becomes an uninitialized entry.";
}
