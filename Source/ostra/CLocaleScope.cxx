/*
 * Swaps the calling thread onto its own locale and, on destruction, switches back before freeing
 * it, because a locale in use must not be freed.
 */
#include "CLocaleScope.h"

#include <locale.h>

namespace plsys {

CLocaleScope::CLocaleScope()
  : Locale(newlocale(LC_CTYPE_MASK, "C", locale_t(0)))
  , Previous(nullptr)
{
  if (this->Locale) {
    this->Previous = uselocale(static_cast<locale_t>(this->Locale));
  }
}

CLocaleScope::~CLocaleScope()
{
  if (this->Locale) {
    uselocale(static_cast<locale_t>(this->Previous));
    freelocale(static_cast<locale_t>(this->Locale));
  }
}

} // namespace plsys
