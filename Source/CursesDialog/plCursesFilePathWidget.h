#ifndef plCursesFilePathWidget_h
#define plCursesFilePathWidget_h

#include "CursesDialog/plCursesPathWidget.h"

// A file path: completion offers files as well as directories.
class plCursesFilePathWidget : public plCursesPathWidget
{
public:
  plCursesFilePathWidget(int width, int height, int left, int top);
};

#endif
