#ifndef plsys_Terminal_h
#define plsys_Terminal_h

#include <cstdio>
#include <string>

// Colour values for plsysTerminal_cfprintf: one ink, one paper, flags or'ed.
enum
{
  plsysTerminal_Ink_Normal = 0x0,
  plsysTerminal_Ink_Black = 0x1,
  plsysTerminal_Ink_Red = 0x2,
  plsysTerminal_Ink_Green = 0x3,
  plsysTerminal_Ink_Yellow = 0x4,
  plsysTerminal_Ink_Blue = 0x5,
  plsysTerminal_Ink_Magenta = 0x6,
  plsysTerminal_Ink_Cyan = 0x7,
  plsysTerminal_Ink_White = 0x8,
  plsysTerminal_Paper_Black = 0x10,
  plsysTerminal_Paper_Red = 0x20,
  plsysTerminal_Paper_Green = 0x30,
  plsysTerminal_Paper_Yellow = 0x40,
  plsysTerminal_Paper_Blue = 0x50,
  plsysTerminal_Paper_Magenta = 0x60,
  plsysTerminal_Paper_Cyan = 0x70,
  plsysTerminal_Paper_White = 0x80,
  plsysTerminal_Bold = 0x100,
  // Passed on by callers that are not run by the test driver; colour still
  // goes only to terminals.
  plsysTerminal_TrustTerminal = 0x400,
  // Skips the check of TERM against the known colour terminals.
  plsysTerminal_TrustVT100 = 0x800
};

// Prints like fprintf; the text is wrapped in VT100 colour sequences when
// the stream is a colour terminal.  A null stream or format prints nothing.
void plsysTerminal_cfprintf(int color, FILE* stream, const char* format, ...)
  __attribute__((format(printf, 3, 4)));

// The text as plsysTerminal_cfprintf prints it to the stream, for one
// write of a whole line.
std::string plsysTerminal_ColorText(int color, FILE* stream,
                                    std::string const& text);

#endif
