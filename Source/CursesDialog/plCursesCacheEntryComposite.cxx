#include "CursesDialog/plCursesCacheEntryComposite.h"

#include "CursesDialog/plCursesBoolWidget.h"
#include "CursesDialog/plCursesFilePathWidget.h"
#include "CursesDialog/plCursesLabelWidget.h"
#include "CursesDialog/plCursesPathWidget.h"
#include "CursesDialog/plCursesStringWidget.h"
#include "System/plSystemTools.h"

plCursesCacheEntryComposite::plCursesCacheEntryComposite(
  const std::string& key, int labelwidth, int entrywidth)
  : NameLabel(new plCursesLabelWidget(labelwidth, 1, 1, 1, key))
  , NewMarker(new plCursesLabelWidget(1, 1, 1, 1, " "))
  , ValueWidget(new plCursesStringWidget(entrywidth, 1, 1, 1))
  , CacheKey(key)
  , NameWidth(labelwidth)
  , ValueWidth(entrywidth)
{
  this->ValueWidget->SetValue("");
}

plCursesCacheEntryComposite::plCursesCacheEntryComposite(
  const std::string& key, plCacheManager::CacheIterator& it, bool isNew,
  int labelwidth, int entrywidth)
  : NameLabel(new plCursesLabelWidget(labelwidth, 1, 1, 1, key))
  , NewMarker(new plCursesLabelWidget(1, 1, 1, 1, isNew ? "*" : " "))
  , CacheKey(key)
  , NameWidth(labelwidth)
  , ValueWidth(entrywidth)
{
  switch (it.GetType()) {
    case plCacheManager::BOOL: {
      plCursesBoolWidget* b = new plCursesBoolWidget(entrywidth, 1, 1, 1);
      this->ValueWidget.reset(b);
      b->SetValueAsBool(plSystemTools::IsOn(it.GetValue()));
      break;
    }
    case plCacheManager::PATH: {
      plCursesPathWidget* p = new plCursesPathWidget(entrywidth, 1, 1, 1);
      this->ValueWidget.reset(p);
      p->SetString(it.GetValue());
      break;
    }
    case plCacheManager::FILEPATH: {
      plCursesFilePathWidget* f =
        new plCursesFilePathWidget(entrywidth, 1, 1, 1);
      this->ValueWidget.reset(f);
      f->SetString(it.GetValue());
      break;
    }
    case plCacheManager::STRING: {
      plCursesStringWidget* s = new plCursesStringWidget(entrywidth, 1, 1, 1);
      this->ValueWidget.reset(s);
      s->SetString(it.GetValue());
      break;
    }
    case plCacheManager::UNINITIALIZED:
      plSystemTools::Error("Found an undefined variable: ", it.GetName());
      break;
    case plCacheManager::INTERNAL:
    case plCacheManager::STATIC:
      break;
  }
}

plCursesCacheEntryComposite::~plCursesCacheEntryComposite() = default;

void plCursesCacheEntryComposite::SetEntry(
  std::unique_ptr<plCursesWidget> entry)
{
  this->ValueWidget = std::move(entry);
}
