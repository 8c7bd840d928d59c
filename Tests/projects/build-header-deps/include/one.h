/* Holds the number that one.c compiles in, so a change needs one.c rebuilt. */
#define ONE 1
