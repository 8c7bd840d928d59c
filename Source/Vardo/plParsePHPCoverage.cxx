/*
 * Reads PHP-serialized coverage arrays from the plain files of a directory and adds their per-line
 * run counts to the container's FileLineCounts. The readers nest: directory, data file,
 * source-file entry, line array. Below the directory level they all consume one stream, so each
 * has to stop exactly where the next one begins. A structural error returns false through every
 * level and ends the directory scan, while a bad line item is only handed to the malformed-line
 * collector. Counts added before a failure stay in the container.
 */
#include "Vardo/plParsePHPCoverage.h"

#include "Vardo/plVardo.h"
#include "Vardo/plVardoCoverageHandler.h"
#include "Vardo/plVardoCoverageHandlerContainer.h"
#include "Vardo/plVardoCoverageMalformedLines.h"

#include "ostra/Directory.h"
#include "ostra/FileStream.h"
#include "ostra/SystemTools.h"

#include <cstdlib>
#include <fstream>

namespace {

// Bounds past which a data file is taken as damaged.
const int MaxNameLength = 4096;
// A line number decides how far the count vector grows, so this also bounds the memory one item
// can claim.
const int MaxLineNumber = 10000000;

} // namespace

plParsePHPCoverage::plParsePHPCoverage(plVardoCoverageHandlerContainer& cont,
                                       plVardo* vardo)
  : Coverage(cont)
  , Driver(vardo)
{
}

// Consumes the stop character too. False when the data ends before it is found.
bool plParsePHPCoverage::ReadUntil(std::istream& in, char until)
{
  char c = 0;
  while (in.get(c) && c != until) {
  }
  return c == until;
}

// Consumes the terminator even when the text is no number, so the caller can go on with the next
// item. From "42;" it stores 42 and returns true; from "4x;" it stores 4 and returns false.
bool plParsePHPCoverage::ReadInt(std::istream& in, int& v)
{
  std::string s;
  char c = 0;
  while (in.get(c) && c != ':' && c != ';') {
    s += c;
  }
  v = atoi(s.c_str());
  // Leading blanks and one sign are stepped over; one to nine digits must follow, which fits an
  // int. Empty or blank text gives npos, which fails the size test below.
  size_t digits = s.find_first_not_of(' ');
  if (digits != std::string::npos && (s[digits] == '-' || s[digits] == '+')) {
    ++digits;
  }
  return digits < s.size() && s.size() - digits < 10 &&
    s.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Matches the head of a serialized array, such as "a:2:", through the second colon; the brace is
// left to the caller.
bool plParsePHPCoverage::ReadArraySize(std::istream& in, int& size)
{
  char c = 0;
  in.get(c);
  if (c != 'a') {
    return false;
  }
  if (!in.get(c) || c != ':') {
    return false;
  }
  return this->ReadInt(in, size);
}

bool plParsePHPCoverage::ReadCoverageArray(
  std::istream& in, std::string const& fileName,
  plVardoCoverageMalformedLines& malformed, const char* dataFile)
{
  // Only files of the project's trees are reported.
  bool keep = IsFileInDir(fileName, this->Coverage.SourceDirectory) ||
    IsFileInDir(fileName, this->Coverage.BuildDirectory);
  // Items of other files are still parsed, into this throwaway vector, because the stream has to
  // move past them to reach the next entry.
  plVardoCoverageHandlerContainer::LineCounts dropped;
  if (!keep) {
    plVardoLog(this->Driver, HANDLER_VERBOSE_OUTPUT,
               "Skip coverage of a file outside the source and build "
               "directories: "
                 << fileName << std::endl);
  }
  plVardoCoverageHandlerContainer::LineCounts& coverageVector =
    keep ? this->Coverage.FileLineCounts[fileName] : dropped;

  // The fourth byte stays zero, so buf is a terminated string even after a short read.
  char buf[4] = { 0, 0, 0, 0 };
  in.read(buf, 3);
  if (std::string(buf) != ";a:") {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "failed to read start of coverage array, found : " << buf
                                                                  << "\n");
    return false;
  }
  int size = 0;
  this->ReadInt(in, size);
  char c = 0;
  if (!in.get(c) || c != '{') {
    plVardoLog(this->Driver, ERROR_MESSAGE, "failed to read open {\n");
    return false;
  }
  // For "i:3;i:1;" the loop skips to the first colon, reads 3, skips to the next colon and reads
  // 1. The closing brace is left for ReadPHPData.
  for (int i = 0; i < size; ++i) {
    this->ReadUntil(in, ':');
    int line = 0;
    bool lineRead = this->ReadInt(in, line);
    if (line > MaxLineNumber || !in) {
      // A count larger than the entries that follow ends at the end of the
      // data.
      return false;
    }
    this->ReadUntil(in, ':');
    int value = 0;
    bool valueRead = this->ReadInt(in, value);
    // xdebug marks a line that never ran with -1, one without code with -2.
    const char* problem = !lineRead || line < 0 ? "no line number"
      : !valueRead                             ? "not a count"
      : value < -2                             ? "count below -2"
                                               : nullptr;
    // Both numbers have been consumed by now, so skipping leaves the stream at the next item.
    if (problem) {
      malformed.Skip(fileName, lineRead ? std::to_string(line) : "?",
                     problem + std::string(" in ") + dataFile);
      continue;
    }
    if (value == -2) {
      continue;
    }
    line = line - 1 < 0 ? 0 : line - 1;
    size_t idx = static_cast<size_t>(line);
    // Gaps are filled with -1, meaning no count yet.
    while (coverageVector.size() <= idx) {
      coverageVector.push_back(-1);
    }
    // Only -1 can be negative here; it becomes 0, so that a line that never ran differs from one
    // without a count.
    if (value < 0) {
      value = 0;
    }
    // The first count replaces the marker and later ones add up: 2 and then 3 give 5, where adding
    // to the marker would give 4.
    if (coverageVector[idx] == -1) {
      coverageVector[idx] = value;
    } else {
      coverageVector[idx] += value;
    }
  }
  return true;
}

