/*
 * Runs the build command in the build directory, collects errors and warnings, and writes a log
 * and an XML result. ProcessHandler() drives the whole step: it prepares the expressions, runs the
 * command, shortens paths in the collected entries and then writes the XML. Initialize() must come
 * first, because it clears the pattern lists and limits that PopulateCustomVectors() then fills
 * from script variables. The built-in tables are appended to those same lists during
 * ProcessHandler(), so script patterns have to be in place before it starts.
 */
#include "Vardo/plVardoBuildHandler.h"

#include "Language/plMakefile.h"
#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include "ostra/SystemTools.h"

#include <cstring>

namespace {

// One way to find a file name and line number in a message. The two indexes are capture groups of
// the expression, counted from 1 because group 0 is the whole match. A null expression ends the
// table.
struct FileLineRow
{
  const char* RegularExpressionString;
  int FileIndex;
  int LineIndex;
};

// Patterns for error lines, ended by the null that AppendTable() stops at. Some are broad: "([^
// :]+):([0-9]+): ([^ \\t])" matches "a.c:12: warning: unused" too, and the exceptions below have
// ": warning" for that line.
const char* const plVardoErrorMatches[] = {
  "^[Bb]us [Ee]rror",
  "^[Ss]egmentation [Vv]iolation",
  "^[Ss]egmentation [Ff]ault",
  ":.*[Pp]ermission [Dd]enied",
  "([^ :]+):([0-9]+): ([^ \\t])",
  "([^:]+): error[ \\t]*[0-9]+[ \\t]*:",
  "^Error ([0-9]+):",
  "^Fatal",
  "^Error: ",
  "^Error ",
  "[0-9] ERROR: ",
  "^\"[^\"]+\", line [0-9]+: [^Ww]",
  "^cc[^C]*CC: ERROR File = ([^,]+), Line = ([0-9]+)",
  "^ld([^:])*:([ \\t])*ERROR([^:])*:",
  "^ild:([ \\t])*\\(undefined symbol\\)",
  "([^ :]+) : (error|fatal error|catastrophic error)",
  "([^:]+): (Error:|error|undefined reference|multiply defined)",
  "([^:]+)\\(([^\\)]+)\\) : (error|fatal error|catastrophic error)",
  "^fatal error C[0-9]+:",
  ": syntax error ",
  "^collect2: ld returned 1 exit status",
  "ld terminated with signal",
  "Unsatisfied symbol",
  "^Unresolved:",
  "Undefined symbol",
  "^Undefined[ \\t]+first referenced",
  "^Plimo Error.*:",
  ":[ \\t]cannot find",
  ":[ \\t]can't find",
  ": \\*\\*\\* No rule to make target \\`.*\\'.  Stop",
  ": \\*\\*\\* No targets specified and no makefile found",
  ": Invalid loader fixup for symbol",
  ": Invalid fixups exist",
  ": Can't find library for",
  ": internal link edit command failed",
  ": Unrecognized option \\`.*\\'",
  "\", line [0-9]+\\.[0-9]+: [0-9]+-[0-9]+ \\([^WI]\\)",
  "ld: 0706-006 Cannot find or open library file: -l ",
  "ild: \\(argument error\\) can't find library argument ::",
  "^could not be found and will not be loaded.",
  "s:616 string too big",
  "make: Fatal error: ",
  "ld: 0711-993 Error occurred while writing to the output file:",
  "ld: fatal: ",
  "final link failed:",
  "make: \\*\\*\\*.*Error",
  "make\\[.*\\]: \\*\\*\\*.*Error",
  "\\*\\*\\* Error code",
  "nternal error:",
  "Makefile:[0-9]+: \\*\\*\\* .*  Stop\\.",
  ": No such file or directory",
  ": Invalid argument",
  "^The project cannot be built\\.",
  nullptr
};

// Patterns kept in a separate list from the error matches. Widening one can hide real errors, as
// they are searched for anywhere in a line unless anchored with "^".
const char* const plVardoErrorExceptions[] = {
  "instantiated from ",
  "candidates are:",
  ": warning",
  ": \\(Warning\\)",
  ": note",
  "makefile:",
  "Makefile:",
  ":[ \\t]+Where:",
  "([^ :]+):([0-9]+): Warning",
  "------ Build started: .* ------",
  nullptr
};

// Compiler notes belong here: "a.c:12: note: declared here" fits the second row, while ": note" in
// the error exceptions covers the same line on the error side.
const char* const plVardoWarningMatches[] = {
  "([^ :]+):([0-9]+): warning:",
  "([^ :]+):([0-9]+): note:",
  "^cc[^C]*CC: WARNING File = ([^,]+), Line = ([0-9]+)",
  "^ld([^:])*:([ \\t])*WARNING([^:])*:",
  "([^:]+): warning ([0-9]+):",
  "^\"[^\"]+\", line [0-9]+: [Ww](arning|arnung)",
  "([^:]+): warning[ \\t]*[0-9]+[ \\t]*:",
  "^(Warning|Warnung) ([0-9]+):",
  "^(Warning|Warnung) ",
  "WARNING: ",
  "([^ :]+) : warning",
  "([^:]+): warning",
  "\", line [0-9]+\\.[0-9]+: [0-9]+-[0-9]+ \\([WI]\\)",
  "^cxx: Warning:",
  ".*file: .* has no symbols",
  "([^ :]+):([0-9]+): (Warning|Warnung)",
  "\\([0-9]*\\): remark #[0-9]*",
  "\".*\", line [0-9]+: remark\\([0-9]*\\):",
  "cc-[0-9]* CC: REMARK File = .*, Line = [0-9]*",
  "^Plimo Warning.*:",
  nullptr
};

// The warning counterpart of the error exceptions. "makefile:" and "Makefile:" stand in both
// tables, so a change to one does not carry over to the other.
const char* const plVardoWarningExceptions[] = {
  "/usr/.*/X11/Xlib\\.h:[0-9]+: war.*: ANSI C\\+\\+ forbids declaration",
  "/usr/.*/X11/Xutil\\.h:[0-9]+: war.*: ANSI C\\+\\+ forbids declaration",
  "/usr/.*/X11/XResource\\.h:[0-9]+: war.*: ANSI C\\+\\+ forbids declaration",
  "WARNING 84 :",
  "WARNING 47 :",
  "makefile:",
  "Makefile:",
  "warning:  Clock skew detected.  Your build may be incomplete.",
  "/usr/openwin/include/GL/[^:]+:",
  "bind_at_load",
  "XrmQGetResource",
  "IceFlush",
  "warning LNK4089: all references to [^ \\t]+ discarded by .OPT:REF",
  "ld32: WARNING 85: definition of dataKey in",
  "cc: warning 422: Unknown option \"\\+b",
  "_with_warning_C",
  nullptr
};

// Rows are kept in this order when compiled. "src/a.cxx:42: error" fits the second row, giving
// "src/a.cxx" and "42"; "src/a.cxx(42): error" fits the third with the same two groups.
const FileLineRow plVardoWarningErrorFileLine[] = {
  { "^Warning W[0-9]+ ([a-zA-Z.\\:/0-9_+ ~-]+) ([0-9]+):", 1, 2 },
  { "^([a-zA-Z./0-9_+ ~-]+):([0-9]+):", 1, 2 },
  { "^([a-zA-Z.\\:/0-9_+ ~-]+)\\(([0-9]+)\\)", 1, 2 },
  { "^[0-9]+>([a-zA-Z.\\:/0-9_+ ~-]+)\\(([0-9]+)\\)", 1, 2 },
  { "^([a-zA-Z./0-9_+ ~-]+)\\(([0-9]+)\\)", 1, 2 },
  { "\"([a-zA-Z./0-9_+ ~-]+)\", line ([0-9]+)", 1, 2 },
  { "File = ([a-zA-Z./0-9_+ ~-]+), Line = ([0-9]+)", 1, 2 },
  { nullptr, 0, 0 }
};

// Adds after what the list already holds, so script patterns stay in front of the built-in ones.
// The table must end in a null pointer.
void AppendTable(std::vector<std::string>& list, const char* const* table)
{
  for (; *table; ++table) {
    list.emplace_back(*table);
  }
}

// The parent of a directory longer than 20 characters, with a slash;
// empty for a shorter one.
std::string DirectoryPrefix(std::string dir)
{
  // Exactly 20 characters still counts as short. The empty result makes ShortenTexts() leave that
  // directory alone.
  if (dir.size() <= 20) {
    return std::string();
  }
  dir += "/";
  // Starts before the slash just added, so that one is not found again. "/home/user/projects/app"
  // has 23 characters and gives "/home/user/projects/".
  for (size_t i = dir.size() - 2; i > 0; --i) {
    if (dir[i] == '/') {
      return dir.substr(0, i + 1);
    }
  }
  // Reached when the only other slash is at index 0, which the loop does not test. A long
  // top-level directory is thus returned whole, and the prefix is never a bare "/", which would
  // match every slash in a text.
  return dir;
}

// Clearing first keeps each expression at the same index as its text.
void CompileList(std::vector<plsys::RegularExpression>& regexes,
                 const std::vector<std::string>& texts)
{
  regexes.clear();
  for (const std::string& t : texts) {
    regexes.emplace_back(t.c_str());
  }
}

} // namespace

