/*
 * Stores the output of a test as two consecutive stretches, Kept and then the spool, which read
 * back in append order. Append fills Kept up to Keep and then moves on to the spool. LoadAll joins
 * both in memory and ends the spooling.
 */
#include "Vardo/plVardoTestOutput.h"

#include "ostra/SystemTools.h"

#include <algorithm>
#include <vector>

plVardoTestOutput::plVardoTestOutput(size_t keep)
  : Keep(keep)
{
}

plVardoTestOutput::~plVardoTestOutput()
{
  if (this->Spool) {
    fclose(this->Spool);
  }
}

bool plVardoTestOutput::Append(const std::string& text, bool ended)
{
  size_t n = text.size() + (ended ? 1 : 0);
  this->Size += n;
  // The strict comparison leaves room for the line feed: with Keep 10 and 6 bytes kept, a text of
  // 3 still fits, a text of 4 is spooled.
  if (!this->Spooling &&
      (this->Keep == 0 || this->Kept.size() + text.size() < this->Keep)) {
    this->Kept += text;
    this->Kept.append(ended ? 1 : 0, '\n');
    return false;
  }
  if (!this->Spooling) {
    this->Spooling = true;
    this->Spool = plsys::SystemTools::OpenTemporaryStream();
  }
  if (this->Spool &&
      fwrite(text.data(), 1, text.size(), this->Spool) == text.size() &&
      (!ended || fputc('\n', this->Spool) != EOF)) {
    // Counted only after a complete write, so a piece that failed halfway is not read back by
    // LoadAll.
    this->Spooled += n;
    return true;
  }
  // Without a spool, or with a full disk, everything stays in memory.
  this->LoadAll();
  this->Kept += text;
  this->Kept.append(ended ? 1 : 0, '\n');
  return false;
}

bool plVardoTestOutput::ForEachChunk(
  const std::function<void(const char*, size_t)>& write)
{
  if (!this->Kept.empty()) {
    write(this->Kept.data(), this->Kept.size());
  }
  if (!this->Spool) {
    return true;
  }
  if (fflush(this->Spool) != 0 || fseek(this->Spool, 0, SEEK_SET) != 0) {
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  size_t left = this->Spooled;
  size_t n;
  while (left > 0 &&
         (n = fread(buffer.data(), 1, std::min(left, buffer.size()),
                    this->Spool)) > 0) {
    write(buffer.data(), n);
    left -= n;
  }
  // C requires repositioning between reading and writing a stream, and later pieces belong at the
  // end.
  fseek(this->Spool, 0, SEEK_END);
  return left == 0;
}

bool plVardoTestOutput::LoadAll()
{
  if (!this->Spooling) {
    return true;
  }
  std::string all;
  all.reserve(this->Size);
  bool complete = this->ForEachChunk(
    [&all](const char* data, size_t n) { all.append(data, n); });
  if (this->Spool) {
    fclose(this->Spool);
    this->Spool = nullptr;
  }
  this->Spooling = false;
  this->Spooled = 0;
  // Zero lifts the limit, so the next Append does not open a spool again.
  this->Keep = 0;
  this->Kept.swap(all);
  return complete;
}
