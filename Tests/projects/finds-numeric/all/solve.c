/*
 * Solves a small linear system with LAPACK's Fortran routine, which takes every argument by
 * address.
 */
#include <stdio.h>

void dgesv_(int *n, int *nrhs, double *a, int *lda, int *ipiv, double *b,
            int *ldb, int *info);

/* Solves 2x + y = 3, x + 3y = 5. */
int main(void)
{
  /* Fortran stores matrices by column; this one is symmetric, so the order makes no difference. */
  double a[4] = {2, 1, 1, 3}, b[2] = {3, 5};
  int n = 2, nrhs = 1, ipiv[2], info;
  /* The solution replaces b: x = 0.8 and y = 1.4. */
  dgesv_(&n, &nrhs, a, &n, ipiv, b, &n, &info);
  printf("info %d x %g y %g\n", info, b[0], b[1]);
  return info != 0;
}
