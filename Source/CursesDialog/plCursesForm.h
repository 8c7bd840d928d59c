#ifndef plCursesForm_h
#define plCursesForm_h

#include "ostra/FileStream.h"

#include <fstream>
#include <string>

typedef struct formnode FORM;

// The base of the editor's screens: holds the screen's curses form and the
// process-wide state of the screens (the current form, the debug log).
class plCursesForm
{
public:
  plCursesForm();
  // Unposts and frees the curses form when there is one.
  virtual ~plCursesForm();
  plCursesForm(const plCursesForm&) = delete;
  plCursesForm& operator=(const plCursesForm&) = delete;

  // The screen's key loop; returns when the user leaves the screen.
  virtual void HandleInput() = 0;
  // Lays the screen out for the given size and draws it.
  virtual void Render(int left, int top, int width, int height) = 0;
  virtual void UpdateStatusBar() = 0;
  // Receives a message of the driver; the base drops it.
  virtual void AddError(const char* message, const char* title);

  // Null when the screen has no curses form at the moment.
  FORM* GetForm() { return this->FormHandle; }

  // Opens "tplimolog.txt" in the current directory, created or truncated.
  static void DebugStart();
  static void DebugEnd();
  // Writes the text and a line feed to the log when it is on.
  static void LogMessage(const char* msg);

  // Reads one key, blocking.  A change of the window size is no key: the
  // current form is laid out and drawn again at the new size and the read
  // goes on.  ERR when the input has ended; every key loop then returns.
  static int ReadKey();

  // The form shown at the moment, which a window-size change redraws;
  // null when none.
  static plCursesForm* CurrentForm;
  static bool Debug;
  static plsys::ofstream DebugFile;

protected:
  // Unposts and frees the curses form; nothing when there is none.
  void FreeForm();
  // Prints the text, cut or padded to the width, in the standout attribute
  // at the row, the version right-aligned in the width on the row below,
  // and puts the cursor back into the form.
  void PrintStatusLines(int row, std::string text, int width);

  FORM* FormHandle;

private:
  static void RedrawCurrentForm();
};

#endif
