/*
 * Saves a 1x1 GIF as pixel.gif in the current directory, then loads it again and prints its size
 * and pixel index.
 */
#include <gif_lib.h>
#include <stdio.h>

/* Writes a one-pixel image and reads it back. */
int main(void)
{
  int error = 0;
  /* Index 0 is black and 1 is white; giflib wants the number of colours to be a power of two. */
  GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject *map = GifMakeMapObject(2, colors);
  GifFileType *out = EGifOpenFileName("pixel.gif", 0, &error);
  GifPixelType pixel = 1;
  GifFileType *in;
  if (out == NULL || map == NULL)
    return 1;
  /* Screen, image and pixel row must be written in this order, and closing completes the file
     before it is reopened. */
  if (EGifPutScreenDesc(out, 1, 1, 1, 0, map) == GIF_ERROR ||
      EGifPutImageDesc(out, 0, 0, 1, 1, 0, NULL) == GIF_ERROR ||
      EGifPutLine(out, &pixel, 1) == GIF_ERROR ||
      EGifCloseFile(out, &error) == GIF_ERROR)
    return 1;
  /* The file object worked with its own copy of the map, so this one is freed separately. */
  GifFreeMapObject(map);
  in = DGifOpenFileName("pixel.gif", &error);
  /* DGifSlurp fills SavedImages, which the output below reads. */
  if (in == NULL || DGifSlurp(in) == GIF_ERROR)
    return 1;
  printf("gif %d.%d.%d %dx%d pixel %d\n", GIFLIB_MAJOR, GIFLIB_MINOR,
         GIFLIB_RELEASE, in->SWidth, in->SHeight,
         in->SavedImages[0].RasterBits[0]);
  return DGifCloseFile(in, &error) == GIF_ERROR;
}
