/* Gives PATCHED another value than one/patched.h does, which changes the end of one_word(). */
#define PATCHED "patched"
