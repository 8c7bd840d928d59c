/* Declares util() for main.c one directory up, so a call there is checked against this prototype. */
int util(void);
