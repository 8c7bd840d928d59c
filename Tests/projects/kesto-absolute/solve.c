/* Exits with lapack_solve(1), which is 0 and so success; any other result would count as a failed
   run. */
int lapack_solve(int n);
int main(void) { return lapack_solve(1); }
