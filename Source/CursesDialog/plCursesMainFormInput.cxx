// The key loop of the main form and the screens and actions of its keys.
#include "CursesDialog/plCursesMainForm.h"

#include "CursesDialog/plCursesCacheEntryComposite.h"
#include "CursesDialog/plCursesLongMessageForm.h"
#include "CursesDialog/plCursesStandardIncludes.h"
#include "CursesDialog/plCursesWidget.h"
#include "Driver/plimo.h"
#include "ostra/SystemTools.h"

#include <cctype>
#include <cstdio>

namespace {

int Ctrl(int letter)
{
  return letter & 31;
}

bool IsEnter(int key)
{
  return key == 10 || key == KEY_ENTER;
}

} // namespace

void plCursesMainForm::HandleInput()
{
  if (this->EntryRows.empty()) {
    return;
  }
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  for (;;) {
    this->UpdateStatusBar();
    this->PrintKeys();
    if (this->Searching) {
      this->PromptSearch(y);
    }

    int key = plCursesForm::ReadKey();
    this->Note.clear();
    getmaxyx(stdscr, y, x);
    if (key == ERR) {
      return; // the input has ended
    }
    if (this->ScreenTooSmall(x, y)) {
      if (key == 'q') {
        return;
      }
      continue;
    }
    if (!this->FormHandle) {
      if (!this->HandleKeyWithoutRows(key)) {
        return;
      }
      continue;
    }

    bool handled = false;
    if (this->Searching) {
      this->HandleSearchKey(key, x);
    } else if (plCursesWidget* cw = this->WidgetAt(this->CurrentIndex())) {
      handled = cw->HandleInput(key, this, stdscr);
      if (key == ERR) {
        return;
      }
      if (handled) {
        this->CanGenerate = false;
        this->UpdateStatusBar();
        this->PrintKeys();
      }
    }
    if (!handled && !this->Searching) {
      char debugMessage[128];
      snprintf(debugMessage, sizeof(debugMessage),
               "Main form handling input, key: %d", key);
      plCursesForm::LogMessage(debugMessage);
      if (!this->HandleMainKey(key)) {
        return;
      }
    }
    touchwin(stdscr);
    wrefresh(stdscr);
  }
}

// Search ----------------------------------------------------------------------

void plCursesMainForm::PromptSearch(int y)
{
  std::string prompt = "Search: " + this->SearchText;
  this->UpdateStatusBar(prompt.c_str());
  this->PrintKeys(1);
  move(y - 5, static_cast<int>(prompt.size()));
  touchwin(stdscr);
  refresh();
}

// The Enter that ends the search goes on to the main keys, where it does
// nothing.
void plCursesMainForm::HandleSearchKey(int key, int x)
{
  if (IsEnter(key)) {
    this->Searching = false;
    if (!this->SearchText.empty()) {
      this->JumpToCacheEntry(this->SearchText.c_str());
      this->LastSearchText = this->SearchText;
    }
    this->SearchText.clear();
  } else if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') ||
             (key >= '0' && key <= '9') || key == '_') {
    if (static_cast<int>(this->SearchText.size()) < x - 10) {
      this->SearchText += static_cast<char>(key);
    }
  } else if (key == Ctrl('h') || key == KEY_BACKSPACE || key == KEY_DC) {
    if (!this->SearchText.empty()) {
      this->SearchText.pop_back();
    }
  }
}

void plCursesMainForm::JumpToCacheEntry(const char* text)
{
  std::string str = plsys::SystemTools::LowerCase(text ? text : "");
  int rows = this->CountVisibleRows();
  if (str.empty() || !this->FormHandle || rows == 0) {
    return;
  }
  int start = this->CurrentRow();
  for (int step = 1; step < rows; ++step) {
    int row = (start + step) % rows;
    std::string name =
      plsys::SystemTools::LowerCase(this->VisibleRows[row]->GetValue());
    if (name.find(str) != std::string::npos) {
      this->SelectRow(row);
      return;
    }
  }
}

// Main keys -------------------------------------------------------------------

