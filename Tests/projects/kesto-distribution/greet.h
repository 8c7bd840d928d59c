/*
 * Gives greet.c and hello.c one prototype of greet_word, guarded against being included twice.
 */
#ifndef GREET_H
#define GREET_H
const char* greet_word(void);
#endif
