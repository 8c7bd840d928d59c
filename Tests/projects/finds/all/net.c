/*
 * Creates and frees a TLS context, then prints the OpenSSL and curl versions; exits 1 if no
 * context can be made.
 */
#include <stdio.h>

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>

int main(void)
{
  SSL_CTX* context = SSL_CTX_new(TLS_method());
  curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  if (!context) {
    return 1;
  }
  SSL_CTX_free(context);
  printf("%s\n", OpenSSL_version(OPENSSL_VERSION));
  printf("curl %s\n", curl->version);
  return 0;
}
