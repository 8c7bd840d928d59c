/*
 * Makes sure a boolean cache entry exists for an option. An entry that already has a type only
 * gets a new help text; otherwise a start value is chosen, reduced to ON or OFF and written with
 * the type BOOL.
 */
#include "Commands/plOptionCommand.h"

#include "Driver/plCacheManager.h"
#include "Language/plMakefile.h"
#include "System/plSystemTools.h"

bool plOptionCommand::InitialPass(std::vector<std::string> const& args,
                                  plExecutionStatus&)
{
  // Extra arguments are tolerated in projects that name no minimum version.
  bool argError = args.size() < 2 ||
    (args.size() > 3 &&
     this->Makefile->GetDefinition("PLIMO_MINIMUM_REQUIRED_VERSION"));
  if (argError) {
    std::string m = "called with incorrect number of arguments: ";
    for (std::string const& a : args) {
      m += a;
      m += " ";
    }
    this->SetError(m.c_str());
    return false;
  }

  std::string initialValue = "Off";
  plCacheManager::CacheIterator it =
    this->Makefile->GetCacheManager()->GetCacheIterator(args[0].c_str());
  if (!it.IsAtEnd()) {
    // An entry can exist without a type, as mark_as_advanced creates it. Such an entry goes on to
    // the code below, which gives it its type and help text.
    if (it.GetType() != plCacheManager::UNINITIALIZED) {
      it.SetProperty("HELPSTRING", args[1].c_str());
      return true;
    }
    initialValue = it.GetValue();
  }
  if (args.size() == 3) {
    initialValue = args[2];
  }
  // Whatever spelling the start value has, only ON or OFF is stored; the default "Off" becomes
  // OFF.
  this->Makefile->AddCacheDefinition(
    args[0].c_str(), plSystemTools::IsOn(initialValue.c_str()) ? "ON" : "OFF",
    args[1].c_str(), plCacheManager::BOOL);
  return true;
}

const char* plOptionCommand::GetFullDocumentation()
{
  return "  option(<option_variable> \"help string describing option\"\n"
         "         [initial value])\n"
         "Provides a boolean cache entry that the user can switch ON or OFF.  "
         "Without an initial value the option is OFF.  An option that is "
         "already in the cache keeps its value; only its help string is "
         "replaced.";
}
