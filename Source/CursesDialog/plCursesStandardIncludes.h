#ifndef plCursesStandardIncludes_h
#define plCursesStandardIncludes_h

// The curses and forms headers, without their function-like macros
// (erase, clear, move, refresh...), which would collide with members of
// the standard library.  Included by the editor's .cxx files only.
#define NCURSES_NOMACROS
#include <form.h>

#endif