bool plCursesMainForm::HandleMainKey(int key)
{
  if (key == 'q') {
    return false;
  }
  if (key == KEY_DOWN || key == Ctrl('n')) {
    this->MoveDown();
  } else if (key == KEY_UP || key == Ctrl('p')) {
    this->MoveUp();
  } else if (key == KEY_NPAGE || key == Ctrl('d')) {
    this->TurnPage(1);
  } else if (key == KEY_PPAGE || key == Ctrl('u')) {
    this->TurnPage(-1);
  } else if (key == 'c') {
    // After -2 the rows are as they were; show them again at once.
    if (this->Configure() == -2) {
      this->RenderWholeScreen();
    }
  } else if (key == 'h') {
    this->ShowHelp();
  } else if (key == 'l') {
    this->ShowLastErrors();
  } else if (key == '/') {
    this->Searching = true;
    this->UpdateStatusBar("Search");
    this->PrintKeys(1);
    touchwin(stdscr);
    refresh();
  } else if (key == 'n') {
    if (!this->LastSearchText.empty()) {
      this->JumpToCacheEntry(this->LastSearchText.c_str());
    }
  } else if (key == 't') {
    this->ToggleAdvanced();
  } else if (key == 'g') {
    if (this->CanGenerate) {
      this->Generate();
      return false;
    }
  } else if (key == 'd') {
    this->DeleteCurrentEntry();
  }
  return true;
}

// A screen of 6 or 7 rows shows no entry row: only the keys that need
// none act.
bool plCursesMainForm::HandleKeyWithoutRows(int key)
{
  if (key == 'q') {
    return false;
  }
  if (key == 'h') {
    this->ShowHelp();
  } else if (key == 'l') {
    this->ShowLastErrors();
  } else if (key == 't') {
    this->ToggleAdvanced();
  }
  return true;
}

// Down on the last row and Up on the first do nothing.
void plCursesMainForm::MoveDown()
{
  this->SelectRow(this->CurrentRow() + 1);
}

void plCursesMainForm::MoveUp()
{
  int row = this->CurrentRow();
  if (row > 0) {
    this->SelectRow(row - 1);
  }
}

// Screens ---------------------------------------------------------------------

// Shows a message screen until it is left, then the main form again at the
// size the screen has then.
void plCursesMainForm::ShowMessages(std::vector<std::string> const& messages,
                                    const char* title)
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  plCursesLongMessageForm msgs(messages, title);
  plCursesForm::CurrentForm = &msgs;
  msgs.Render(1, 1, x, y);
  msgs.HandleInput();
  plCursesForm::CurrentForm = this;
}

void plCursesMainForm::ShowHelp()
{
  int current = this->CurrentRow();
  std::string name = this->CurrentName();
  bool found = false;
  std::string help = this->HelpStringOf(name, found);
  this->HelpParts[1].clear();
  if (!help.empty()) {
    this->HelpParts[1] = "Current option is: " + name +
      "\nHelp string for this option is: " + help + "\n";
  }
  this->ShowMessages(this->HelpParts, "Help.");
  this->RenderWholeScreen();
  this->SelectRow(current);
}

void plCursesMainForm::ShowLastErrors()
{
  this->ShowMessages(this->PassMessages,
                     "Errors occurred during the last pass.");
  this->RenderWholeScreen();
}

void plCursesMainForm::ToggleAdvanced()
{
  this->ShowAdvanced = !this->ShowAdvanced;
  this->RePost();
  this->RenderWholeScreen();
}

// The row after the deleted one becomes current, the one before it on the
// last row; on the first row the new first row.
void plCursesMainForm::DeleteCurrentEntry()
{
  int rows = this->CountVisibleRows();
  int row = this->CurrentRow();
  if (rows == 0 || row < 0) {
    return;
  }
  this->CanGenerate = false;
  std::string next;
  if (row > 0) {
    next = this->VisibleRows[row == rows - 1 ? row - 1 : row + 1]->GetValue();
  }
  std::string name = this->VisibleRows[row]->GetValue();
  this->DriverInstance->GetCacheManager()->RemoveCacheEntry(name.c_str());
  this->RemoveEntry(name.c_str());
  this->RePost();
  this->RenderWholeScreen();
  if (row == 0) {
    return;
  }
  for (int i = this->CountVisibleRows() - 1; i >= 0; --i) {
    if (this->VisibleRows[i]->GetValue() == next) {
      this->SelectRow(i);
      return;
    }
  }
}
