/*
 * Counts the threads of an OpenMP parallel region and compares the count with the maximum.
 */
#include <omp.h>
#include <stdio.h>

int main(void)
{
  int threads = 0;
#pragma omp parallel reduction(+ : threads)
  /* Each thread adds to a private copy starting at 0 and the reduction sums them, so 4 threads
     give 4. */
  threads += 1;
  printf("openmp %s\n", threads == omp_get_max_threads() ? "ran" : "failed");
  return 0;
}
