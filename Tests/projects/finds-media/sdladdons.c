/*
 * Prints the linked versions of four SDL add-on libraries, then starts the font and network ones
 * and fills in an address.
 */
#include "SDL.h"
#include "SDL_image.h"
#include "SDL_mixer.h"
#include "SDL_net.h"
#include "SDL_ttf.h"
#include <stdio.h>

static void report(const char *name, const SDL_version *version)
{
  printf("%s %d.%d.%d\n", name, version->major, version->minor,
         version->patch);
}

int main(int argc, char **argv)
{
  IPaddress address;
  (void)argc;
  (void)argv;
  report("image", IMG_Linked_Version());
  report("mixer", Mix_Linked_Version());
  report("net", SDLNet_Linked_Version());
  report("ttf", TTF_Linked_Version());
  if (TTF_Init() != 0 || SDLNet_Init() != 0)
    return 1;
  /* A null host asks for a local listening address, so no name is looked up. */
  if (SDLNet_ResolveHost(&address, NULL, 4242) != 0)
    return 1;
  /* The port is stored in network byte order; SDLNet_Read16 converts it, so 4242 is printed
     whatever the machine's byte order. */
  printf("port %d\n", SDLNet_Read16(&address.port));
  SDLNet_Quit();
  TTF_Quit();
  return 0;
}
