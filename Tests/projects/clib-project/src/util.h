/*
 * Declares the internal string copy, whose result the caller must free.
 */
#ifndef TINYZ_UTIL_H
#define TINYZ_UTIL_H
char *tz_strdup(const char *s);
#endif
