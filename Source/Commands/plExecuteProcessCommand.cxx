/*
 * Runs a pipeline of child processes and stores their output, errors and result in variables.
 * InitialPass parses the words into a ProcessRequest, checks the files to be written, validates
 * the request, and then configures and starts the process object. PumpOutput reads the pipes to
 * their end into two Captured buffers, and StoreResults turns these and the final process state
 * into definitions. The Append and Finish functions clean the text block by block, carrying a
 * carriage return over block borders. A run that fails still makes the command succeed.
 */
#include "Commands/plExecuteProcessCommand.h"

#include "Language/plMakefile.h"
#include "System/plBlockText.h"
#include "System/plSystemTools.h"

#include "ostra/Process.h"

#include <cstdio>
#include <memory>

namespace {

// Everything one call of the command gathers from its arguments.
struct ProcessRequest
{
  // Each command is null-terminated once validated; the texts point into
  // the call's arguments.
  std::vector<std::vector<const char*>> Commands;
  std::string OutputVariable;
  std::string ErrorVariable;
  std::string ResultVariable;
  std::string WorkingDirectory;
  std::string InputFile;
  std::string OutputFile;
  std::string ErrorFile;
  std::string TimeoutText;
  // Negative means no limit: SetUpProcess sets a timeout only from 0 upwards.
  double Timeout = -1;
  bool OutputQuiet = false;
  bool ErrorQuiet = false;
  bool OutputStrip = false;
  bool ErrorStrip = false;
};

// Ties a keyword to the string member that receives the word after it, so ParseArguments needs no
// branch for each keyword.
struct ValueKeyword
{
  const char* Name;
  std::string ProcessRequest::*Field;
};

const ValueKeyword kValueKeywords[] = {
  { "OUTPUT_VARIABLE", &ProcessRequest::OutputVariable },
  { "ERROR_VARIABLE", &ProcessRequest::ErrorVariable },
  { "RESULT_VARIABLE", &ProcessRequest::ResultVariable },
  { "WORKING_DIRECTORY", &ProcessRequest::WorkingDirectory },
  { "INPUT_FILE", &ProcessRequest::InputFile },
  { "OUTPUT_FILE", &ProcessRequest::OutputFile },
  { "ERROR_FILE", &ProcessRequest::ErrorFile },
  { "TIMEOUT", &ProcessRequest::TimeoutText },
};

// Ties a keyword without a value to the bool member it switches on.
struct FlagKeyword
{
  const char* Name;
  bool ProcessRequest::*Field;
};

const FlagKeyword kFlagKeywords[] = {
  { "OUTPUT_QUIET", &ProcessRequest::OutputQuiet },
  { "ERROR_QUIET", &ProcessRequest::ErrorQuiet },
  { "OUTPUT_STRIP_TRAILING_WHITESPACE", &ProcessRequest::OutputStrip },
  { "ERROR_STRIP_TRAILING_WHITESPACE", &ProcessRequest::ErrorStrip },
};

// Deletes the process object on every path.
struct ProcessDeleter
{
  void operator()(plsysProcess* cp) const { plsysProcess_Delete(cp); }
};
typedef std::unique_ptr<plsysProcess, ProcessDeleter> ProcessPtr;

void SetUpProcess(plsysProcess* cp, ProcessRequest const& req)
{
  for (std::vector<const char*> const& command : req.Commands) {
    // The order of the calls is the order of the COMMAND groups. data() must end in a null entry,
    // which Validate adds, so Validate has to run first.
    plsysProcess_AddCommand(cp, command.data());
  }
  if (!req.WorkingDirectory.empty()) {
    plsysProcess_SetWorkingDirectory(cp, req.WorkingDirectory.c_str());
  }
  plsysProcess_SetOption(cp, plsysProcess_Option_HideWindow, 1);
  // With no variable and no ERROR_QUIET the children use this program's standard error directly.
  // ERROR_QUIET leaves the pipe unshared, and PumpOutput drops the blocks it reads from it.
  if (req.ErrorVariable.empty() && !req.ErrorQuiet) {
    plsysProcess_SetPipeShared(cp, plsysProcess_Pipe_STDERR, 1);
  }
  if (!req.InputFile.empty()) {
    plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDIN,
                             req.InputFile.c_str());
  }
  if (!req.OutputFile.empty()) {
    plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDOUT,
                             req.OutputFile.c_str());
  }
  if (!req.ErrorFile.empty()) {
    plsysProcess_SetPipeFile(cp, plsysProcess_Pipe_STDERR,
                             req.ErrorFile.c_str());
  }
  if (req.Timeout >= 0) {
    plsysProcess_SetTimeout(cp, req.Timeout);
  }
}

