/* Returns the constant 7; nothing needs to be set up before the call. */
int module_entry(void) { return 7; }
