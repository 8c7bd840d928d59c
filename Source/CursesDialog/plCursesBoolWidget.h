#ifndef plCursesBoolWidget_h
#define plCursesBoolWidget_h

#include "CursesDialog/plCursesWidget.h"

// An ON/OFF value that Enter toggles.
class plCursesBoolWidget : public plCursesWidget
{
public:
  plCursesBoolWidget(int width, int height, int left, int top);

  // Handles Enter only.
  bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) override;
  // Shows "ON" or "OFF".
  void SetValueAsBool(bool value);
  // True exactly when the value is "ON".
  bool GetValueAsBool();

protected:
  void SetUpField(FIELD* field) override;
};

#endif
