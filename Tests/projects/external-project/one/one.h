/* Declares the word built in one.c; callers must not free the literal. */
const char* one_word(void);
