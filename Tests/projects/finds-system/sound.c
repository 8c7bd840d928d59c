/*
 * Prints the ALSA version and whether OpenAL can enumerate devices.
 */
#include <al.h>
#include <alc.h>
#include <alsa/asoundlib.h>
#include <stdio.h>

int main(void)
{
  printf("alsa %s\n", snd_asoundlib_version());
  /* A null device asks about the library itself, so no sound device has to be opened. */
  printf("openal %s\n",
         alcIsExtensionPresent(NULL, "ALC_ENUMERATION_EXT") ? "enumerates"
                                                             : "alone");
  return 0;
}
