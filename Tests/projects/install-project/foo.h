/* Gives app.c and consumer/use.c their one shared prototype of foo. */
int foo(void);
