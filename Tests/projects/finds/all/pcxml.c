/*
 * Checks the libxml2 library against its headers, then prints the libxml2 header version and the
 * zlib library's own.
 */
#include <stdio.h>

#include <libxml/xmlversion.h>
#include <zlib.h>

int main(void)
{
  xmlCheckVersion(LIBXML_VERSION);
  printf("pkg-config libxml2 %s zlib %s\n", LIBXML_DOTTED_VERSION,
         zlibVersion());
  return 0;
}
