/* Supplies the 5 that main.c in the parent directory prints. */
int util(void) { return 5; }
