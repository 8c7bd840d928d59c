#ifndef plimowizard_h
#define plimowizard_h

#include "Driver/plCacheManager.h"

#include <map>
#include <string>
#include <vector>

// Configures a build tree by question and answer on the terminal: asks
// about every cache entry that is new or changed, configures again until a
// pass asks nothing, then generates.
class plimowizard
{
public:
  plimowizard();
  virtual ~plimowizard();

  // True when the user's answer starts with "y" or "Y"; end of input is no.
  virtual bool AskAdvanced();
  // Asks for a new value of the entry under the iterator; an empty or blank
  // answer, or end of input, keeps the current value.
  virtual void AskUser(const char* key, plCacheManager::CacheIterator& iter);
  // Prints the text and a newline to the standard output.
  virtual void ShowMessage(const char* msg);

  // args: the program path, then the words of the command line.  0 when the
  // final generate succeeded, 1 otherwise.
  int RunWizard(std::vector<std::string> const& args);

protected:
  bool ShowAdvanced;

private:
  // Key -> the value the entry had when it was last looked at.
  typedef std::map<std::string, std::string> SeenTable;
  // True when any entry was asked about.
  bool AskAboutEntries(plCacheManager& cache, SeenTable& seen);
};

#endif
