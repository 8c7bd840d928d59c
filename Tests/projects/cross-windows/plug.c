/* A plug-in that calls back into the program that loads it. */
__declspec(dllimport) int host_value(void);

__declspec(dllexport) int plug_twice(void) { return 2 * host_value(); }
