/*
 * Passes ints by address to f_twice, f_add_one and f_stats_mean in turn, then prints x and m.
 */
#include "FC.h"
#include <stdio.h>

void f_twice(int* x);
void f_add_one(int* x);
void f_stats_mean(int* a, int* b, int* m);

int main(void)
{
  int x = 20, y = 4, m = 0;
  f_twice(&x);
  f_add_one(&x);
  f_stats_mean(&x, &y, &m);
  printf("%d %d\n", x, m);
  return 0;
}
