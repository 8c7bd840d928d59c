/* Returns the constant 42 from a function with external linkage, callable from outside its
   library. */
int demo_answer(void) { return 42; }
