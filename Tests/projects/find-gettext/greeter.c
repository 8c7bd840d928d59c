/*
 * Prints two messages through gettext, which returns the English text itself when it finds no
 * translation.
 */
#include <libintl.h>
#include <locale.h>
#include <stdio.h>

int main(void)
{
  /* Without this call the program stays in the C locale, where nothing is translated. */
  setlocale(LC_ALL, "");
  bindtextdomain("greeter", LOCALEDIR);
  textdomain("greeter");
  puts(gettext("Hello"));
  puts(gettext("Goodbye"));
  return 0;
}
