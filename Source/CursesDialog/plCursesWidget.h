#ifndef plCursesWidget_h
#define plCursesWidget_h

#include "Driver/plCacheManager.h"

#include <cstddef>
#include <string>

typedef struct fieldnode FIELD;
typedef struct _win_st WINDOW;
class plCursesMainForm;

// One curses field of the editor and the key handling of its kind.  The
// field's user pointer leads back to the widget.
class plCursesWidget
{
public:
  // The field is one of height rows and width columns at the given
  // position, without off-screen rows and with autoskip off.
  plCursesWidget(int width, int height, int left, int top);
  // Frees the field; it must not belong to a form any more.
  virtual ~plCursesWidget();
  plCursesWidget(const plCursesWidget&) = delete;
  plCursesWidget& operator=(const plCursesWidget&) = delete;

  // True when the widget handled the key; a widget with a key loop of its
  // own may hand back another key than the one it was given.
  virtual bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) = 0;
  // Moves the field, which must not belong to a form, and sets whether it
  // starts a new form page.
  virtual void Move(int x, int y, bool isNewPage);
  // Keeps the value whole; the field is given at most MaxFieldText bytes
  // of it, cut at a character boundary.
  virtual void SetValue(const std::string& value);
  // The value last set, whole.
  virtual std::string GetValue();
  // True when the widget printed the key lines itself.
  virtual bool PrintKeys();

  FIELD* GetField() { return this->FormField; }
  // The cache type the widget edits; UNINITIALIZED for the labels.
  plCacheManager::CacheEntryType GetType() const { return this->WidgetType; }
  int GetPage() const { return this->PageNumber; }
  void SetPage(int page) { this->PageNumber = page; }

  // The widget of a field made by this class; null for none.
  static plCursesWidget* FromField(FIELD* field);

  // The forms library keeps a field's window in short sizes: a field
  // holding much more text than this breaks it.  Editing may make a text
  // field grow up to MaxFieldGrowth columns.
  static const std::size_t MaxFieldText = 16384;
  static const int MaxFieldGrowth = 24576;

protected:
  // True when the field shows only the start of StoredValue.
  bool IsShortened() const
  {
    return this->ShownLength < this->StoredValue.size();
  }

  plCacheManager::CacheEntryType WidgetType;
  std::string StoredValue;
  // How many bytes of StoredValue the field was given.
  std::size_t ShownLength;
  FIELD* FormField; // owned
  int PageNumber;
};

#endif
