/*
 * Prints what dialog_title() and dialog_moc() return, a C string and an int as the format demands.
 */
#include "dialog.h"

#include <cstdio>

int main()
{
  std::printf("%s %d\n", dialog_title(), dialog_moc());
  return 0;
}
