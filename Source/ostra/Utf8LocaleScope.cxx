#include "Utf8LocaleScope.h"

#include <locale.h>

namespace plsys {

Utf8LocaleScope::Utf8LocaleScope()
  : Locale(nullptr)
  , Previous(nullptr)
{
  // Only the character type changes: numbers, messages and collation stay.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  if (!utf8) {
    utf8 = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
  }
  if (utf8) {
    this->Locale = utf8;
    this->Previous = uselocale(utf8);
  }
}

Utf8LocaleScope::~Utf8LocaleScope()
{
  if (this->Locale) {
    uselocale(static_cast<locale_t>(this->Previous));
    freelocale(static_cast<locale_t>(this->Locale));
  }
}

} // namespace plsys
