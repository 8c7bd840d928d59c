#ifndef plCursesLongMessageForm_h
#define plCursesLongMessageForm_h

#include "CursesDialog/plCursesForm.h"

#include <string>
#include <vector>

typedef struct fieldnode FIELD;

// A scrolling read-only text with a title line, a version line and one key
// line; shows the help text and the messages of a pass.
class plCursesLongMessageForm : public plCursesForm
{
public:
  plCursesLongMessageForm(std::vector<std::string> const& messages,
                          const char* title);
  ~plCursesLongMessageForm() override;

  // Returns on "e" or "o".
  void HandleInput() override;
  // Always fills the whole screen; the arguments are not used.
  void Render(int left, int top, int width, int height) override;
  void UpdateStatusBar() override;
  void PrintKeys();

  const std::string& GetMessageText() const { return this->MessageText; }

  // The text shown at most; the rest is cut.
  static constexpr std::size_t MaxShownText = 60000;

private:
  void TypeText();

  std::string MessageText; // each message followed by two line feeds
  std::string Heading;
  // The text field (or null) and the null that ends the list.
  FIELD* TextFields[2];
};

#endif
