/*
 * Reads red.gif through MagickWand's C interface and prints its size, between the library's start
 * and stop calls.
 */
#include <stdio.h>
#include <wand/MagickWand.h>

int main(void)
{
  MagickWand* wand;
  /* MagickGetVersion stores a numeric version here; only its returned text is printed. */
  size_t number;
  MagickWandGenesis();
  wand = NewMagickWand();
  if (MagickReadImage(wand, "red.gif") == MagickFalse)
    return 1;
  printf("MagickWand %s %lux%lu\n", MagickGetVersion(&number),
         (unsigned long)MagickGetImageWidth(wand),
         (unsigned long)MagickGetImageHeight(wand));
  DestroyMagickWand(wand);
  MagickWandTerminus();
  return 0;
}
