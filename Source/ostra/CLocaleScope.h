#ifndef plsys_CLocaleScope_h
#define plsys_CLocaleScope_h

namespace plsys {

// While alive, the calling thread classifies characters as the C locale
// does, whatever the process or thread locale was: a library that decides
// by the locale's character set (libarchive's zip writer) then takes text
// for bytes of no known encoding.  Where no such locale can be made,
// nothing changes.
class CLocaleScope
{
public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  void* Locale;   // the locale_t made for the scope; null when none
  void* Previous; // the thread's locale before; null when none was set
};

} // namespace plsys

#endif
