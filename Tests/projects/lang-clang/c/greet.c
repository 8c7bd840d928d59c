/*
 * Compiles only under Clang with CLANG_BRANCH defined, and then supplies the 7 that hello.c
 * prints.
 */
#if !defined(__clang__) || !defined(CLANG_BRANCH)
#error "not built by Clang through the project's Clang branch"
#endif

int greet(void)
{
  return 7;
}
