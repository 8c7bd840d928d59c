/*
 * Reports the zlib and libpq library versions; the JNI, SDL_ttf and Ruby headers only have to
 * compile.
 */
#include <jni.h>
#include <zlib.h>
#include <SDL_ttf.h>
#include <ruby.h>
#include <libpq-fe.h>

/* The string belongs to zlib, so callers must not free it. */
const char* native_zlib(void)
{
  return zlibVersion();
}

int native_libpq(void)
{
  return PQlibVersion();
}
