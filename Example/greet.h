#ifndef GREET_H
#define GREET_H
#include <stddef.h>

/* Writes "Hello, NAME!" into out, cut to size bytes; returns its length. */
size_t greet(char *out, size_t size, const char *name);

#endif
