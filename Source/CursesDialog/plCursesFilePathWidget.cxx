#include "CursesDialog/plCursesFilePathWidget.h"

plCursesFilePathWidget::plCursesFilePathWidget(int width, int height,
                                               int left, int top)
  : plCursesPathWidget(width, height, left, top)
{
  this->WidgetType = plCacheManager::FILEPATH;
}
