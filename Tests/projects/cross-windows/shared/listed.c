/* Neither function is marked for export in the source, so the build decides what a DLL shows. */
int listed_shown(void) { return 1; }
int listed_hidden(void) { return 2; }
