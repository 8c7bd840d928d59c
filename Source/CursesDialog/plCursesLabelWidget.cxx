#include "CursesDialog/plCursesLabelWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

plCursesLabelWidget::plCursesLabelWidget(int width, int height, int left,
                                         int top, const std::string& name)
  : plCursesWidget(width, height, left, top)
{
  this->SetValue(name);
}

void plCursesLabelWidget::SetUpField(FIELD* field)
{
  field_opts_off(field, O_EDIT);
  field_opts_off(field, O_ACTIVE);
  field_opts_off(field, O_STATIC);
}

bool plCursesLabelWidget::HandleInput(int&, plCursesMainForm*, WINDOW*)
{
  return false;
}
