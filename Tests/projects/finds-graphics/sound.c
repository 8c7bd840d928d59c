/*
 * Prints the linked SDL_sound version and whether a WAV decoder is available.
 */
#include "SDL.h"
#include "SDL_sound.h"
#include <stdio.h>

int main(int argc, char **argv)
{
  Sound_Version version;
  const Sound_DecoderInfo **decoder;
  int wav = 0;
  (void)argc;
  (void)argv;
  Sound_GetLinkedVersion(&version);
  if (!Sound_Init())
    return 1;
  /* A null pointer ends the decoder list. Only the first extension of each decoder is compared,
     ignoring case, so one that names WAV later is not counted. */
  for (decoder = Sound_AvailableDecoders(); *decoder != NULL; ++decoder)
    if (SDL_strcasecmp((*decoder)->extensions[0], "WAV") == 0)
      wav = 1;
  printf("sound %d.%d.%d wav %d\n", version.major, version.minor,
         version.patch, wav);
  Sound_Quit();
  return 0;
}
