/*
 * Implements the static native method add of the Java class Hello; the JVM finds it by the
 * function's name.
 */
#include "Hello.h"

JNIEXPORT jint JNICALL Java_Hello_add(JNIEnv *env, jclass cls, jint a, jint b)
{
  (void)env;
  (void)cls;
  return a + b;
}
