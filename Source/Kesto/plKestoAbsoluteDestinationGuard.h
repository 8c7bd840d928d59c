#ifndef plKestoAbsoluteDestinationGuard_h
#define plKestoAbsoluteDestinationGuard_h

#include <cstddef>
#include <string>

class plKestoLog;
class plMakefile;
class plVariableWatch;

// Outside DESTDIR mode an install rule with an absolute destination would
// write into the real file system, not into the staging tree.  While a
// guard lives, the install scripts of its directory state's driver stop at
// the first such rule, before it installs: the install script names the
// files in KESTO_ABSOLUTE_DESTINATION_FILES first, and the guard then logs
// the error and sets the fatal-error flag, which ends the script.
class plKestoAbsoluteDestinationGuard
{
public:
  // Does nothing when the directory state has no driver.
  plKestoAbsoluteDestinationGuard(plMakefile* mf, plKestoLog* log);
  ~plKestoAbsoluteDestinationGuard();
  plKestoAbsoluteDestinationGuard(const plKestoAbsoluteDestinationGuard&) =
    delete;
  plKestoAbsoluteDestinationGuard& operator=(
    const plKestoAbsoluteDestinationGuard&) = delete;

private:
  static void Watch(const std::string& variable, int access, void* self,
                    const char* newValue, const plMakefile* mf);
  void Changed(const char* value);

  plVariableWatch* Watches; // the driver's; null for none
  plKestoLog* Log;
  // Items of the list when the guard began or last looked.
  std::size_t Known;
};

#endif
