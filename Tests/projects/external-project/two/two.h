/* Declares the function whose text app.c prints second. */
const char* two_word(void);
