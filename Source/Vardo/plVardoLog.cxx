/*
 * Sends a message to two places, the log file and the console, each with its own filter. Log
 * writes to the file first through WriteLogLine, then raises the error flag if needed, and last
 * picks a console stream by message type and verbosity settings. InitStreams points the console
 * side at the standard streams, while SetOutputLogFileName and CloseOutputLog manage the file.
 */
#include "Vardo/plVardo.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <iostream>

namespace {

// ORDER LOGTYPES: one name per log type.
const char* const plVardoStringLogType[] = {
  "DEBUG",   "OUTPUT",        "HANDLER_OUTPUT", "HANDLER_VERBOSE_OUTPUT",
  "WARNING", "ERROR_MESSAGE", nullptr
};

const char* LogTypeName(int logType)
{
  // The check keeps the lookup inside the named types; the table's last entry is null.
  if (logType < plVardo::DEBUG || logType >= plVardo::OTHER) {
    return "OTHER";
  }
  return plVardoStringLogType[logType];
}

void WritePosition(std::ostream& os, const char* file, int line)
{
  os << std::endl << file << ":" << line << " ";
}

} // namespace

void plVardo::InitStreams()
{
  this->StreamOut = &std::cout;
  this->StreamErr = &std::cerr;
}

void plVardo::SetOutputLogFileName(const char* name)
{
  // The old file is closed first so that its write failures are recorded. A null name just ends
  // logging to a file.
  this->CloseOutputLog();
  if (name) {
    // A later change of directory must not move the file.
    std::string path = plsys::SystemTools::CollapseFullPath(name);
    this->OutputLogFile.reset(new plGeneratedFileStream(path.c_str()));
  }
}

bool plVardo::CloseOutputLog()
{
  if (this->OutputLogFile) {
    this->OutputLogFile->Close();
    // A failure sticks: once a file could not be written, later calls return false too, even with
    // no file open.
    this->OutputLogFailed =
      this->OutputLogFailed || this->OutputLogFile->WriteFailed();
    this->OutputLogFile.reset();
  }
  return !this->OutputLogFailed;
}

void plVardo::WriteLogLine(int logType, const char* file, int line,
                           const char* msg)
{
  std::ostream& os = *this->OutputLogFile;
  if (this->ShowLineNumbers) {
    WritePosition(os, file, line);
  }
  // Worked out once, because the stored tag changes at the end. For a DEBUG, DEBUG, OUTPUT
  // sequence after some other type, the tag line precedes the first and third messages only.
  bool newType = logType != this->OutputLogFileLastTag;
  if (newType) {
    os << "[" << LogTypeName(logType) << "] " << std::endl;
  }
  os << msg << std::flush;
  if (newType) {
    os << std::endl;
    this->OutputLogFileLastTag = logType;
  }
}

void plVardo::Log(int logType, const char* file, int line, const char* msg)
{
  if (!msg || !*msg) {
    return;
  }
  // Verbose and Quiet do not affect the file: an OUTPUT message kept off the console is still
  // logged.
  if (this->OutputLogFile &&
      !(logType == DEBUG && !this->Debug) &&
      !(logType == HANDLER_VERBOSE_OUTPUT && !this->Debug &&
        !this->ExtraVerbose)) {
    this->WriteLogLine(logType, file, line, msg);
  }
  // Errors count whether or not they are shown.
  if (logType == ERROR_MESSAGE) {
    plSystemTools::SetErrorFlag();
  }
  if (this->Quiet) {
    return;
  }
  std::ostream* os = nullptr;
  switch (logType) {
    case DEBUG:
      os = this->Debug ? this->StreamOut : nullptr;
      break;
    case OUTPUT:
    case HANDLER_OUTPUT:
      os = this->Debug || this->Verbose ? this->StreamOut : nullptr;
      break;
    case HANDLER_VERBOSE_OUTPUT:
      os = this->Debug || this->ExtraVerbose ? this->StreamOut : nullptr;
      break;
    case WARNING:
    case ERROR_MESSAGE:
      os = this->StreamErr;
      break;
    default:
      os = this->StreamOut;
      break;
  }
  if (os) {
    if (this->ShowLineNumbers) {
      WritePosition(*os, file, line);
    }
    *os << msg << std::flush;
  }
}
