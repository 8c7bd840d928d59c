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
  if (this->FieldTable.empty()) {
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
  if (str.empty() || !this->FormHandle) {
    return;
  }
  int last = 3 * this->VisibleRowCount - 1;
  int start = this->CurrentIndex();
  int index = start;
  // Each turn moves one row on; the table has fewer rows than fields.
  for (std::size_t turns = 0; turns < this->FieldTable.size(); ++turns) {
    plCursesWidget* label = index >= 0 ? this->WidgetAt(index - 2) : nullptr;
    if (label && index != start) {
      std::string name = plsys::SystemTools::LowerCase(label->GetValue());
      if (name.find(str) != std::string::npos) {
        return;
      }
    }
    if (index < last) {
      bool isNewPage = new_page(this->FieldTable[index + 1]);
      form_driver(this->FormHandle,
                  isNewPage ? REQ_NEXT_PAGE : REQ_NEXT_FIELD);
    } else {
      set_current_field(this->FormHandle, this->FieldTable[2]);
    }
    index = this->CurrentIndex();
    if (index == start) {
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
    form_driver(this->FormHandle, REQ_NEXT_PAGE);
  } else if (key == KEY_PPAGE || key == Ctrl('u')) {
    form_driver(this->FormHandle, REQ_PREV_PAGE);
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

void plCursesMainForm::MoveDown()
{
  int index = this->CurrentIndex();
  if (index == 3 * this->VisibleRowCount - 1) {
    return;
  }
  bool isNewPage = index + 1 < static_cast<int>(this->FieldTable.size()) &&
    this->FieldTable[index + 1] && new_page(this->FieldTable[index + 1]);
  form_driver(this->FormHandle, isNewPage ? REQ_NEXT_PAGE : REQ_NEXT_FIELD);
}

void plCursesMainForm::MoveUp()
{
  int index = this->CurrentIndex();
  if (index == 2) {
    return;
  }
  if (index >= 3 && new_page(this->FieldTable[index - 2])) {
    form_driver(this->FormHandle, REQ_PREV_PAGE);
    set_current_field(this->FormHandle, this->FieldTable[index - 3]);
  } else {
    form_driver(this->FormHandle, REQ_PREV_FIELD);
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
  FIELD* current = this->FormHandle ? current_field(this->FormHandle)
                                    : nullptr;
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
  if (this->FormHandle && current) {
    set_current_field(this->FormHandle, current);
  }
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

void plCursesMainForm::DeleteCurrentEntry()
{
  if (this->VisibleRowCount == 0) {
    return;
  }
  this->CanGenerate = false;
  int index = this->CurrentIndex();
  plCursesWidget* neighbour = nullptr;
  if (index != 2) {
    neighbour = this->WidgetAt(
      index == 3 * this->VisibleRowCount - 1 ? index - 5 : index + 1);
  }
  plCursesWidget* label = this->WidgetAt(index - 2);
  if (!label) {
    return;
  }
  std::string name = label->GetValue();
  this->DriverInstance->GetCacheManager()->RemoveCacheEntry(name.c_str());
  std::string next = neighbour ? neighbour->GetValue() : std::string();
  this->RemoveEntry(name.c_str());
  this->RePost();
  this->RenderWholeScreen();
  if (!neighbour || !this->FormHandle) {
    return;
  }
  for (auto it = this->EntryRows.rbegin(); it != this->EntryRows.rend();
       ++it) {
    if ((*it)->GetValue() == next) {
      set_current_field(this->FormHandle, (*it)->GetEntry()->GetField());
      return;
    }
  }
}
