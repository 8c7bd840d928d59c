/*
 * Returns the square root truncated toward zero, so 10 gives 3.
 */
#include <math.h>
int part_root(double x)
{
  return (int)sqrt(x);
}
