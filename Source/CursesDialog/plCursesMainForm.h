#ifndef plCursesMainForm_h
#define plCursesMainForm_h

#include "CursesDialog/plCursesForm.h"
#include "Driver/plCacheManager.h"

#include <memory>
#include <string>
#include <vector>

typedef struct fieldnode FIELD;
class plCursesCacheEntryComposite;
class plCursesWidget;
class plimo;

// The editor's main screen: one row per user-visible cache entry, laid out
// on pages, with the key loop that edits, searches and deletes them and
// runs configure and generate in the form's own driver.  The curses form
// holds the rows of the page shown only.
class plCursesMainForm : public plCursesForm
{
public:
  // Sets the driver up from the editor's arguments (argument 0 first);
  // the driver takes the plimo beside the editor as its own program.
  plCursesMainForm(std::vector<std::string> const& args, int initwidth);
  ~plCursesMainForm() override;

  // Returns when the user quits or has generated.
  void HandleInput() override;
  void Render(int left, int top, int width, int height) override;
  void UpdateStatusBar() override { this->UpdateStatusBar(nullptr); }
  // Collects a driver message for the message screen of the pass.
  void AddError(const char* message, const char* title) override;
  // Draws the status and version lines; null shows the note, or else the
  // current entry.
  virtual void UpdateStatusBar(const char* message);
  // Shows the text on the status line until the next key.
  void ShowNote(const std::string& text);

  // The driver's cache-load result, negative on failure; on success the
  // command-line cache arguments and the pre-load scripts are applied.
  int LoadCache();
  // Lets the build tree's lock go while the form waits for its user; a
  // configure takes it again.
  void ReleaseBuildTree();
  // Rebuilds the rows from the cache, names the old rows did not have
  // first, then RePost.
  void InitializeUI();
  // Drops the curses form and its page and collects the visible rows.
  void RePost();
  // Draws the key lines and the page indicator; processing blanks them.
  void PrintKeys(int process = 0);

  // The driver's progress callback; clientData is the form.
  static void UpdateProgress(const char* msg, float prog, void* clientData);
  // Writes the rows into the cache, saves and reloads it and configures
  // (only the pre-configure checks with the switch set).  0, or -2 when
  // the driver returned -2.
  int Configure(int noconfigure = 0);
  // 0, or -2 when the driver returned -2.
  int Generate();

  // Takes the row of that name out; it is destroyed by the next RePost.
  void RemoveEntry(const char* value);
  void FillCacheManagerFromUI();
  // The value as the cache keeps it: trailing blanks removed, slashes of
  // paths converted, booleans as "ON" or "OFF".
  void FixValue(plCacheManager::CacheEntryType type, const std::string& in,
                std::string& out) const;
  // Moves to the next row after the current one whose name holds the text
  // in any letter case, wrapping; stays when none does.
  void JumpToCacheEntry(const char* text);
  bool LookForCacheEntry(const std::string& key) const;

  // Place of the index-th visible row (from 0) when a page holds
  // rowsPerPage rows (above 0): its row on the page and its page, both
  // from 1.
  static void GetRowPlacement(int index, int rowsPerPage, int& row,
                              int& page);

  static const char* s_ConstHelpMessage;

  // The smallest screen the form draws on.
  static constexpr int MinWidth = 65;
  static constexpr int MinHeight = 6;

private:
  bool ScreenTooSmall(int x, int y) const;
  bool IsVisible(plCursesCacheEntryComposite& row);
  void CollectVisibleRows();
  int CountVisibleRows() const
  {
    return static_cast<int>(this->VisibleRows.size());
  }
  void AddPlaceholderRow(
    std::vector<std::unique_ptr<plCursesCacheEntryComposite>>& rows);

  // Pages (plCursesMainForm.cxx).  A page is RowsPerPage visible rows
  // from a multiple of RowsPerPage on.
  // Posts a curses form of the page whose first visible row is first;
  // without visible rows, of the first row alone.
  void ShowPage(int first);
  void AddRowToPage(plCursesCacheEntryComposite& row, int index);
  // Frees the curses form and the fields of its page.
  void DropPage();
  // Makes the visible row current, showing its page; nothing when there
  // is no such row or no curses form.
  void SelectRow(int row);
  // The visible row of the current field; -1 without a curses form.
  int CurrentRow() const;
  // The first row of the page step pages on, wrapping.
  void TurnPage(int step);

  // The field table's widget at index; null outside the table.
  plCursesWidget* WidgetAt(int index) const;
  // The current field's index in the field table; -1 without a form.
  int CurrentIndex() const;
  std::string CurrentName() const;
  std::string HelpStringOf(const std::string& name, bool& found);
  void RenderWholeScreen();
  void ShowMessages(std::vector<std::string> const& messages,
                    const char* title);

  // Key loop (plCursesMainFormInput.cxx).
  void PromptSearch(int y);
  void HandleSearchKey(int key, int x);
  // False when the key ends the loop.
  bool HandleMainKey(int key);
  bool HandleKeyWithoutRows(int key);
  void MoveDown();
  void MoveUp();
  void ShowHelp();
  void ShowLastErrors();
  void ToggleAdvanced();
  void DeleteCurrentEntry();

  // Passes (plCursesMainFormPasses.cxx).
  void BeginPass(const char* status);
  // The message screen after a pass; true when the pass must return -2.
  int FinishPass(int retVal, const char* quietTitle);

  // In display order.
  std::vector<std::unique_ptr<plCursesCacheEntryComposite>> EntryRows;
  // The rows of EntryRows that are shown, in display order.
  std::vector<plCursesCacheEntryComposite*> VisibleRows;
  // Rows taken out since the last RePost; their fields may still belong to
  // the curses form, which RePost frees first.
  std::vector<std::unique_ptr<plCursesCacheEntryComposite>> RemovedRows;
  std::vector<std::string> PassMessages;
  std::vector<std::string> CommandArgs;
  std::vector<std::string> HelpParts; // welcome, current option, help text
  // Three fields per row of the page shown (label, marker, value) and a
  // null; empty without a curses form.
  std::vector<FIELD*> FieldTable;
  int PageStart;   // the visible row the page shown begins with
  int RowsPerPage; // of the last layout; 0 or less: no room for rows
  int RowLeft;     // where the last layout put the first row
  int RowTop;
  bool ShowAdvanced;
  bool CanGenerate;
  int PageCount;
  int StartWidth;
  std::unique_ptr<plimo> DriverInstance;
  std::string SearchText;
  std::string LastSearchText;
  bool Searching;
  std::string Note; // shown on the status line until the next key
};

#endif
