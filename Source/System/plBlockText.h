#ifndef plBlockText_h
#define plBlockText_h

#include <cstddef>
#include <string>
#include <vector>

// A long text built by many appends.  A string that grows by doubling holds
// its old and its new copy at each growth; this one fills blocks that are
// never moved, and Take() joins them into one string, giving each block
// back as it is copied, so that memory stays near the size of the text.
class plBlockText
{
public:
  // Above the largest size the C library may still serve from its heap,
  // so that a block is mapped on its own and goes back to the system when
  // freed.
  static const size_t BlockSize = 32 * 1024 * 1024 + 4096;

  void Append(const char* data, size_t n);
  void Append(const std::string& text)
  {
    this->Append(text.data(), text.size());
  }
  // Bytes appended since the last Take().
  size_t Size() const { return this->Total; }
  // The whole text; empties this.
  std::string Take();

private:
  // Each block but the last holds BlockSize bytes; blocks after the first
  // are made that large at once.
  std::vector<std::string> Blocks;
  size_t Total = 0;
};

#endif
