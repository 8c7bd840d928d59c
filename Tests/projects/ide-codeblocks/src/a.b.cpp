// Returns 1; compiled as C++, so a C caller could not link to it by its plain name.
int b(void) { return 1; }
