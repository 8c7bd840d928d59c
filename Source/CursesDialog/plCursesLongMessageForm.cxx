#include "CursesDialog/plCursesLongMessageForm.h"

#include "CursesDialog/plCursesStandardIncludes.h"

#include <algorithm>
#include <cstdio>

namespace {

const int MinWidth = 65;
const int MinHeight = 6;
const int MaxStatusWidth = 512;

int Ctrl(int letter)
{
  return letter & 31;
}

} // namespace

plCursesLongMessageForm::plCursesLongMessageForm(
  std::vector<std::string> const& messages, const char* title)
{
  for (std::string const& m : messages) {
    this->MessageText += m;
    this->MessageText += "\n\n";
  }
  this->Heading = title;
  this->TextFields[0] = nullptr;
  this->TextFields[1] = nullptr;
}

plCursesLongMessageForm::~plCursesLongMessageForm()
{
  this->FreeForm();
  if (this->TextFields[0]) {
    free_field(this->TextFields[0]);
  }
}

void plCursesLongMessageForm::UpdateStatusBar()
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  int size = std::min(x, MaxStatusWidth);

  this->PrintStatusLines(y - 4, this->Heading.substr(0, MaxStatusWidth - 1),
                         size);
}

void plCursesLongMessageForm::PrintKeys()
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  if (x < MinWidth || y < MinHeight) {
    return;
  }
  mvaddstr(y - 2, 0, "Press [e] to exit help");
  if (this->FormHandle) {
    pos_form_cursor(this->FormHandle);
  }
}

void plCursesLongMessageForm::Render(int, int, int, int)
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);

  this->FreeForm();
  erase();
  clearok(stdscr, TRUE);
  if (this->TextFields[0]) {
    free_field(this->TextFields[0]);
  }

  // A screen without room for a text line gets no field.
  this->TextFields[0] = new_field(y - 6, x - 2, 1, 1, 0, 0);
  if (this->TextFields[0]) {
    field_opts_off(this->TextFields[0], O_STATIC);
    this->FormHandle = new_form(this->TextFields);
    post_form(this->FormHandle);
    this->TypeText();
  }

  this->UpdateStatusBar();
  this->PrintKeys();
  touchwin(stdscr);
  refresh();
}

// The bytes go to the field as they are; a line feed inside the text
// starts a new line of the field.
void plCursesLongMessageForm::TypeText()
{
  std::size_t length = std::min(this->MessageText.size(), MaxShownText);
  form_driver(this->FormHandle, REQ_BEG_FIELD);
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(this->MessageText[i]);
    if (c == '\n' && i + 1 < length) {
      form_driver(this->FormHandle, REQ_NEW_LINE);
    } else {
      form_driver(this->FormHandle, c);
    }
  }
  form_driver(this->FormHandle, REQ_BEG_FIELD);
}

// A screen too low for a text line has no form; the loop still waits for
// the key that leaves.
void plCursesLongMessageForm::HandleInput()
{
  char debugMessage[128];
  for (;;) {
    int key = plCursesForm::ReadKey();
    snprintf(debugMessage, sizeof(debugMessage),
             "Message widget handling input, key: %d", key);
    plCursesForm::LogMessage(debugMessage);
    if (key == 'o' || key == 'e' || key == ERR) {
      return;
    }
    if (this->FormHandle) {
      if (key == KEY_DOWN || key == Ctrl('n')) {
        form_driver(this->FormHandle, REQ_SCR_FLINE);
      } else if (key == KEY_UP || key == Ctrl('p')) {
        form_driver(this->FormHandle, REQ_SCR_BLINE);
      } else if (key == KEY_NPAGE || key == Ctrl('d')) {
        form_driver(this->FormHandle, REQ_SCR_FPAGE);
      } else if (key == KEY_PPAGE || key == Ctrl('u')) {
        form_driver(this->FormHandle, REQ_SCR_BPAGE);
      }
    }
    this->UpdateStatusBar();
    this->PrintKeys();
    touchwin(stdscr);
    refresh();
  }
}
