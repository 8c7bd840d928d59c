/*
 * Makes OpenGL and several X11 extension libraries necessary at link time by storing the addresses
 * of their functions. It then calls only what works without a display, the GLU error text and the
 * Xkb version check.
 */
#include <stdio.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <X11/XKBlib.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>
#include <X11/xpm.h>

/* Linked, not called: there is no display. */
void (*used[])(void) = {
  (void (*)(void))glGetError,         (void (*)(void))XOpenDisplay,
  (void (*)(void))XShmQueryExtension, (void (*)(void))XRRQueryExtension,
  (void (*)(void))XineramaIsActive,   (void (*)(void))XcursorImageCreate,
  (void (*)(void))XpmReadFileToImage, (void (*)(void))XF86VidModeQueryVersion,
  (void (*)(void))XListInputDevices
};

int main(void)
{
  /* XkbLibraryVersion compares these header values with the library and overwrites them with its
     own, so they must be variables. */
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  printf("glu %s\n", (const char*)gluErrorString(GL_NO_ERROR));
  printf("xkb %s\n", XkbLibraryVersion(&major, &minor) ? "matches" : "differs");
  /* Once linked, the first entry is not null, so the exit status is 0. */
  return used[0] ? 0 : 1;
}
