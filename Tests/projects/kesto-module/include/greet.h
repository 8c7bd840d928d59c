/* Gives greet.c and hello.c one prototype, so definition and call are checked against the same
   text. */
void greet(void);
