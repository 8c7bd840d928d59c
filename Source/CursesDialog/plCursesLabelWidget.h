#ifndef plCursesLabelWidget_h
#define plCursesLabelWidget_h

#include "CursesDialog/plCursesWidget.h"

// A fixed text that the form's cursor never visits.
class plCursesLabelWidget : public plCursesWidget
{
public:
  plCursesLabelWidget(int width, int height, int left, int top,
                      const std::string& name);

  // Handles no key.
  bool HandleInput(int& key, plCursesMainForm* fm, WINDOW* w) override;

protected:
  void SetUpField(FIELD* field) override;
};

#endif
