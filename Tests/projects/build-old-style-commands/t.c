/*
 * Exits with the number in the environment variable T_RC, or 0 when it is unset or does not start
 * with a number.
 */
#include <stdlib.h>
int main(void)
{
  const char* rc = getenv("T_RC");
  return rc ? atoi(rc) : 0;
}
