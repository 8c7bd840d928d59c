/*
 * Routes each message, by the bits of its level, to an optional copy stream and to standard output
 * or standard error. The copy stream receives messages of any level, while the display follows the
 * debug, verbose and quiet modes. The level of the last message is kept between calls, so that a
 * header is written to the copy when the level changes. Drops answers beforehand whether a message
 * would reach neither place.
 */
#include "Kesto/plKestoLog.h"

#include "System/plGeneratedFileStream.h"
#include "System/plSystemTools.h"

#include <cstring>
#include <iostream>

plKestoLog::plKestoLog()
  : VerboseMode(false)
  , DebugMode(false)
  , QuietMode(false)
  , PreviousLevel(0)
  , StandardOut(&std::cout)
  , StandardErr(&std::cerr)
  , CopyStream(nullptr)
  , OwnsCopyStream(false)
{
}

plKestoLog::~plKestoLog()
{
  // Deletes the copy stream if this object opened it; a stream supplied by the caller is left
  // alone.
  this->SetLogOutputStream(nullptr);
}

bool plKestoLog::IsA(const char* type)
{
  return std::strcmp(type, "plKestoLog") == 0 || this->plObject::IsA(type);
}

void plKestoLog::SetLogOutputStream(std::ostream* os)
{
  if (this->OwnsCopyStream) {
    delete this->CopyStream;
  }
  this->OwnsCopyStream = false;
  this->CopyStream = os;
}

// Returns true if the file is open for logging. A null name or a file that cannot be opened ends
// any earlier copy and returns false.
bool plKestoLog::SetLogOutputFile(const char* fname)
{
  plGeneratedFileStream* stream = nullptr;
  if (fname) {
    stream = new plGeneratedFileStream(fname);
    if (!*stream) {
      delete stream;
      stream = nullptr;
    }
  }
  this->SetLogOutputStream(stream);
  // Ownership is claimed after the call above, which resets it to false.
  this->OwnsCopyStream = stream != nullptr;
  return stream != nullptr;
}

bool plKestoLog::Shows(int level) const
{
  // Output, warnings and errors need no mode; debug and verbose messages need theirs. Quiet mode
  // overrides them all.
  bool shown = (level & (MSG_OUTPUT | MSG_WARNING | MSG_ERROR)) ||
    ((level & MSG_DEBUG) && this->DebugMode) ||
    ((level & MSG_VERBOSE) && this->VerboseMode);
  return shown && !this->QuietMode;
}

bool plKestoLog::Drops(int level)
{
  if (this->CopyStream || this->Shows(level)) {
    return false;
  }
  // Recorded as Log would have done, so the next header decision sees the same previous level.
  this->PreviousLevel = level;
  return true;
}

void plKestoLog::Log(int level, const char* file, int line, const char* msg,
                     size_t length)
{
  // Keeps the last path component, "/a/b.cxx" giving "b.cxx"; a null file becomes an empty name.
  const char* slash = file ? std::strrchr(file, '/') : nullptr;
  file = slash ? slash + 1 : (file ? file : "");
  bool display = this->Shows(level);
  bool showPosition = this->DebugMode;
  // Successive messages of one level follow each other without a new header. The comparison must
  // precede the update of PreviousLevel below.
  bool header = this->CopyStream && level != this->PreviousLevel;
  bool output = false, warning = false, error = false, debug = false,
       verbose = false;
  std::string tags;
  // Joins the words with commas: a level with the warning and error bits gives "WARNING,ERROR".
  auto tag = [&](const char* word) {
    if (header) {
      tags += tags.empty() ? word : std::string(",") + word;
    }
  };
  if (level & MSG_OUTPUT) {
    output = true;
    tag("VERBOSE");
  }
  if (level & MSG_WARNING) {
    warning = true;
    tag("WARNING");
  }
  if (level & MSG_ERROR) {
    error = true;
    tag("ERROR");
  }
  if ((level & MSG_DEBUG) && this->DebugMode) {
    debug = showPosition = true;
    tag("DEBUG");
  }
  if ((level & MSG_VERBOSE) && this->VerboseMode) {
    verbose = true;
    tag("VERBOSE");
  }
  if (this->CopyStream) {
    if (header) {
      *this->CopyStream << "[" << file << ":" << line << " " << tags << "] ";
    }
    this->CopyStream->write(msg, static_cast<std::streamsize>(length));
    this->CopyStream->flush();
  }
  this->PreviousLevel = level;
  if (!display) {
    return;
  }

  // A level that combines output with a warning or error goes to standard error as a whole.
  std::ostream& os = (error || warning) ? *this->StandardErr
                                        : *this->StandardOut;
  if (error && !this->PrefixError.empty()) {
    os << this->PrefixError;
  } else if (warning && !this->PrefixWarning.empty()) {
    os << this->PrefixWarning;
  } else if (output && !this->PrefixOutput.empty()) {
    *this->StandardOut << this->PrefixOutput;
  } else if (verbose && !this->PrefixVerbose.empty()) {
    *this->StandardOut << this->PrefixVerbose;
  } else if (debug && !this->PrefixDebug.empty()) {
    *this->StandardOut << this->PrefixDebug;
  } else if (!this->PrefixAny.empty()) {
    *this->StandardOut << this->PrefixAny;
  }
  if (showPosition) {
    os << file << ":" << line << " ";
  }
  os.write(msg, static_cast<std::streamsize>(length));
  os.flush();
  // InstallPlimoComponent reads this flag when its script ends, so an error shown here makes that
  // install fail.
  if (error) {
    plSystemTools::SetErrorFlag();
  }
}
