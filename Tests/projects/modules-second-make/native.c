#include <jni.h>
#include <zlib.h>

const char* native_zlib(void)
{
  return zlibVersion();
}
