#ifndef plVardoTestOutput_h
#define plVardoTestOutput_h

#include <cstdio>
#include <functional>
#include <string>

// The output of one running test, a line or a piece of a line at a time:
// the first part held in memory, the rest spooled to an unnamed temporary
// file that goes away with the object, so that a test that writes much
// costs no more memory than its result keeps of it.
class plVardoTestOutput
{
public:
  // keep: the bytes held in memory before lines are spooled; 0 holds all.
  explicit plVardoTestOutput(size_t keep = 0);
  ~plVardoTestOutput();
  plVardoTestOutput(const plVardoTestOutput&) = delete;
  plVardoTestOutput& operator=(const plVardoTestOutput&) = delete;

  // Set before the first line.
  void SetKeep(size_t keep) { this->Keep = keep; }
  // Appends the text, and a line feed when it ends its line; true when it
  // went to the spool.  A spool that cannot be written keeps everything in
  // memory.
  bool Append(const std::string& text, bool ended);
  // Nothing was spooled: the part in memory is the whole output.
  bool IsWhole() const { return !this->Spooling; }
  // Bytes of the whole output.
  size_t GetSize() const { return this->Size; }
  // The part in memory, from the start of the output.
  std::string& GetKept() { return this->Kept; }
  // Hands the whole output to write in order, as it was appended; false
  // when the spool could not be read back to its end.
  bool ForEachChunk(const std::function<void(const char*, size_t)>& write);
  // Brings the whole output into memory and holds all of it from then on;
  // false when the spool could not be read back whole.
  bool LoadAll();

private:
  size_t Keep;
  size_t Size = 0;
  std::string Kept;
  FILE* Spool = nullptr; // owned; null until a line does not fit
  // Bytes of whole lines in the spool.
  size_t Spooled = 0;
  // The part in memory no longer grows once a line went to the spool.
  bool Spooling = false;
};

#endif
