/* Declares frob only, so including it twice in one source does no harm. */
int frob(void);
