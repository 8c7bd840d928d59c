/* Adds the 4 in the sum that main.c prints. */
#define SYS 4
