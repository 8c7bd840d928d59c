#include "CursesDialog/plCursesLabelWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

plCursesLabelWidget::plCursesLabelWidget(int width, int height, int left,
                                         int top, const std::string& name)
  : plCursesWidget(width, height, left, top)
{
  if (this->FormField) {
    field_opts_off(this->FormField, O_EDIT);
    field_opts_off(this->FormField, O_ACTIVE);
    field_opts_off(this->FormField, O_STATIC);
  }
  this->SetValue(name);
}

bool plCursesLabelWidget::HandleInput(int&, plCursesMainForm*, WINDOW*)
{
  return false;
}
