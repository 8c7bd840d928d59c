#ifndef plCursesCacheEntryComposite_h
#define plCursesCacheEntryComposite_h

#include "Driver/plCacheManager.h"

#include <memory>
#include <string>

class plCursesLabelWidget;
class plCursesWidget;

// One row of the main form: the entry's name, the new marker and the value
// widget chosen by the entry's type.
class plCursesCacheEntryComposite
{
public:
  // A row without a cache entry: an empty text value.
  plCursesCacheEntryComposite(const std::string& key, int labelwidth,
                              int entrywidth);
  // A row for the entry under the iterator; INTERNAL, STATIC and
  // UNINITIALIZED entries get no value widget, the last with an error.
  plCursesCacheEntryComposite(const std::string& key,
                              plCacheManager::CacheIterator& it, bool isNew,
                              int labelwidth, int entrywidth);
  ~plCursesCacheEntryComposite();
  plCursesCacheEntryComposite(const plCursesCacheEntryComposite&) = delete;
  plCursesCacheEntryComposite& operator=(const plCursesCacheEntryComposite&) =
    delete;

  // The entry's name.
  const std::string& GetValue() const { return this->CacheKey; }

  plCursesLabelWidget* GetLabel() { return this->NameLabel.get(); }
  plCursesLabelWidget* GetMarker() { return this->NewMarker.get(); }
  // Null when the row has no value widget.
  plCursesWidget* GetEntry() { return this->ValueWidget.get(); }
  // Replaces the value widget, destroying the old one.
  void SetEntry(std::unique_ptr<plCursesWidget> entry);

private:
  std::unique_ptr<plCursesLabelWidget> NameLabel;
  std::unique_ptr<plCursesLabelWidget> NewMarker;
  std::unique_ptr<plCursesWidget> ValueWidget;
  std::string CacheKey;
  int NameWidth;
  int ValueWidth;
};

#endif
