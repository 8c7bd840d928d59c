// Entry of the cache editor tplimo: the help path, the size check, and the
// main form's run in curses mode.
#include "CursesDialog/plCursesForm.h"
#include "CursesDialog/plCursesMainForm.h"
#include "CursesDialog/plCursesStandardIncludes.h"
#include "Documentation/plDocumentation.h"
#include "Documentation/plDocumentationEntry.h"
#include "Driver/plimo.h"
#include "System/plSystemTools.h"
#include "ostra/SystemTools.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// PrintHelp hands these tables over without a length, so the row of nulls has to stay last. The
// first column is null in the real row here too, so a null name does not mark the end; only the
// middle column tells the closing row from the others.
const char* const plDocumentationName[][3] = {
  { nullptr, "  tplimo - Curses Interface for Plimo.", nullptr },
  { nullptr, nullptr, nullptr }
};

const char* const plDocumentationUsage[][3] = {
  { nullptr,
    "  tplimo <path-to-source>\n"
    "  tplimo <path-to-existing-build>",
    nullptr },
  { nullptr, nullptr, nullptr }
};

const char* const plDocumentationDescription[][3] = {
  { nullptr,
    "The \"tplimo\" executable is the Plimo curses interface.  Project "
    "configuration settings may be specified interactively through this "
    "GUI.  Brief instructions are provided at the bottom of the terminal "
    "when the program is running.",
    nullptr },
  { nullptr,
    "Plimo is a cross-platform build system generator.  Projects specify "
    "their build process with platform-independent Plimo listfiles "
    "included in each directory of a source tree with the name "
    "PlimoLists.txt. Users build a project by using Plimo to generate a "
    "build system for a native tool on their platform.",
    nullptr },
  { nullptr, nullptr, nullptr }
};

// These rows use all three columns: option, brief and full text. Adjacent literals join into one
// string, so the space before a line break matters, and a comma lost between two columns would
// merge them without a compile error.
const char* const plDocumentationOptions[][3] = {
  { "-C <initial-cache>", "Pre-load a script to populate the cache.",
    "When plimo is first run in an empty build tree, it creates a "
    "PlimoCache.txt file and populates it with customizable settings for "
    "the project.  This option may be used to specify a file from which to "
    "load cache entries before the first pass through the project's plimo "
    "listfiles.  The loaded entries take priority over the project's "
    "default values.  The given file should be a Plimo script containing "
    "SET commands that use the CACHE option, not a cache-format file." },
  { "-D <var>:<type>=<value>", "Create a plimo cache entry.",
    "When plimo is first run in an empty build tree, it creates a "
    "PlimoCache.txt file and populates it with customizable settings for "
    "the project.  This option may be used to specify a setting that takes "
    "priority over the project's default value.  The option may be "
    "repeated for as many cache entries as desired." },
  { "-U <globbing_expr>", "Remove matching entries from Plimo cache.",
    "This option may be used to remove one or more variables from the "
    "PlimoCache.txt file, globbing expressions using * and ? are "
    "supported. The option may be repeated for as many cache entries as "
    "desired.\n"
    "Use with care, you can make your PlimoCache.txt non-working." },
  { "-G <generator-name>", "Specify a makefile generator.",
    "Plimo may support multiple native build systems on certain "
    "platforms.  A makefile generator is responsible for generating a "
    "particular build system.  Possible generator names are specified in "
    "the Generators section." },
  { "-Wno-dev", "Suppress developer warnings.",
    "Suppress warnings that are meant for the author of the PlimoLists.txt "
    "files." },
  { "-Wdev", "Enable developer warnings.",
    "Enable warnings that are meant for the author of the PlimoLists.txt "
    "files." },
  { nullptr, nullptr, nullptr }
};

const char* const plDocumentationSeeAlso[][3] = {
  { nullptr, "plimo", nullptr },
  { nullptr, "vardo", nullptr },
  { nullptr, nullptr, nullptr }
};

// The smallest terminal that tplimo_main accepts, in columns and rows. Both limits are inclusive:
// 65 by 6 passes, while 64 by 24 and 80 by 5 are refused.
const int MinWidth = 65;
const int MinHeight = 6;

// Prints the requested help; curses is never started on this path.
int PrintHelp(plDocumentation& doc)
{
  std::vector<plDocumentationEntry> commands;
  std::vector<plDocumentationEntry> compatCommands;
  std::vector<plDocumentationEntry> generators;
  {
    // The driver lives only in this inner block and is gone before anything is printed, so the
    // entries it puts into the three lists must stay usable without it.
    plimo driver;
    // The two flags are swapped between this call and the next, which keeps the current commands
    // and the compatibility commands in separate lists for their separate sections.
    driver.GetCommandDocumentation(commands, true, false);
    driver.GetCommandDocumentation(compatCommands, false, true);
    driver.GetGeneratorDocumentation(generators);
  }
  doc.SetName("tplimo");
  doc.SetSection("Name", plDocumentationName);
  doc.SetSection("Usage", plDocumentationUsage);
  doc.SetSection("Description", plDocumentationDescription);
  doc.SetSection("Generators", generators);
  doc.SetSection("Options", plDocumentationOptions);
  // The help printers look the current commands up under "Commands".
  doc.SetSection("Commands", commands);
  doc.SetSection("Compatibility Commands", compatCommands);
  doc.SetSeeAlsoList(plDocumentationSeeAlso);
  // The result becomes the exit code of the help path: 0 when the printing reports success, 1
  // otherwise.
  return doc.PrintRequestedDocumentation(std::cout) ? 0 : 1;
}