// What one variable receives, as it arrives.
struct Captured
{
  plBlockText Text;
  // True while the last block ended in a carriage return whose fate depends on the next byte.
  bool CR = false;

  void Add(const char* data, int length)
  {
    plExecuteProcessCommandAppend(this->Text, this->CR, data, length);
  }
  // Call it after the last block, since it settles a carriage return still held back.
  std::string Finish(bool strip)
  {
    return plExecuteProcessCommandFinish(this->Text, this->CR, strip);
  }
};

// Routes every block until no pipe is left.  With both variables naming
// the same variable the streams merge in the order the blocks arrive.
void PumpOutput(plsysProcess* cp, ProcessRequest const& req, Captured& out,
                Captured& err)
{
  // Also true when both names are empty, that is, when neither stream is captured.
  bool merge = req.OutputVariable == req.ErrorVariable;
  char* data;
  int length;
  int pipe;
  while ((pipe = plsysProcess_WaitForData(cp, &data, &length, nullptr)) > 0) {
    // Merged standard error goes to the output buffer even under OUTPUT_QUIET. With x as both
    // variables and OUTPUT_QUIET, x receives standard error alone. A block that fits neither
    // branch is read and dropped, so the loop still reaches the end of the pipes.
    bool asOutput = (pipe == plsysProcess_Pipe_STDOUT && !req.OutputQuiet) ||
      (pipe == plsysProcess_Pipe_STDERR && !req.ErrorQuiet && merge);
    if (asOutput) {
      if (req.OutputVariable.empty()) {
        plSystemTools::Stdout(data, length);
      } else {
        out.Add(data, length);
      }
    } else if (pipe == plsysProcess_Pipe_STDERR && !req.ErrorQuiet &&
               !req.ErrorVariable.empty()) {
      err.Add(data, length);
    }
  }
}

// Null when the final state leaves the result variable alone.
const char* ResultText(plsysProcess* cp, std::string& buffer)
{
  // For a normal exit the returned pointer refers to buffer, so the caller must keep buffer alive
  // and unchanged while using the text.
  switch (plsysProcess_GetState(cp)) {
    case plsysProcess_State_Exited:
      buffer = std::to_string(plsysProcess_GetExitValue(cp));
      return buffer.c_str();
    case plsysProcess_State_Exception:
      return plsysProcess_GetExceptionString(cp);
    case plsysProcess_State_Error:
      return plsysProcess_GetErrorString(cp);
    case plsysProcess_State_Expired:
      return "Process terminated due to timeout";
    default:
      return nullptr;
  }
}

// In this order, so that a result variable named like another ends with
// the result.  Each text is handed over whole, never copied.
void StoreResults(plMakefile* mf, ProcessRequest const& req, plsysProcess* cp,
                  Captured& out, Captured& err)
{
  // Set even when nothing was captured, for example with OUTPUT_QUIET; an old value is then
  // replaced by empty text. After a timeout it holds what was read until then.
  if (!req.OutputVariable.empty()) {
    mf->AddDefinition(req.OutputVariable.c_str(),
                      out.Finish(req.OutputStrip));
  }
  // Skipped for a shared name, because out already holds both streams; a second definition from
  // the unused err would overwrite them. OUTPUT_STRIP then governs the merged text.
  if (req.OutputVariable != req.ErrorVariable && !req.ErrorVariable.empty()) {
    mf->AddDefinition(req.ErrorVariable.c_str(), err.Finish(req.ErrorStrip));
  }
  if (!req.ResultVariable.empty()) {
    std::string buffer;
    // A null result leaves the variable's former value in place.
    if (const char* result = ResultText(cp, buffer)) {
      mf->AddDefinition(req.ResultVariable.c_str(), result);
    }
  }
}

