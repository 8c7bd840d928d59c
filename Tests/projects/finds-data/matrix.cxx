/*
 * Prints the determinant of a 2x2 matrix, 2 * 3 - 1 * 1 = 5, with the Armadillo version.
 */
#include <armadillo>
#include <cstdio>

int main()
{
  arma::mat a(2, 2);
  a(0, 0) = 2;
  a(0, 1) = 1;
  a(1, 0) = 1;
  a(1, 1) = 3;
  std::printf("armadillo %s det %g\n", arma::arma_version::as_string().c_str(),
              arma::det(a));
  return 0;
}
