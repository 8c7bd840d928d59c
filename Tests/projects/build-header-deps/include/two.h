/* Holds the number that two.c compiles in; one.c does not include it. */
#define TWO 2
