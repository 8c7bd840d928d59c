/*
 * Sends an integer once around the MPI ranks, each adding its rank plus one, so rank 0 ends up
 * with the sum.
 */
#include <mpi.h>
#include <stdio.h>

/* Passes a token around the ranks; each prints what it received. */
int main(int argc, char **argv)
{
  int rank, size, token = 0;
  MPI_Init(&argc, &argv);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  /* A single rank has no neighbour, so its token stays 0. */
  if (size > 1) {
    /* Rank 0 starts the ring; the others block until their predecessor has sent. */
    if (rank != 0)
      MPI_Recv(&token, 1, MPI_INT, rank - 1, 0, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
    token += rank + 1;
    MPI_Send(&token, 1, MPI_INT, (rank + 1) % size, 0, MPI_COMM_WORLD);
    /* With 3 ranks the token goes 1, 3, 6, and the 6 returns here. */
    if (rank == 0)
      MPI_Recv(&token, 1, MPI_INT, size - 1, 0, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
  }
  if (rank == 0)
    printf("%d ranks, token %d\n", size, token);
  MPI_Finalize();
  return 0;
}
