/*
 * Gets a window from make_window and prints its label and child count without showing it here.
 */
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <cstdio>
#include "window.h"

int main()
{
  Fl_Double_Window* window = make_window();
  std::printf("fltk %d %s %d\n", Fl::api_version(), window->label(),
              window->children());
  return 0;
}
