/*
 * Switches the calling thread to a UTF-8 locale with uselocale and puts the earlier one back on
 * destruction; since Own is a member, its locale is freed only after that switch back.
 */
#include "Utf8LocaleScope.h"

#include "Utf8Locale.h"

#include <locale.h>

namespace plsys {

Utf8LocaleScope::Utf8LocaleScope()
  : Own(new Utf8Locale)
  , Previous(nullptr)
{
  this->Enter(*this->Own);
}

Utf8LocaleScope::Utf8LocaleScope(const Utf8Locale& locale)
  : Previous(nullptr)
{
  this->Enter(locale);
}

void Utf8LocaleScope::Enter(const Utf8Locale& locale)
{
  if (locale.Get()) {
    this->Previous = uselocale(static_cast<locale_t>(locale.Get()));
  }
}

Utf8LocaleScope::~Utf8LocaleScope()
{
  // uselocale never returns null: the global locale is LC_GLOBAL_LOCALE.
  if (this->Previous) {
    uselocale(static_cast<locale_t>(this->Previous));
  }
}

} // namespace plsys