bool plParsePHPCoverage::ReadFileInformation(
  std::istream& in, plVardoCoverageMalformedLines& malformed,
  const char* dataFile)
{
  char buf[3] = { 0, 0, 0 };
  in.read(buf, 2);
  if (std::string(buf) != "s:") {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "failed to read start of file info found: [" << buf << "]\n");
    return false;
  }
  int size = 0;
  this->ReadInt(in, size);
  if (size < 0 || size > MaxNameLength) {
    return false;
  }
  char c = 0;
  if (in.get(c) && c != '"') {
    return false;
  }
  // The name is taken by its length, so a quote inside it does not end it. When the data ends
  // early, gcount trims it to what was read.
  std::string fileName(static_cast<size_t>(size), '\0');
  in.read(&fileName[0], size);
  fileName.resize(static_cast<size_t>(in.gcount()));
  c = 0;
  if (in.get(c) && c != '"') {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "failed to read close quote\n"
                 << "read [" << c << "]\n");
    return false;
  }
  if (!this->ReadCoverageArray(in, fileName, malformed, dataFile)) {
    plVardoLog(this->Driver, ERROR_MESSAGE,
               "failed to read coverage array for file: " << fileName
                                                          << "\n");
    return false;
  }
  return true;
}

bool plParsePHPCoverage::ReadPHPData(const char* file)
{
  plsys::ifstream in(file);
  if (!in) {
    return false;
  }
  int size = 0;
  this->ReadArraySize(in, size);
  char c = 0;
  in.get(c);
  if (c != '{') {
    plVardoLog(this->Driver, ERROR_MESSAGE, "failed to read open array\n");
    return false;
  }
  plVardoCoverageMalformedLines malformed(this->Driver, file);
  for (int i = 0; i < size; i++) {
    if (!this->ReadFileInformation(in, malformed, file)) {
      plVardoLog(this->Driver, ERROR_MESSAGE,
                 "Failed to read file #" << i << "\n");
      return false;
    }
    // Cleared first, so that a failed read cannot pass with a brace left from the entry before.
    c = 0;
    in.get(c);
    if (c != '}') {
      plVardoLog(this->Driver, ERROR_MESSAGE, "failed to read close array\n");
      return false;
    }
  }
  return true;
}

// Subdirectories are passed over, not descended into. Every other file has to be a coverage file,
// since the first one that fails ends the scan.
bool plParsePHPCoverage::ReadPHPCoverageDirectory(const char* d)
{
  plsys::Directory dir;
  if (!dir.Load(d)) {
    return false;
  }
  for (unsigned long i = 0; i < dir.GetNumberOfFiles(); i++) {
    std::string file = dir.GetFile(i);
    if (file == "." || file == "..") {
      continue;
    }
    std::string path = std::string(d) + "/" + file;
    if (plsys::SystemTools::FileIsDirectory(path.c_str())) {
      continue;
    }
    if (!this->ReadPHPData(path.c_str())) {
      return false;
    }
  }
  return true;
}
