#include "CursesDialog/plCursesWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

plCursesWidget::plCursesWidget(int width, int height, int left, int top)
  : WidgetType(plCacheManager::UNINITIALIZED)
  , ShownLength(0)
  , FormField(new_field(height, width, top, left, 0, 0))
  , PageNumber(0)
{
  if (this->FormField) {
    set_field_userptr(this->FormField, this);
    field_opts_off(this->FormField, O_AUTOSKIP);
  }
}

plCursesWidget::~plCursesWidget()
{
  if (this->FormField) {
    free_field(this->FormField);
  }
}

void plCursesWidget::Move(int x, int y, bool isNewPage)
{
  if (!this->FormField) {
    return;
  }
  move_field(this->FormField, y, x);
  set_new_page(this->FormField, isNewPage ? TRUE : FALSE);
}

void plCursesWidget::SetValue(const std::string& value)
{
  this->StoredValue = value;
  std::size_t n = value.size();
  if (n > MaxFieldText) {
    // Not inside a UTF-8 sequence.
    n = MaxFieldText;
    while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) {
      --n;
    }
  }
  this->ShownLength = n;
  if (this->FormField) {
    set_field_buffer(this->FormField, 0, value.substr(0, n).c_str());
    // Marks the field as not changed by the user.
    set_field_status(this->FormField, FALSE);
  }
}

std::string plCursesWidget::GetValue()
{
  return this->StoredValue;
}

bool plCursesWidget::PrintKeys()
{
  return false;
}

plCursesWidget* plCursesWidget::FromField(FIELD* field)
{
  return field ? static_cast<plCursesWidget*>(field_userptr(field)) : nullptr;
}
