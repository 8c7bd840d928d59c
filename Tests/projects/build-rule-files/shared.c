/*
 * Compiles only with the export, directory and target definitions present and SOURCE_DEF absent;
 * otherwise an #error stops the build.
 */
#if !defined(shared_EXPORTS) || !defined(DIR_DEF) || !defined(DIR_RELEASE)
#error directory or export definitions missing
#endif
#if !defined(TARGET_DEF) || !defined(TARGET_RELEASE) || defined(SOURCE_DEF)
#error target definitions wrong
#endif
int shared(void) { return 1; }
