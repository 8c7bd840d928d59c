#ifndef plCursesStringWidget_h
#define plCursesStringWidget_h

#include "CursesDialog/plCursesWidget.h"

#include <memory>

// A text value with an edit mode: Enter starts it and runs the widget's
// own key loop, which ends with Enter (keeping the text), Esc (restoring
// it) or a row or page key (keeping it and handing the key back).
class plCursesStringWidget : public plCursesWidget
{
public:
  plCursesStringWidget(int width, int height, int left, int top);

  // Enter on a value longer than the field holds only shows a note.
  bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) override;
  // The value, or once the user has changed the field its live text,
  // padded with blanks to the field's length.
  std::string GetValue() override;
  // Prints the edit-mode key line while editing.
  bool PrintKeys() override;

  virtual void OnTab(plCursesMainForm* fm, WINDOW* w);
  virtual void OnReturn(plCursesMainForm* fm, WINDOW* w);
  virtual void OnType(int& key, plCursesMainForm* fm, WINDOW* w);

  void SetString(const std::string& value) { this->SetValue(value); }
  std::string GetString() { return this->GetValue(); }

  bool GetInEdit() const { return this->Editing; }
  // Leaves edit mode, keeping the text; for a form that replaces its
  // curses form.
  void SetInEdit(bool editing) { this->Editing = editing; }

protected:
  // Sends the next-field and previous-field requests, which store the
  // typed text in the field buffer and bring the cursor back.
  static void SyncField(plCursesMainForm* fm);

  void SetUpField(FIELD* field) override;
  void KeepFieldText() override;

  bool Editing;
  std::unique_ptr<std::string> SavedText; // the value when editing began
  bool FinishedEditing;

private:
  // Acts on one key of the edit loop; false when the loop must end and
  // report the key as not handled.
  bool HandleEditKey(int& key, plCursesMainForm* fm, WINDOW* w);
  void LeaveEdit(plCursesMainForm* fm);

  bool ShowingFullNote = false; // until the next key of the edit loop
};

#endif
