/*
 * Converts a wxString to multibyte text and prints it with printf.
 */
#include <wx/string.h>
#include <cstdio>

int main()
{
  wxString text("kept");
  // printf's variadic arguments convert nothing, so the cast must turn the buffer into a pointer;
  // the buffer lives until the statement ends.
  std::printf("%s\n", (const char*)text.mb_str());
  return 0;
}
