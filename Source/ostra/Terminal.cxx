/*
 * Wraps text in VT100 colour sequences when its stream can show them, either printing it directly
 * or returning it as a string. Both entry points first put the stream and the flag bits of the
 * colour value through one test, which looks at the environment and then at the descriptor. When
 * the test fails, the text goes through unchanged. The environment is read anew on each call, and
 * no state is kept between calls.
 */
#include "Terminal.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Values of TERM that take VT100 colour sequences.
const char* const ostraTerminalVT100Names[] = {
  "Eterm", "ansi", "color-xterm", "con132x25", "con132x30", "con132x43",
  "con132x60", "con80x25", "con80x28", "con80x30", "con80x43", "con80x50",
  "con80x60", "cons25", "console", "cygwin", "dtterm", "eterm-color", "gnome",
  "gnome-256color", "konsole", "konsole-256color", "kterm", "linux", "msys",
  "linux-c", "mach-color", "mlterm", "putty", "rxvt", "rxvt-256color",
  "rxvt-cygwin", "rxvt-cygwin-native", "rxvt-unicode", "screen",
  "screen-256color", "screen-bce", "screen-w", "screen.linux", "vt100",
  "xterm", "xterm-16color", "xterm-256color", "xterm-88color", "xterm-color",
  "xterm-debian"
};
// A comma lost between two names would join them into one string; the count then falls short and
// the build stops.
static_assert(sizeof(ostraTerminalVT100Names) / sizeof(const char*) == 46,
              "VT100 name table");

const char kNormal[] = "\33[0m";

// Indexed by bits 0-3; empty entries write nothing.
const char* const kInk[16] = {
  kNormal,   "\33[30m", "\33[31m", "\33[32m", "\33[33m", "\33[34m",
  "\33[35m", "\33[36m", "\33[37m", "", "", "", "", "", "", ""
};

// Indexed by bits 4-7.
const char* const kPaper[16] = {
  "",        "\33[40m", "\33[41m", "\33[42m", "\33[43m", "\33[44m",
  "\33[45m", "\33[46m", "\33[47m", "", "", "", "", "", "", ""
};

bool TermIsVT100(const char* term)
{
  for (const char* name : ostraTerminalVT100Names) {
    if (std::strcmp(term, name) == 0) {
      return true;
    }
  }
  return false;
}

// The trust-terminal flag is accepted but does not override isatty: colour
// sequences never go to files or pipes.
bool ostraTerminalStreamIsVT100(FILE* stream, bool trustVT100,
                                bool /*trustTerminal*/)
{
  // Tested ahead of trustVT100, so EMACS set to "t" turns colour off even with that flag.
  const char* emacs = std::getenv("EMACS");
  if (emacs && emacs[0] == 't') {
    return false;
  }
  if (!trustVT100) {
    const char* term = std::getenv("TERM");
    if (!term || !TermIsVT100(term)) {
      return false;
    }
  }
  return isatty(fileno(stream)) != 0;
}

// The sequences that set the colour; colour 0 restores the normal one.
std::string ostraTerminalVT100Color(int color)
{
  if (color == 0) {
    return kNormal;
  }
  // Ink goes first because ink 0 is the reset, which would undo a paper or bold written before it.
  // For 0x123, ink 3 gives "\33[32m", paper 2 gives "\33[41m", and bold adds "\33[1m".
  std::string sequence = kInk[color & 0xF];
  sequence += kPaper[(color >> 4) & 0xF];
  if (color & plsysTerminal_Bold) {
    sequence += "\33[1m";
  }
  return sequence;
}

bool ostraTerminalColorStream(int color, FILE* stream)
{
  return ostraTerminalStreamIsVT100(
    stream, (color & plsysTerminal_TrustVT100) != 0,
    (color & plsysTerminal_TrustTerminal) != 0);
}

} // namespace

void plsysTerminal_cfprintf(int color, FILE* stream, const char* format, ...)
{
  if (!stream || !format) {
    return;
  }
  // Asked once, so that the closing reset is written exactly when the opening sequence was.
  bool vt100 = ostraTerminalColorStream(color, stream);
  if (vt100) {
    std::fputs(ostraTerminalVT100Color(color).c_str(), stream);
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(stream, format, args);
  va_end(args);
  if (vt100) {
    std::fputs(kNormal, stream);
  }
}

std::string plsysTerminal_ColorText(int color, FILE* stream,
                                    std::string const& text)
{
  // The null test must come first, since the stream test passes the stream to fileno.
  if (!stream || !ostraTerminalColorStream(color, stream)) {
    return text;
  }
  return ostraTerminalVT100Color(color) + text + kNormal;
}
