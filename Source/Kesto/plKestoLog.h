#ifndef plKestoLog_h
#define plKestoLog_h

#include "Language/plObject.h"

#include <iosfwd>
#include <sstream>
#include <string>

// Logs one line through a plKestoLog with the call site's position; the
// text is streamed and the line end added:
//   plKesto_Log(log, plKestoLog::MSG_OUTPUT, "x" << y);
// A message the log would neither show nor copy is not formatted.
#define plKesto_Log(log, level, msg)                                          \
  do {                                                                        \
    if ((log)->Drops(level)) {                                                \
      break;                                                                  \
    }                                                                         \
    std::ostringstream plKestoLog_msg;                                        \
    plKestoLog_msg << msg << "\n";                                            \
    (log)->Log(level, __FILE__, __LINE__, plKestoLog_msg.str());              \
  } while (false)

// The packager's one message channel: chooses from the level and the modes
// whether a message is shown, on which stream and with which prefix, and
// copies every message to an optional second stream.
class plKestoLog : public plObject
{
public:
  enum
  {
    MSG_OUTPUT = 0x01,
    MSG_VERBOSE = 0x02,
    MSG_DEBUG = 0x04,
    MSG_WARNING = 0x08,
    MSG_ERROR = 0x10
  };

  plKestoLog();
  ~plKestoLog() override;
  plKestoLog(const plKestoLog&) = delete;
  plKestoLog& operator=(const plKestoLog&) = delete;

  const char* GetNameOfClass() override { return "plKestoLog"; }
  bool IsA(const char* type) override;

  // Writes exactly length bytes; an error-level message sets the process
  // error flag unless the log is quiet.  Positions show the file's base
  // name.
  void Log(int level, const char* file, int line, const char* msg,
           size_t length);
  void Log(int level, const char* file, int line, const std::string& msg)
  {
    this->Log(level, file, line, msg.c_str(), msg.size());
  }
  // True when Log would neither show nor copy a message of the level; the
  // level then counts as the last one, as Log would count it.
  bool Drops(int level);

  void SetVerbose(bool verbose) { this->VerboseMode = verbose; }
  void SetDebug(bool debug) { this->DebugMode = debug; }
  void SetQuiet(bool quiet) { this->QuietMode = quiet; }

  // The copy stream receives every message, shown or not.  A stream the
  // log opened itself is deleted when replaced.
  void SetLogOutputStream(std::ostream* os);
  // False, leaving no copy stream, when the file cannot be opened.
  bool SetLogOutputFile(const char* fname);

  void SetPrefix(const std::string& p) { this->PrefixAny = p; }
  void SetOutputPrefix(const std::string& p) { this->PrefixOutput = p; }
  void SetVerbosePrefix(const std::string& p) { this->PrefixVerbose = p; }
  void SetDebugPrefix(const std::string& p) { this->PrefixDebug = p; }
  void SetWarningPrefix(const std::string& p) { this->PrefixWarning = p; }
  void SetErrorPrefix(const std::string& p) { this->PrefixError = p; }

  // The standard streams; tests point them elsewhere.
  void SetStreams(std::ostream* out, std::ostream* err)
  {
    this->StandardOut = out;
    this->StandardErr = err;
  }

private:
  // Whether a message of the level goes to a standard stream.
  bool Shows(int level) const;

  bool VerboseMode;
  bool DebugMode;
  bool QuietMode;
  // Level mask of the previous message: a change starts a copy header.
  int PreviousLevel;
  std::string PrefixAny;
  std::string PrefixOutput;
  std::string PrefixVerbose;
  std::string PrefixDebug;
  std::string PrefixWarning;
  std::string PrefixError;
  std::ostream* StandardOut; // not owned
  std::ostream* StandardErr; // not owned
  std::ostream* CopyStream;  // owned only when OwnsCopyStream
  bool OwnsCopyStream;
};

#endif
