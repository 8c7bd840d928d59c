#include <Xm/Xm.h>
#include <stdio.h>

/* A compound string needs no display. */
int main(void)
{
  XmString text = XmStringCreateLocalized("plimo");
  printf("motif %d.%d.%d %s\n", XmVERSION, XmREVISION, XmUPDATE_LEVEL,
         XmStringEmpty(text) ? "empty" : "text");
  XmStringFree(text);
  return 0;
}