// Passes messages reported through plSystemTools on to the form, so that they don't write over the
// curses screen. The cast checks nothing, so the client data registered with this handler must be
// the form, and it must still be alive. The unnamed bool reference is left as the caller set it.
void PlimoErrorHandler(const char* message, const char* title, bool&,
                       void* clientData)
{
  static_cast<plCursesForm*>(clientData)->AddError(message, title);
}

// initscr has to come first because it creates stdscr and the state that the other calls change.
// After that, keys arrive one at a time without echo, and keypad turns the escape sequences of
// arrow and function keys into single key codes.
void StartCurses()
{
  initscr();
  noecho();
  cbreak();
  keypad(stdscr, TRUE);
}

// endwin stands last because it leaves curses mode and gives the terminal its normal modes back.
// Text for the ordinary streams belongs after this call.
void EndCurses()
{
  erase();
  clearok(stdscr, TRUE);
  touchwin(stdscr);
  endwin();
}

// The terminal as it was, before a message of the program's end.
void RestoreTerminal()
{
  // stdscr is null until initscr has run, and isendwin is true once endwin was called. The
  // function therefore does nothing on the help path or after a regular end, and calls endwin only
  // while curses still holds the terminal.
  if (stdscr && !isendwin()) {
    endwin();
  }
}

int tplimo_main(int argc, char const* const* argv)
{
  plSystemTools::FindExecutableDirectory(argv[0]);
  // The result is kept instead of acted on at once: the message is printed, but help can still be
  // shown without a working directory. Only a run that would open the editor ends with 1.
  bool noCwd = plsys::SystemTools::GetCurrentWorkingDirectory().empty();
  if (noCwd) {
    std::cerr << "Current working directory cannot be established."
              << std::endl;
  }
  plDocumentation doc;
  if (doc.CheckOptions(argc, argv, nullptr)) {
    return PrintHelp(doc);
  }
  // Without a directory there is no build tree to edit.
  if (noCwd) {
    return 1;
  }

  bool debug = false;
  std::vector<std::string> args;
  // The loop starts at 0, so the program name stays the first argument. Only an exact -debug is
  // taken out, wherever it stands: "tplimo -debug ../src" leaves "tplimo" and "../src" in args and
  // sets debug.
  for (int i = 0; i < argc; ++i) {
    if (strcmp(argv[i], "-debug") == 0) {
      debug = true;
    } else {
      args.push_back(argv[i]);
    }
  }

  // Set before curses starts, since output of commands run while configuring would otherwise land
  // in the middle of the drawn screen.
  plSystemTools::s_DisableRunCommandOutput = true;
  if (debug) {
    plCursesForm::DebugStart();
  }

  // Window-size changes reach the key loops as a key of curses; the
  // library's own handler only records them.
  setlocale(LC_CTYPE, "");
  // The character locale must be set before this call, because curses relies on it to turn bytes
  // into characters.
  StartCurses();

  int x = 0;
  int y = 0;
  // getmaxyx is a macro that assigns to its arguments, hence no address operators; it takes the
  // row count before the column count.
  getmaxyx(stdscr, y, x);
  if (x < MinWidth || y < MinHeight) {
    // Curses is left before the message is written, so that the text appears on the normal screen
    // and stays there.
    endwin();
    std::cerr << "Window is too small. A size of at least " << MinWidth
              << " x " << MinHeight << " is required to run tplimo."
              << std::endl;
    return 1;
  }

  // Only the width is passed at creation; the height is first given to Render, after both were
  // measured again.
  std::unique_ptr<plCursesMainForm> myform(new plCursesMainForm(args, x));
  // The error callback is not registered yet, so messages raised while the cache loads do not go
  // through PlimoErrorHandler. On failure curses ends and the form is destroyed before the text is
  // written.
  if (myform->LoadCache() != 0) {
    EndCurses();
    myform.reset();
    std::cerr << "Error running plimo::LoadCache().  Aborting.\n";
    return 1;
  }
  // Nobody is kept out of the tree while the form waits for its user.
  myform->ReleaseBuildTree();

  // The callback and CurrentForm both keep plain pointers to a form owned by myform. They are set
  // before InitializeUI and Configure, which may already report errors, and must be cleared before
  // the form is destroyed.
  plSystemTools::SetErrorCallback(PlimoErrorHandler, myform.get());
  plCursesForm::CurrentForm = myform.get();
  myform->InitializeUI();
  // Only a result of 0 leads to the interactive part. Any other result goes straight to the
  // cleanup below, which both ways share.
  if (myform->Configure(1) == 0) {
    // The size may have changed while messages were shown.
    getmaxyx(stdscr, y, x);
    myform->Render(1, 1, x, y);
    myform->HandleInput();
  }

  EndCurses();
  // Nothing may reach the form once it is gone.
  plSystemTools::SetErrorCallback(nullptr);
  plCursesForm::CurrentForm = nullptr;
  myform.reset();
  std::cout << std::endl << std::endl;
  return 0;
}

} // namespace

// RestoreTerminal is handed over with the program function because an end that skips the returns
// of tplimo_main, such as an exception, also skips EndCurses and would leave the terminal without
// echo.
int main(int argc, char const* const* argv)
{
  return plSystemTools::RunProgram(tplimo_main, argc, argv, RestoreTerminal);
}
