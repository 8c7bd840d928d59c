#include "CursesDialog/plCursesMainForm.h"

#include "CursesDialog/plCursesCacheEntryComposite.h"
#include "CursesDialog/plCursesDummyWidget.h"
#include "CursesDialog/plCursesLabelWidget.h"
#include "CursesDialog/plCursesLongMessageForm.h"
#include "CursesDialog/plCursesStandardIncludes.h"
#include "CursesDialog/plCursesStringWidget.h"
#include "Driver/plimo.h"
#include "System/plSystemTools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace {

const int NameWidth = 30;
const int MaxStatusWidth = 512;
const std::size_t MaxHelpString = 127;

const char* const WelcomeText =
  "Welcome to tplimo, curses based user interface for Plimo.";
const char* const EmptyCacheName = "EMPTY CACHE";

bool IsShownType(plCacheManager::CacheEntryType t)
{
  return t != plCacheManager::INTERNAL && t != plCacheManager::STATIC &&
    t != plCacheManager::UNINITIALIZED;
}

bool IsTextType(plCacheManager::CacheEntryType t)
{
  return t == plCacheManager::STRING || t == plCacheManager::PATH ||
    t == plCacheManager::FILEPATH;
}

} // namespace

const char* plCursesMainForm::s_ConstHelpMessage =
  "Plimo is used to configure and generate build files for software "
  "projects. The basic steps for configuring a project with tplimo are as "
  "follows:\n"
  "\n"
  "1. Run tplimo in the directory where you want the object and executable "
  "files to be placed (build directory). If the source directory is not "
  "the same as this build directory, you have to specify it as an argument "
  "on the command line.\n"
  "\n"
  "2. When tplimo is run, it will read the configuration files and display "
  "the current build options. If you have run Plimo before and have "
  "updated the configuration files since then, any new entries will be "
  "displayed on top and will be marked with a *. On the other hand, the "
  "first time you run tplimo, all build options will be new and will be "
  "marked as such. At this point, you can modify any options (see keys "
  "below) you want to change. When you are satisfied with your changes, "
  "press 'c' to have Plimo process the configuration files. Please note "
  "that changing some options may cause new ones to appear. These will be "
  "shown on top and will be marked with *. Repeat this procedure until you "
  "are satisfied with all the options and there are no new entries. At "
  "this point, a new command will appear: G)enerate and Exit. You can now "
  "hit 'g' to have Plimo generate all the build files (i.e. makefiles or "
  "project files) and exit. At any point during the process, you can exit "
  "tplimo with 'q'. However, this will not generate/change any build "
  "files.\n"
  "\n"
  "tplimo KEYS:\n"
  "\n"
  "Navigation: You can use the arrow keys and page up, down to navigate "
  "the options. Alternatively, you can use the following keys: \n"
  " C-n : next option\n"
  " C-p : previous options\n"
  " C-d : down one page\n"
  " C-u : up one page\n"
  "\n"
  "Editing options: To change an option  press enter or return. If the "
  "current options is a boolean, this will toggle it's value. Otherwise, "
  "tplimo will enter edit mode. In this mode you can edit an option using "
  "arrow keys and backspace. Alternatively, you can use the following "
  "keys:\n"
  " C-b : back one character\n"
  " C-f : forward one character\n"
  " C-a : go to the beginning of the field\n"
  " C-e : go to the end of the field\n"
  " C-d : delete previous character\n"
  " C-k : kill the rest of the field\n"
  " Esc : Restore field (discard last changes)\n"
  " Enter : Leave edit mode\n"
  "You can also delete an option by pressing 'd'\n"
  "\n"
  "Commands:\n"
  " q : quit tplimo without generating build files\n"
  " h : help, shows this screen\n"
  " c : process the configuration files with the current options\n"
  " g : generate build files and exit, only available when there are no "
  "new options and no errors have been detected during last configuration.\n"
  " l : shows last errors\n"
  " t : toggles advanced mode. In normal mode, only the most important "
  "options are shown. In advanced mode, all options are shown. We "
  "recommend using normal mode unless you are an expert.\n";

