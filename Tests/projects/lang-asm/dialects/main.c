/*
 * Prints att_value() and intel_value() side by side, so a wrong result shows in its own column.
 */
#include <stdio.h>

int att_value(void);
int intel_value(void);

int main(void)
{
  printf("%d %d\n", att_value(), intel_value());
  return 0;
}
