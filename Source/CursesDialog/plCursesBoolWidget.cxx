#include "CursesDialog/plCursesBoolWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

plCursesBoolWidget::plCursesBoolWidget(int width, int height, int left,
                                       int top)
  : plCursesWidget(width, height, left, top)
{
  this->WidgetType = plCacheManager::BOOL;
  if (this->FormField) {
    set_field_fore(this->FormField, A_NORMAL);
    set_field_back(this->FormField, A_STANDOUT);
    field_opts_off(this->FormField, O_STATIC);
  }
  this->SetValueAsBool(false);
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
