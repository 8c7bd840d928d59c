/*
 * The #error is unconditional, so compiling this fails whatever flags or definitions are passed.
 */
#error deliberately broken
int main(void) { return 0; }