// The two times are not part of ResetState(), so they are set here and survive a later
// Initialize().
plVardoBuildHandler::plVardoBuildHandler()
  : StartBuildTime(0)
  , EndBuildTime(0)
{
  this->ResetState();
}

// The null test comes first because strcmp() must not be given a null pointer.
bool plVardoBuildHandler::IsA(const char* type)
{
  return (type && strcmp(type, "plVardoBuildHandler") == 0) ||
    this->plObject::IsA(type);
}

void plVardoBuildHandler::Initialize()
{
  this->plVardoGenericHandler::Initialize();
  this->ResetState();
}

// Shared by the constructor and Initialize(), so a reused handler starts a run with the same
// values as a new one. A new per-run member should be reset here, or it would carry over into the
// next build.
void plVardoBuildHandler::ResetState()
{
  this->StartDateTime.clear();
  this->EndDateTime.clear();
  this->CustomErrorMatches.clear();
  this->CustomErrorExceptions.clear();
  this->CustomWarningMatches.clear();
  this->CustomWarningExceptions.clear();
  this->LauncherWarningMatches.clear();
  this->LauncherWarningExceptions.clear();
  this->FileLineMatchers.clear();
  this->ErrorMatchRegex.clear();
  this->ErrorExceptionRegex.clear();
  this->WarningMatchRegex.clear();
  this->WarningExceptionRegex.clear();
  this->OutputQueue.clear();
  this->ErrorOutputQueue.clear();
  this->OutputByteCount = 0;
  this->LineBuffer.clear();
  this->SourceDirPrefix.clear();
  this->BuildDirPrefix.clear();
  this->OutputLineCount = 0;
  this->ErrorWarningList.clear();
  // npos cannot be the index of a stored entry, whereas 0 could be.
  this->LastEntry = std::string::npos;
  this->PostContextTaken = 0;
  this->PreContextLimit = 10;
  this->PostContextLimit = 10;
  this->PreContextLines.clear();
  this->ErrorTotal = 0;
  this->WarningTotal = 0;
  this->ProgressSymbol = '\0';
  this->ErrorLimitReached = false;
  this->WarningLimitReached = false;
  // Starting limits that PopulateCustomVectors() may change. ProcessHandler() compares the totals
  // with them for its summary.
  this->ErrorLimit = 50;
  this->WarningLimit = 50;
  this->LaunchersInUse = false;
}

