#include "CursesDialog/plCursesStringWidget.h"

#include "CursesDialog/plCursesForm.h"
#include "CursesDialog/plCursesMainForm.h"
#include "CursesDialog/plCursesStandardIncludes.h"

#include <cstdio>
#include <string>

namespace {

const int MinWidth = 65;
const int MinHeight = 6;

int Ctrl(int letter)
{
  return letter & 31;
}

bool IsEnter(int key)
{
  return key == 10 || key == KEY_ENTER;
}

bool IsMoveKey(int key)
{
  return key == KEY_DOWN || key == Ctrl('n') || key == KEY_UP ||
    key == Ctrl('p') || key == KEY_NPAGE || key == Ctrl('d') ||
    key == KEY_PPAGE || key == Ctrl('u');
}

// The request a plain editing key stands for; 0 for none.
int EditRequest(int key)
{
  if (key == KEY_LEFT || key == Ctrl('b')) {
    return REQ_PREV_CHAR;
  }
  if (key == KEY_RIGHT || key == Ctrl('f')) {
    return REQ_NEXT_CHAR;
  }
  if (key == Ctrl('k')) {
    return REQ_CLR_EOL;
  }
  if (key == Ctrl('a') || key == KEY_HOME) {
    return REQ_BEG_FIELD;
  }
  if (key == Ctrl('e') || key == KEY_END) {
    return REQ_END_FIELD;
  }
  return 0;
}

std::string FieldLimit()
{
  return "a field holds at most " +
    std::to_string(plCursesWidget::MaxFieldGrowth) + " characters.";
}

} // namespace

plCursesStringWidget::plCursesStringWidget(int width, int height, int left,
                                           int top)
  : plCursesWidget(width, height, left, top)
  , Editing(false)
  , FinishedEditing(false)
{
  this->WidgetType = plCacheManager::STRING;
}

void plCursesStringWidget::SetUpField(FIELD* field)
{
  set_field_fore(field, A_NORMAL);
  set_field_back(field, A_STANDOUT);
  field_opts_off(field, O_STATIC);
  set_max_field(field, MaxFieldGrowth);
}

void plCursesStringWidget::KeepFieldText()
{
  if (field_status(this->FormField)) {
    const char* buffer = field_buffer(this->FormField, 0);
    this->StoredValue = buffer ? buffer : "";
  }
}

void plCursesStringWidget::OnTab(plCursesMainForm*, WINDOW*)
{
}

void plCursesStringWidget::OnType(int& key, plCursesMainForm* fm, WINDOW*)
{
  // A full field takes no more text: say so rather than drop it unseen.
  if (form_driver(fm->GetForm(), key) == E_REQUEST_DENIED && key >= ' ' &&
      key < KEY_MIN) {
    fm->ShowNote("Field full: " + FieldLimit());
    this->ShowingFullNote = true;
  }
}

void plCursesStringWidget::SyncField(plCursesMainForm* fm)
{
  form_driver(fm->GetForm(), REQ_NEXT_FIELD);
  form_driver(fm->GetForm(), REQ_PREV_FIELD);
}

void plCursesStringWidget::OnReturn(plCursesMainForm* fm, WINDOW*)
{
  if (this->Editing) {
    plCursesForm::LogMessage("String widget leaving edit.");
    this->Editing = false;
    fm->PrintKeys();
    this->SavedText.reset();
    SyncField(fm);
    this->FinishedEditing = true;
  } else {
    plCursesForm::LogMessage("String widget entering edit.");
    this->Editing = true;
    fm->PrintKeys();
    // Whole also when the field shows only its start.
    this->SavedText.reset(new std::string(this->GetValue()));
  }
}

void plCursesStringWidget::LeaveEdit(plCursesMainForm* fm)
{
  this->Editing = false;
  this->SavedText.reset();
  SyncField(fm);
}

bool plCursesStringWidget::HandleInput(int& key, plCursesMainForm* fm,
                                       WINDOW* w)
{
  if (!this->Editing && !IsEnter(key)) {
    return false;
  }
  if (!this->Editing && this->IsShortened()) {
    // Editing the part shown would lose the rest.
    fm->ShowNote("Value too long to edit: " + FieldLimit());
    return false;
  }
  this->SavedText.reset();
  this->FinishedEditing = false;
  char debugMessage[128];
  while (!this->FinishedEditing) {
    snprintf(debugMessage, sizeof(debugMessage),
             "String widget handling input, key: %d", key);
    plCursesForm::LogMessage(debugMessage);
    fm->PrintKeys();

    int x = 0;
    int y = 0;
    getmaxyx(stdscr, y, x);
    if (key == ERR) {
      // The input has ended; the main form ends too.
      this->Editing = false;
      return false;
    }
    if (x < MinWidth || y < MinHeight) {
      // Editing waits for a screen large enough; only "q" gets through.
      if (key == 'q') {
        return false;
      }
      key = plCursesForm::ReadKey();
      continue;
    }
    if (!fm->GetForm()) {
      // The screen has no room for rows now; the main form takes the key.
      this->Editing = false;
      return false;
    }
    if (!this->Editing && !IsEnter(key)) {
      return false;
    }
    if (!this->HandleEditKey(key, fm, w)) {
      return false;
    }
    if (!this->FinishedEditing) {
      touchwin(w);
      wrefresh(w);
      key = plCursesForm::ReadKey();
    }
  }
  return true;
}

bool plCursesStringWidget::HandleEditKey(int& key, plCursesMainForm* fm,
                                         WINDOW* w)
{
  FORM* form = fm->GetForm();
  if (this->ShowingFullNote) {
    this->ShowingFullNote = false;
    fm->ShowNote(std::string());
  }
  if (IsEnter(key)) {
    this->OnReturn(fm, w);
  } else if (IsMoveKey(key)) {
    this->LeaveEdit(fm);
    return false;
  } else if (key == 27 && this->Editing) {
    this->Editing = false;
    fm->PrintKeys();
    this->SetString(this->SavedText ? *this->SavedText : std::string());
    this->SavedText.reset();
    touchwin(w);
    wrefresh(w);
    this->FinishedEditing = true;
  } else if (key == 9) {
    this->OnTab(fm, w);
  } else if (int request = EditRequest(key)) {
    form_driver(form, request);
  } else if (key == 127 || key == KEY_BACKSPACE) {
    if (form->curcol > 0) {
      form_driver(form, REQ_DEL_PREV);
    }
  } else if (key == KEY_DC) {
    if (form->curcol > 0) {
      form_driver(form, REQ_DEL_CHAR);
    }
  } else {
    this->OnType(key, fm, w);
  }
  return true;
}

std::string plCursesStringWidget::GetValue()
{
  // The field's text may differ from the value it was given (a long value
  // is shown in part): it is the value only once the user has changed it.
  if (!this->FormField || !field_status(this->FormField)) {
    return this->StoredValue;
  }
  const char* buffer = field_buffer(this->FormField, 0);
  return buffer ? buffer : "";
}

bool plCursesStringWidget::PrintKeys()
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  if (x < MinWidth || y < MinHeight || !this->Editing) {
    return false;
  }
  for (int row = y - 4; row < y; ++row) {
    move(row, 0);
    clrtoeol();
  }
  mvaddstr(y - 3, 0, "Editing option, press [enter] to leave edit.");
  return true;
}
