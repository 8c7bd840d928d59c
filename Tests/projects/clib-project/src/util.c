/*
 * Copies a string to the heap, through strdup where the configuration has it.
 */
#include "config.h"
#include "util.h"
#include <stdlib.h>
#include <string.h>
char *tz_strdup(const char *s)
{
#ifdef HAVE_STRDUP
  return strdup(s);
#else
  /* The extra byte holds the terminator; a failed allocation returns null. */
  char *p = malloc(strlen(s) + 1);
  if (p) strcpy(p, s);
  return p;
#endif
}