plCursesMainForm::plCursesMainForm(std::vector<std::string> const& args,
                                   int initwidth)
  : CommandArgs(args)
  , PageStart(0)
  , RowsPerPage(0)
  , RowLeft(1)
  , RowTop(1)
  , ShowAdvanced(false)
  , CanGenerate(false)
  , PageCount(0)
  , StartWidth(initwidth)
  , DriverInstance(new plimo)
  , Searching(false)
{
  this->HelpParts.push_back(WelcomeText);
  this->HelpParts.push_back("");
  this->HelpParts.push_back(s_ConstHelpMessage);

  this->DriverInstance->SetPlimoEditCommand("tplimo");
  if (this->CommandArgs.empty()) {
    this->CommandArgs.push_back("");
  }
  // The driver takes the main program beside the editor as its own.
  std::string dir =
    plsys::SystemTools::GetProgramPath(this->CommandArgs[0].c_str());
  this->CommandArgs[0] = dir + "/plimo";
  this->DriverInstance->SetArgs(this->CommandArgs, false);
  this->DriverInstance->SetPlimoCommand(this->CommandArgs[0]);
}

plCursesMainForm::~plCursesMainForm()
{
  // The fields belong to the rows' widgets: free the form first.
  this->FreeForm();
  this->FieldTable.clear();
  this->RemovedRows.clear();
  this->EntryRows.clear();
}

void plCursesMainForm::ReleaseBuildTree()
{
  this->DriverInstance->UnlockBuildTree();
}

int plCursesMainForm::LoadCache()
{
  int r = this->DriverInstance->LoadCache();
  if (r < 0) {
    return r;
  }
  this->DriverInstance->SetCacheArgs(this->CommandArgs);
  this->DriverInstance->PreLoadPlimoFiles();
  return r;
}

bool plCursesMainForm::ScreenTooSmall(int x, int y) const
{
  return x < MinWidth || x < this->StartWidth || y < MinHeight;
}

// Rows ----------------------------------------------------------------------

void plCursesMainForm::AddPlaceholderRow(
  std::vector<std::unique_ptr<plCursesCacheEntryComposite>>& rows)
{
  std::unique_ptr<plCursesCacheEntryComposite> row(
    new plCursesCacheEntryComposite(EmptyCacheName, NameWidth, NameWidth));
  row->SetEntry(
    std::unique_ptr<plCursesWidget>(new plCursesDummyWidget(1, 1, 1, 1)));
  rows.push_back(std::move(row));
}

void plCursesMainForm::InitializeUI()
{
  plCacheManager* cache = this->DriverInstance->GetCacheManager();
  std::vector<std::unique_ptr<plCursesCacheEntryComposite>> rows;
  rows.reserve(static_cast<std::size_t>(cache->GetSize()));

  int count = 0;
  plCacheManager::CacheIterator it = cache->GetCacheIterator();
  for (it.Begin(); !it.IsAtEnd(); it.Next()) {
    count += IsShownType(it.GetType()) ? 1 : 0;
  }

  int entrywidth = this->StartWidth - 35;
  if (count == 0) {
    this->AddPlaceholderRow(rows);
  } else {
    std::unordered_set<std::string> oldNames;
    oldNames.reserve(this->EntryRows.size());
    for (auto const& row : this->EntryRows) {
      oldNames.insert(row->GetValue());
    }
    // Names the old rows did not have come first, marked new.
    for (int known = 0; known < 2; ++known) {
      for (it.Begin(); !it.IsAtEnd(); it.Next()) {
        std::string key = it.GetName();
        if (!IsShownType(it.GetType()) ||
            (oldNames.count(key) != 0) != (known == 1)) {
          continue;
        }
        if (!known) {
          this->CanGenerate = false;
        }
        rows.emplace_back(new plCursesCacheEntryComposite(
          key, it, !known, NameWidth, entrywidth));
      }
    }
  }

  // The old rows' fields may still belong to the curses form.
  for (auto& row : this->EntryRows) {
    this->RemovedRows.push_back(std::move(row));
  }
  this->EntryRows = std::move(rows);
  this->RePost();
}

bool plCursesMainForm::IsVisible(plCursesCacheEntryComposite& row)
{
  plCacheManager::CacheIterator it =
    this->DriverInstance->GetCacheManager()->GetCacheIterator(
      row.GetValue().c_str());
  return !it.IsAtEnd() &&
    (this->ShowAdvanced || !it.GetPropertyAsBool("ADVANCED"));
}

void plCursesMainForm::CollectVisibleRows()
{
  this->VisibleRows.clear();
  for (auto& row : this->EntryRows) {
    if (this->IsVisible(*row)) {
      this->VisibleRows.push_back(row.get());
    }
  }
}

void plCursesMainForm::RePost()
{
  // The page's fields may belong to removed rows: free them first.
  this->DropPage();
  this->RemovedRows.clear();
  // Deleting the last row brings the placeholder back; the layout needs
  // one row.
  if (this->EntryRows.empty()) {
    this->AddPlaceholderRow(this->EntryRows);
  }
  this->CollectVisibleRows();
}

