#ifndef plCursesDummyWidget_h
#define plCursesDummyWidget_h

#include "CursesDialog/plCursesWidget.h"

// An empty field that stands in for a value where there is none to edit.
class plCursesDummyWidget : public plCursesWidget
{
public:
  plCursesDummyWidget(int width, int height, int left, int top);

  // Handles no key.
  bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) override;
};

#endif
