#include "CursesDialog/plCursesBoolWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

plCursesBoolWidget::plCursesBoolWidget(int width, int height, int left,
                                       int top)
  : plCursesWidget(width, height, left, top)
{
  this->WidgetType = plCacheManager::BOOL;
  this->SetValueAsBool(false);
}

void plCursesBoolWidget::SetUpField(FIELD* field)
{
  set_field_fore(field, A_NORMAL);
  set_field_back(field, A_STANDOUT);
  field_opts_off(field, O_STATIC);
}

bool plCursesBoolWidget::HandleInput(int& key, plCursesMainForm*, WINDOW* w)
{
  if (key != 10 && key != KEY_ENTER) {
    return false;
  }
  this->SetValueAsBool(!this->GetValueAsBool());
  touchwin(w);
  wrefresh(w);
  return true;
}

void plCursesBoolWidget::SetValueAsBool(bool value)
{
  this->SetValue(value ? "ON" : "OFF");
}

bool plCursesBoolWidget::GetValueAsBool()
{
  return this->StoredValue == "ON";
}
