/*
 * Exits with 0, since X_VALUE and Y_VALUE are both 7; Y_VALUE arrives through sub/x.h.
 */
#include "sub/x.h"

int main(void)
{
  return X_VALUE - Y_VALUE;
}