void plCursesMainForm::RemoveEntry(const char* value)
{
  if (!value) {
    return;
  }
  for (auto it = this->EntryRows.begin(); it != this->EntryRows.end(); ++it) {
    if ((*it)->GetValue() == value) {
      this->DriverInstance->UnwatchUnusedCli(value);
      this->RemovedRows.push_back(std::move(*it));
      this->EntryRows.erase(it);
      return;
    }
  }
}

bool plCursesMainForm::LookForCacheEntry(const std::string& key) const
{
  for (auto const& row : this->EntryRows) {
    if (row->GetValue() == key) {
      return true;
    }
  }
  return false;
}

// Layout --------------------------------------------------------------------

void plCursesMainForm::GetRowPlacement(int index, int rowsPerPage, int& row,
                                       int& page)
{
  row = index % rowsPerPage + 1;
  page = index / rowsPerPage + 1;
}

void plCursesMainForm::DropPage()
{
  this->FreeForm();
  for (FIELD* field : this->FieldTable) {
    if (plCursesWidget* widget = plCursesWidget::FromField(field)) {
      widget->ReleaseField();
    }
  }
  this->FieldTable.clear();
}

void plCursesMainForm::AddRowToPage(plCursesCacheEntryComposite& row,
                                    int index)
{
  int r = 0;
  int p = 0;
  GetRowPlacement(index, this->RowsPerPage, r, p);
  int y = this->RowTop + r - 1;
  row.GetLabel()->Move(this->RowLeft, y, false);
  row.GetMarker()->Move(this->RowLeft + 32, y, false);
  row.GetEntry()->Move(this->RowLeft + 33, y, false);
  row.GetEntry()->SetPage(p);
  this->FieldTable.push_back(row.GetLabel()->GetField());
  this->FieldTable.push_back(row.GetMarker()->GetField());
  this->FieldTable.push_back(row.GetEntry()->GetField());
}

void plCursesMainForm::ShowPage(int first)
{
  this->DropPage();
  this->PageStart = first;
  int end = std::min(first + this->RowsPerPage, this->CountVisibleRows());
  for (int i = first; i < end; ++i) {
    this->AddRowToPage(*this->VisibleRows[i], i);
  }
  if (this->VisibleRows.empty()) {
    // The placeholder, or a hidden entry: it takes the first line and no
    // key moves from it.
    this->AddRowToPage(*this->EntryRows.front(), 0);
  }
  this->FieldTable.push_back(nullptr);
  // The form draws only its fields: the lines of the last page go first.
  erase();
  this->FormHandle = new_form(this->FieldTable.data());
  post_form(this->FormHandle);
}

void plCursesMainForm::SelectRow(int row)
{
  if (!this->FormHandle || row < 0 || row >= this->CountVisibleRows()) {
    return;
  }
  int first = row - row % this->RowsPerPage;
  if (first != this->PageStart) {
    this->ShowPage(first);
  }
  set_current_field(this->FormHandle,
                    this->FieldTable[3 * (row - first) + 2]);
}

int plCursesMainForm::CurrentRow() const
{
  int index = this->CurrentIndex();
  return index < 0 ? -1 : this->PageStart + index / 3;
}

void plCursesMainForm::TurnPage(int step)
{
  int rows = this->CountVisibleRows();
  if (!this->FormHandle || rows == 0) {
    return;
  }
  int pages = (rows + this->RowsPerPage - 1) / this->RowsPerPage;
  int page = (this->PageStart / this->RowsPerPage + step + pages) % pages;
  this->SelectRow(page * this->RowsPerPage);
}

void plCursesMainForm::Render(int left, int top, int width, int height)
{
  if (this->FormHandle) {
    plCursesWidget* cw = this->WidgetAt(this->CurrentIndex());
    if (cw && IsTextType(cw->GetType())) {
      static_cast<plCursesStringWidget*>(cw)->SetInEdit(false);
    }
  }
  this->DropPage();
  if (this->ScreenTooSmall(width, height)) {
    return;
  }

  this->RowsPerPage = height - 7;
  this->RowLeft = left;
  this->RowTop = top;
  this->CollectVisibleRows();
  int rows = this->CountVisibleRows();
  this->PageCount = 1;
  if (this->RowsPerPage > 0) {
    this->PageCount = std::max(1, (rows + this->RowsPerPage - 1) /
                                 this->RowsPerPage);
    // A new layout starts on the first row.
    this->ShowPage(0);
  } else {
    // No room for a row: only the status and key lines are drawn.
    erase();
  }
  this->UpdateStatusBar();
  this->PrintKeys();
  touchwin(stdscr);
  refresh();
}