// Call it after Initialize(), which would wipe these lists, and before ProcessHandler(), which
// compiles them.
void plVardoBuildHandler::PopulateCustomVectors(plMakefile* mf)
{
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_ERROR_MATCH",
                                     this->CustomErrorMatches);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_ERROR_EXCEPTION",
                                     this->CustomErrorExceptions);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_WARNING_MATCH",
                                     this->CustomWarningMatches);
  this->Driver->PopulateCustomVector(mf, "VARDO_CUSTOM_WARNING_EXCEPTION",
                                     this->CustomWarningExceptions);
  this->Driver->PopulateCustomInteger(
    mf, "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_ERRORS", this->ErrorLimit);
  this->Driver->PopulateCustomInteger(
    mf, "VARDO_CUSTOM_MAXIMUM_NUMBER_OF_WARNINGS", this->WarningLimit);

  // -1 keeps the current limit, and so does any other negative value.
  int n = -1;
  this->Driver->PopulateCustomInteger(mf, "VARDO_CUSTOM_ERROR_PRE_CONTEXT",
                                      n);
  // The test also guards the cast: a negative number would turn into a huge size_t.
  if (n >= 0) {
    this->PreContextLimit = static_cast<size_t>(n);
  }
  // Set back so that the pre-context value cannot leak into the post-context limit when the second
  // variable is not set.
  n = -1;
  this->Driver->PopulateCustomInteger(mf, "VARDO_CUSTOM_ERROR_POST_CONTEXT",
                                      n);
  if (n >= 0) {
    this->PostContextLimit = static_cast<size_t>(n);
  }

  // The launcher lists hold the script's patterns alone. The Custom lists cannot serve for this,
  // since CompileScanExpressions() adds the built-in tables to them.
  if (const char* m = mf->GetDefinition("VARDO_CUSTOM_WARNING_MATCH")) {
    plSystemTools::ExpandListArgument(m, this->LauncherWarningMatches);
  }
  if (const char* e = mf->GetDefinition("VARDO_CUSTOM_WARNING_EXCEPTION")) {
    plSystemTools::ExpandListArgument(e, this->LauncherWarningExceptions);
  }
}

