/*
 * Checks the bytes plsysTerminal_cfprintf writes for different values of TERM, EMACS and the
 * colour flags. The colour cases write to the slave side of a pseudo-terminal and read the result
 * back from its master; the plain cases use a temporary file and a pipe. Both tests change the
 * environment of the whole process, so the fixture saves the two variables before a test and puts
 * them back after it.
 */
#include "ostra/Terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Keeps TERM and EMACS as they were before each test.
class TerminalTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    this->Save("TERM", this->OldTerm, this->HadTerm);
    this->Save("EMACS", this->OldEmacs, this->HadEmacs);
  }
  void TearDown() override
  {
    this->Restore("TERM", this->OldTerm, this->HadTerm);
    this->Restore("EMACS", this->OldEmacs, this->HadEmacs);
  }
  // The flag tells an unset variable from an empty one, and the text is copied because a later
  // setenv or unsetenv may invalidate what getenv returned.
  static void Save(const char* name, std::string& value, bool& had)
  {
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
  }
  static void Restore(const char* name, std::string const& value, bool had)
  {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  static void SetOrUnset(const char* name, const char* value)
  {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::string OldTerm, OldEmacs;
  bool HadTerm = false, HadEmacs = false;
};

// A pseudo-terminal in raw mode, so that the bytes written come out as is.
class PseudoTerminal
{
public:
  PseudoTerminal()
  {
    this->Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (this->Master < 0 || grantpt(this->Master) != 0 ||
        unlockpt(this->Master) != 0) {
      // Slave stays null on any failure here, which the test detects through Stream(); the
      // destructor still closes a master that was opened.
      return;
    }
    int slave = open(ptsname(this->Master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
      return;
    }
    struct termios tio;
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    this->Slave = fdopen(slave, "w");
  }
  ~PseudoTerminal()
  {
    if (this->Slave) {
      fclose(this->Slave);
    }
    if (this->Master >= 0) {
      close(this->Master);
    }
  }
  FILE* Stream() const { return this->Slave; }

  // Everything written so far.
  std::string Drain()
  {
    // The text may still sit in the stream's buffer, where poll on the master cannot see it.
    // Stream() must not be null here.
    fflush(this->Slave);
    std::string out;
    // Reading ends at the first 20 ms without new bytes, or after 1000 ms if none come at all.
    struct pollfd p = { this->Master, POLLIN, 0 };
    // The first bytes may take a moment to cross the pseudo-terminal.
    for (int wait = 1000; poll(&p, 1, wait) > 0 && (p.revents & POLLIN);
         wait = 20) {
      char buf[256];
      ssize_t n = read(this->Master, buf, sizeof(buf));
      if (n <= 0) {
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

private:
  int Master = -1;
  FILE* Slave = nullptr;
};

TEST_F(TerminalTest, ColourOnPseudoTerminal)
{
  // An EMACS of "t" suppresses colour even with TrustVT100, while "nil" does not. TrustVT100 gives
  // colour for a "dumb" or unset TERM, and "XTERM" does not match "xterm". An ink of 9 adds no
  // sequence, so only the paper's \33[47m is left.
  struct Case
  {
    const char* term;
    const char* emacs;
    int color;
    const char* expected;
  } const cases[] = {
    { "xterm", nullptr, plsysTerminal_Ink_Red | plsysTerminal_Bold,
      "\33[31m\33[1mhi 7\33[0m" },
    { "xterm", nullptr, plsysTerminal_Ink_Normal, "\33[0mhi 7\33[0m" },
    { "screen.linux", nullptr,
      plsysTerminal_Ink_Green | plsysTerminal_Paper_Blue,
      "\33[32m\33[44mhi 7\33[0m" },
    { "xterm", nullptr, 9 | plsysTerminal_Paper_White, "\33[47mhi 7\33[0m" },
    { "xterm", nullptr, plsysTerminal_TrustTerminal, "\33[0mhi 7\33[0m" },
    { "xterm", "nil", plsysTerminal_Ink_Blue, "\33[34mhi 7\33[0m" },
    { "xterm", "t", plsysTerminal_Ink_Red | plsysTerminal_TrustVT100,
      "hi 7" },
    { "dumb", nullptr, plsysTerminal_Ink_Red, "hi 7" },
    { "XTERM", nullptr, plsysTerminal_Ink_Red, "hi 7" },
    { nullptr, nullptr, plsysTerminal_Ink_Red, "hi 7" },
    { nullptr, nullptr, plsysTerminal_Ink_Red | plsysTerminal_TrustVT100,
      "\33[31mhi 7\33[0m" },
    { "dumb", nullptr, plsysTerminal_Ink_Cyan | plsysTerminal_TrustVT100,
      "\33[36mhi 7\33[0m" },
  };
  for (Case const& c : cases) {
    PseudoTerminal pty;
    ASSERT_NE(nullptr, pty.Stream()) << "no pseudo-terminal";
    // Both variables are set or unset for each case, so nothing carries over from the one before.
    SetOrUnset("TERM", c.term);
    SetOrUnset("EMACS", c.emacs);
    plsysTerminal_cfprintf(c.color, pty.Stream(), "hi %d", 7);
    EXPECT_EQ(c.expected, pty.Drain())
      << "TERM=" << (c.term ? c.term : "(unset)")
      << " EMACS=" << (c.emacs ? c.emacs : "(unset)") << " colour "
      << c.color;
  }
}

TEST_F(TerminalTest, FilesAndPipesGetPlainText)
{
  setenv("TERM", "xterm", 1);
  unsetenv("EMACS");
  // With colour, both trust flags and a known TERM, only the kind of stream can account for plain
  // text.
  int all = plsysTerminal_Ink_Red | plsysTerminal_Bold |
    plsysTerminal_TrustTerminal | plsysTerminal_TrustVT100;

  FILE* file = tmpfile();
  ASSERT_NE(nullptr, file);
  plsysTerminal_cfprintf(all, file, "%s-%s", "to", "file");
  rewind(file);
  char buf[64] = { 0 };
  size_t n = fread(buf, 1, sizeof(buf) - 1, file);
  fclose(file);
  EXPECT_EQ("to-file", std::string(buf, n));

  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  FILE* w = fdopen(fds[1], "w");
  plsysTerminal_cfprintf(all, w, "piped");
  // Closing flushes the text into the pipe; without it the read below would block.
  fclose(w);
  ssize_t got = read(fds[0], buf, sizeof(buf));
  close(fds[0]);
  EXPECT_EQ("piped", std::string(buf, got > 0 ? size_t(got) : 0));

  // Passes if the call returns with a null stream.
  plsysTerminal_cfprintf(all, nullptr, "ignored");
}

} // namespace
