#ifndef plSetPropertyCommand_h
#define plSetPropertyCommand_h

#include "Driver/plCacheManager.h"
#include "Language/plCommand.h"

#include <set>
#include <string>

class plSourceFile;
class plTarget;
class plTest;

// set_property(): sets or appends one property on objects of one scope.
class plSetPropertyCommand : public plCommand
{
public:
  plSetPropertyCommand();

  PL_COMMAND_TYPE(plSetPropertyCommand, plCommand)

  // False, after SetError, for bad arguments or a missing object; with
  // several objects those handled before the missing one keep the change.
  bool InitialPass(std::vector<std::string> const& args,
                   plExecutionStatus& status) override;
  plCommand* Clone() override { return new plSetPropertyCommand; }
  bool IsScriptable() override { return true; }
  const char* GetName() override { return "set_property"; }
  const char* GetTerseDocumentation() override
  {
    return "Set a named property in a given scope.";
  }
  const char* GetFullDocumentation() override;

  // The directory state whose source directory is name (relative to the
  // current source directory of mf); null when no directory of that path
  // has been entered.
  static plMakefile* FindDirectory(plMakefile* mf, std::string const& name);

private:
  // False after SetError for a word out of place.
  bool ParseArguments(std::vector<std::string> const& args);
  // The value to hand on: null when no value was given.
  const char* Value() const;

  bool HandleGlobalMode();
  bool HandleDirectoryMode();
  bool HandleTargetMode();
  bool HandleTarget(plTarget* target);
  bool HandleSourceMode();
  bool HandleSource(plSourceFile* sf);
  bool HandleTestMode();
  bool HandleTest(plTest* test);
  bool HandleCacheMode();
  bool HandleCacheEntry(plCacheManager::CacheIterator& it);
  // False after SetError for an ADVANCED, TYPE or other name that a cache
  // entry cannot take.
  bool CheckCacheProperty();

  std::set<std::string> Names; // ascending; a repeated name counts once
  std::string PropertyName;
  std::string PropertyValue; // the values joined with ";"
  bool Remove;               // no value given
  bool AppendMode;
};

#endif