// Returns the configured command with its configuration placeholder filled in. The type comes from
// the driver, then from DefaultVardoConfigurationType, then is "Release". With neither set, "make
// ${VARDO_CONFIGURATION_TYPE}" becomes "make Release". An empty command stays empty, which
// ProcessHandler() treats as an error.
std::string plVardoBuildHandler::GetMakeCommand()
{
  std::string makeCommand = this->Driver->GetVardoConfiguration("MakeCommand");
  // Logged before the replacement, so a placeholder appears here unexpanded.
  plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
             "MakeCommand:" << makeCommand << "\n");

  std::string configType = this->Driver->GetConfigType();
  if (configType.empty()) {
    configType =
      this->Driver->GetVardoConfiguration("DefaultVardoConfigurationType");
  }
  if (configType.empty()) {
    configType = "Release";
  }
  plsys::SystemTools::ReplaceString(
    makeCommand, "${VARDO_CONFIGURATION_TYPE}", configType.c_str());
  return makeCommand;
}

// ProcessHandler() calls the two halves itself. Calling this for the same run as well would add
// the matchers and the built-in tables a second time.
void plVardoBuildHandler::CompileExpressions()
{
  this->CompileFileLineMatchers();
  this->CompileScanExpressions();
}

void plVardoBuildHandler::CompileFileLineMatchers()
{
  for (const FileLineRow* r = plVardoWarningErrorFileLine;
       r->RegularExpressionString; ++r) {
    plVardoCompileErrorWarningRex rex;
    // A row that does not compile is logged and left out, so positions in FileLineMatchers need
    // not equal rows of the table.
    if (rex.Expression.compile(r->RegularExpressionString)) {
      rex.FileGroup = r->FileIndex;
      rex.LineGroup = r->LineIndex;
      this->FileLineMatchers.push_back(rex);
    } else {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Problem Compiling regular expression: "
                   << r->RegularExpressionString << std::endl);
    }
  }
}

void plVardoBuildHandler::CompileScanExpressions()
{
  // The tables must be appended before the loop below, which compiles whatever the lists hold at
  // that moment.
  AppendTable(this->CustomErrorMatches, plVardoErrorMatches);
  AppendTable(this->CustomErrorExceptions, plVardoErrorExceptions);
  AppendTable(this->CustomWarningMatches, plVardoWarningMatches);
  AppendTable(this->CustomWarningExceptions, plVardoWarningExceptions);

  // Ties each compiled list to its source texts and to the names used in the debug log, so one
  // loop serves the four pairs.
  struct
  {
    std::vector<plsys::RegularExpression>* Regexes;
    const std::vector<std::string>* Texts;
    const char* RegexName;
    const char* TextName;
  } const lists[] = {
    { &this->ErrorMatchRegex, &this->CustomErrorMatches, "ErrorMatchRegex",
      "CustomErrorMatches" },
    { &this->ErrorExceptionRegex, &this->CustomErrorExceptions,
      "ErrorExceptionRegex", "CustomErrorExceptions" },
    { &this->WarningMatchRegex, &this->CustomWarningMatches,
      "WarningMatchRegex", "CustomWarningMatches" },
    { &this->WarningExceptionRegex, &this->CustomWarningExceptions,
      "WarningExceptionRegex", "CustomWarningExceptions" },
  };
  for (auto const& l : lists) {
    plVardoLog(this->Driver, DEBUG,
               this->GetNameOfClass() << " Add this->" << l.RegexName
                                      << std::endl);
    for (const std::string& t : *l.Texts) {
      plVardoLog(this->Driver, DEBUG,
                 "Add this->" << l.TextName << ": " << t << std::endl);
    }
    CompileList(*l.Regexes, *l.Texts);
  }
}

