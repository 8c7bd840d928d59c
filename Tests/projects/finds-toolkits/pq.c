/*
 * Attempts a connection to a socket directory that should not exist and prints the status.
 */
#include <stdio.h>
#include <libpq-fe.h>

int main(void)
{
  int version = PQlibVersion();
  /* A host that starts with a slash is a socket directory, so no network is used. */
  PGconn* conn = PQconnectdb("host=/nonexistent dbname=none connect_timeout=1");
  /* Since version 10 the number is major * 10000 + minor, so 150004 prints as 15.4. */
  printf("libpq %d.%d %s\n", version / 10000, version % 100,
         PQstatus(conn) == CONNECTION_BAD ? "refused" : "connected");
  /* A failed connection still has an object to free. */
  PQfinish(conn);
  return 0;
}
