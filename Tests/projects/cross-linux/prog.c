/*
 * Passes the first argument, or 0 without one, to shout with its integer root.
 */
#include <stdlib.h>
int part_root(double x);
void shout(const char* what, int n, int root);
int main(int argc, char* argv[])
{
  int n = argc > 1 ? atoi(argv[1]) : 0;
  shout("root", n, part_root(n));
  return 0;
}
