#include <stdio.h>
#include <windows.h>
#include "res.h"
#include "sh.h"

int st_add(int a, int b);

/* The sizes, one call into each library, the number of arguments and the
   text of the program's own string resource. */
int main(int argc, char** argv)
{
  char text[64] = "";
  (void)argv;
  LoadStringA(GetModuleHandleA(NULL), PROG_GREETING, text, sizeof text);
  printf("long %d pointer %d sum %d twice %d args %d %s\n", (int)sizeof(long),
         (int)sizeof(void*), st_add(2, 3), sh_twice(21), argc, text);
  return 0;
}
