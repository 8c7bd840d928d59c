/*
 * Starts GnuTLS, prints its version and shuts it down.
 */
#include <gnutls/gnutls.h>
#include <stdio.h>

int main(void)
{
  if (gnutls_global_init() != GNUTLS_E_SUCCESS) {
    return 1;
  }
  /* With null there is no minimum to meet, so the call just returns the version. */
  printf("gnutls %s\n", gnutls_check_version(NULL));
  gnutls_global_deinit();
  return 0;
}