// Returns 0 when the build succeeded or was skipped for lack of time, and -1 for a failure.
// Problems with the command or the build directory end the step before a log is opened; later ones
// let it go on as far as it can, so that results are still written.
int plVardoBuildHandler::ProcessHandler()
{
  plVardoLog(this->Driver, HANDLER_OUTPUT, "Build project" << std::endl);
  // Too little time left means the step is skipped, not failed: no command runs and no log or XML
  // is written.
  if (this->Driver->GetRemainingTimeAllowed() < 120) {
    return 0;
  }
  this->CompileFileLineMatchers();

  std::string makeCommand = this->GetMakeCommand();
  if (makeCommand.empty()) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot find MakeCommand key in the TolvaConfiguration.tcl"
                 << std::endl);
    return -1;
  }
  std::string buildDirectory =
    this->GetRequiredConfiguration("BuildDirectory", "  ");
  if (buildDirectory.empty()) {
    return -1;
  }
  // Decides further down which of the two XML bodies is written.
  this->LaunchersInUse = plSystemTools::IsOn(
    this->Driver->GetVardoConfiguration("UseLaunchers").c_str());

  // Taken before the log is opened and the scan expressions are compiled, so the elapsed time in
  // the footer covers that work too. StartBuildTime is taken later, just before the command.
  double elapsedTimeStart = plsys::SystemTools::GetTime();
  plGeneratedFileStream ofs;
  // A missing log does not stop the build. It still runs and is reported, but logOpened makes the
  // step fail at the end.
  bool logOpened = this->StartLogFile("Build", ofs);
  if (!logOpened) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create build log file" << std::endl);
  }
  this->CompileScanExpressions();

  this->SourceDirPrefix = DirectoryPrefix(
    this->Driver->GetVardoConfiguration("SourceDirectory"));
  this->BuildDirPrefix = DirectoryPrefix(buildDirectory);

  this->StartDateTime = this->Driver->CurrentTime();
  this->StartBuildTime = plsys::SystemTools::GetTime();
  int retVal = 0;
  // Preset to the value that the failure test expects, so a show-only run, which starts no
  // command, passes with retVal still 0.
  int res = 4; // exited
  if (this->Driver->GetShowOnly()) {
    plVardoLog(this->Driver, DEBUG,
               "Build with command: " << makeCommand << std::endl);
  } else {
    res = this->RunMakeCommand(makeCommand.c_str(), &retVal,
                               buildDirectory.c_str(), 0, ofs);
  }
  this->EndDateTime = this->Driver->CurrentTime();
  this->EndBuildTime = plsys::SystemTools::GetTime();
  double elapsedBuildTime = plsys::SystemTools::GetTime() - elapsedTimeStart;

  // Has to come after the command, which is what produces the entries, and before the XML that
  // prints them.
  this->ShortenTexts();

  plGeneratedFileStream xofs;
  // Without a result file the step ends here, before the summary lines are logged.
  if (!this->StartResultingXML(plVardo::PartBuild, "Build", xofs)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Cannot create build XML file" << std::endl);
    return -1;
  }
  this->GenerateXMLHeader(xofs);
  if (this->LaunchersInUse) {
    this->GenerateXMLLaunched(xofs);
  } else {
    this->GenerateXMLLogScraped(xofs);
  }
  this->GenerateXMLFooter(xofs, elapsedBuildTime);
  // Both streams are closed before WriteFailed() is asked, so that trouble while writing out the
  // last data counts as well.
  xofs.Close();
  ofs.Close();

  // A failed start, a signal, a non-zero exit value, errors found and a
  // result or log file that could not be written whole all fail the step.
  bool failed = res != 4 || retVal != 0 || this->ErrorTotal > 0 ||
    xofs.WriteFailed() || !logOpened || ofs.WriteFailed();
  if (failed) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "Error(s) when building project" << std::endl);
  }
  // With the limit at 50, a total of 50 prints "50 or more" and 49 prints "49".
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   " << this->ErrorTotal
                   << (this->ErrorTotal >= this->ErrorLimit ? " or more" : "")
                   << " Compiler errors" << std::endl);
  // Warnings are reported but play no part in the failed flag.
  plVardoLog(this->Driver, HANDLER_OUTPUT,
             "   " << this->WarningTotal
                   << (this->WarningTotal >= this->WarningLimit ? " or more"
                                                                : "")
                   << " Compiler warnings" << std::endl);
  return failed ? -1 : 0;
}

// Edits the stored entries in place, the source prefix first. With the prefix
// "/home/user/projects/", the text "/home/user/projects/app/a.cxx" becomes "/.../app/a.cxx". A
// build prefix that lies below the source prefix then no longer occurs in such a text, so it is
// not shortened twice.
void plVardoBuildHandler::ShortenTexts()
{
  for (const std::string* prefix :
       { &this->SourceDirPrefix, &this->BuildDirPrefix }) {
    // Empty for a short or unset directory; there is nothing to search for.
    if (prefix->empty()) {
      continue;
    }
    for (plVardoBuildErrorWarning& cm : this->ErrorWarningList) {
      plsys::SystemTools::ReplaceString(cm.Text, prefix->c_str(), "/.../");
      plsys::SystemTools::ReplaceString(cm.PreContext, prefix->c_str(),
                                        "/.../");
      plsys::SystemTools::ReplaceString(cm.PostContext, prefix->c_str(),
                                        "/.../");
    }
  }
}
