/* Adds the 2 in the sum that main.c prints. */
#define OWN 2
