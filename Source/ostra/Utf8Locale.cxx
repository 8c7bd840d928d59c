#include "Utf8Locale.h"

#include <locale.h>

namespace plsys {

Utf8Locale::Utf8Locale()
{
  // Only the character type changes: numbers, messages and collation stay.
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  if (!utf8) {
    utf8 = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
  }
  this->Locale = utf8;
}

Utf8Locale::~Utf8Locale()
{
  if (this->Locale) {
    freelocale(static_cast<locale_t>(this->Locale));
  }
}

} // namespace plsys
