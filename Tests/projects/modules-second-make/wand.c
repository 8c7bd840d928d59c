/*
 * Starts and shuts down the MagickWand environment without making a wand, enough to need its
 * header and library.
 */
#include <wand/MagickWand.h>

int main(void)
{
  MagickWandGenesis();
  MagickWandTerminus();
  return 0;
}
