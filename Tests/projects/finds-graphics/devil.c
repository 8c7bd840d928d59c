#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <stdio.h>

/* A 2x3 image, scaled by ILU; ILUT only says its version here. */
int main(void)
{
  ILuint image;
  ilInit();
  iluInit();
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilTexImage(2, 3, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, NULL) ||
      !iluScale(4, 6, 1))
    return 1;
  printf("devil %d %d %d %dx%d\n", ilGetInteger(IL_VERSION_NUM),
         iluGetInteger(ILU_VERSION_NUM), ilutGetInteger(ILUT_VERSION_NUM),
         ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT));
  ilDeleteImages(1, &image);
  return 0;
}
