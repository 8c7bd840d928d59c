/*
 * Prints the version of the SDL library in use at run time, not that of the headers.
 */
#include "SDL.h"
#include <stdio.h>

int main(int argc, char **argv)
{
  const SDL_version *version = SDL_Linked_Version();
  (void)argc;
  (void)argv;
  printf("sdl %d.%d.%d\n", version->major, version->minor, version->patch);
  return 0;
}
