/*
 * Runs a prepared process and cuts its output into lines for parsers. RunProcess passes each chunk
 * to the parser of its stream; LineParser gathers bytes in Line and calls ProcessLine at each end
 * byte. A parser that returns false gets no further chunks.
 */
#include "Vardo/plProcessTools.h"

#include "ostra/Process.h"

#include <ostream>

plProcessTools::LineParser::LineParser(char sep, bool ignoreCR)
  : Separator(sep)
  , IgnoreCR(ignoreCR)
  , LogStream(nullptr)
  , Prefix(nullptr)
  , LineEnd('\0')
{
}

void plProcessTools::LineParser::SetLog(std::ostream* log, const char* prefix)
{
  this->LogStream = log;
  this->Prefix = prefix ? prefix : "";
}

// Line survives between calls: "ab\nc" and then "d\n" give "ab" and "cd". Once ProcessLine returns
// false, the rest of the chunk is dropped.
bool plProcessTools::LineParser::ProcessChunk(const char* data, int length)
{
  for (const char* c = data; c != data + length; ++c) {
    if (*c == this->Separator || *c == '\0') {
      this->LineEnd = *c;
      // Echo first, so that the line after which the parser stops shows.
      if (this->LogStream && this->Prefix) {
        *this->LogStream << this->Prefix << this->Line << "\n";
      }
      bool more = this->ProcessLine();
      this->Line.clear();
      if (!more) {
        return false;
      }
    } else if (*c == '\r' && this->IgnoreCR) {
      // dropped
    } else {
      this->Line += *c;
    }
  }
  return true;
}

plProcessTools::OutputLogger::OutputLogger(std::ostream& log,
                                           const char* prefix)
{
  this->SetLog(&log, prefix);
}

void plProcessTools::RunProcess(plsysProcess* cp, OutputParser* out,
                                OutputParser* err)
{
  plsysProcess_Execute(cp);
  char* data = nullptr;
  int length = 0;
  int p;
  // Ends early once neither parser wants more; while one does, chunks of the other stream are read
  // and dropped.
  while ((out || err) &&
         (p = plsysProcess_WaitForData(cp, &data, &length, nullptr)) !=
           plsysProcess_Pipe_None) {
    if (p == plsysProcess_Pipe_STDOUT && out) {
      if (!out->ProcessChunk(data, length)) {
        out = nullptr;
      }
    } else if (p == plsysProcess_Pipe_STDERR && err) {
      if (!err->ProcessChunk(data, length)) {
        err = nullptr;
      }
    }
  }
  plsysProcess_WaitForExit(cp, nullptr);
}
