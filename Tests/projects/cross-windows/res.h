/* Shared by the program and its resource file. */
#define PROG_GREETING 7