// Empty when the arguments parse; otherwise the error text.
std::string ParseArguments(std::vector<std::string> const& args,
                           ProcessRequest& req)
{
  // True from COMMAND up to the next keyword; only then are plain words accepted. "COMMAND ls -l
  // OUTPUT_VARIABLE v w" gives the command ls -l and the variable v, and then fails at w.
  bool collecting = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string const& arg = args[i];
    if (arg == "COMMAND") {
      collecting = true;
      // Each COMMAND opens a new pipeline stage. One without words stays empty here and is refused
      // by Validate.
      req.Commands.emplace_back();
      continue;
    }
    bool keyword = false;
    for (ValueKeyword const& k : kValueKeywords) {
      if (arg != k.Name) {
        continue;
      }
      if (i + 1 >= args.size()) {
        return std::string(" called with no value for ") + k.Name + ".";
      }
      // The next word is taken unseen, even if it is a keyword: "OUTPUT_VARIABLE COMMAND" names a
      // variable COMMAND. When a keyword is repeated, the last value wins.
      req.*k.Field = args[++i];
      keyword = true;
      break;
    }
    for (FlagKeyword const& k : kFlagKeywords) {
      if (!keyword && arg == k.Name) {
        req.*k.Field = true;
        keyword = true;
      }
    }
    if (keyword) {
      // Any option ends the current command, so a child cannot receive a word spelled like a
      // keyword as its argument.
      collecting = false;
    } else if (collecting) {
      req.Commands.back().push_back(arg.c_str());
    } else {
      return " given unknown argument \"" + arg + "\".";
    }
  }
  return "";
}

// Empty when the request may run; otherwise the error text.  Closes each
// command with its null entry and reads the time limit.
std::string Validate(ProcessRequest& req)
{
  if (req.Commands.empty()) {
    return " called with no COMMAND argument.";
  }
  for (std::vector<const char*>& command : req.Commands) {
    if (command.empty()) {
      return " given COMMAND argument with no value.";
    }
    // Must happen once for each command, after the test for emptiness, which the null entry would
    // defeat.
    command.push_back(nullptr);
  }
  // An empty text counts as no TIMEOUT and leaves the -1. sscanf needs only a leading number:
  // "2.5" gives 2.5, while "abc" converts nothing and is refused.
  if (!req.TimeoutText.empty() &&
      sscanf(req.TimeoutText.c_str(), "%lg", &req.Timeout) != 1) {
    return " called with TIMEOUT value that could not be parsed.";
  }
  return "";
}

} // namespace

bool plExecuteProcessCommand::InitialPass(std::vector<std::string> const& args,
                                          plExecutionStatus&)
{
  if (args.empty()) {
    this->SetError("called with incorrect number of arguments");
    return false;
  }
  ProcessRequest req;
  std::string error = ParseArguments(args, req);
  if (!error.empty()) {
    this->SetError(error);
    return false;
  }
  // The error file is guarded like the output file: both write files.
  std::string const* refused = nullptr;
  // Both files are checked before the request is validated and before any process exists, so a
  // refused file leaves nothing started.
  if (!this->Makefile->CanIWriteThisFile(req.OutputFile.c_str())) {
    refused = &req.OutputFile;
  } else if (!req.ErrorFile.empty() &&
             !this->Makefile->CanIWriteThisFile(req.ErrorFile.c_str())) {
    refused = &req.ErrorFile;
  }
  if (refused) {
    this->SetError("attempted to output into a file: " + *refused +
                   " into a source directory.");
    // Raised in addition to the failure; the other argument errors of this command only set the
    // error text.
    plSystemTools::SetFatalErrorFlag();
    return false;
  }
  error = Validate(req);
  if (!error.empty()) {
    this->SetError(error);
    return false;
  }

  ProcessPtr cp(plsysProcess_New());
  SetUpProcess(cp.get(), req);
  // The outcome is not tested here. A failed start shows up in the process state, which ResultText
  // turns into the text for RESULT_VARIABLE.
  plsysProcess_Execute(cp.get());
  Captured out;
  Captured err;
  PumpOutput(cp.get(), req, out, err);
  // Comes before StoreResults because ResultText needs the final state of the pipeline.
  plsysProcess_WaitForExit(cp.get(), nullptr);
  StoreResults(this->Makefile, req, cp.get(), out, err);
  return true;
}

// A fixed set of six characters, independent of the locale. Unlike isspace it also accepts
// negative char values without undefined behavior.
bool plExecuteProcessCommandIsWhitespace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
    c == '\r';
}

