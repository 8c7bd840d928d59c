/* Supplies the last part of one_word(), "unpatched" with this definition. */
#define PATCHED "unpatched"
