/* Shared by the assembler and C sources. */
#define BASE 10
