/*
 * Starts FreeType, prints its version and uses the shutdown's error code as the exit status.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>

int main(void)
{
  FT_Library library;
  FT_Int major, minor, patch;
  if (FT_Init_FreeType(&library) != 0)
    return 1;
  /* The version comes from the linked library, not the header, and needs an initialised handle. */
  FT_Library_Version(library, &major, &minor, &patch);
  printf("freetype %d.%d.%d\n", major, minor, patch);
  return FT_Done_FreeType(library);
}
