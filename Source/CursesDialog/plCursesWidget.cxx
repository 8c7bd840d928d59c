#include "CursesDialog/plCursesWidget.h"

#include "CursesDialog/plCursesStandardIncludes.h"

namespace {

// A UTF-8 character takes at most four bytes and at least one column: the
// field takes no more of a value than this.
const std::size_t MaxFieldBytes = 4 * plCursesWidget::MaxFieldGrowth;

std::string TrimBlanks(std::string const& s)
{
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The value's first n bytes, n at most max, cut at a character boundary.
std::size_t CutLength(std::string const& value, std::size_t max)
{
  std::size_t n = value.size();
  if (n <= max) {
    return n;
  }
  n = max;
  while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) {
    --n;
  }
  return n;
}

// True when a field of limited growth has grown to its limit and its last
// column is taken.
bool FieldIsFull(FIELD* field)
{
  int rows = 0;
  int cols = 0;
  int max = 0;
  if (dynamic_field_info(field, &rows, &cols, &max) != E_OK || max <= 0 ||
      cols < max) {
    return false;
  }
  const char* buffer = field_buffer(field, 0);
  std::string text = buffer ? buffer : "";
  return !text.empty() && text.back() != ' ';
}

} // namespace

plCursesWidget::plCursesWidget(int width, int height, int left, int top)
  : WidgetType(plCacheManager::UNINITIALIZED)
  , FormField(nullptr)
  , PageNumber(0)
  , Width(width)
  , Height(height)
  , Left(left)
  , Top(top)
  , Shortened(false)
{
}

plCursesWidget::~plCursesWidget()
{
  if (this->FormField) {
    free_field(this->FormField);
  }
}

FIELD* plCursesWidget::GetField()
{
  if (this->FormField) {
    return this->FormField;
  }
  this->FormField = new_field(this->Height, this->Width, this->Top, this->Left,
                              0, 0);
  if (this->FormField) {
    set_field_userptr(this->FormField, this);
    field_opts_off(this->FormField, O_AUTOSKIP);
    this->SetUpField(this->FormField);
    this->FillField();
  }
  return this->FormField;
}

void plCursesWidget::ReleaseField()
{
  if (!this->FormField) {
    return;
  }
  this->KeepFieldText();
  free_field(this->FormField);
  this->FormField = nullptr;
}

void plCursesWidget::SetUpField(FIELD*)
{
}

void plCursesWidget::KeepFieldText()
{
}

void plCursesWidget::Move(int x, int y, bool isNewPage)
{
  if (!this->GetField()) {
    return;
  }
  move_field(this->FormField, y, x);
  set_new_page(this->FormField, isNewPage ? TRUE : FALSE);
}

void plCursesWidget::SetValue(const std::string& value)
{
  this->StoredValue = value;
  if (this->FormField) {
    this->FillField();
  }
}

// Gives the field the value, or as much of it as the field holds.
void plCursesWidget::FillField()
{
  std::string const& value = this->StoredValue;
  std::size_t n = CutLength(value, MaxFieldBytes);
  set_field_buffer(this->FormField, 0, value.substr(0, n).c_str());
  // Marks the field as not changed by the user.
  set_field_status(this->FormField, FALSE);
  this->Shortened = n < value.size();
  if (!this->Shortened && FieldIsFull(this->FormField)) {
    const char* buffer = field_buffer(this->FormField, 0);
    this->Shortened = TrimBlanks(buffer ? buffer : "") != TrimBlanks(value);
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
