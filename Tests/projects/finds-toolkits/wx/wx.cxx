/*
 * Grows a wxSize, which needs no running application, from 2x3 to 3x4 and prints it.
 */
#include <wx/wx.h>
#include <cstdio>

int main()
{
  wxSize size(2, 3);
  size.IncBy(1);
  std::printf("wx %d.%d.%d %dx%d\n", wxMAJOR_VERSION, wxMINOR_VERSION,
              wxRELEASE_NUMBER, size.GetWidth(), size.GetHeight());
  return 0;
}
