#ifndef plCursesWidget_h
#define plCursesWidget_h

#include "Driver/plCacheManager.h"

#include <cstddef>
#include <string>

typedef struct fieldnode FIELD;
typedef struct _win_st WINDOW;
class plCursesMainForm;

// One curses field of the editor and the key handling of its kind.  The
// field's user pointer leads back to the widget.  The field exists only
// while the widget's row is on the screen: each curses field holds a
// window, and a curses form holds at most 32767 fields.
class plCursesWidget
{
public:
  // The field will be one of height rows and width columns at the given
  // position, without off-screen rows and with autoskip off.
  plCursesWidget(int width, int height, int left, int top);
  // Frees the field; it must not belong to a form any more.
  virtual ~plCursesWidget();
  plCursesWidget(const plCursesWidget&) = delete;
  plCursesWidget& operator=(const plCursesWidget&) = delete;

  // True when the widget handled the key; a widget with a key loop of its
  // own may hand back another key than the one it was given.
  virtual bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) = 0;
  // Moves the field, made when there is none, which must not belong to a
  // form, and sets whether it starts a new form page.
  virtual void Move(int x, int y, bool isNewPage);
  // Keeps the value whole; the field is given as much of it as it holds.
  virtual void SetValue(const std::string& value);
  // The value last set, whole.
  virtual std::string GetValue();
  // True when the widget printed the key lines itself.
  virtual bool PrintKeys();

  // The field, made with the value when there is none; null only when
  // curses cannot make one.
  FIELD* GetField();
  // Frees the field, which must not belong to a form any more; the value,
  // with what the user typed into the field, stays.
  void ReleaseField();
  // The cache type the widget edits; UNINITIALIZED for the labels.
  plCacheManager::CacheEntryType GetType() const { return this->WidgetType; }
  int GetPage() const { return this->PageNumber; }
  void SetPage(int page) { this->PageNumber = page; }

  // The widget of a field made by this class; null for none.
  static plCursesWidget* FromField(FIELD* field);

  // The forms library keeps a field's windows in short sizes: a text field
  // grows to at most this many columns, and a longer value is shown only
  // in part.
  static const int MaxFieldGrowth = 32766;

protected:
  // Sets the kind's attributes and options on its new field.
  virtual void SetUpField(FIELD* field);
  // Before the field is freed: keeps in StoredValue what the user typed
  // into it.  The base keeps nothing.
  virtual void KeepFieldText();
  // True when the field holds only the start of StoredValue.
  bool IsShortened() const { return this->Shortened; }

  plCacheManager::CacheEntryType WidgetType;
  std::string StoredValue;
  FIELD* FormField; // owned; null while the row is not on the screen
  int PageNumber;

private:
  void FillField();

  int Width;
  int Height;
  int Left;
  int Top;
  bool Shortened;
};

#endif
