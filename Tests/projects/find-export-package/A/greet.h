/* Declares the greeting function that B/use.c calls. */
const char* greet(void);
