/*
 * Makes and frees a form field of one row and ten columns without starting a screen, then prints
 * the curses version.
 */
#include <stdio.h>

#include <curses.h>
#include <form.h>

int main(void)
{
  FIELD* field = new_field(1, 10, 0, 0, 0, 0);
  if (!field) {
    return 1;
  }
  free_field(field);
  printf("%s\n", curses_version());
  return 0;
}
