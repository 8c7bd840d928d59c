#include "CursesDialog/plCursesPathWidget.h"

#include "CursesDialog/plCursesMainForm.h"
#include "CursesDialog/plCursesStandardIncludes.h"
#include "System/plSystemTools.h"

#include <vector>

plCursesPathWidget::plCursesPathWidget(int width, int height, int left,
                                       int top)
  : plCursesStringWidget(width, height, left, top)
  , Cycling(false)
  , MatchIndex(0)
{
  this->WidgetType = plCacheManager::PATH;
}

void plCursesPathWidget::OnType(int& key, plCursesMainForm* fm, WINDOW* w)
{
  this->Cycling = false;
  this->MatchIndex = 0;
  this->PreviousPattern.clear();
  this->plCursesStringWidget::OnType(key, fm, w);
}

void plCursesPathWidget::OnReturn(plCursesMainForm* fm, WINDOW* w)
{
  this->plCursesStringWidget::OnReturn(fm, w);
}

void plCursesPathWidget::OnTab(plCursesMainForm* fm, WINDOW* w)
{
  // The field holds the typed text only once it is synchronised.
  SyncField(fm);
  std::string text = this->GetString();
  if (text.empty()) {
    return;
  }
  text.erase(text.find_last_not_of(" \t\n\r") + 1);
  if (text != this->PreviousText) {
    this->Cycling = false;
    this->MatchIndex = 0;
    this->PreviousPattern.clear();
  }
  std::string pattern = this->Cycling ? this->PreviousPattern : text + "*";

  // A path row completes to directories, a file-path row to both.
  std::vector<std::string> matches;
  int kind = this->WidgetType == plCacheManager::PATH ? -1 : 0;
  plSystemTools::SimpleGlob(pattern, matches, kind);
  if (this->MatchIndex < matches.size()) {
    text = matches[this->MatchIndex];
  }
  if (!text.empty() && text.back() == '*') {
    text.pop_back();
  }
  if (plsys::SystemTools::FileIsDirectory(text.c_str())) {
    text += "/";
  }

  this->SetString(text);
  touchwin(w);
  wrefresh(w);
  form_driver(fm->GetForm(), REQ_END_FIELD);
  this->PreviousPattern = pattern;
  this->PreviousText = text;
  this->Cycling = true;
  ++this->MatchIndex;
  if (this->MatchIndex >= matches.size()) {
    this->MatchIndex = 0;
  }
}
