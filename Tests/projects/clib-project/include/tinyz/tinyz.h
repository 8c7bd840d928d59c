/*
 * Declares the public interface without zlib types, so users need no zlib header.
 */
#ifndef TINYZ_H
#define TINYZ_H
#include <stddef.h>
const char *tinyz_version(void);
/* Returns nonzero if the text survives; packed receives the compressed size and must not be null. */
int tinyz_roundtrip(const char *text, size_t *packed);
int tinyz_is_big_endian(void);
#endif
