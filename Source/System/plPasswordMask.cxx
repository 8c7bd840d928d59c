#include "System/plPasswordMask.h"

#include <cctype>
#include <cstring>

const char* const plPasswordMask::Mask = "******";

namespace {

// Whether the text at pos begins with the word, in any case for a header
// name.
bool StartsWith(std::string const& text, size_t pos, const char* word,
                bool anyCase)
{
  size_t n = strlen(word);
  if (text.size() - pos < n) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    char c = text[pos + i];
    if (anyCase) {
      c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    if (c != word[i]) {
      return false;
    }
  }
  return true;
}

} // namespace

void plPasswordMask::MaskLineValues(std::string& text)
{
  struct Word
  {
    const char* Text;
    bool AnyCase;
  };
  static const Word words[] = { { "authorization:", true },
                                { "proxy-authorization:", true },
                                { "PASS ", false } };
  for (size_t pos = 0; pos < text.size();) {
    for (Word const& w : words) {
      const char* word = w.Text;
      if (StartsWith(text, pos, word, w.AnyCase)) {
        size_t value = pos + strlen(word);
        while (value < text.size() && text[value] == ' ') {
          ++value;
        }
        size_t end = text.find_first_of("\r\n", value);
        if (end == std::string::npos) {
          end = text.size();
        }
        text.replace(value, end - value, Mask);
        break;
      }
    }
    size_t next = text.find('\n', pos);
    pos = next == std::string::npos ? text.size() : next + 1;
  }
}

void plPasswordMask::MaskURLPasswords(std::string& text)
{
  for (size_t scheme = text.find("://"); scheme != std::string::npos;
       scheme = text.find("://", scheme + 3)) {
    size_t start = scheme + 3;
    size_t end = text.find_first_of("/?# \t\r\n\"", start);
    if (end == std::string::npos) {
      end = text.size();
    }
    size_t at = text.rfind('@', end);
    if (at == std::string::npos || at < start) {
      continue;
    }
    size_t colon = text.find(':', start);
    if (colon != std::string::npos && colon < at) {
      text.replace(colon + 1, at - colon - 1, Mask);
    }
  }
}
