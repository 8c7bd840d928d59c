#ifndef plCursesPathWidget_h
#define plCursesPathWidget_h

#include "CursesDialog/plCursesStringWidget.h"

// A directory path with completion on Tab: the first Tab completes the
// typed prefix, each further Tab on the unchanged text offers the next
// match, cycling; typing starts a new completion.
class plCursesPathWidget : public plCursesStringWidget
{
public:
  plCursesPathWidget(int width, int height, int left, int top);

  void OnTab(plCursesMainForm* fm, WINDOW* w) override;
  void OnReturn(plCursesMainForm* fm, WINDOW* w) override;
  void OnType(int& key, plCursesMainForm* fm, WINDOW* w) override;

protected:
  std::string PreviousText;    // the text after the last completion
  std::string PreviousPattern; // the pattern of the last completion
  bool Cycling;
  unsigned int MatchIndex;     // the match the next Tab offers
};

#endif