void plCursesMainForm::RenderWholeScreen()
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  this->Render(1, 1, x, y);
}

// Status and key lines --------------------------------------------------------

plCursesWidget* plCursesMainForm::WidgetAt(int index) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= this->FieldTable.size()) {
    return nullptr;
  }
  return plCursesWidget::FromField(this->FieldTable[index]);
}

int plCursesMainForm::CurrentIndex() const
{
  if (!this->FormHandle) {
    return -1;
  }
  return field_index(current_field(this->FormHandle));
}

std::string plCursesMainForm::CurrentName() const
{
  int index = this->CurrentIndex();
  plCursesWidget* label = index >= 0 ? this->WidgetAt(index - 2) : nullptr;
  return label ? label->GetValue() : std::string();
}

// The entry's help string, at most 127 characters; found tells whether
// the name is in the cache.
std::string plCursesMainForm::HelpStringOf(const std::string& name,
                                           bool& found)
{
  plCacheManager::CacheIterator it =
    this->DriverInstance->GetCacheManager()->GetCacheIterator(name.c_str());
  found = !it.IsAtEnd();
  const char* help = found ? it.GetProperty("HELPSTRING") : nullptr;
  return help ? std::string(help).substr(0, MaxHelpString) : std::string();
}

void plCursesMainForm::UpdateStatusBar(const char* message)
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  if (this->ScreenTooSmall(x, y)) {
    erase();
    clearok(stdscr, TRUE);
    char text[128];
    snprintf(text, sizeof(text),
             "Window is too small. A size of at least %dx%d is required.",
             std::max(MinWidth, this->StartWidth), MinHeight);
    mvaddstr(0, 0, text);
    touchwin(stdscr);
    refresh();
    return;
  }

  int index = this->CurrentIndex();
  bool hasLabel = index >= 0 && this->WidgetAt(index - 2);
  std::string name = this->CurrentName();
  std::string help;
  if (hasLabel) {
    bool found = false;
    help = this->HelpStringOf(name, found);
    if (!found) {
      help = " ";
    }
  }

  std::size_t size = static_cast<std::size_t>(std::min(x, MaxStatusWidth));
  std::string bar;
  if (!message && !this->Note.empty()) {
    message = this->Note.c_str();
  }
  if (message) {
    bar = message;
  } else if (!hasLabel) {
    // No row on the screen (6 or 7 rows): an empty status line.
  } else if (name.size() < size) {
    bar = name + ": " + help;
  } else {
    bar = name;
  }
  this->PrintStatusLines(y - 5, bar, static_cast<int>(size));
}

void plCursesMainForm::ShowNote(const std::string& text)
{
  this->Note = text;
  this->UpdateStatusBar();
}

void plCursesMainForm::PrintKeys(int process)
{
  int x = 0;
  int y = 0;
  getmaxyx(stdscr, y, x);
  if (this->ScreenTooSmall(x, y)) {
    return;
  }
  plCursesWidget* cw = this->WidgetAt(this->CurrentIndex());
  if (!cw || !cw->PrintKeys()) {
    const std::string blanks(63, ' ');
    std::string first = this->CanGenerate
      ? "Press [c] to configure     Press [g] to generate and exit"
      : "Press [c] to configure                                   ";
    std::string second =
      "Press [h] for help         Press [q] to quit without generating";
    std::string third = this->ShowAdvanced
      ? "Press [t] to toggle advanced mode (Currently On)"
      : "Press [t] to toggle advanced mode (Currently Off)";
    if (process) {
      first = second = third = blanks;
    }
    mvaddstr(y - 4, 0,
             process ? std::string(27, ' ').c_str()
                     : "Press [enter] to edit option");
    mvaddstr(y - 3, 0, first.c_str());
    mvaddstr(y - 2, 0, second.c_str());
    mvaddstr(y - 1, 0, third.c_str());
  }
  if (cw) {
    char indicator[64];
    snprintf(indicator, sizeof(indicator), "Page %d of %d", cw->GetPage(),
             this->PageCount);
    mvaddstr(0, 64 - static_cast<int>(strlen(indicator)), indicator);
  }
  if (this->FormHandle) {
    pos_form_cursor(this->FormHandle);
  }
}
