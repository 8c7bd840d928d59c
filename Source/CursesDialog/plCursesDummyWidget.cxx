#include "CursesDialog/plCursesDummyWidget.h"

plCursesDummyWidget::plCursesDummyWidget(int width, int height, int left,
                                         int top)
  : plCursesWidget(width, height, left, top)
{
  this->WidgetType = plCacheManager::INTERNAL;
}

bool plCursesDummyWidget::HandleInput(int&, plCursesMainForm*, WINDOW*)
{
  return false;
}
