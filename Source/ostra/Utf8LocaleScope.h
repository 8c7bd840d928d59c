#ifndef plsys_Utf8LocaleScope_h
#define plsys_Utf8LocaleScope_h

#include <memory>

namespace plsys {

class Utf8Locale;

// While alive, the calling thread converts characters as UTF-8 whatever the
// process locale, so that a library which converts names by the locale
// (libarchive) takes the bytes of UTF-8 file names as they are.  Where the
// system has no UTF-8 locale, nothing changes.
class Utf8LocaleScope
{
public:
  // Makes a UTF-8 locale of its own.
  Utf8LocaleScope();
  // Uses the given one, which must outlive the scope: for scopes opened
  // often, such as one per archive entry.
  explicit Utf8LocaleScope(const Utf8Locale& locale);
  ~Utf8LocaleScope();
  Utf8LocaleScope(const Utf8LocaleScope&) = delete;
  Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
  void Enter(const Utf8Locale& locale);

  std::unique_ptr<Utf8Locale> Own; // made by the first constructor only
  void* Previous; // the thread's locale before; null when none was set
};

} // namespace plsys

#endif
