#include "CursesDialog/plCursesForm.h"

#include "CursesDialog/plCursesStandardIncludes.h"
#include "System/plVersion.h"
#include "ostra/FileStream.h"

#include <cerrno>

plCursesForm* plCursesForm::CurrentForm = nullptr;
bool plCursesForm::Debug = false;
plsys::ofstream plCursesForm::DebugFile;

plCursesForm::plCursesForm()
  : FormHandle(nullptr)
{
}

plCursesForm::~plCursesForm()
{
  this->FreeForm();
}

void plCursesForm::AddError(const char*, const char*)
{
}

void plCursesForm::FreeForm()
{
  if (this->FormHandle) {
    unpost_form(this->FormHandle);
    free_form(this->FormHandle);
    this->FormHandle = nullptr;
  }
}

void plCursesForm::PrintStatusLines(int row, std::string text, int width)
{
  std::size_t size = static_cast<std::size_t>(width);
  text.resize(size, ' ');
  std::string version = "Plimo Version " + plVersion::GetPlimoVersion();
  if (version.size() < size) {
    version.insert(0, size - version.size(), ' ');
  }
  // Printed as they are, never as a format.
  attron(A_STANDOUT);
  mvaddstr(row, 0, text.c_str());
  attroff(A_STANDOUT);
  mvaddstr(row + 1, 0, version.c_str());
  if (this->FormHandle) {
    pos_form_cursor(this->FormHandle);
  }
}

void plCursesForm::DebugStart()
{
  plCursesForm::Debug = true;
  plCursesForm::DebugFile.open("tplimolog.txt",
                               std::ios::out | std::ios::trunc);
}

void plCursesForm::DebugEnd()
{
  if (!plCursesForm::Debug) {
    return;
  }
  plCursesForm::Debug = false;
  plCursesForm::DebugFile.close();
}

void plCursesForm::LogMessage(const char* msg)
{
  if (!plCursesForm::Debug) {
    return;
  }
  plCursesForm::DebugFile << msg << std::endl;
}

int plCursesForm::ReadKey()
{
  for (;;) {
    errno = 0;
    int key = getch();
    if (key == KEY_RESIZE) {
      RedrawCurrentForm();
    } else if (key != ERR || errno != EINTR) {
      return key;
    }
  }
}

// Runs while the program waits for a key, never inside a form operation:
// curses has already taken the new size when it reports the change.
void plCursesForm::RedrawCurrentForm()
{
  plCursesForm* form = plCursesForm::CurrentForm;
  if (!form) {
    return;
  }
  endwin();
  initscr(); // returns the existing screen
  noecho();
  cbreak();
  keypad(stdscr, TRUE);
  refresh();
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  form->Render(1, 1, x, y);
  form->UpdateStatusBar();
}
