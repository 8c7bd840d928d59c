/*
 * Prints the Python version, which can be read without starting an interpreter.
 */
#include <Python.h>
#include <stdio.h>

int main(void)
{
  printf("python %s\n", Py_GetVersion());
  return 0;
}
