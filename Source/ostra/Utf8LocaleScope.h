#ifndef plsys_Utf8LocaleScope_h
#define plsys_Utf8LocaleScope_h

namespace plsys {

// While alive, the calling thread converts characters as UTF-8 whatever the
// process locale, so that a library which converts names by the locale
// (libarchive) takes the bytes of UTF-8 file names as they are.  Where the
// system has no UTF-8 locale, nothing changes.
class Utf8LocaleScope
{
public:
  Utf8LocaleScope();
  ~Utf8LocaleScope();
  Utf8LocaleScope(const Utf8LocaleScope&) = delete;
  Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
  void* Locale;   // the UTF-8 character locale; null when none was made
  void* Previous; // the thread's locale before, put back at the end
};

} // namespace plsys

#endif
