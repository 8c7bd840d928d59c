/*
 * Counts words by stream extraction, so runs of white space separate once and empty text gives 0.
 */
#include <sstream>
#include <string>

// C linkage keeps the name unmangled, without which main.c could not link to it.
extern "C" int count_words(const char* text)
{
  std::istringstream in(text);
  std::string word;
  int n = 0;
  while (in >> word) {
    ++n;
  }
  return n;
}
