/* Declares the two functions that ArithTest.h exercises. */
int add(int a, int b);
int twice(int a);
