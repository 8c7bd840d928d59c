/* Adds 2 to base(), giving 42; whatever links this needs base.c too. */
int base(void);

int mine(void) { return base() + 2; }
