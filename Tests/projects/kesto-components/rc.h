/* Only declares the function, so a program that calls it must also link a definition. */
int rc(void);
