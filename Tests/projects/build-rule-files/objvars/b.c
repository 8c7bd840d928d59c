/* Defines a variable, not a function, which starts at zero because it has static storage. */
int b;
