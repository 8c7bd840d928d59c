/*
 * Append tops up the last block before starting another, and Take moves the text out in order and
 * leaves the object ready for reuse.
 */
#include "System/plBlockText.h"

#include <algorithm>

void plBlockText::Append(const char* data, size_t n)
{
  this->Total += n;
  while (n > 0) {
    if (this->Blocks.empty() || this->Blocks.back().size() == BlockSize) {
      this->Blocks.emplace_back();
      // The first grows as strings do, so that a short text costs little.
      if (this->Blocks.size() > 1) {
        this->Blocks.back().reserve(BlockSize);
      }
    }
    std::string& block = this->Blocks.back();
    // With 100 bytes of room and n at 250, this round takes 100 and the next puts 150 in a new
    // block.
    size_t part = std::min(n, BlockSize - block.size());
    block.append(data, part);
    data += part;
    n -= part;
  }
}

std::string plBlockText::Take()
{
  std::string text;
  if (this->Blocks.size() == 1) {
    text.swap(this->Blocks.front());
  } else if (!this->Blocks.empty()) {
    text.reserve(this->Total);
    for (std::string& block : this->Blocks) {
      text += block;
      // The swap frees the block's memory at once; clear() could keep its capacity.
      std::string().swap(block);
    }
  }
  this->Blocks.clear();
  this->Total = 0;
  return text;
}
