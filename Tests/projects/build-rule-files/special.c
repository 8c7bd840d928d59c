/*
 * Compiles only when both source definitions and TARGET_DEF are set, whereas shared.c refuses
 * SOURCE_DEF.
 */
#if !defined(SOURCE_DEF) || !defined(SOURCE_RELEASE) || !defined(TARGET_DEF)
#error source definitions missing
#endif
int special(void) { return 2; }
