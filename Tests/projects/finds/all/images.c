/*
 * Calls libjpeg, libtiff and libpng and prints one line for each, so building it needs all three
 * headers and libraries.
 */
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

int main(void)
{
  struct jpeg_compress_struct info;
  struct jpeg_error_mgr errors;
  const char* tiff = TIFFGetVersion();
  /* The error manager must be set before jpeg_create_compress, which reports its failures through
     it. */
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_destroy_compress(&info);
  printf("png %s\n", png_get_libpng_ver(NULL));
  printf("jpeg %d\n", JPEG_LIB_VERSION);
  /* The libtiff text runs over several lines; strcspn cuts it at the first newline. */
  printf("tiff %.*s\n", (int)strcspn(tiff, "\n"), tiff);
  return 0;
}