// Appends one block without its NUL bytes and without the carriage return of each CR LF pair. A
// return at the very end of a block is held in cr until the next call: "a\r" then "\nb" gives
// "a\nb", while "a\r" then "b" gives "a\rb". An empty block changes nothing and keeps cr as it is.
void plExecuteProcessCommandAppend(plBlockText& text, bool& cr,
                                   const char* data, int length)
{
  // The CR test looks at the next byte as received, a NUL included.
  if (cr && length > 0) {
    if (data[0] != '\n') {
      text.Append("\r", 1);
    }
    cr = false;
  }
  // Runs of bytes that stay are appended whole.
  int run = 0;
  for (int i = 0; i < length; ++i) {
    char c = data[i];
    if (c != '\0' && c != '\r') {
      continue;
    }
    // A return followed by anything but a newline is ordinary text and stays in the current run.
    if (c == '\r' && i + 1 < length && data[i + 1] != '\n') {
      continue;
    }
    // Writes the run before the dropped byte and starts the next one after it. For "ab\r\ncd" this
    // appends "ab", and the call after the loop adds "\ncd".
    text.Append(data + run, static_cast<size_t>(i - run));
    run = i + 1;
    // Set only for a return that is the last byte; one dropped before a newline in the same block
    // needs no memory.
    cr = c == '\r' && i + 1 == length;
  }
  text.Append(data + run, static_cast<size_t>(length - run));
}

std::string plExecuteProcessCommandFinish(plBlockText& text, bool cr,
                                          bool strip)
{
  // No newline can follow any more, so the held return is text after all. It is added before
  // stripping, which may remove it again.
  if (cr) {
    text.Append("\r", 1);
  }
  std::string all = text.Take();
  if (strip) {
    // Only the end is cut: " ab \n" becomes " ab". Text made only of whitespace becomes empty.
    size_t kept = all.size();
    while (kept > 0 && plExecuteProcessCommandIsWhitespace(all[kept - 1])) {
      --kept;
    }
    all.resize(kept);
  }
  return all;
}

const char* plExecuteProcessCommand::GetFullDocumentation()
{
  return "  execute_process(COMMAND <cmd1> [args1...]\n"
         "                  [COMMAND <cmd2> [args2...] [...]]\n"
         "                  [WORKING_DIRECTORY <directory>]\n"
         "                  [TIMEOUT <seconds>]\n"
         "                  [RESULT_VARIABLE <variable>]\n"
         "                  [OUTPUT_VARIABLE <variable>]\n"
         "                  [ERROR_VARIABLE <variable>]\n"
         "                  [INPUT_FILE <file>]\n"
         "                  [OUTPUT_FILE <file>]\n"
         "                  [ERROR_FILE <file>]\n"
         "                  [OUTPUT_QUIET]\n"
         "                  [ERROR_QUIET]\n"
         "                  [OUTPUT_STRIP_TRAILING_WHITESPACE]\n"
         "                  [ERROR_STRIP_TRAILING_WHITESPACE])\n"
         "Runs the given commands as one pipeline: the standard output of "
         "each process feeds the standard input of the next, and all of "
         "them share one standard error.  The children start in "
         "WORKING_DIRECTORY when it is given.  With TIMEOUT the pipeline is "
         "killed after that many seconds.  RESULT_VARIABLE receives the "
         "exit value of the last process, or a text describing why the run "
         "failed.  OUTPUT_VARIABLE and ERROR_VARIABLE receive the standard "
         "output and standard error; naming the same variable for both "
         "merges the two streams in the order they were read.  INPUT_FILE "
         "is attached to the standard input of the first process, "
         "OUTPUT_FILE to the standard output of the last, ERROR_FILE to the "
         "standard error of all.  OUTPUT_QUIET and ERROR_QUIET discard the "
         "streams, and the STRIP options remove trailing whitespace from "
         "the captured text.\n"
         "Without OUTPUT_VARIABLE, OUTPUT_FILE or OUTPUT_QUIET the standard "
         "output of the children is printed as it arrives; without "
         "ERROR_VARIABLE, ERROR_FILE or ERROR_QUIET the children write "
         "their standard error directly to that of this program.\n"
         "The children are started directly, not through a shell; a failure "
         "to start them, a crash or a timeout is reported only through "
         "RESULT_VARIABLE.";
}
