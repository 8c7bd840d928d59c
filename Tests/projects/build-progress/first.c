/* Exits with the result of second(), which is 0 as second.c defines it. */
int second(void);
int main(void) { return second(); }
