/*
 * Finds secrets in text and puts a fixed mask in their place. FindPassword holds the rule for
 * where a URL's password lies; PasswordOf and MaskURL apply it to a single URL through
 * FindURLPassword, while MaskURLPasswords applies it to each "://" of a longer text.
 * MaskLineValues works by line beginnings instead and needs no URL.
 */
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
  // Callers keep pos within the text, so the subtraction cannot wrap. With anyCase the word itself
  // has to be lower case, as only the text is lowered.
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

// The password of the URL whose user name starts at start and which ends
// at end, as [first, last); false when it has none.
bool FindPassword(std::string const& text, size_t start, size_t end,
                  size_t& first, size_t& last)
{
  size_t colon = text.find_first_of(":/?#", start);
  // A missing separator gives npos, which is also not below end.
  if (colon >= end || text[colon] != ':') {
    return false;
  }
  size_t at = text.rfind('@', end - 1);
  if (at == std::string::npos || at < colon) {
    return false;
  }
  first = colon + 1;
  last = at;
  return true;
}

// The password of the URL as [first, last); false when it has none.
bool FindURLPassword(std::string const& url, size_t& first, size_t& last)
{
  size_t scheme = url.find("://");
  return scheme != std::string::npos &&
    FindPassword(url, scheme + 3, url.size(), first, last);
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
        // The line end stays in place, so the search for the next line below still finds it in the
        // changed text.
        text.replace(value, end - value, Mask);
        break;
      }
    }
    size_t next = text.find('\n', pos);
    pos = next == std::string::npos ? text.size() : next + 1;
  }
}

std::string plPasswordMask::PasswordOf(std::string const& url)
{
  size_t first = 0;
  size_t last = 0;
  return FindURLPassword(url, first, last) ? url.substr(first, last - first)
                                           : std::string();
}

std::string plPasswordMask::MaskURL(std::string const& url)
{
  size_t first = 0;
  size_t last = 0;
  return FindURLPassword(url, first, last)
    ? url.substr(0, first) + Mask + url.substr(last)
    : url;
}

void plPasswordMask::MaskURLPasswords(std::string& text)
{
  for (size_t scheme = text.find("://"); scheme != std::string::npos;
       scheme = text.find("://", scheme)) {
    size_t start = scheme + 3;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    size_t first = 0;
    size_t last = 0;
    scheme = start;
    if (FindPassword(text, start, end, first, last)) {
      text.replace(first, last - first, Mask);
      // The replacement can change the text's length, so the search resumes from the mask's end
      // and the next round computes its line end afresh.
      scheme = first + strlen(Mask);
    }
  }
}
