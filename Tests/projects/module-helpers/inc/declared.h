/* Declared here, defined nowhere. */
int declared_only(int);
#ifdef WANT_GUARDED
int guarded(void);
#endif
