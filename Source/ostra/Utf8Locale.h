#ifndef plsys_Utf8Locale_h
#define plsys_Utf8Locale_h

namespace plsys {

// A character locale that converts as UTF-8, made once for as many
// Utf8LocaleScope objects as need it: making one reads and maps the
// system's locale files.
class Utf8Locale
{
public:
  Utf8Locale();
  ~Utf8Locale();
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

  // The locale_t; null where the system has no UTF-8 locale.
  void* Get() const { return this->Locale; }

private:
  void* Locale;
};

} // namespace plsys

#endif
