#include <stdio.h>
#include <windows.h>

/* A program that exports a function to the plug-in it loads. */
__declspec(dllexport) int host_value(void) { return 5; }

int main(void)
{
  HMODULE plug = LoadLibraryA("libplug.dll");
  FARPROC twice = plug ? GetProcAddress(plug, "plug_twice") : NULL;
  if (!twice) {
    printf("no plug-in\n");
    return 1;
  }
  printf("plug-in %d\n", ((int (*)(void))twice)());
  return 0;
}
